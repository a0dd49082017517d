// The coin's scatter and its three phases.
#include "items/CoinScatter.h"

// Moves a coin through burst, rest and homing, with `isRun` and `canFollow` marking the phase and
// `dir` shared by burst and homing. Scatter resets the phases, then Step runs once per frame.
Vec3 CoinScatter::Normalized(Vec3 v) {
    float len = v.Length();
    if (len <= 0.00001f) return {0, 0, 0};
    return v * (1.0f / len);
}

void CoinScatter::Scatter(const Draw& draw) {
    // With the default bounds 1 and 3 this gives 0.1 or 0.2 s. Reordering the draws would change
    // the scatter a seeded source yields.
    runTimer = static_cast<float>(draw(runMinTimer, runMaxTimer)) / 10.0f;
    stopTimer = static_cast<float>(draw(stopMinTimer, stopMaxTimer)) / 10.0f;
    isRun = true;
    canFollow = false;
    float dx = static_cast<float>(draw(-10, 10)) / 10.0f;
    float dy = static_cast<float>(draw(-10, 10)) / 10.0f;
    dir = Normalized({dx, dy, 0});
}

CoinScatter::Frame CoinScatter::Step(Vec3 pos, Vec3 hero, float dt) {
    Frame f{pos, false};
    if (isRun) {
        runTimer -= dt;
        // The last frame of the burst still moves.
        if (runTimer <= 0) isRun = false;
        f.position = f.position + dir * (dt * runSpeed);
    }
    if (canFollow) {
        dir = Normalized(hero - f.position);
        f.position = f.position + dir * (dt * followSpeed);
    }
    // Rest starts counting in the frame the burst ends; homing, tested above, starts the frame
    // after `opened`.
    if (!isRun && !canFollow) {
        stopTimer -= dt;
        if (stopTimer <= 0) {
            canFollow = true;
            f.opened = true;
        }
    }
    return f;
}
