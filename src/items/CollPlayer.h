// A trigger that changes the hero's hit points when it first touches him (an explosion, a flame).
#pragma once
#include <cstdint>

#include "platform/Behaviour.h"

class CollPlayer : public Behaviour {
    TOWER_BEHAVIOUR(CollPlayer)
public:
    int32_t damage = 0;  // hit-point change on contact; negative hurts

    void VisitFields(FieldVisitor& v) override;
    // A contact with the hero begins: Player::ChangeHp(damage).
    void OnTriggerEnter(Collider& other) override;
};
