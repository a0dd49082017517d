// The key buy-back shop: takes one key of a colour back for a fixed number of coins; any number
// of trades per opening.
#pragma once
#include "npcs/KeyTradePanel.h"

class SoleKeyShopPanel : public KeyTradePanel {
    TOWER_BEHAVIOUR(SoleKeyShopPanel)
public:
    // A slot's button shown only while the hero holds a key of its colour (a greyed stand-in
    // "Locked" in the slot otherwise).
    void UpdateButton() override;

protected:
    const char* TemplatePath() const override { return "UI/Panel/SoleKeyShopPanel"; }
    // Sells one key of the slot's colour back, if the hero holds one.
    void Trade(int slot) override;
};
