// A coin dropped by a dying enemy: it bursts away, rests, then homes in on the hero, who
// collects it on contact. Pooled: every showing scatters it afresh.
#pragma once
#include <cstdint>

#include "items/CoinScatter.h"
#include "platform/AssetRef.h"
#include "platform/Behaviour.h"

class DropCoin : public Behaviour {
    TOWER_BEHAVIOUR(DropCoin)
public:
    CoinScatter motion;  // the phase fields, authored under their own names
    int32_t value = 1;
    TemplateRef eff;  // pickup effect, optional

    void VisitFields(FieldVisitor& v) override;
    // Runs at every showing (every time the pool hands it out): Init.
    void OnEnable() override;
    // Burst, homing, rest.
    void Update(float dt) override;
    // Collects when homing and the other party is the hero.
    void OnTriggerEnter(Collider& other) override;

    // Scatter: fresh timers and direction, trigger area off until the homing phase.
    void Init();
    bool CanCollect() const { return motion.canFollow; }
    // "burst", "rest" or "homing".
    const char* Phase() const;

    // Credits every coin still shown (bursting, resting or homing) at once and hides it; returns
    // the coins credited. Run when the floor is left: a coin only pays on reaching the hero, and
    // one still on its way would otherwise pay into whatever game is played next, or never.
    static int32_t CreditInFlight();
    // The coins every shown coin will pay on landing: what a save counts as already paid.
    static int64_t InFlightValue();
    // True while any dropped coin is shown.
    static bool AnyInFlight();

private:
    void SetTrigger(bool on);
};
