// The floor transition.
#include "ui/ChooseLvBlack.h"

#include <algorithm>

#include "combat/BattleManager.h"
#include "core/PanelManager.h"
#include "floors/FloorFade.h"
#include "flow/GameManager.h"
#include "platform/Animator.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"
#include "ui/EndingPanel.h"
#include "ui/GamePanel.h"
#include "ui/MainPanel.h"
#include "ui/SettingPanel.h"

REGISTER_BEHAVIOUR(ChooseLvBlack);

void OpenFloorFade(int roomId, bool isUp) { PanelManager::Open<ChooseLvBlack>({roomId, isUp}); }

void ChooseLvBlack::OnInit() {
    path = "UI/Black/ChooseLvBlack";
    type = PanelType::Black;
    GameManager* gm = GameManager::Instance();
    gm->canSceneClick = false;
    ++gm->sceneClickNum;
}

void ChooseLvBlack::SeekUI() {
    ani = item ? item->GetComponent<Animator>() : nullptr;
    if (ani) ani->SetTrigger("Close");
}

void ChooseLvBlack::SetUI(const PanelPar& par) {
    roomId = ParAt<int>(par, 0, 1);
    // While the screen darkens the hero would walk on into whatever he was heading for: a fight
    // starting during the fade would outlive the floor, and the main menu refuses to open while
    // one runs.
    GameManager::Instance()->StopHero();
    GameManager::Instance()->isUp = ParAt<bool>(par, 1, true);
    // The cover names where it leads while the screen is dark.
    if (GameObject* floor = item ? item->Find("Floor") : nullptr)
        if (auto* t = floor->GetComponent<Text>())
            t->text = roomId == -1 ? "" : roomId == 61 ? "密藏空间" : "第 " + std::to_string(roomId) + " 层";
}

void ChooseLvBlack::Update(float dt) { CalculateTimer(dt); }

double ChooseLvBlack::WakeAfter() const {
    if (isClose) return std::max(0.0f, closeTimer);
    if (isMid) return std::max(0.0f, midTimer);
    if (isOpen) return std::max(0.0f, openTimer);
    return kNever;
}

void ChooseLvBlack::CalculateTimer(float dt) {
    // In this order, so the frame that ends one phase already counts toward the next.
    if (isClose) {
        closeTimer -= dt;
        if (closeTimer <= 0) {
            isClose = false;
            isMid = true;
            if (ani) ani->SetTrigger("Mid");
            LoadLevel();
        }
    }
    if (isMid) {
        midTimer -= dt;
        if (midTimer <= 0) {
            isMid = false;
            isOpen = true;
            if (ani) ani->SetTrigger("Open");
        }
    }
    if (isOpen) {
        openTimer -= dt;
        if (openTimer <= 0) {
            isOpen = false;
            Close();
        }
    }
}

void ChooseLvBlack::LoadLevel() {
    GameManager* gm = GameManager::Instance();
    // A floor that cannot be built is refused by CreateLv; the hero then stays where he is.
    bool leaving = roomId == -1 || gm->HasLv(roomId);
    if (Player* p = gm->player.get(); p && leaving) p->gameObject()->SetActive(false);
    if (roomId == -1) {
        // A fight still running (none can start once the fade has begun) ends where it stands.
        if (BattleManager::Exists() && BattleManager::Instance()->Running()) BattleManager::Instance()->Abandon();
        gm->UnlockLv();
        PanelManager::Close<SettingPanel>();
        PanelManager::Close<GamePanel>();
        PanelManager::Close<EndingPanel>();
        PanelManager::Open<MainPanel>({});
    } else {
        gm->CreateLv(roomId);
        PanelManager::Close("AwardTip");
    }
}

void ChooseLvBlack::OnClose() {
    GameManager* gm = GameManager::Instance();
    if (--gm->sceneClickNum <= 0) {
        gm->sceneClickNum = 0;
        gm->canSceneClick = true;
    }
}
