// Colliders: their fields, their registration with the contact step, and overlap tests.
#include "platform/Collider.h"

#include <algorithm>
#include <string>

#include "platform/Contacts.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/World.h"

// Registers enabled colliders with the world's contact step and tests pairs for overlap. Overlaps
// picks the test by the two shapes: centre distance for circles, ranges on both axes for boxes,
// nearest point for a mix. Shapes are placed by the object's position plus the offset, and boxes
// stay axis-aligned.
REGISTER_BEHAVIOUR(Collider);

void Collider::OnEnable() { world().contacts().Add(this); }
void Collider::OnDisable() { world().contacts().Remove(this); }

void Collider::VisitFields(FieldVisitor& v) {
    std::string s = shape == Shape::Box ? "box" : "circle";
    v.Field("shape", s);
    // Any text other than "box" becomes a circle.
    shape = s == "box" ? Shape::Box : Shape::Circle;
    v.Field("radius", radius);
    v.Field("size", size);
    v.Field("offset", offset);
    v.Field("isTrigger", isTrigger);
}

namespace {
struct Box {
    float x0, y0, x1, y1;
};
Box BoxOf(const Collider& c, Vec3 p) {
    float hw = c.size.x * 0.5f, hh = c.size.y * 0.5f;
    float cx = p.x + c.offset.x, cy = p.y + c.offset.y;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}
bool CircleBox(float cx, float cy, float r, const Box& b) {
    // Clamping gives the box point nearest the circle's centre; a centre inside the box is its own
    // nearest point, so the distance is 0.
    float nx = std::clamp(cx, b.x0, b.x1), ny = std::clamp(cy, b.y0, b.y1);
    float dx = cx - nx, dy = cy - ny;
    return dx * dx + dy * dy < r * r;
}
}  // namespace

bool Collider::Overlaps(const Collider& o) const {
    Vec3 p = gameObject()->Position(), q = o.gameObject()->Position();
    if (shape == Shape::Circle && o.shape == Shape::Circle) {
        float dx = (p.x + offset.x) - (q.x + o.offset.x), dy = (p.y + offset.y) - (q.y + o.offset.y);
        float r = radius + o.radius;
        // The comparison is strict: two circles of radius 0.5 with centres exactly 1 apart only
        // touch, and 1 < 1 is false, so they do not overlap.
        return dx * dx + dy * dy < r * r;
    }
    if (shape == Shape::Box && o.shape == Shape::Box) {
        Box a = BoxOf(*this, p), b = BoxOf(o, q);
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    }
    const Collider& circle = shape == Shape::Circle ? *this : o;
    const Collider& box = shape == Shape::Circle ? o : *this;
    Vec3 cp = circle.gameObject()->Position();
    return CircleBox(cp.x + circle.offset.x, cp.y + circle.offset.y, circle.radius, BoxOf(box, box.gameObject()->Position()));
}
