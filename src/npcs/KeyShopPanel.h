// The key shop: one red, yellow or blue key per click, at prices that rise with every key bought
// in the game; any number of trades per opening.
#pragma once
#include <algorithm>

#include "core/BasePanel.h"

class KeyShopPanel : public BasePanel {
    TOWER_BEHAVIOUR(KeyShopPanel)
public:
    Button* closeButton = nullptr;
    Button* slot1Button = nullptr;  // red
    Button* slot2Button = nullptr;  // yellow
    Button* slot3Button = nullptr;  // blue
    bool isCloseButton = false;
    float closeButtonTimer = 0.1f;

    // Template path, close button, map taps blocked.
    void OnInit() override;
    // Binds the buttons, then writes the prices and shows what can be afforded.
    void SeekUI() override;
    // Releases map taps.
    void OnClose() override;
    // The close button's delay.
    void Update(float dt) override;
    double WakeAfter() const override { return isCloseButton ? std::max(0.0f, closeButtonTimer) : kNever; }

    // Price labels beside the buttons; only affordable buy buttons shown (a greyed stand-in
    // "Locked" in the slot takes the place of a hidden one).
    void UpdateButton();
    void CloseButton();
    void Slot1Button();
    void Slot2Button();
    void Slot3Button();

private:
    void Buy(int slot);
};
