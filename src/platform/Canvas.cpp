// The interface root.
#include "platform/Canvas.h"

#include "platform/Registry.h"

REGISTER_BEHAVIOUR(Canvas);
