// Water that blocks a cell until the magic sword, flown at it by a hero strong enough, clears it.
#pragma once
#include "npcs/BaseNpc.h"
#include "platform/AssetRef.h"

class WaterNpc : public BaseNpc {
    TOWER_BEHAVIOUR(WaterNpc)
public:
    ClipRef clip;            // played when the water clears
    int32_t downDamage = 0;  // the hero's attack must be greater to clear it

    void VisitFields(FieldVisitor& v) override;
    // Runs when the hero reaches the water: without a magic sword a notice; with one, a sword
    // from the pool flies from the hero towards the water (the sword is not used up).
    void OpenSay() override;
    // Removes the water and plays `clip`.
    void CloseSelf();
};
