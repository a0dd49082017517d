// A ground object (rubble): blocks its cell until a falling bush touches it.
#pragma once
#include "items/BaseSpeItem.h"
#include "platform/Resources.h"

class Animator;

class GroundObjItem : public BaseSpeItem {
    TOWER_BEHAVIOUR(GroundObjItem)
public:
    WeakRef<Animator> ani;
    ClipRef clip;

    void VisitFields(FieldVisitor& v) override;
    // Takes the animator of its own object.
    void Awake() override;
    // A bush (an object carrying GrassItem, or a part of one) breaks it.
    void OnTriggerEnter(Collider& other) override;
};
