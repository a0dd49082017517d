// A recorded walkthrough is a script whose every step is one the script runner knows.
#pragma once
#include "app/CheckFamily.h"

class WalkthroughCheck final : public CheckFamily {
public:
    void Content(const CheckedFiles& files, CheckFindings& out) override;
};
