// The floor transition: darken, swap the floor (or leave for the main menu) while dark, brighten.
#pragma once
#include "core/BasePanel.h"

class Animator;

class ChooseLvBlack : public BasePanel {
    TOWER_BEHAVIOUR(ChooseLvBlack)
public:
    float closeTimer = 0.3f;
    bool isClose = true;
    float openTimer = 0.3f;
    bool isOpen = false;
    float midTimer = 0.15f;
    bool isMid = false;
    Animator* ani = nullptr;
    int32_t roomId = 1;

    void OnInit() override;
    void SeekUI() override;
    void SetUI(const PanelPar& par) override;
    void Update(float dt) override;
    // The time left in the running phase of the transition; kNever when none runs.
    double WakeAfter() const override;
    void OnClose() override;
    void CalculateTimer(float dt);
    void LoadLevel();
};
