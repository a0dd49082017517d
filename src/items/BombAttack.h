// One explosion of a bomb: every enemy it catches loses half of its current hit points, at most
// once per bomb (the enemy's own cooldown). Bushes recognise explosions by this behaviour.
#pragma once
#include "platform/Behaviour.h"

class BaseEnemy;

class BombAttack : public Behaviour {
    TOWER_BEHAVIOUR(BombAttack)
public:
    // Shown (taken from the pool, before it is placed): the catch waits for the next step.
    void OnEnable() override { pending_ = true; }
    // Once placed: catches every living enemy of the floor that stands on this cell.
    void Update(float dt) override;
    double WakeAfter() const override { return pending_ ? 0 : kNever; }
    // An enemy with a collider on its own object is caught by contact too.
    void OnTriggerEnter(Collider& other) override;

    // Halves the enemy's current hit points unless it was caught a moment ago.
    static void Hit(BaseEnemy& enemy);

private:
    bool pending_ = false;
};
