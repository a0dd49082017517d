// The settings panel.
#include "ui/SettingPanel.h"

#include "core/PanelManager.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"
#include "ui/ChooseLvBlack.h"

// Shows the play time and the switches as the game data has them, and leads back to the game or to
// the menu. OnShow stores where the panel was opened from, and SeekUI uses that to hide what the
// main menu has no use for. Map clicks are off from OnInit to OnClose.
REGISTER_BEHAVIOUR(SettingPanel);

void SettingPanel::OnInit() {
    path = "UI/Panel/SettingPanel";
    closeButtonPath = "Close";
    GameManager::Instance()->NoClick();
}

void SettingPanel::OnShow(const PanelPar& par) {
    // Stored before the base class carries on, because SeekUI reads it; without a parameter it is
    // false, meaning a running game.
    isMainOpen = ParAt<bool>(par, 0, false);
    BasePanel::OnShow(par);
}

void SettingPanel::SeekUI() {
    closeButton = SeekButton("Close");
    reMainButton = SeekButton("ReMain");
    timerText = SeekText("Timer");
    jumpBattle = Seek("JumpEnemyDamage");
    if (closeButton) closeButton->AddListener([this] { CloseButton(); });
    if (reMainButton) reMainButton->AddListener([this] { ReMainButton(); });
    // Written once here; Update does not refresh it.
    SetText(timerText, GameManager::TimerText(GameManager::Instance()->data.playTimer));
    if (jumpBattle && jumpBattle->ChildCount() >= 2) {
        jumpBattle->Child(0)->SetActive(false);
        jumpBattle->Child(1)->SetActive(false);
        jumpBattle->Child(GameManager::Instance()->gameData.isJumpDamageNum ? 1 : 0)->SetActive(true);
    }
    if (GameObject* critical = Seek("ShowCritical"); critical && critical->ChildCount() >= 2) {
        const bool shown = GameManager::Instance()->gameData.isShowCritical;
        critical->Child(0)->SetActive(!shown);
        critical->Child(1)->SetActive(shown);
    }
    if (isMainOpen) {
        if (reMainButton) reMainButton->gameObject()->SetActive(false);
        if (timerText) timerText->gameObject()->SetActive(false);
    }
}

void SettingPanel::OnClose() { GameManager::Instance()->CanClick(); }

void SettingPanel::Update(float dt) { TickCloseButton(dt); }

void SettingPanel::CloseButton() {
    // Only marks the button as pressed; TickCloseButton, called from Update, does the closing
    // after its delay.
    isCloseButton = true;
    PlayClick();
    GameManager::Instance()->Save();
}

void SettingPanel::ReMainButton() {
    // Saved before the panel that leads away from the floor is opened.
    GameManager::Instance()->Save();
    PanelManager::Open<ChooseLvBlack>({-1, true});
    PlayClick();
}
