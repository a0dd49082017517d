// The shop keeper.
#include "npcs/ShopNpc.h"

#include "core/PanelManager.h"
#include "flow/GameManager.h"
#include "npcs/SayPanel.h"
#include "npcs/ShopPanel.h"
#include "platform/FieldVisitor.h"
#include "platform/Registry.h"

// Which path a meeting takes hangs on a flag in the saved game data, chosen by shopNum: while it
// is set the dialogue opens, afterwards ShopPanel does, with shopNum as its first parameter.
REGISTER_BEHAVIOUR(ShopNpc);

void ShopNpc::VisitFields(FieldVisitor& v) {
    BaseNpc::VisitFields(v);
    v.Field("shopNum", shopNum);
}

bool* ShopNpc::FirstVisitFlag(int32_t num) {
    MainData& d = GameManager::Instance()->data;
    if (num == 1) return &d.isFireShop1;
    if (num == 2) return &d.isFireShop2;
    return nullptr;
}

void ShopNpc::OpenSay() {
    if (bool* first = FirstVisitFlag(shopNum); first && *first) {
        // Written before Say, so the request already names the shop its ending leads to.
        sayData.shopNum = shopNum;
        SayPanel::Say(sayData);
        *first = false;
        return;
    }
    PanelManager::Open<ShopPanel>({static_cast<int>(shopNum)});
}
