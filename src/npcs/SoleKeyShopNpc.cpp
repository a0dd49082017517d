// The key buyer.
#include "npcs/SoleKeyShopNpc.h"

#include "core/PanelManager.h"
#include "flow/GameManager.h"
#include "npcs/SayPanel.h"
#include "npcs/SoleKeyShopPanel.h"
#include "platform/Registry.h"

// Picks dialogue or buy-back panel by a flag in the game data, not in this object, so buyers of
// this class share one first visit.
REGISTER_BEHAVIOUR(SoleKeyShopNpc);

void SoleKeyShopNpc::OpenSay() {
    MainData& d = GameManager::Instance()->data;
    if (d.isFirstSoleKey) {
        SayPanel::Say(sayData);
        d.isFirstSoleKey = false;
        return;
    }
    PanelManager::Open<SoleKeyShopPanel>();
}
