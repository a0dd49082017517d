// Marks the root of an interface tree; its rect is the whole reference screen.
#pragma once
#include "platform/Behaviour.h"

class Canvas : public Behaviour {
    TOWER_BEHAVIOUR(Canvas)
public:
    static constexpr float kWidth = 1280, kHeight = 720;
    int order = 0;  // canvases draw in this order, above the world
    void VisitFields(FieldVisitor& v) override { v.Field("order", order); }
};
