// The offer pop-ups' common steps.
#include "npcs/OfferTip.h"

#include "flow/GameManager.h"
#include "npcs/BaseNpc.h"
#include "platform/Widgets.h"

// Carries an offer from opening to answer. OnShow stores the NPC, SeekUI binds the two buttons,
// and OkButton passes control to the subclass's Accept, which can call FinishOfferingNpc. Map taps
// stay blocked from here until OnClose.
void OfferTip::OnInit() {
    path = TemplatePath();
    type = PanelType::Tip;
    closeButtonPath = "Close";
    GameManager::Instance()->NoClick();
}

void OfferTip::OnShow(const PanelPar& par) {
    BasePanel::OnShow(par);
    npc = ParAt<WeakRef<BaseNpc>>(par, 0, WeakRef<BaseNpc>());
}

void OfferTip::SeekUI() {
    closeButton = SeekButton("Close");
    okButton = SeekButton("Ok");
    if (closeButton) closeButton->AddListener([this] { CloseButton(); });
    if (okButton) okButton->AddListener([this] { OkButton(); });
}

void OfferTip::OnClose() { GameManager::Instance()->CanClick(); }

void OfferTip::Update(float dt) { TickCloseButton(dt); }

void OfferTip::CloseButton() {
    if (isOk) return;
    isCloseButton = true;
    PlayClick();
}

void OfferTip::OkButton() {
    // Both flags are checked, so a decline waiting out its closing delay cannot turn into an
    // acceptance.
    if (isOk || isCloseButton) return;
    isOk = true;
    Accept();
}

void OfferTip::FinishOfferingNpc() {
    // The reference is weak: if the NPC is already gone, nothing is removed and the acceptance
    // goes on.
    if (BaseNpc* n = npc.get()) n->FinishNpc();
}
