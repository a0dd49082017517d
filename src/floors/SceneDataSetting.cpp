// Floor object state: load, restore, save.
#include "floors/SceneDataSetting.h"

#include "floors/SceneManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "save/SaveManager.h"

REGISTER_BEHAVIOUR(SceneDataSetting);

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
    SetItem();
    SetNpc();
    SetDoor();
    SetSpeItem();
    SetSpeStopItem();
    if (gameObject()->GetComponent<SceneManager>()) SceneManager::Instance()->Init();
}

void SceneDataSetting::Load() {
    if (auto d = SaveManager::Instance()->Load<RoomData>(FileName())) data = std::move(*d);
    else {
        data = RoomData();
        data.NewData();
    }
}

void SceneDataSetting::Save() { SaveManager::Instance()->Save(data, FileName()); }

void SceneDataSetting::Restore(GameObject* group, std::vector<bool>& list, bool optional) {
    if (!group) {
        (void)optional;
        return;
    }
    if (!list.empty()) {
        for (size_t i = 0; i < list.size() && i < group->ChildCount(); ++i) group->Child(i)->SetActive(list[i]);
    } else {
        list.assign(group->ChildCount(), true);
    }
}

void SceneDataSetting::SetItem() { Restore(itemParent.get(), data.itemData, false); }
void SceneDataSetting::SetNpc() { Restore(npcParent.get(), data.npcData, false); }
void SceneDataSetting::SetDoor() { Restore(keyDoorParent.get(), data.doorData, false); }
void SceneDataSetting::SetSpeItem() { Restore(speItemParent.get(), data.speItemData, true); }
void SceneDataSetting::SetSpeStopItem() { Restore(speStopItemParent.get(), data.speStopItemData, true); }

void SceneDataSetting::UpdateAllEnemyInfo() {
    // Enemies and their forecasts come with the combat code; a floor without them has nothing to refresh.
}
