// Places the children of its node; the renderer and the pointer routing apply it before they
// use the children's rects.
#pragma once
#include "platform/Behaviour.h"

class LayoutGroup : public Behaviour {
public:
    virtual void Apply() = 0;
};
