// The base of the floor's characters: talking, trading or blocking, and taken off the floor for
// good with FinishNpc once done.
#pragma once
#include "hero/BaseCheck.h"

struct SayData;

class BaseNpc : public BaseCheck {
    TOWER_BEHAVIOUR(BaseNpc)
public:
    // Hides the NPC, frees its cell and records it gone in the floor's room record.
    void FinishNpc();
    // The kind's own ending of a dialogue that names it as its NPC, run when the last line is
    // read; false when the kind has none (the dialogue's speaker may still bring one).
    virtual bool EndSay(const SayData& data);
    // Whether the kind takes the hero's keys for coins: the content check lets him sell them to
    // it on the way up.
    virtual bool BuysKeys() const { return false; }
};
