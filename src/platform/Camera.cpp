// The map camera: world cells to the screen and back.
#include "platform/Camera.h"

#include <vector>

#include "platform/Registry.h"

// Converts between world cells and screen points around the viewport's centre, and keeps a list of
// enabled cameras from which Main takes the first.
REGISTER_BEHAVIOUR(Camera);

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

void Camera::VisitFields(FieldVisitor& v) {
    // The rect is visited as two vectors and rebuilt afterwards, so values a visitor writes reach
    // viewport.
    Vec2 vpPos{viewport.x, viewport.y}, vpSize{viewport.w, viewport.h};
    v.Field("viewportPos", vpPos);
    v.Field("viewportSize", vpSize);
    viewport = {vpPos.x, vpPos.y, vpSize.x, vpSize.y};
    v.Field("cellSize", cellSize);
    v.Field("center", center);
    v.Field("background", background);
}

Vec2 Camera::WorldToScreen(Vec3 w) const {
    Vec2 c = viewport.Center();
    // World y grows upward and screen y downward, hence the minus. With the default fields, world
    // (6.5, 5.5) lands at (640 + 64, 360 - 64) = (704, 296).
    return {c.x + (w.x - center.x) * cellSize, c.y - (w.y - center.y) * cellSize};
}

Vec3 Camera::ScreenToWorld(Vec2 s) const {
    Vec2 c = viewport.Center();
    return {center.x + (s.x - c.x) / cellSize, center.y - (s.y - c.y) / cellSize, 0};
}

Camera* Camera::Main() { return Cameras().empty() ? nullptr : Cameras().front(); }
void Camera::OnEnable() { Cameras().push_back(this); }
void Camera::OnDisable() { std::erase(Cameras(), this); }
