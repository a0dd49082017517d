// Maps world cells onto the map area of the screen.
#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

class Camera : public Behaviour {
    TOWER_BEHAVIOUR(Camera)
public:
    RectF viewport{256, 40, 768, 640};  // reference screen area of the map
    float cellSize = 64;                // reference pixels per world unit
    Vec2 center{5.5f, 4.5f};            // world point at the centre of the viewport
    Color background{0.05f, 0.04f, 0.08f, 1};
    void VisitFields(FieldVisitor& v) override;
    Vec2 WorldToScreen(Vec3 w) const;
    Vec3 ScreenToWorld(Vec2 s) const;
    static Camera* Main();
    void OnEnable() override;
    void OnDisable() override;
};
