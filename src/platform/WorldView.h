// An interface widget that shows a part of the world inside its rect: the tile layers and
// sprites of one subtree, drawn through a camera-like mapping (a picture-in-picture view).
#pragma once
#include "platform/AssetRef.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"

class WorldView : public Behaviour {
    TOWER_BEHAVIOUR(WorldView)
public:
    ObjectRef target;         // the subtree shown; code may point it anywhere at run time
    Vec2 center{5.5f, 4.5f};  // point shown at the rect's centre, relative to the target's position
    Vec2 worldSize{12, 10};   // world units that fit the rect (the smaller scale of the two wins)
    Color background{0.05f, 0.04f, 0.08f, 1};

    void VisitFields(FieldVisitor& v) override;
    // Reference pixels per world unit for a rect of this size.
    float CellSize(const RectF& rect) const;
    // A world position to the reference screen, for a rect on screen.
    Vec2 WorldToScreen(const RectF& rect, Vec3 world) const;
};
