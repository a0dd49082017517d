// Vertical scroll views.
#include "platform/ScrollRect.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/UiLayout.h"

REGISTER_BEHAVIOUR(ScrollRect);

void ScrollRect::VisitFields(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("wheelStep", wheelStep);
}

void ScrollRect::ScrollBy(float dy) {
    GameObject* c = content.get();
    if (!c || !c->rect) return;
    c->rect->pos.y += dy;
    ClampOffset();
}

void ScrollRect::ClampOffset() {
    GameObject* c = content.get();
    if (!c || !c->rect) return;
    UiGeom self;
    if (!UiGeomOf(*gameObject(), self)) return;
    // The content hangs from the top of the view; it may move up by what does not fit.
    float overflow = std::max(0.0f, c->rect->size.y - self.layout.h);
    c->rect->pos.y = std::clamp(c->rect->pos.y, -overflow, 0.0f);
}
