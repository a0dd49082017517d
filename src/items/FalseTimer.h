// Hides its object a while after it is shown (pooled effects and notices return to their pool).
#pragma once
#include "platform/Behaviour.h"

class FalseTimer : public Behaviour {
    TOWER_BEHAVIOUR(FalseTimer)
public:
    float closeTimer = 3;
    float closeStopTimer = 3;
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override { closeTimer = closeStopTimer; }
    void Update(float dt) override;
    // The time left before the object hides itself.
    double WakeAfter() const override { return closeTimer > 0 ? closeTimer : 0; }
};
