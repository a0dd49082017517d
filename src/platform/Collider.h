// A circle or box collider; a trigger reports contacts to the behaviours of both objects.
#pragma once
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
