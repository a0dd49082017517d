// Lays out the active children side by side, centred in the row when `center` is set.
#pragma once
#include "platform/LayoutGroup.h"

class HorizontalLayout : public LayoutGroup {
    TOWER_BEHAVIOUR(HorizontalLayout)
public:
    float spacing = 8;
    bool center = true;
    void VisitFields(FieldVisitor& v) override;
    void Apply() override;
};
