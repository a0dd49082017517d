// The common frame of the two key-trade panels (buying keys, selling them back): the close button
// and its delay, three colour slots (red, yellow, blue) each with a trade button, the purse line.
#pragma once
#include <algorithm>

#include "core/BasePanel.h"

class KeyTradePanel : public BasePanel {
public:
    Button* closeButton = nullptr;
    Button* slot1Button = nullptr;  // red
    Button* slot2Button = nullptr;  // yellow
    Button* slot3Button = nullptr;  // blue

    // Template path (TemplatePath), close button, map taps blocked.
    void OnInit() override;
    // Binds the buttons, then UpdateButton.
    void SeekUI() override;
    // Releases map taps.
    void OnClose() override;
    // The close button's delay.
    void Update(float dt) override;
    double WakeAfter() const override { return CloseButtonWake(); }

    // Rewrites the panel after opening and after every trade: which slots can trade now.
    virtual void UpdateButton() = 0;
    void CloseButton();
    void Slot1Button() { Trade(1); }
    void Slot2Button() { Trade(2); }
    void Slot3Button() { Trade(3); }

protected:
    // The panel's template under the interface root.
    virtual const char* TemplatePath() const = 0;
    // One trade in slot 1..3 (red, yellow, blue) when the hero can make it; clicks and updates
    // the panel either way.
    virtual void Trade(int slot) = 0;
    // The purse line: the coins held now.
    void ShowPurse();
    // A slot's trade button shown or hidden, with its greyed stand-in "Locked" the other way round.
    static void ShowSlot(Button* b, bool on);
};
