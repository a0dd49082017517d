// A floor's staircases: each arrival spot ("downPos") lies on a walkable cell next to its
// staircase, the staircases the map names exist, and the up staircase can be walked to from the
// arrival spot with every door open and every monster and character out of the way.
#pragma once
#include "app/CheckFamily.h"

class StaircaseCheck final : public CheckFamily {
public:
    void Floor(const CheckedFloor& f, CheckFindings& out) override;
};
