// Children of this node are drawn clipped to its rect.
#pragma once
#include "platform/Behaviour.h"

class Mask : public Behaviour {
    TOWER_BEHAVIOUR(Mask)
};
