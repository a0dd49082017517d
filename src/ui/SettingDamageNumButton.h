// One of the two looks of the battle-skip switch; clicking flips the setting.
#pragma once
#include "platform/Behaviour.h"

class SettingDamageNumButton : public Behaviour {
    TOWER_BEHAVIOUR(SettingDamageNumButton)
public:
    void Awake() override;
    void Click();
};
