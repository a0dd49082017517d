// A floor's map: its three tile layers, its floor number and staircase properties, a template
// for every object with only fields that template offers (dialogue and shop values among them),
// and a build that succeeds with the floor services at its root.
#pragma once
#include "app/CheckFamily.h"

class FloorMapCheck final : public CheckFamily {
public:
    void Floor(const CheckedFloor& f, CheckFindings& out) override;
};
