// A coin dropped by a dying enemy: it bursts away, rests, then homes in on the hero, who
// collects it on contact. Pooled: every showing scatters it afresh.
#pragma once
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

private:
    void SetTrigger(bool on);
};
