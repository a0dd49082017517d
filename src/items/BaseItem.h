// One pickup on a floor: the hero walking onto it applies its effect, removes it for good and
// plays the pick-up sound; a treasure also clears the rest of the floor's pickups.
#pragma once
#include <string>

#include "floors/IFlyArea.h"
#include "items/ItemType.h"
#include "platform/Behaviour.h"

class BaseItem : public Behaviour, public IFlyArea {
    TOWER_BEHAVIOUR(BaseItem)
public:
    ItemType type = ItemType::Key;
    int32_t value = 1;
    std::string color = "红";
    bool isFlyArea = false;  // its cells become flight-only cells once it is taken

    void VisitFields(FieldVisitor& v) override;
    // Hides the particle child in the reduced-effects build.
    void Start() override;
    // Collects when the other party is the hero; anything else is ignored.
    void OnTriggerEnter(Collider& other) override;
    // Applies the effect of `type` with `value` (kinds outside the table apply nothing).
    void ApplyEffect();
    // The treasure rule: every shown pickup of the floor vanishes with the award effect,
    // has61Item is set and the down staircase shown.
    static void AllHide();
    void Collect();

    // IFlyArea.
    bool IsFlyArea() const override { return isFlyArea; }
};
