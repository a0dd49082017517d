// The princess.
#include "npcs/PrincessNpc.h"

#include "platform/Registry.h"

REGISTER_BEHAVIOUR(PrincessNpc);
