// The golden light that offers to double the hero's hit points.
#pragma once
#include "npcs/BaseNpc.h"

class GoldenLightNpc : public BaseNpc {
    TOWER_BEHAVIOUR(GoldenLightNpc)
public:
    // Runs when the hero reaches the light: opens GoldenLightTip with this NPC.
    void OpenSay() override;
};
