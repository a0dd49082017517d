// The base of the floor hazards (turrets, burning ground, cannon, bushes, rubble, ice): an object
// of one of the floor's two hazard groups that, once finished, is recorded, frees its cells and
// never comes back on a later visit.
#pragma once
#include "platform/Behaviour.h"

class BaseSpeItem : public Behaviour {
    TOWER_BEHAVIOUR(BaseSpeItem)
public:
    bool isFlyArea = false;  // its cells become flight-only cells once it is finished
    bool isStop = false;     // recorded in the blocking group's list (speStopItemData)

    void VisitFields(FieldVisitor& v) override;
    // Records the object as gone in the floor's record (by its index among its parent's
    // children), frees its cells and sets its active flag to `myActive` (true lets an end
    // animation play; the template hides it when that ends).
    void FinishSpeItem(bool myActive);
    // Finished in this visit: later contacts and calls leave it alone.
    bool IsFinished() const { return finished_; }

private:
    bool finished_ = false;
};
