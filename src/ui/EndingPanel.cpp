// The ending panel.
#include "ui/EndingPanel.h"

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/PanelManager.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "hero/Player.h"
#include "platform/Registry.h"
#include "platform/UiLayout.h"
#include "platform/Widgets.h"
#include "save/MainData.h"
#include "ui/ChooseLvBlack.h"

// Shows the hero's final figures and scrolls the credits once, then leads back to the main menu.
// Opening the panel blocks clicks through GameManager and closing it lifts the block, so the two
// must stay paired. SeekUI fills the figures and sets the start and end of the roll, which Update
// then moves while WakeAfter asks for frames. The button saves and starts the fade, and the fade
// closes this panel while the screen is dark.
REGISTER_BEHAVIOUR(EndingPanel);

// Flag i stands for floor i + 1, and gaps don't stop the search: flags 0, 1 and 4 give floor 5.
// Flags past the first 60 are ignored, and a record with none set gives 1.
int EndingPanel::FloorsReached(const MainData& d) {
    int top = 1;
    for (size_t i = 0; i < d.unlockLv.size() && i < 60; ++i)
        if (d.unlockLv[i]) top = static_cast<int>(i) + 1;
    return top;
}

void EndingPanel::OnInit() {
    path = "UI/Panel/EndingPanel";
    GameManager::Instance()->NoClick();
}

void EndingPanel::SeekUI() {
    GameManager* gm = GameManager::Instance();
    const MainData& d = gm->data;
    Player* p = gm->player.get();
    SetText(SeekText("Stats/Name/Value"), d.playerName);
    SetText(SeekText("Stats/Timer/Value"), GameManager::TimerText(d.playTimer));
    SetText(SeekText("Stats/Lv/Value"), std::to_string(FloorsReached(d)) + " 层");
    // The living hero's figures come first; the record's stand in when there is no hero object.
    SetText(SeekText("Stats/Hp/Value"), std::to_string(p ? p->hp : d.hp));
    SetText(SeekText("Stats/Attack/Value"), std::to_string(p ? p->attack : d.attack));
    SetText(SeekText("Stats/Armor/Value"), std::to_string(p ? p->armor : d.armor));
    reMainButton = SeekButton("ReMain");
    if (reMainButton) reMainButton->AddListener([this] { ReMainButton(); });
    roll = Seek("Credits/View/Roll");
    if (roll && roll->rect) {
        // From just below the view up until it shows whole (or, if taller, until its end shows).
        UiGeom view;
        const float viewH = roll->parent() && UiGeomOf(*roll->parent(), view) ? view.layout.h : 0;
        roll->rect->pos.y = viewH;
        // In a view 200 high, a roll of 150 stops at 0 and one of 500 stops at -300.
        rollEnd = std::min(0.0f, viewH - roll->rect->size.y);
    }
    AudManager::Instance()->PlayBgm(NormalAudManager::Instance()->endingBgm.asset, 0.2f);
}

void EndingPanel::OnClose() { GameManager::Instance()->CanClick(); }

void EndingPanel::Update(float dt) {
    // The clamp lands the last step exactly on rollEnd, which turns the same test in WakeAfter
    // false and lets the panel rest.
    if (roll && roll->rect && roll->rect->pos.y > rollEnd) roll->rect->pos.y = std::max(rollEnd, roll->rect->pos.y - rollSpeed * dt);
}

double EndingPanel::WakeAfter() const { return roll && roll->rect && roll->rect->pos.y > rollEnd ? 0.0 : kNever; }

void EndingPanel::ReMainButton() {
    // Once: a second press during the fade would start a second trip to the menu.
    if (reMainButton) reMainButton->interactable = false;
    if (SceneDataSetting* s = SceneManager::CurrentData()) s->Save();
    GameManager::Instance()->Save();
    // Room -1 means the main menu to ChooseLvBlack.
    PanelManager::Open<ChooseLvBlack>({-1, true});
    PlayClick();
}
