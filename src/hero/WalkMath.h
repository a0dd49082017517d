// The arithmetic of walking a path and picking the check at a tapped cell, without a scene.
#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/Math.h"

class WalkMath {
public:
    // A cell is reached once the walker is closer than this to its centre.
    static constexpr float kReach = 0.15f;
    // A check farther than this from the tapped cell is not armed.
    static constexpr float kArmDistance = 1.5f;

    // (to - from) normalised in x and y; zero when it is at most 0.00001 long.
    static Vec3 Direction(Vec3 from, Vec3 to);
    struct Step {
        Vec3 position;
        bool reached = false;  // within kReach of `target` after the step
    };
    // One frame of walking from `pos` towards `target` at `speed` cells per second.
    static Step Advance(Vec3 pos, Vec3 target, float speed, float dt);
    // The x scale that faces a sprite drawn facing right from `from` towards `to`.
    static float FacingScale(Vec3 from, Vec3 to) { return to.x > from.x ? 1.0f : -1.0f; }
    // Index of the position nearest `cell` (the first among equals), if within `maxDistance`.
    static std::optional<size_t> Nearest(const std::vector<Vec3>& positions, Vec3 cell, float maxDistance);
};
