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
    // "burst", "rest" or "homing".
    const char* Phase() const;

    // A drop of more coins than this flies as this many coins whose values add up to the drop:
    // one object per coin of a hostile record's count would take minutes and gigabytes. Every
    // drop the tower authors (at most 6 with the medal) stays one coin object per coin.
    static constexpr int32_t kMaxFlying = 8;
    // How many coin objects fly for a drop of `count` coins (0 for none or a negative count).
    static int32_t FlyingFor(int32_t count);
    // The coins the `i`-th of them carries: `count` split as evenly as it goes, the larger
    // shares first, so the shares of 0..FlyingFor(count)-1 add up to `count`.
    static int32_t ShareOf(int32_t count, int32_t i);
    // This showing carries `coins` coins: its value becomes that many times the authored value
    // of one coin (held to the 32-bit range), so a pooled coin never keeps an earlier share.
    void Carry(int32_t coins);

    // Credits every coin still shown (bursting, resting or homing) at once and hides it; returns
    // the coins credited. Run when the floor is left: a coin only pays on reaching the hero, and
    // one still on its way would otherwise pay into whatever game is played next, or never.
    static int32_t CreditInFlight();
    // Hides every coin still shown without paying it: the kill that dropped it is being taken
    // back.
    static void DiscardInFlight();
    // True while any dropped coin is shown.
    static bool AnyInFlight();

private:
    void SetTrigger(bool on);

    int32_t unit_ = 0;  // the authored value, taken at the first Carry
    bool unitKnown_ = false;
};
