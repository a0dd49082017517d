// Where interface nodes are on the reference screen: layout rectangles from anchors, then the
// scale of every node applied about its pivot.
#pragma once
#include "platform/Math.h"

class GameObject;

// Maps layout space (unscaled reference coordinates) to the reference screen.
struct UiXform {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    RectF Apply(const RectF& r) const {
        Vec2 a = Apply(Vec2{r.x, r.y}), b = Apply(Vec2{r.x + r.w, r.y + r.h});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
};

struct UiGeom {
    RectF layout;  // before scaling
    UiXform xf;    // this node's own scale included
    RectF Screen() const { return xf.Apply(layout); }
};

// The geometry of a child from its parent's. Nodes without a rect share their parent's.
UiGeom UiChildGeom(const GameObject& child, const UiGeom& parent);
// The geometry of the canvas root: the whole reference screen.
UiGeom UiRootGeom(const GameObject& canvas);
// Walks up to the canvas; false when the object is not under one.
bool UiGeomOf(const GameObject& obj, UiGeom& out);
