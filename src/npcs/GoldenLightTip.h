// The golden-light offer: accepting doubles the hero's hit points and takes the light off the
// floor for good; declining leaves it for another time.
#pragma once
#include <algorithm>

#include "core/BasePanel.h"
#include "platform/WeakRef.h"

class BaseNpc;

class GoldenLightTip : public BasePanel {
    TOWER_BEHAVIOUR(GoldenLightTip)
public:
    Button* closeButton = nullptr;
    Button* okButton = nullptr;
    bool isCloseButton = false;
    float closeButtonTimer = 0.1f;
    WeakRef<BaseNpc> npc;  // the NPC that offered (open parameter 0)
    // The offer has been taken: a second tap on "Ok" before the pop-up goes does nothing.
    bool isOk = false;

    // Template path, Tip layer, close button, map taps blocked.
    void OnInit() override;
    // The base steps, then the offering NPC from the parameters.
    void OnShow(const PanelPar& par) override;
    // Binds "Close" and "Ok".
    void SeekUI() override;
    // Releases map taps.
    void OnClose() override;
    // The close button's delay.
    void Update(float dt) override;
    double WakeAfter() const override { return isCloseButton ? std::max(0.0f, closeButtonTimer) : kNever; }

    // Declines: closes 0.1 s later; the NPC stays.
    void CloseButton();
    // Accepts (once).
    void OkButton();
};
