// The key buyer: the first visit only talks, later visits open the buy-back shop.
#pragma once
#include "npcs/BaseNpc.h"

class SoleKeyShopNpc : public BaseNpc {
    TOWER_BEHAVIOUR(SoleKeyShopNpc)
public:
    // Runs when the hero reaches the buyer: the first-visit dialogue (its flag cleared whether
    // or not it could open), else SoleKeyShopPanel.
    void OpenSay() override;
    bool BuysKeys() const override { return true; }
};
