// A shop keeper: the first visit talks (its dialogue ends in the shop), later visits open the
// attribute shop at once.
#pragma once
#include "npcs/BaseNpc.h"

class ShopNpc : public BaseNpc {
    TOWER_BEHAVIOUR(ShopNpc)
public:
    int32_t shopNum = 1;  // which attribute shop, 1 or 2

    void VisitFields(FieldVisitor& v) override;
    // Runs when the hero reaches the keeper: the first-visit dialogue (its flag cleared whether
    // or not it could open), else ShopPanel with shopNum.
    void OpenSay() override;
    // The first-visit flag of this keeper's shop; null for a number the game does not use.
    static bool* FirstVisitFlag(int32_t shopNum);
};
