// The main menu: start (the save slots), settings, quit.
#pragma once
#include "core/BasePanel.h"

class MainPanel : public BasePanel {
    TOWER_BEHAVIOUR(MainPanel)
public:
    void OnInit() override;
    void SeekUI() override;
    void OnClose() override;
    void StartButton();
    void SettingButton();
    void QuitButton();
};
