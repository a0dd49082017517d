// The key buy-back panel.
#include "npcs/SoleKeyShopPanel.h"

#include "flow/GameManager.h"
#include "npcs/ShopPrices.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"

REGISTER_BEHAVIOUR(SoleKeyShopPanel);

namespace {
void ShowSell(Button* b, bool on) {
    if (!b) return;
    GameObject* buy = b->gameObject();
    buy->SetActive(on);
    if (GameObject* slot = buy->parent())
        if (GameObject* locked = slot->Find("Locked")) locked->SetActive(!on);
}

int32_t Held(const MainData& d, int slot) { return slot == 1 ? d.redKey : slot == 2 ? d.yellowKey : d.blueKey; }
}  // namespace

void SoleKeyShopPanel::OnInit() {
    path = "UI/Panel/SoleKeyShopPanel";
    closeButtonPath = "Close";
    GameManager::Instance()->NoClick();
}

void SoleKeyShopPanel::SeekUI() {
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

void SoleKeyShopPanel::OnClose() { GameManager::Instance()->CanClick(); }

void SoleKeyShopPanel::Update(float dt) { TickCloseButton(dt, isCloseButton, closeButtonTimer); }

void SoleKeyShopPanel::UpdateButton() {
    const MainData& d = GameManager::Instance()->data;
    if (GameObject* purse = item ? item->Find("Bg/Purse") : nullptr)
        SetText(purse->GetComponent<Text>(), "持有金币<color=yellow> " + std::to_string(d.coin) + " </color>");
    Button* buttons[] = {slot1Button, slot2Button, slot3Button};
    for (int slot = 1; slot <= 3; ++slot) ShowSell(buttons[slot - 1], Held(d, slot) > 0);
}

void SoleKeyShopPanel::CloseButton() {
    isCloseButton = true;
    PlayClick();
}

void SoleKeyShopPanel::Slot1Button() { Sell(1); }
void SoleKeyShopPanel::Slot2Button() { Sell(2); }
void SoleKeyShopPanel::Slot3Button() { Sell(3); }

void SoleKeyShopPanel::Sell(int slot) {
    PlayClick();
    GameManager* gm = GameManager::Instance();
    if (Held(gm->data, slot) > 0) {
        gm->ChangeCoin(ShopPrices::KeyBuyBack(slot));
        gm->ReKey(ShopPrices::SlotColor(slot));
    }
    UpdateButton();
}
