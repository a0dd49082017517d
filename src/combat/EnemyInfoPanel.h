// The monster manual: one row per distinct living enemy of the floor (by name and current hit
// points) with its stats, critical value, rounds, damage per round, description and total loss.
#pragma once
#include <algorithm>

#include "core/BasePanel.h"

class EnemyInfoPanel : public BasePanel {
    TOWER_BEHAVIOUR(EnemyInfoPanel)
public:
    GameObject* slot = nullptr;        // the row template, kept hidden
    GameObject* slotParent = nullptr;  // the scrolling content
    Button* closeButton = nullptr;

    // Blocks map taps.
    void OnInit() override;
    // Fresh forecasts on every enemy, then the widgets, the close button and the rows.
    void SeekUI() override;
    // Runs the delayed close.
    void Update(float dt) override;
    double WakeAfter() const override { return CloseButtonWake(); }
    // Releases map taps.
    void OnClose() override;

    void CloseButton();
    // One row per selected record of the floor, and the content's height to match.
    void CreateSlots();
};
