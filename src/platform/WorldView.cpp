// The world view widget's mapping; the renderer draws it.
#include "platform/WorldView.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Registry.h"

// Maps world positions into the widget's rect with one scale for both axes, so the shown part
// keeps its proportions.
REGISTER_BEHAVIOUR(WorldView);

void WorldView::VisitFields(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("center", center);
    v.Field("worldSize", worldSize);
    v.Field("background", background);
}

float WorldView::CellSize(const RectF& rect) const {
    float sx = worldSize.x > 0 ? rect.w / worldSize.x : 0, sy = worldSize.y > 0 ? rect.h / worldSize.y : 0;
    // A 240 by 160 rect with worldSize 12 by 10 gives min(20, 16) = 16; a non-positive size gives
    // 0.
    return std::max(0.0f, std::min(sx, sy));
}

Vec2 WorldView::WorldToScreen(const RectF& rect, Vec3 world) const {
    Vec3 origin = target.get() ? target.get()->Position() : Vec3{};
    Vec2 c = rect.Center();
    float cell = CellSize(rect);
    // Minus on y: world y grows upward, screen y downward.
    return {c.x + (world.x - origin.x - center.x) * cell, c.y - (world.y - origin.y - center.y) * cell};
}
