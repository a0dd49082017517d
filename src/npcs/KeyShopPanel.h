// The key shop: one red, yellow or blue key per click, at prices that rise with every key bought
// in the game; any number of trades per opening.
#pragma once
#include "npcs/KeyTradePanel.h"

class KeyShopPanel : public KeyTradePanel {
    TOWER_BEHAVIOUR(KeyShopPanel)
public:
    // Price labels beside the buttons; only affordable buy buttons shown (a greyed stand-in
    // "Locked" in the slot takes the place of a hidden one).
    void UpdateButton() override;

protected:
    const char* TemplatePath() const override { return "UI/Panel/KeyShopPanel"; }
    // Buys one key of the slot's colour at the current price.
    void Trade(int slot) override;
};
