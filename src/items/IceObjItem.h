// An ice block: blocks its cell until a bomb is used anywhere on the floor.
#pragma once
#include "items/BaseSpeItem.h"
#include "platform/Resources.h"

class Animator;

class IceObjItem : public BaseSpeItem {
    TOWER_BEHAVIOUR(IceObjItem)
public:
    WeakRef<Animator> ani;
    ClipRef clip;

    void VisitFields(FieldVisitor& v) override;
    // Takes the animator of its own object.
    void Awake() override;
    // Shatters: the "Die" animation, finished (still shown for it), its sound. A block that is
    // already gone (hidden, or broken in this visit) stays as it is.
    void Break();
    void OnBlast() override { Break(); }
};
