// Walking arithmetic.
#include "hero/WalkMath.h"

// Stateless steps for a walker in the plane: Advance takes its heading from Direction, whose zero
// result for coinciding points avoids a division by zero.
Vec3 WalkMath::Direction(Vec3 from, Vec3 to) {
    Vec3 d{to.x - from.x, to.y - from.y, 0};
    float len = d.Length();
    if (len <= 0.00001f) return {0, 0, 0};
    return {d.x / len, d.y / len, 0};
}

WalkMath::Step WalkMath::Advance(Vec3 pos, Vec3 target, float speed, float dt) {
    Vec3 dir = Direction(pos, target);
    Step s;
    s.position = {pos.x + dir.x * speed * dt, pos.y + dir.y * speed * dt, pos.z};
    Vec3 left{target.x - s.position.x, target.y - s.position.y, target.z - s.position.z};
    // At speed 5 a 0.02 s frame covers 0.1, so a target 0.2 away is reached with 0.1 left. Depth
    // counts too, though the step keeps z.
    s.reached = left.Length() < kReach;
    return s;
}

std::optional<size_t> WalkMath::Nearest(const std::vector<Vec3>& positions, Vec3 cell, float maxDistance) {
    std::optional<size_t> best;
    float bestDistance = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        float d = (positions[i] - cell).Length();
        if (!best || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (best && bestDistance <= maxDistance) return best;
    return std::nullopt;
}
