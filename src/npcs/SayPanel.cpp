// The dialogue panel.
#include "npcs/SayPanel.h"

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/PanelManager.h"
#include "core/TipManager.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "hero/BattleSeam.h"
#include "npcs/BaseNpc.h"
#include "npcs/PrincessNpc.h"
#include "npcs/SayLine.h"
#include "npcs/ShopPanel.h"
#include "platform/Animator.h"
#include "platform/Registry.h"
#include "platform/Saturating.h"
#include "platform/Widgets.h"
#include "platform/World.h"

// Plays a dialogue one line at a time. Say opens the panel, SetUI starts the StartSay routine for
// the first line, and each accepted press in Update starts it again. sayIndex counts the lines
// shown so far, and canClick lets a press through only while a line stands open. After the last
// line StartSay runs OverSay for the consequences and closes the panel.
REGISTER_BEHAVIOUR(SayPanel);

void SayPanel::Say(const SayData& say) {
    if (say.sayList.empty()) return;
    PanelManager::Open<SayPanel>({say});
}

void SayPanel::OnInit() {
    path = "UI/Panel/SayPanel";
    GameManager* gm = GameManager::Instance();
    gm->NoClick();
    floor_ = gm->currLv;
    // Remembers that a floor existed at opening; without this, a dialogue opened with no floor
    // would be closed by Update's first check.
    hadFloor_ = static_cast<bool>(floor_);
}

void SayPanel::OnShow(const PanelPar& par) {
    BasePanel::OnShow(par);
    data = ParAt<SayData>(par, 0, SayData{});
    // A request without lines has nothing to show and no ending to run.
    if (data.sayList.empty()) Close();
}

void SayPanel::SetUI(const PanelPar&) {
    if (item) ani = item->GetComponent<Animator>();
    nameText = SeekText("Bg/Name");
    des = SeekText("Bg/Des");
    clickTip = Seek("Bg/Tip");
    Show(clickTip.get(), false);
    StartRoutine(StartSay());
}

void SayPanel::OnClose() { GameManager::Instance()->CanClick(); }

void SayPanel::Update(float) {
    if (hadFloor_ && (!floor_ || floor_->IsGoing())) {
        // Cleared first so that later frames do not call Close again from here. This path does not
        // call OverSay.
        hadFloor_ = false;
        Close();
        return;
    }
    if (!canClick) return;
    Input& in = world().input();
    if (in.pressed || in.KeyPressed("Space") || in.KeyPressed("Return") || in.KeyPressed("Keypad Enter")) {
        StartRoutine(StartSay());
        PlayClick();
    }
}

Routine SayPanel::StartSay() {
    // Shuts out presses until the line is open; otherwise a second press would start another
    // routine and both would advance sayIndex.
    canClick = false;
    Show(clickTip.get(), false);
    if (sayIndex == 0) {
        // Started from SetUI, before OnShow stores the request: nothing before this wait reads it.
        co_await Seconds{0.02f};
    } else {
        // sayIndex was raised after the previous line opened, so it equals the size once all lines
        // have been shown. With 3 lines, the presses at 1 and 2 bring the next line and the press
        // at 3 ends the dialogue.
        bool last = sayIndex == static_cast<int32_t>(data.sayList.size());
        if (Animator* a = ani.get()) a->SetTrigger("Close");
        co_await Seconds{0.3f};
        if (last) {
            OverSay();
            Close();
            co_return;
        }
    }
    ParseSay();
    if (Animator* a = ani.get()) a->SetTrigger("Open");
    co_await Seconds{0.3f};
    canClick = true;
    Show(clickTip.get(), true);
    // Raised only now because ParseSay above needs the index of the line being opened.
    ++sayIndex;
}

void SayPanel::ParseSay() {
    // An index outside the list leaves the name and text as they are.
    if (sayIndex < 0 || static_cast<size_t>(sayIndex) >= data.sayList.size()) return;
    SayLine line = SayLine::Parse(data.sayList[static_cast<size_t>(sayIndex)]);
    // The name on display is passed as the previous one, so a line without a known selector keeps
    // its speaker.
    if (Text* n = nameText.get()) n->text = line.NameFor(GameManager::Instance()->data.playerName, data.myName, n->text);
    if (Text* d = des.get()) d->text = line.text;
}

// The endings do not exclude one another: each condition is tested in turn, so one request may
// open a shop, start a battle and add the companion.
void SayPanel::OverSay() {
    GameManager* gm = GameManager::Instance();
    if (data.myName == "梦幻商店" || data.myName == "奇幻商店") {
        // Opened while this panel is still open, so the map stays blocked throughout.
        PanelManager::Open<ShopPanel>({static_cast<int>(data.shopNum)});
    }
    if (GameObject* enemy = data.enemy.get()) BattleSeam::StartBattle(enemy);
    // The NPC's kind ends its own dialogue; without such a kind, the speaker's name may.
    BaseNpc* speaker = data.npc.get() ? data.npc.get()->GetComponent<BaseNpc>() : nullptr;
    // The name is consulted only when there is no speaker NPC or its EndSay returned false.
    // PrincessNpc returns true, so her curse is passed once.
    if (!(speaker && speaker->EndSay(data)) && data.myName == "公主") PrincessNpc::PassCurse(data.npc.get());
    if (data.isEnding) gm->ClearTower();
    if (data.enterTeam) {
        // Set outside the checks below, so the joining is recorded even when no hero or follower
        // object is there to show it.
        gm->data.drogenEnterTeam = true;
        if (Player* p = gm->player.get())
            if (GameObject* follower = p->drogenFollow.get()) {
                // The companion takes off from where the dragon stood.
                if (!follower->activeSelf())
                    if (GameObject* npc = data.npc.get()) follower->SetPosition(npc->Position());
                follower->SetActive(true);
            }
        TipManager::Instance()->CreateInfo("<color=yellow> 龙宝 </color>加入了队伍");
        if (GameObject* npc = data.npc.get())
            if (auto* n = npc->GetComponent<BaseNpc>()) n->FinishNpc();
    }
}
