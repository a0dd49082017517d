// The big fireball (pooled): flies along its own x axis, puts out burning ground on its way and
// vanishes at the first fire turret, which it destroys.
#pragma once
#include "platform/Behaviour.h"

class FireBigBullet : public Behaviour {
    TOWER_BEHAVIOUR(FireBigBullet)
public:
    float speed = 20;  // units per second

    void VisitFields(FieldVisitor& v) override;
    // Flies; once off the grid it is put back in its pool.
    void Update(float dt) override;
    void OnTriggerEnter(Collider& other) override;
};
