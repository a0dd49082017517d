// A staircase: the hero walking onto it leaves for the next floor up or down, or, from the
// treasure room, back to the floor he came from.
#pragma once
#include "platform/AssetRef.h"
#include "platform/Behaviour.h"

class UpDownDoor : public Behaviour {
    TOWER_BEHAVIOUR(UpDownDoor)
public:
    bool isUp = true;
    ObjectRef downPos;  // where the hero stands when he arrives by this staircase
    bool isAward = false;

    void VisitFields(FieldVisitor& v) override;
    // The staircase algorithm, when the other party is the hero; anything else is ignored.
    void OnTriggerEnter(Collider& other) override;
    // The floor this staircase leads to from the current floor.
    int TargetFloor() const;
    // Takes the hero there: stop, save, open the transition. Refused with a notice (nothing
    // saved, no transition) when the target floor does not exist.
    void Enter();
};
