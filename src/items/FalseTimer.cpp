// The self-hiding timer.
#include "items/FalseTimer.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"

// Counts closeTimer down by the frame time, hides the object once it reaches zero or less, and
// refills it from closeStopTimer.
REGISTER_BEHAVIOUR(FalseTimer);

void FalseTimer::VisitFields(FieldVisitor& v) {
    v.Field("closeTimer", closeTimer);
    v.Field("closeStopTimer", closeStopTimer);
}

void FalseTimer::Update(float dt) {
    closeTimer -= dt;
    if (closeTimer <= 0) {
        gameObject()->SetActive(false);
        closeTimer = closeStopTimer;
    }
}
