// The switch of the critical values on the monsters' map overlays.
#pragma once
#include "platform/Behaviour.h"

class SettingCriticalButton : public Behaviour {
    TOWER_BEHAVIOUR(SettingCriticalButton)
public:
    // Binds the button on its own object, if there is one.
    void Awake() override;
    // Flips the setting, shows the holder's child for the new state (0 off, 1 on), says so and
    // redraws the floor's overlays.
    void Click();
};
