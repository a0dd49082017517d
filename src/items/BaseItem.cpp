// Pickups: the effect table, the treasure rule, the record and grid updates.
#include "items/BaseItem.h"

#include <algorithm>

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "floors/AStarType.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "flow/HeroLedger.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Saturating.h"

REGISTER_BEHAVIOUR(BaseItem);

void BaseItem::VisitFields(FieldVisitor& v) {
    int32_t t = static_cast<int32_t>(type);
    v.Field("type", t);
    type = static_cast<ItemType>(t);
    v.Field("value", value);
    v.Field("color", color);
    v.Field("isFlyArea", isFlyArea);
}

void BaseItem::Start() {
    if (GameManager::Instance()->isApk)
        if (GameObject* ps = gameObject()->Find("Particle System")) ps->SetActive(false);
}

void BaseItem::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->GetComponent<Player>()) return;
    // Two contacts in one step (or one after it was taken) must not collect it twice.
    if (!gameObject()->activeInHierarchy()) return;
    Collect();
}

void BaseItem::ApplyEffect() {
    GameManager* gm = GameManager::Instance();
    switch (type) {
        case ItemType::Key: gm->AddKey(color, value); break;
        case ItemType::Coin: gm->ChangeCoin(value); break;
        case ItemType::Damage: gm->ChangeAttack(value); break;
        case ItemType::Armor: gm->ChangeArmor(value); break;
        case ItemType::Hp:
            if (Player* p = gm->player.get()) p->ChangeHp(gm->data.bollteNum > 0 ? Saturating::Mul(2, value) : value);
            break;
        default:
            // Every other pickup gives a tool: the tool table says which.
            if (const HeroLedger::ToolRow* tool = HeroLedger::ToolForPickup(type)) gm->ChangeItem(tool->type, value);
            break;
    }
}

void BaseItem::Collect() {
    ApplyEffect();
    if (IsTreasure(type)) AllHide();
    SceneDataSetting* d = SceneManager::CurrentData();
    GameObject* self = gameObject();
    if (d && self->parent() == d->itemParent.get()) {
        size_t i = static_cast<size_t>(self->SiblingIndex());
        std::vector<bool>& items = d->data.itemData;
        // A record shorter than the group (a save made before pickups were appended to the
        // floor) grows with present pickups first, or the pickup would come back on every visit.
        if (items.size() <= i) items.resize(std::max(i + 1, self->parent()->ChildCount()), true);
        items[i] = false;
    }
    self->SetActive(false);
    if (SceneManager::Exists()) SceneManager::Instance()->SetAStar(self, isFlyArea ? AStarType::Fly : AStarType::Run, 0);
    AudManager::Instance()->PlayAud(NormalAudManager::Instance()->getAwardClip.asset, 1);
}

void BaseItem::AllHide() {
    GameManager* gm = GameManager::Instance();
    SceneDataSetting* d = SceneManager::CurrentData();
    if (GameObject* items = d ? d->itemParent.get() : nullptr)
        for (size_t i = 0; i < items->ChildCount(); ++i) {
            GameObject* c = items->Child(i);
            if (!c->activeSelf()) continue;
            gm->CreateEff(gm->awardDesEff.asset, c->Position());
            c->SetActive(false);
        }
    gm->data.has61Item = true;
    if (SceneManager::Exists())
        if (GameObject* down = SceneManager::Instance()->downDoor.get()) down->SetActive(true);
}
