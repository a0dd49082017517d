// The reward offer pop-up.
#include "npcs/AwardTip.h"

#include "core/PanelManager.h"
#include "flow/GameManager.h"
#include "npcs/BaseNpc.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"
#include "ui/ChooseLvBlack.h"

REGISTER_BEHAVIOUR(AwardTip);

void AwardTip::OnInit() {
    path = "UI/Tip/AwardTip";
    type = PanelType::Tip;
    closeButtonPath = "Close";
    GameManager::Instance()->NoClick();
}

void AwardTip::OnShow(const PanelPar& par) {
    BasePanel::OnShow(par);
    npc = ParAt<WeakRef<BaseNpc>>(par, 0, WeakRef<BaseNpc>());
}

void AwardTip::SeekUI() {
    closeButton = SeekButton("Close");
    okButton = SeekButton("Ok");
    if (closeButton) closeButton->AddListener([this] { CloseButton(); });
    if (okButton) okButton->AddListener([this] { OkButton(); });
}

void AwardTip::OnClose() { GameManager::Instance()->CanClick(); }

void AwardTip::Update(float dt) { TickCloseButton(dt, isCloseButton, closeButtonTimer); }

void AwardTip::CloseButton() {
    if (isOk) return;
    isCloseButton = true;
    PlayClick();
}

void AwardTip::OkButton() {
    if (isOk || isCloseButton) return;
    isOk = true;
    if (BaseNpc* n = npc.get()) n->FinishNpc();
    GameManager::Instance()->data.has61Item = false;
    // The transition closes this pop-up at its dark moment.
    PanelManager::Open<ChooseLvBlack>({61, true});
    PlayClick();
}
