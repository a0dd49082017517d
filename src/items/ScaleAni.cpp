// The pulsing scale.
#include "items/ScaleAni.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"

// Runs a shrink-and-grow pulse in timed steps. OnEnable puts currScale at maxScale and heads it
// downward; Update counts addTimer down and, when it runs out, lets Step move currScale and then
// copies the result to the object.
REGISTER_BEHAVIOUR(ScaleAni);

void ScaleAni::VisitFields(FieldVisitor& v) {
    v.Field("maxScale", maxScale);
    v.Field("minScale", minScale);
    v.Field("currScale", currScale);
    v.Field("isMax", isMax);
    v.Field("addTimer", addTimer);
    v.Field("addStopTimer", addStopTimer);
    v.Field("addAmount", addAmount);
}

void ScaleAni::OnEnable() {
    currScale = maxScale;
    gameObject()->localScale = {currScale, currScale, currScale};
    isMax = false;
}

void ScaleAni::Step() {
    if (isMax) {
        currScale += addAmount;
        // Strict comparison: a value exactly at maxScale turns only on the next step, which
        // overshoots and is clamped, so the end scale is held one step longer.
        if (currScale > maxScale) {
            currScale = maxScale;
            isMax = false;
        }
    } else {
        currScale -= addAmount;
        if (currScale < minScale) {
            currScale = minScale;
            isMax = true;
        }
    }
}

void ScaleAni::Update(float dt) {
    addTimer -= dt;
    if (addTimer > 0) return;
    // Reset rather than added to, so a long frame's overrun is dropped and at most one step runs
    // per frame.
    addTimer = addStopTimer;
    Step();
    gameObject()->localScale = {currScale, currScale, currScale};
}
