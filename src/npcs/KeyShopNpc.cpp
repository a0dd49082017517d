// The key trader.
#include "npcs/KeyShopNpc.h"

#include "core/PanelManager.h"
#include "flow/GameManager.h"
#include "npcs/KeyShopPanel.h"
#include "npcs/SayPanel.h"
#include "platform/Registry.h"

// Chooses between talk and shop by isFirstBuyKey, which lives in the game's data and not on this
// NPC, so one talk serves for all key traders.
REGISTER_BEHAVIOUR(KeyShopNpc);

void KeyShopNpc::OpenSay() {
    MainData& d = GameManager::Instance()->data;
    if (d.isFirstBuyKey) {
        SayPanel::Say(sayData);
        d.isFirstBuyKey = false;
        return;
    }
    PanelManager::Open<KeyShopPanel>();
}
