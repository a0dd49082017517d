// Lays out the active children one under another, stretched to the width.
#pragma once
#include "platform/LayoutGroup.h"

class VerticalLayout : public LayoutGroup {
    TOWER_BEHAVIOUR(VerticalLayout)
public:
    float spacing = 4;
    float paddingTop = 0, paddingLeft = 0, paddingRight = 0;
    bool stretchWidth = true;
    void VisitFields(FieldVisitor& v) override;
    void Apply() override;
};
