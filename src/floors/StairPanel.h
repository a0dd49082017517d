// The stairs panel: floors 1 to 60 with which are reached and the services each offers, a live
// preview of the chosen floor, and travel to any reached floor.
#pragma once
#include <algorithm>

#include "core/BasePanel.h"

class StairPanel : public BasePanel {
    TOWER_BEHAVIOUR(StairPanel)
public:
    GameObject* slot = nullptr;        // one floor entry, hidden; copied 60 times
    GameObject* slotParent = nullptr;  // the list content
    Button* closeButton = nullptr;
    Button* enterButton = nullptr;
    GameObject* green = nullptr;  // the selection highlight
    int32_t targetNum = -1;       // the selected floor, -1 for none

    // Blocks map taps and saves the current floor, so its preview shows the present state.
    void OnInit() override;
    // Finds the widgets, binds the buttons, points the preview at the floor copy, builds the list.
    void SeekUI() override;
    // Runs the delayed close: the preview goes, then the panel.
    void Update(float dt) override;
    // Only the delayed close counts down.
    double WakeAfter() const override { return CloseButtonWake(); }
    // Releases map taps.
    void OnClose() override;

    // The 60 entries; the current floor starts selected and previewed (without a click sound).
    void StartInit();
    void ClickStair(int num, GameObject* parent, bool isEnterClick);
    void EnterButton();
    void CloseButton();

    // Icon index of a service name of the game manager's floor list, -1 for none.
    static int IconOf(const std::string& service);
};
