// The sage who offers the trip to the hidden room.
#pragma once
#include "npcs/BaseNpc.h"

class AwardNpc : public BaseNpc {
    TOWER_BEHAVIOUR(AwardNpc)
public:
    // Runs when the hero reaches the sage: opens AwardTip with this NPC.
    void OpenSay() override;
};
