// Opens the save slots from a running game.
#pragma once
#include "platform/Behaviour.h"

class SaveButton : public Behaviour {
    TOWER_BEHAVIOUR(SaveButton)
public:
    // Binds the button on its own object, if there is one.
    void Awake() override;
    void OpenSavePanel();
};
