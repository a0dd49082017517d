// Companion following.
#include "hero/LittleDrogenFollowNpc.h"

#include <cmath>

#include "hero/WalkMath.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

// Moves toward the target while it is more than `r` away in the plane. WakeAfter and Update make
// the same distance test, so frames are asked for just when there is a move to make. Facing is the
// sign of localScale.x, whose size is kept.
REGISTER_BEHAVIOUR(LittleDrogenFollowNpc);

void LittleDrogenFollowNpc::VisitFields(FieldVisitor& v) {
    v.Field("follow", follow);
    v.Field("speed", speed);
    v.Field("r", r);
}

double LittleDrogenFollowNpc::WakeAfter() const {
    GameObject* target = follow.get();
    if (!target) return kNever;
    Vec3 pos = gameObject()->Position(), to = target->Position();
    // Depth is left out, and a distance of exactly `r` counts as near enough.
    return Vec3{to.x - pos.x, to.y - pos.y, 0}.Length() <= r ? kNever : 0;
}

void LittleDrogenFollowNpc::Update(float dt) {
    GameObject* target = follow.get();
    if (!target) return;
    GameObject* self = gameObject();
    Vec3 pos = self->Position(), to = target->Position();
    if (Vec3{to.x - pos.x, to.y - pos.y, 0}.Length() <= r) return;
    dir = WalkMath::Direction(pos, to);
    // Scaling by dt keeps the pace independent of the frame rate; z stays as it was.
    self->SetPosition({pos.x + dir.x * speed * dt, pos.y + dir.y * speed * dt, pos.z});
    // The art faces right; a purely vertical flight keeps the last facing.
    if (dir.x > 0.01f)
        self->localScale.x = std::abs(self->localScale.x);
    else if (dir.x < -0.01f)
        self->localScale.x = -std::abs(self->localScale.x);
}
