// The magic sword flown at water: it travels along its own up axis and clears every water it
// meets that the hero's attack beats; stronger water stops it.
#pragma once
#include "platform/AssetRef.h"
#include "platform/Behaviour.h"

class SwordEff : public Behaviour {
    TOWER_BEHAVIOUR(SwordEff)
public:
    float speed = 6;  // units per second
    ClipRef clip;     // played when it is launched

    void VisitFields(FieldVisitor& v) override;
    // Each launch from the pool: the launch sound.
    void OnEnable() override;
    // Flies on along its up axis.
    void Update(float dt) override;
    // Water: cleared when its downDamage is below the hero's attack; otherwise the notice, the
    // die effect here and the sword hidden. Other contacts do nothing.
    void OnTriggerEnter(Collider& other) override;
    // Moves every frame while shown.
    double WakeAfter() const override { return 0; }
};
