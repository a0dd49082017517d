// The reward offer: accepting sends the hero to the hidden room and takes the offering sage off
// the floor for good; declining leaves him for another time.
#pragma once
#include "npcs/OfferTip.h"

class AwardTip : public OfferTip {
    TOWER_BEHAVIOUR(AwardTip)
protected:
    const char* TemplatePath() const override { return "UI/Tip/AwardTip"; }
    // Spends the hidden room's pass and opens the transition there.
    void Accept() override;
};
