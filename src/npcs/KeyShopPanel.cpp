// The key shop panel.
#include "npcs/KeyShopPanel.h"

#include "flow/GameManager.h"
#include "npcs/ShopPrices.h"
#include "platform/Registry.h"
#include "platform/Saturating.h"
#include "platform/Widgets.h"

// Sells keys for the coins in the game's data. UpdateButton derives labels and visible buttons
// from coin and buyKeyNum; Trade changes both and calls it again, since one purchase can alter the
// price of every slot.
REGISTER_BEHAVIOUR(KeyShopPanel);

void KeyShopPanel::UpdateButton() {
    const MainData& d = GameManager::Instance()->data;
    ShowPurse();
    Button* buttons[] = {slot1Button, slot2Button, slot3Button};
    for (int slot = 1; slot <= 3; ++slot) {
        Button* b = buttons[slot - 1];
        if (!b) continue;
        if (GameObject* name = b->gameObject()->parent() ? b->gameObject()->parent()->Find("Name") : nullptr)
            SetText(name->GetComponent<Text>(), ShopPrices::KeyLabel(slot, d.buyKeyNum));
    }
    bool all = d.coin >= ShopPrices::KeyPrice(1, d.buyKeyNum);
    // Slot 2's price also decides for slot 3, and being able to pay for slot 1 opens all three.
    bool cheap = all || d.coin >= ShopPrices::KeyPrice(2, d.buyKeyNum);
    ShowSlot(slot1Button, all);
    ShowSlot(slot2Button, cheap);
    ShowSlot(slot3Button, cheap);
}

void KeyShopPanel::Trade(int slot) {
    PlayClick();
    GameManager* gm = GameManager::Instance();
    // Read before buyKeyNum rises, so the check and the charge use the same price.
    int32_t price = ShopPrices::KeyPrice(slot, gm->data.buyKeyNum);
    // Checked again at the click: with too few coins nothing is bought, yet the panel is still
    // refreshed below.
    if (gm->data.coin >= price) {
        gm->KeepUndo(UndoKind::Purchase);
        gm->ChangeCoin(Saturating::Neg(price));
        gm->AddKey(ShopPrices::SlotColor(slot), 1);
        gm->data.buyKeyNum = Saturating::Add(gm->data.buyKeyNum, 1);
    }
    UpdateButton();
}
