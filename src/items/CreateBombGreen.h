// The bomb's marker set: a marker on every open cell (walkable or flight-only) but the hero's;
// a press on an open cell sets off nine explosions around it, breaks the floor's ice and spends
// one bomb.
#pragma once
#include "items/BaseCreateGreen.h"

class CreateBombGreen : public BaseCreateGreen {
    TOWER_BEHAVIOUR(CreateBombGreen)
public:
    TemplateRef bomb;  // one explosion, carrying a BombAttack and a trigger

    void VisitFields(FieldVisitor& v) override;
    void CreatePre() override;

    // Sets the bomb off at cell (cx, cy).
    void Use(int cx, int cy) override;
    // Every ice block of the floor breaks, wherever it lies.
    static void BreakAllIce();
};
