// The key-trade panels' common steps.
#include "npcs/KeyTradePanel.h"

#include "flow/GameManager.h"
#include "platform/Widgets.h"

// Runs the shared life of a key-trade panel. Map taps are blocked here and released in OnClose;
// between the two, SeekUI binds the buttons and each slot button leads into the subclass's Trade.
// The subclass also supplies the template path and UpdateButton.
void KeyTradePanel::OnInit() {
    path = TemplatePath();
    closeButtonPath = "Close";
    GameManager::Instance()->NoClick();
}

void KeyTradePanel::SeekUI() {
    closeButton = SeekButton("Close");
    slot1Button = SeekButton("Bg/Slot1/Buy");
    slot2Button = SeekButton("Bg/Slot2/Buy");
    slot3Button = SeekButton("Bg/Slot3/Buy");
    if (closeButton) closeButton->AddListener([this] { CloseButton(); });
    if (slot1Button) slot1Button->AddListener([this] { Slot1Button(); });
    if (slot2Button) slot2Button->AddListener([this] { Slot2Button(); });
    if (slot3Button) slot3Button->AddListener([this] { Slot3Button(); });
    // Comes last because UpdateButton works on the button pointers found above.
    UpdateButton();
}

void KeyTradePanel::OnClose() { GameManager::Instance()->CanClick(); }

void KeyTradePanel::Update(float dt) { TickCloseButton(dt); }

void KeyTradePanel::CloseButton() {
    // Only raises the flag; the closing itself is left to TickCloseButton, called from Update.
    isCloseButton = true;
    PlayClick();
}

void KeyTradePanel::ShowPurse() {
    // Without a loaded template or a purse object in it, the line is simply skipped.
    if (GameObject* purse = item ? item->Find("Bg/Purse") : nullptr)
        SetText(purse->GetComponent<Text>(), "持有金币<color=yellow> " + std::to_string(GameManager::Instance()->data.coin) + " </color>");
}

void KeyTradePanel::ShowSlot(Button* b, bool on) {
    if (!b) return;
    GameObject* trade = b->gameObject();
    trade->SetActive(on);
    // "Locked" is looked up beside the button, under their common parent, and gets the opposite
    // state so that one of the two fills the slot.
    if (GameObject* slot = trade->parent())
        if (GameObject* locked = slot->Find("Locked")) locked->SetActive(!on);
}
