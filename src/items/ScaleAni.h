// A pulsing scale: the object shrinks to minScale and grows back to maxScale in fixed steps.
#pragma once
#include "platform/Behaviour.h"

class ScaleAni : public Behaviour {
    TOWER_BEHAVIOUR(ScaleAni)
public:
    float maxScale = 1, minScale = 0.8f, currScale = 1;
    bool isMax = false;  // growing toward maxScale
    float addTimer = 0.05f, addStopTimer = 0.05f, addAmount = 0.05f;

    void VisitFields(FieldVisitor& v) override;
    // Starts at maxScale, shrinking.
    void OnEnable() override;
    // One step every addStopTimer seconds; the scale is left alone between steps.
    void Update(float dt) override;
    double WakeAfter() const override { return addTimer > 0 ? addTimer : 0; }
    // One step of the pulse on currScale and isMax (turning at either end); the object's scale
    // is not touched.
    void Step();
};
