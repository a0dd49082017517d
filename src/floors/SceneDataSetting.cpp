// Floor object state: load, restore, save.
#include "floors/SceneDataSetting.h"

#include "floors/IEnemyState.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "save/SaveManager.h"

REGISTER_BEHAVIOUR(SceneDataSetting);

namespace {

// The room record as read from a file, with its enemy list held to the floor's enemy count:
// entries past it are counted and read into one scratch record, so a hostile file with a huge
// list costs no memory beyond its text.
class BoundedEnemies final : public ListAccess {
public:
    BoundedEnemies(std::vector<EnemyData>& v, size_t bound) : v_(v), bound_(bound) {}
    size_t Size() const override { return v_.size(); }
    void Resize(size_t n) override {
        seen_ = n;
        v_.resize(std::min(n, bound_));
    }
    void VisitElement(size_t i, FieldVisitor& v) override {
        if (i < v_.size())
            v_[i].VisitFields(v);
        else {
            scratch_ = EnemyData();
            scratch_.VisitFields(v);
        }
    }
    size_t seen() const { return seen_; }

private:
    std::vector<EnemyData>& v_;
    size_t bound_;
    size_t seen_ = 0;
    EnemyData scratch_;
};

struct BoundedRoom {
    static constexpr const char* ClassName = "RoomData";
    RoomData data;
    size_t enemyBound = 0, enemySeen = 0;
    void VisitFields(FieldVisitor& v) {
        // The same members, in the same order, as RoomData's own list.
        BoundedEnemies enemies(data.enemyData, enemyBound);
        v.List("enemyData", enemies);
        enemySeen = std::max(enemySeen, enemies.seen());
        v.Field("itemData", data.itemData);
        v.Field("doorData", data.doorData);
        v.Field("npcData", data.npcData);
        v.Field("speStopItemData", data.speStopItemData);
        v.Field("speItemData", data.speItemData);
    }
};

size_t ChildrenOf(const ObjectRef& group) {
    GameObject* g = group.get();
    return g ? g->ChildCount() : 0;
}

void Trim(std::vector<bool>& list, size_t bound, const char* name, const std::string& file) {
    if (list.size() <= bound) return;
    Log::Write(file + ": " + name + " 有 " + std::to_string(list.size()) + " 项，楼层只有 " + std::to_string(bound) +
               " 个物体，多余的已忽略");
    list.resize(bound);
    list.shrink_to_fit();
}

}  // namespace

void SceneDataSetting::VisitFields(FieldVisitor& v) {
    v.Field("roomId", roomId);
    v.Field("doorParent", doorParent);
    v.Field("keyDoorParent", keyDoorParent);
    v.Field("itemParent", itemParent);
    v.Field("stairParent", stairParent);
    v.Field("enemyParent", enemyParent);
    v.Field("npcParent", npcParent);
    v.Field("speStopItemParent", speStopItemParent);
    v.Field("speItemParent", speItemParent);
}

void SceneDataSetting::Start() { StartRoutine(SetInit()); }

Routine SceneDataSetting::SetInit() {
    co_await NextFrame{};
    Load();
    SetEnemy();
    SetItem();
    SetNpc();
    SetDoor();
    SetSpeItem();
    SetSpeStopItem();
    setUp_ = true;
    // A floor copy (the stairs panel's preview) has lost its SceneManager: shown, never set up.
    if (gameObject()->GetComponent<SceneManager>()) SceneManager::Instance()->Init();
}

void SceneDataSetting::Load() {
    BoundedRoom room;
    room.enemyBound = ChildrenOf(enemyParent);
    // Read into `room`, so the reader knows the floor's enemy count.
    if (auto d = SaveManager::Instance()->LoadInto(FileName(), std::move(room))) {
        data = std::move(d->data);
        std::string file = FileName();
        if (d->enemySeen > data.enemyData.size())
            Log::Write(file + ": enemyData 有 " + std::to_string(d->enemySeen) + " 项，楼层只有 " + std::to_string(data.enemyData.size()) +
                       " 个物体，多余的已忽略");
        Trim(data.itemData, ChildrenOf(itemParent), "itemData", file);
        Trim(data.doorData, ChildrenOf(keyDoorParent), "doorData", file);
        Trim(data.npcData, ChildrenOf(npcParent), "npcData", file);
        Trim(data.speStopItemData, ChildrenOf(speStopItemParent), "speStopItemData", file);
        Trim(data.speItemData, ChildrenOf(speItemParent), "speItemData", file);
    } else {
        data = RoomData();
        data.NewData();
    }
}

void SceneDataSetting::Save() {
    if (GameManager::Exists()) GameManager::Instance()->Save();
}

void SceneDataSetting::SetEnemy() {
    GameObject* group = enemyParent.get();
    if (!group) return;
    if (data.enemyData.empty()) {
        // First visit: the room record takes the enemies' own records; the enemies then use the
        // record's entries, so every change they make is in what is saved.
        std::vector<IEnemyState*> enemies;
        for (size_t i = 0; i < group->ChildCount(); ++i)
            if (auto* e = group->Child(i)->GetComponent<IEnemyState>()) {
                data.enemyData.push_back(e->EnemyRecord());
                enemies.push_back(e);
            }
        for (size_t i = 0; i < enemies.size(); ++i) enemies[i]->UseEnemyRecord(&data.enemyData[i]);
        return;
    }
    for (size_t i = 0; i < data.enemyData.size() && i < group->ChildCount(); ++i) {
        GameObject* child = group->Child(i);
        auto* e = child->GetComponent<IEnemyState>();
        if (!e) continue;
        e->UseEnemyRecord(&data.enemyData[i]);
        if (data.enemyData[i].isDie) child->SetActive(false);
    }
}

void SceneDataSetting::Restore(GameObject* group, std::vector<bool>& list) {
    if (!group) return;
    if (!list.empty()) {
        for (size_t i = 0; i < list.size() && i < group->ChildCount(); ++i) group->Child(i)->SetActive(list[i]);
    } else {
        list.assign(group->ChildCount(), true);
    }
}

void SceneDataSetting::SetItem() {
    Restore(itemParent.get(), data.itemData);
    if (roomId != 61) return;
    // The treasure room is left by its staircase only once a treasure has been taken. The
    // staircase is this floor's own (a copy of the room must not touch the floor being played).
    SceneManager* sm = gameObject()->GetComponent<SceneManager>();
    GameObject* down = sm ? sm->downDoor.get() : nullptr;
    if (down) down->SetActive(false);
    if (GameManager::Instance()->data.has61Item) {
        if (GameObject* items = itemParent.get())
            for (size_t i = 0; i < data.itemData.size() && i < items->ChildCount(); ++i) items->Child(i)->SetActive(false);
        if (down) down->SetActive(true);
    }
}

void SceneDataSetting::SetNpc() { Restore(npcParent.get(), data.npcData); }
void SceneDataSetting::SetDoor() { Restore(keyDoorParent.get(), data.doorData); }
void SceneDataSetting::SetSpeItem() { Restore(speItemParent.get(), data.speItemData); }
void SceneDataSetting::SetSpeStopItem() { Restore(speStopItemParent.get(), data.speStopItemData); }

void SceneDataSetting::UpdateAllEnemyInfo() {
    GameObject* group = enemyParent.get();
    if (!group) return;
    for (size_t i = 0; i < group->ChildCount(); ++i)
        if (auto* e = group->Child(i)->GetComponent<IEnemyState>()) e->UpdateData();
}
