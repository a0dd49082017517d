// Circle and box colliders and the contact step: every overlapping pair in which one side is a
// trigger gets "begin" on its first step and "stay" on every step it overlaps (the first included).
#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"

class Collider : public Behaviour {
    TOWER_BEHAVIOUR(Collider)
public:
    enum class Shape { Circle, Box };
    Shape shape = Shape::Circle;
    float radius = 0.5f;       // circle, world units
    Vec2 size{1, 1};           // box, world units
    Vec2 offset;               // from the object's position
    bool isTrigger = false;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;
    bool Overlaps(const Collider& other) const;
};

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
