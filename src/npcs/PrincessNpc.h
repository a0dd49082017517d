// The princess: she talks with her own dialogue, whose ending (supplied by her kind; for other
// kinds by the speaker "公主") leaves the hero at 1 HP, opens the way up and takes her off the floor.
#pragma once
#include "npcs/BaseNpc.h"

class PrincessNpc : public BaseNpc {
    TOWER_BEHAVIOUR(PrincessNpc)
public:
    // Runs when the hero reaches her: the base dialogue with her sayData.
    void OpenSay() override { BaseNpc::OpenSay(); }
    // Her ending: the curse passes to the hero.
    bool EndSay(const SayData& data) override;
    // The curse: the hero at 1 HP, the way up open, `npc` (the princess) taken off the floor.
    static void PassCurse(GameObject* npc);
};
