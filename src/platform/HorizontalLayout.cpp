// Horizontal layout of children.
#include "platform/HorizontalLayout.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/UiLayout.h"

// Puts the active children that have a rect in a row from left to right: one pass sums widths and
// gaps, a second writes each rect's x anchors, pivot and position.
REGISTER_BEHAVIOUR(HorizontalLayout);

void HorizontalLayout::VisitFields(FieldVisitor& v) {
    v.Field("spacing", spacing);
    v.Field("center", center);
}

void HorizontalLayout::Apply() {
    GameObject* self = gameObject();
    float total = 0;
    int n = 0;
    for (size_t i = 0; i < self->ChildCount(); ++i)
        if (GameObject* c = self->Child(i); c->activeSelf() && c->rect) {
            total += c->rect->size.x;
            ++n;
        }
    // Gaps lie only between children: three of width 100 with spacing 8 make 300 + 16 = 316.
    if (n > 1) total += spacing * static_cast<float>(n - 1);
    UiGeom g;
    float width = UiGeomOf(*self, g) ? g.layout.w : total;
    // A total of 316 in a width of 400 starts at 42; a total wider than the row starts below zero.
    float x = center ? (width - total) * 0.5f : 0;
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        GameObject* c = self->Child(i);
        if (!c->activeSelf() || !c->rect) continue;
        UiRect& r = *c->rect;
        r.anchorMin.x = r.anchorMax.x = 0;
        r.pivot.x = 0;
        r.pos.x = x;
        x += r.size.x + spacing;
    }
}
