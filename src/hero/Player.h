// The hero: one object that lives for the whole run and moves from floor to floor. It holds the
// live hit points, attack and armour; walking and tapping build on it.
#pragma once
#include "platform/AssetRef.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"

class Player : public Behaviour {
    TOWER_BEHAVIOUR(Player)
public:
    float speed = 5;
    int32_t hp = 100, attack = 10, armor = 10;
    TemplateRef runTip;
    ObjectRef drogenFollow;        // the companion, shown while it travels with the hero
    Vec3 currEndPos{-1, -1, 0};    // cell of the last accepted tap

    void VisitFields(FieldVisitor& v) override;
};
