// The settings: time played, battle skip, and (during a game) save and return to the menu.
// Closing saves.
#pragma once
#include <algorithm>

#include "core/BasePanel.h"

class SettingPanel : public BasePanel {
    TOWER_BEHAVIOUR(SettingPanel)
public:
    Button* closeButton = nullptr;
    Button* reMainButton = nullptr;
    Text* timerText = nullptr;
    GameObject* jumpBattle = nullptr;
    bool isMainOpen = false;

    void OnInit() override;
    void OnShow(const PanelPar& par) override;
    void SeekUI() override;
    void OnClose() override;
    void Update(float dt) override;
    // The time left before a pressed close button closes the panel; kNever otherwise.
    double WakeAfter() const override { return CloseButtonWake(); }
    void CloseButton();
    void ReMainButton();
};
