// The golden light.
#include "npcs/GoldenLightNpc.h"

#include "core/PanelManager.h"
#include "npcs/GoldenLightTip.h"
#include "platform/Registry.h"

// Opens GoldenLightTip with itself as parameter 0, the NPC that accepting will remove.
REGISTER_BEHAVIOUR(GoldenLightNpc);

void GoldenLightNpc::OpenSay() { PanelManager::Open<GoldenLightTip>({WeakRef<BaseNpc>(this)}); }
