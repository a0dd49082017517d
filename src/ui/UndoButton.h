// The HUD's take-back button: usable only while there is something to take back and nothing
// holds the game.
#pragma once
#include "platform/Behaviour.h"

class Button;

class UndoButton : public Behaviour {
    TOWER_BEHAVIOUR(UndoButton)
public:
    // Binds the button on its own object, if there is one.
    void Awake() override;
    // Follows the game manager's CanUndo.
    void Update(float dt) override;
    // The state it shows changes only with frames that run anyway.
    double WakeAfter() const override { return kNever; }

private:
    Button* button_ = nullptr;
};
