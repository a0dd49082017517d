// The reward sage.
#include "npcs/AwardNpc.h"

#include "core/PanelManager.h"
#include "npcs/AwardTip.h"
#include "platform/Registry.h"

// Opens AwardTip with itself as parameter 0, which OfferTip::OnShow reads back.
REGISTER_BEHAVIOUR(AwardNpc);

void AwardNpc::OpenSay() { PanelManager::Open<AwardTip>({WeakRef<BaseNpc>(this)}); }
