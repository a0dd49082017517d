// The reward offer pop-up.
#include "npcs/AwardTip.h"

#include "core/PanelManager.h"
#include "floors/FloorFade.h"
#include "flow/GameManager.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(AwardTip);

void AwardTip::Accept() {
    FinishOfferingNpc();
    GameManager::Instance()->data.has61Item = false;
    // The transition closes this pop-up at its dark moment.
    OpenFloorFade(61, true);
    PlayClick();
}
