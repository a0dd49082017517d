// The base of the floor's characters: talking, trading or blocking, and taken off the floor for
// good with FinishNpc once done.
#pragma once
#include "hero/BaseCheck.h"

class BaseNpc : public BaseCheck {
    TOWER_BEHAVIOUR(BaseNpc)
public:
    // Hides the NPC, frees its cell and records it gone in the floor's room record.
    void FinishNpc();
};
