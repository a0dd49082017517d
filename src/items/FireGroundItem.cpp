// Burning ground.
#include "items/FireGroundItem.h"

#include "items/HazardFx.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

// Plays the extinguish effect and finishes the item when Die is called, ignoring calls after the
// first.
REGISTER_BEHAVIOUR(FireGroundItem);

void FireGroundItem::VisitFields(FieldVisitor& v) {
    BaseSpeItem::VisitFields(v);
    v.Field("dieEff", dieEff);
}

void FireGroundItem::Die() {
    if (IsFinished()) return;
    HazardFx::Effect(dieEff.asset, gameObject()->Position());
    FinishSpeItem(false);
}
