// No floor plan is newer than its map: the map records the hash of the plan it was written from.
#pragma once
#include "app/CheckFamily.h"

class PlanStampCheck final : public CheckFamily {
public:
    void Content(const CheckedFiles& files, CheckFindings& out) override;
};
