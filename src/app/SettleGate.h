// The "settle" step of scripted runs: tells when the game has come to rest after an input, so
// that recorded routes do not depend on walking speed or on how long a fight or a fade lasts.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

class World;

class SettleGate {
public:
    // Objects built from these templates are in flight toward a state change the route waits
    // for (coins flying to the hero, a frog's explosion about to touch him).
    static const std::vector<std::string>& MovingTemplates();
    // Why the world is not at rest this frame; empty when it is. Pure reading of the world.
    static std::string Busy(World& world);
    // Call once after every frame: true once the world has been at rest, with the hero standing
    // on the same spot, for kQuietFrames frames in a row.
    bool Quiet(World& world);
    const std::string& LastReason() const { return reason_; }

    // Frames at rest in a row that count as settled: a contact that starts a fight or a
    // dialogue one frame after the hero stops must get its chance first.
    static constexpr int kQuietFrames = 4;

private:
    int quiet_ = 0;
    std::optional<Vec3> heroAt_;
    std::string reason_;
};
