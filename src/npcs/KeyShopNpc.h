// The key trader: the first visit only talks, later visits open the key shop.
#pragma once
#include "npcs/BaseNpc.h"

class KeyShopNpc : public BaseNpc {
    TOWER_BEHAVIOUR(KeyShopNpc)
public:
    // Runs when the hero reaches the trader: the first-visit dialogue (its flag cleared whether
    // or not it could open), else KeyShopPanel.
    void OpenSay() override;
};
