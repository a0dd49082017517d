// The golden-light offer: accepting doubles the hero's hit points and takes the light off the
// floor for good; declining leaves it for another time.
#pragma once
#include "npcs/OfferTip.h"

class GoldenLightTip : public OfferTip {
    TOWER_BEHAVIOUR(GoldenLightTip)
protected:
    const char* TemplatePath() const override { return "UI/Tip/GoldenLightTip"; }
    // Doubles the hero's hit points with a notice; the pop-up closes itself after the delay.
    void Accept() override;
};
