// Hide and destroy actions that authored data (animation events) can call by name.
#pragma once
#include "platform/Behaviour.h"

class Des : public Behaviour {
    TOWER_BEHAVIOUR(Des)
public:
    void FalseSelf();
    void FalseParent();
    void DesSelf();
    void DesParent();
    bool Invoke(std::string_view action) override;
};
