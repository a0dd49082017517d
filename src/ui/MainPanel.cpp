// The main menu.
#include "ui/MainPanel.h"

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/PanelManager.h"
#include "flow/GameManager.h"
#include "platform/Registry.h"
#include "save/GameSavePanel.h"
#include "ui/SettingPanel.h"

// Holds the menu's three actions and keeps map clicks off while it is open: OnInit calls NoClick
// and OnClose calls CanClick, so the two must stay paired.
REGISTER_BEHAVIOUR(MainPanel);

void MainPanel::OnInit() {
    path = "UI/Panel/MainPanel";
    GameManager::Instance()->NoClick();
    AudManager::Instance()->PlayBgm(NormalAudManager::Instance()->mainBgm.asset, 0.2f);
}

void MainPanel::SeekUI() {
    Bind("Start", [this] { StartButton(); });
    Bind("Quit", [this] { QuitButton(); });
    Bind("Setting", [this] { SettingButton(); });
}

void MainPanel::StartButton() {
    PanelManager::Open<GameSavePanel>({false});
    PlayClick();
}

void MainPanel::SettingButton() {
    // The true arrives in SettingPanel as isMainOpen, which hides its timer and its return button.
    PanelManager::Open<SettingPanel>({true});
    PlayClick();
}

void MainPanel::QuitButton() {
    PlayClick();
    // Only raises a flag on the world; nothing is torn down here.
    world().quitRequested = true;
}

void MainPanel::OnClose() { GameManager::Instance()->CanClick(); }
