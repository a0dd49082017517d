// The key shop panel.
#include "npcs/KeyShopPanel.h"

#include "flow/GameManager.h"
#include "npcs/ShopPrices.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"

REGISTER_BEHAVIOUR(KeyShopPanel);

namespace {
// A slot's buy button shown or hidden, with its stand-in the other way round.
void ShowBuy(Button* b, bool on) {
    if (!b) return;
    GameObject* buy = b->gameObject();
    buy->SetActive(on);
    if (GameObject* slot = buy->parent())
        if (GameObject* locked = slot->Find("Locked")) locked->SetActive(!on);
}
}  // namespace

void KeyShopPanel::OnInit() {
    path = "UI/Panel/KeyShopPanel";
    closeButtonPath = "Close";
    GameManager::Instance()->NoClick();
}

void KeyShopPanel::SeekUI() {
    closeButton = SeekButton("Close");
    slot1Button = SeekButton("Bg/Slot1/Buy");
    slot2Button = SeekButton("Bg/Slot2/Buy");
    slot3Button = SeekButton("Bg/Slot3/Buy");
    if (closeButton) closeButton->AddListener([this] { CloseButton(); });
    if (slot1Button) slot1Button->AddListener([this] { Slot1Button(); });
    if (slot2Button) slot2Button->AddListener([this] { Slot2Button(); });
    if (slot3Button) slot3Button->AddListener([this] { Slot3Button(); });
    UpdateButton();
}

void KeyShopPanel::OnClose() { GameManager::Instance()->CanClick(); }

void KeyShopPanel::Update(float dt) { TickCloseButton(dt, isCloseButton, closeButtonTimer); }

void KeyShopPanel::UpdateButton() {
    const MainData& d = GameManager::Instance()->data;
    if (GameObject* purse = item ? item->Find("Bg/Purse") : nullptr)
        SetText(purse->GetComponent<Text>(), "持有金币<color=yellow> " + std::to_string(d.coin) + " </color>");
    Button* buttons[] = {slot1Button, slot2Button, slot3Button};
    for (int slot = 1; slot <= 3; ++slot) {
        Button* b = buttons[slot - 1];
        if (!b) continue;
        if (GameObject* name = b->gameObject()->parent() ? b->gameObject()->parent()->Find("Name") : nullptr)
            SetText(name->GetComponent<Text>(), ShopPrices::KeyLabel(slot, d.buyKeyNum));
    }
    bool all = d.coin >= ShopPrices::KeyPrice(1, d.buyKeyNum);
    bool cheap = all || d.coin >= ShopPrices::KeyPrice(2, d.buyKeyNum);
    ShowBuy(slot1Button, all);
    ShowBuy(slot2Button, cheap);
    ShowBuy(slot3Button, cheap);
}

void KeyShopPanel::CloseButton() {
    isCloseButton = true;
    PlayClick();
}

void KeyShopPanel::Slot1Button() { Buy(1); }
void KeyShopPanel::Slot2Button() { Buy(2); }
void KeyShopPanel::Slot3Button() { Buy(3); }

void KeyShopPanel::Buy(int slot) {
    PlayClick();
    GameManager* gm = GameManager::Instance();
    int32_t price = ShopPrices::KeyPrice(slot, gm->data.buyKeyNum);
    if (gm->data.coin >= price) {
        gm->ChangeCoin(-price);
        gm->AddKey(ShopPrices::SlotColor(slot), 1);
        ++gm->data.buyKeyNum;
    }
    UpdateButton();
}
