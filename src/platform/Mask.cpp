// Clipping nodes.
#include "platform/Mask.h"

#include "platform/Registry.h"

REGISTER_BEHAVIOUR(Mask);
