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

    // How the kind answers what strikes hazards; by default it blocks its cell and nothing
    // touches it. Walked over instead of blocking (so it stands in the walkable group):
    virtual bool IsWalkable() const { return false; }
    // A bomb went off on the floor (every hazard of the blocking group hears it):
    virtual void OnBlast() {}
    // A big fireball reached it; true when that spends the fireball:
    virtual bool OnBigFireball() { return false; }
    // Whether a small fireball burns out on it:
    virtual bool StopsFireball() const { return false; }

private:
    bool finished_ = false;
};
