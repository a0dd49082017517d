// The companion once it has joined: it catches up with the hero whenever he is more than `r`
// away and faces the way it flies.
#pragma once
#include "platform/AssetRef.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"

class LittleDrogenFollowNpc : public Behaviour {
    TOWER_BEHAVIOUR(LittleDrogenFollowNpc)
public:
    ObjectRef follow;
    float speed = 5;
    float r = 5;
    Vec3 dir;

    void VisitFields(FieldVisitor& v) override;
    // One frame of following.
    void Update(float dt) override;
    // Every frame while it is catching up; within `r` it waits for the hero to move away.
    double WakeAfter() const override;
};
