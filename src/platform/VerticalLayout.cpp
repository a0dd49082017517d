// Vertical layout of children.
#include "platform/VerticalLayout.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"

// Stacks the active children that have a rect from the top down by rewriting their anchors, pivots
// and positions, starting afresh on each call so that repeated calls agree.
REGISTER_BEHAVIOUR(VerticalLayout);

void VerticalLayout::VisitFields(FieldVisitor& v) {
    v.Field("spacing", spacing);
    v.Field("paddingTop", paddingTop);
    v.Field("paddingLeft", paddingLeft);
    v.Field("paddingRight", paddingRight);
    v.Field("stretchWidth", stretchWidth);
}

void VerticalLayout::Apply() {
    GameObject* self = gameObject();
    float y = paddingTop;
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        GameObject* c = self->Child(i);
        if (!c->activeSelf() || !c->rect) continue;
        UiRect& r = *c->rect;
        r.anchorMin.y = r.anchorMax.y = 0;
        r.pivot.y = 0;
        if (stretchWidth) {
            r.anchorMin.x = 0;
            r.anchorMax.x = 1;
            r.pivot.x = 0;
            // Size is added to the anchor span, so in a parent 300 wide, paddings 10 and 20 make
            // the child 270 wide.
            r.size.x = -(paddingLeft + paddingRight);
            r.pos.x = paddingLeft;
        }
        r.pos.y = y;
        y += r.size.y + spacing;
    }
}
