// The key buy-back panel.
#include "npcs/SoleKeyShopPanel.h"

#include "flow/GameManager.h"
#include "npcs/ShopPrices.h"
#include "platform/Registry.h"

// Trades a held key for coins, then redraws purse and slots, so a button disappears once the last
// key of its colour is sold.
REGISTER_BEHAVIOUR(SoleKeyShopPanel);

namespace {
// Any slot other than 1 or 2 reads as blue, so callers must stay within 1 to 3.
int32_t Held(const MainData& d, int slot) { return slot == 1 ? d.redKey : slot == 2 ? d.yellowKey : d.blueKey; }
}  // namespace

void SoleKeyShopPanel::UpdateButton() {
    const MainData& d = GameManager::Instance()->data;
    ShowPurse();
    Button* buttons[] = {slot1Button, slot2Button, slot3Button};
    for (int slot = 1; slot <= 3; ++slot) ShowSlot(buttons[slot - 1], Held(d, slot) > 0);
}

void SoleKeyShopPanel::Trade(int slot) {
    PlayClick();
    GameManager* gm = GameManager::Instance();
    if (Held(gm->data, slot) > 0) {
        gm->KeepUndo(UndoKind::Purchase);
        gm->ChangeCoin(ShopPrices::KeyBuyBack(slot));
        gm->ReKey(ShopPrices::SlotColor(slot));
    }
    UpdateButton();
}
