// The self-sufficient way up: a floor entered with no keys leaves its up staircase within reach
// whatever doors the player opens, in whatever order, and whatever keys he sells to a key buyer
// on the way. This family puts the built floor on paper for the search (FloorSoundness) and
// words its verdict; it looks only at floors whose up staircase can be walked to at all (the
// staircases' rules report the others).
#pragma once
#include "app/CheckFamily.h"
#include "app/FloorSoundness.h"

class WayUpCheck final : public CheckFamily {
public:
    void Floor(const CheckedFloor& f, CheckFindings& out) override;
    // The floor on paper for the door search.
    static SoundnessFloor OnPaper(const CheckedFloor& f);
};
