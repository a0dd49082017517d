// The key buy-back shop: takes one key of a colour back for a fixed number of coins; any number
// of trades per opening.
#pragma once
#include <algorithm>

#include "core/BasePanel.h"

class SoleKeyShopPanel : public BasePanel {
    TOWER_BEHAVIOUR(SoleKeyShopPanel)
public:
    Button* closeButton = nullptr;
    Button* slot1Button = nullptr;  // red
    Button* slot2Button = nullptr;  // yellow
    Button* slot3Button = nullptr;  // blue
    bool isCloseButton = false;
    float closeButtonTimer = 0.1f;

    // Template path, close button, map taps blocked.
    void OnInit() override;
    // Binds the buttons, then shows those of the colours the hero holds.
    void SeekUI() override;
    // Releases map taps.
    void OnClose() override;
    // The close button's delay.
    void Update(float dt) override;
    double WakeAfter() const override { return isCloseButton ? std::max(0.0f, closeButtonTimer) : kNever; }

    // A slot's button shown only while the hero holds a key of its colour (a greyed stand-in
    // "Locked" in the slot otherwise).
    void UpdateButton();
    void CloseButton();
    void Slot1Button();
    void Slot2Button();
    void Slot3Button();

private:
    void Sell(int slot);
};
