// The common frame of the offer pop-ups an NPC opens (the reward sage's, the golden light's):
// "Close" declines after the close delay and leaves the NPC; "Ok" accepts once, takes the NPC off
// the floor for good and runs the kind's own reward.
#pragma once
#include <algorithm>

#include "core/BasePanel.h"
#include "platform/WeakRef.h"

class BaseNpc;

class OfferTip : public BasePanel {
public:
    Button* closeButton = nullptr;
    Button* okButton = nullptr;
    WeakRef<BaseNpc> npc;  // the NPC that offered (open parameter 0)
    // The offer has been taken: a second tap on "Ok" before the pop-up goes does nothing.
    bool isOk = false;

    // Template path (TemplatePath), Tip layer, close button, map taps blocked.
    void OnInit() override;
    // The base steps, then the offering NPC from the parameters.
    void OnShow(const PanelPar& par) override;
    // Binds "Close" and "Ok".
    void SeekUI() override;
    // Releases map taps.
    void OnClose() override;
    // The close button's delay.
    void Update(float dt) override;
    double WakeAfter() const override { return CloseButtonWake(); }

    // Declines: closes 0.1 s later; the NPC stays. Ignored once the offer is taken.
    void CloseButton();
    // Accepts (once, and not while declining): runs the kind's Accept.
    void OkButton();

protected:
    // The pop-up's template under the interface root.
    virtual const char* TemplatePath() const = 0;
    // The kind's acceptance steps in their own order; runs once, after `isOk` is set.
    virtual void Accept() = 0;
    // Takes the offering NPC off its floor for good.
    void FinishOfferingNpc();
};
