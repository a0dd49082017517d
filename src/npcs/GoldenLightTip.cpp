// The golden-light offer pop-up.
#include "npcs/GoldenLightTip.h"

#include "core/TipManager.h"
#include "flow/GameManager.h"
#include "platform/Registry.h"

// Carries out the accepted offer: starts the delayed close, removes the light, then changes the
// hero's hit points.
REGISTER_BEHAVIOUR(GoldenLightTip);

void GoldenLightTip::Accept() {
    // Set directly because CloseButton returns early once isOk is set.
    isCloseButton = true;
    FinishOfferingNpc();
    PlayClick();
    // ChangeHp takes a difference, so passing the current value doubles it: 300 becomes 300 + 300
    // = 600.
    if (Player* p = GameManager::Instance()->player.get()) p->ChangeHp(p->hp);
    TipManager::Instance()->CreateInfo("<color=yellow>神灯祝福</color> 你的血量<color=yellow>翻倍</color>了");
}
