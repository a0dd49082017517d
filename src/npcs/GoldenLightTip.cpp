// The golden-light offer pop-up.
#include "npcs/GoldenLightTip.h"

#include "core/TipManager.h"
#include "flow/GameManager.h"
#include "npcs/BaseNpc.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"

REGISTER_BEHAVIOUR(GoldenLightTip);

void GoldenLightTip::OnInit() {
    path = "UI/Tip/GoldenLightTip";
    type = PanelType::Tip;
    closeButtonPath = "Close";
    GameManager::Instance()->NoClick();
}

void GoldenLightTip::OnShow(const PanelPar& par) {
    BasePanel::OnShow(par);
    npc = ParAt<WeakRef<BaseNpc>>(par, 0, WeakRef<BaseNpc>());
}

void GoldenLightTip::SeekUI() {
    closeButton = SeekButton("Close");
    okButton = SeekButton("Ok");
    if (closeButton) closeButton->AddListener([this] { CloseButton(); });
    if (okButton) okButton->AddListener([this] { OkButton(); });
}

void GoldenLightTip::OnClose() { GameManager::Instance()->CanClick(); }

void GoldenLightTip::Update(float dt) { TickCloseButton(dt, isCloseButton, closeButtonTimer); }

void GoldenLightTip::CloseButton() {
    if (isOk) return;
    isCloseButton = true;
    PlayClick();
}

void GoldenLightTip::OkButton() {
    if (isOk || isCloseButton) return;
    isOk = true;
    isCloseButton = true;
    if (BaseNpc* n = npc.get()) n->FinishNpc();
    PlayClick();
    if (Player* p = GameManager::Instance()->player.get()) p->ChangeHp(p->hp);
    TipManager::Instance()->CreateInfo("<color=yellow>神灯祝福</color> 你的血量<color=yellow>翻倍</color>了");
}
