// The transfer scroll's marker set: a marker on every walkable cell but the hero's (on
// flight-only cells too while the hero owns flight); a press on an open cell moves the hero
// there at once and spends one scroll.
#pragma once
#include "items/BaseCreateGreen.h"

class CreateTransferGreen : public BaseCreateGreen {
    TOWER_BEHAVIOUR(CreateTransferGreen)
public:
    TemplateRef bomb;  // the transfer effect

    void VisitFields(FieldVisitor& v) override;
    void CreatePre() override;

    // Moves the hero to cell (cx, cy).
    void Use(int cx, int cy) override;
};
