// Proximity check dispatch.
#include "hero/CheckEnemy.h"

#include <string>

#include "hero/BaseCheck.h"
#include "hero/BattleSeam.h"
#include "hero/KeyDoor.h"
#include "hero/Player.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

// Turns a lasting contact with the hero into one action on the parent object: a door tries to
// open, an NPC talks, an enemy talks or fights. Arm shows the object and enables its colliders;
// OnTriggerStay undoes both when it is done, so another contact does nothing until the next Arm.
REGISTER_BEHAVIOUR(CheckEnemy);

void CheckEnemy::VisitFields(FieldVisitor& v) {
    // Authored as "checkType": "type" already names the component in a template.
    static const char* const kNames[] = {"Enemy", "Npc", "Door"};
    // The enumerator's value is the index here, so kNames must keep the order of CheckType. A name
    // that matches none leaves `type` unchanged.
    std::string name = kNames[static_cast<int32_t>(type)];
    v.Field("checkType", name);
    for (int32_t i = 0; i < 3; ++i)
        if (name == kNames[i]) type = static_cast<CheckType>(i);
}

void CheckEnemy::OnTriggerStay(Collider& other) {
    Player* player = other.gameObject()->GetComponent<Player>();
    if (!player) return;
    // The walk ends and the hero is put on his cell before the door, dialogue or battle takes
    // over.
    player->StopMove(true);
    GameObject* owner = gameObject()->parent();
    BaseCheck* base = owner ? owner->GetComponent<BaseCheck>() : nullptr;
    switch (type) {
        case CheckType::Door:
            if (auto* door = owner ? owner->GetComponent<KeyDoor>() : nullptr) door->Math();
            break;
        case CheckType::Npc:
            if (base) base->OpenSay();
            break;
        case CheckType::Enemy:
            if (base && base->isSay)
                base->OpenSay();
            else if (owner)
                BattleSeam::StartBattle(owner);
            break;
    }
    // Reached after a refused door too, so a new attempt needs a new Arm.
    SetCollidersEnabled(false);
    gameObject()->SetActive(false);
}

void CheckEnemy::Arm() {
    gameObject()->SetActive(true);
    SetCollidersEnabled(true);
}

bool CheckEnemy::IsArmed() const {
    if (!gameObject()->activeInHierarchy()) return false;
    for (size_t i = 0; i < gameObject()->BehaviourCount(); ++i)
        if (auto* c = dynamic_cast<Collider*>(gameObject()->BehaviourAt(i)); c && c->enabled()) return true;
    return false;
}

void CheckEnemy::SetCollidersEnabled(bool on) {
    // The trigger may be made of several shapes (a cross of two bars): all go together.
    for (size_t i = 0; i < gameObject()->BehaviourCount(); ++i)
        if (auto* c = dynamic_cast<Collider*>(gameObject()->BehaviourAt(i))) c->SetEnabled(on);
}
