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

private:
    struct Pair {
        WeakRef<Collider> a, b;
        Collider* ra;
        Collider* rb;
    };
    static void Dispatch(Collider& self, Collider& other, bool begin);
    std::vector<Collider*> colliders_;
    std::vector<Pair> previous_, current_;
};
