// A trigger that changes the hero's hit points when it first touches him (an explosion, a flame).
#pragma once
#include <cstdint>

#include "platform/Behaviour.h"

class Player;

class CollPlayer : public Behaviour {
    TOWER_BEHAVIOUR(CollPlayer)
public:
    int32_t damage = 0;  // hit-point change on contact; negative hurts

    void VisitFields(FieldVisitor& v) override;
    // Shown: counted by PendingHeroChange until its contact with the hero.
    void OnEnable() override;
    void OnDisable() override;
    // Also off the list when torn down with its world without a disable step.
    void OnDestroy() override;
    // A contact with the hero begins: Player::ChangeHp(damage).
    void OnTriggerEnter(Collider& other) override;

    // The change every shown trigger that overlaps `hero` now and has not touched him yet will
    // make at the next contact step: an explosion that a save point comes just before (the death
    // of the enemy that explodes) is part of that save, as coins still flying are.
    static int64_t PendingHeroChange(const Player& hero);

private:
    bool touched_ = false;
};
