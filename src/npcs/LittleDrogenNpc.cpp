// The dragon NPC.
#include "npcs/LittleDrogenNpc.h"

#include "platform/Registry.h"

REGISTER_BEHAVIOUR(LittleDrogenNpc);
