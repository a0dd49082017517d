// The contact step: every overlapping pair of colliders in which one side is a trigger gets
// "begin" on its first step and "stay" on every step it overlaps (the first included).
#pragma once
#include <vector>

#include "platform/Collider.h"
#include "platform/WeakRef.h"

class Contacts {
public:
    void Add(Collider* c);
    void Remove(Collider* c);
    // Phase 2 of the frame.
    void Step();
    size_t ColliderCount() const { return colliders_.size(); }
    // Game seconds until the next step could call anything: 0 when the overlapping pairs are no
    // longer the ones of the last step (something moved), else the earliest WakeAfter of the
    // stay steps of the pairs still in contact, Behaviour::kNever when there are none.
    double WakeAfter();

private:
    struct Pair {
        WeakRef<Collider> a, b;
        Collider* ra;
        Collider* rb;
    };
    static void Dispatch(Collider& self, Collider& other, bool begin);
    static double StayWake(const Collider& self);
    // Every overlapping pair in scan order.
    void Scan(std::vector<Pair>& out) const;
    std::vector<Collider*> colliders_;
    std::vector<Pair> previous_, current_, probe_;
};
