// The proximity check: a trigger among an interactive object's children. Armed by a tap, it
// fires once when it touches the hero: it stops him on his cell and hands over by `type`.
#pragma once
#include "hero/CheckType.h"
#include "platform/Behaviour.h"

class CheckEnemy : public Behaviour {
    TOWER_BEHAVIOUR(CheckEnemy)
public:
    CheckType type = CheckType::Enemy;

    void VisitFields(FieldVisitor& v) override;
    // A persisting contact with the hero fires the check (then it switches itself off).
    void OnTriggerStay(Collider& other) override;
    // Shows the check's object and enables its triggers.
    void Arm();
    // Armed: object active and a trigger enabled.
    bool IsArmed() const;

private:
    void SetCollidersEnabled(bool on);
};
