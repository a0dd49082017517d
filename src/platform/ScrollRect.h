// A vertical scroll view: drag or wheel moves `content` inside this rect.
#pragma once
#include "platform/AssetRef.h"
#include "platform/Behaviour.h"

class ScrollRect : public Behaviour {
    TOWER_BEHAVIOUR(ScrollRect)
public:
    ObjectRef content;
    float wheelStep = 60;
    void VisitFields(FieldVisitor& v) override;
    void ScrollBy(float dy);
    void ClampOffset();
};
