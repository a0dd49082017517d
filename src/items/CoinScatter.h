// The motion of a dropped coin without a world: the random scatter, then burst, rest and homing,
// one frame at a time. DropCoin is the thin behaviour around it.
#pragma once
#include <functional>

#include "platform/Math.h"

struct CoinScatter {
    bool isRun = true;
    float runTimer = 0.3f;
    int runMinTimer = 1;  // tenths of a second, inclusive
    int runMaxTimer = 3;  // tenths of a second, exclusive
    float runSpeed = 5;
    float stopTimer = 0.1f;
    int stopMinTimer = 1;
    int stopMaxTimer = 5;
    float followSpeed = 10;
    bool canFollow = false;
    Vec3 dir{0, 0, 0};

    // An integer in [a, b): the game passes its seeded random source, tests a fixed one.
    using Draw = std::function<int(int a, int b)>;

    // Fresh phases: burst and rest times in tenths drawn from their ranges, then a direction
    // from two draws in [-10, 10) (tenths), made unit length; (0, 0, 0) when both are 0.
    void Scatter(const Draw& draw);

    // One frame at `pos` with the hero at `hero`: burst, homing, rest, in that order. Returns the
    // new position; `opened` turns true in the frame the rest ends (the coin becomes collectable).
    struct Frame {
        Vec3 position;
        bool opened = false;
    };
    Frame Step(Vec3 pos, Vec3 hero, float dt);

    // `v` scaled to length 1, or (0, 0, 0) when it is 0.00001 long or shorter.
    static Vec3 Normalized(Vec3 v);
};
