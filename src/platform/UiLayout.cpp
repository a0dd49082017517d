// Interface geometry.
#include "platform/UiLayout.h"

#include <vector>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

// Works out where an interface node sits by starting from a full-screen rectangle at the canvas
// and folding in one node at a time down to the target. Layout rectangles derive from unscaled
// parent rectangles while scale is composed separately, so scaling a node never changes layout
// sizes below it. UiGeomOf is more than a query: it applies layout groups on the way down.
UiGeom UiRootGeom(const GameObject& canvas) {
    UiGeom g;
    g.layout = {0, 0, Canvas::kWidth, Canvas::kHeight};
    (void)canvas;
    return g;
}

UiGeom UiChildGeom(const GameObject& child, const UiGeom& parent) {
    UiGeom g;
    g.layout = child.rect ? child.rect->Layout(parent.layout) : parent.layout;
    const Vec3& s = child.localScale;
    if (s.x == 1 && s.y == 1) {
        g.xf = parent.xf;
        return g;
    }
    // Scale about the pivot point in layout space, then the parent's transform.
    Vec2 pv = child.rect ? Vec2{g.layout.x + child.rect->pivot.x * g.layout.w, g.layout.y + child.rect->pivot.y * g.layout.h}
                         : g.layout.Center();
    // With scale 2 and pivot x 100, tx is -100, so 100 maps to itself.
    UiXform own{s.x, s.y, pv.x - pv.x * s.x, pv.y - pv.y * s.y};
    g.xf = {parent.xf.sx * own.sx, parent.xf.sy * own.sy, parent.xf.sx * own.tx + parent.xf.tx, parent.xf.sy * own.ty + parent.xf.ty};
    return g;
}

bool UiGeomOf(const GameObject& obj, UiGeom& out) {
    const GameObject* chain[64];
    int n = 0;
    for (const GameObject* o = &obj; o && n < 64; o = o->parent()) {
        chain[n++] = o;
        if (o->GetComponent<Canvas>()) break;
    }
    if (n == 0 || !chain[n - 1]->GetComponent<Canvas>()) return false;
    UiGeom g = UiRootGeom(*chain[n - 1]);
    for (int i = n - 2; i >= 0; --i) {
        // The group rewrites its children's rects, so it must run before this child is measured.
        if (auto* layout = chain[i + 1]->GetComponent<LayoutGroup>()) layout->Apply();
        g = UiChildGeom(*chain[i], g);
    }
    out = g;
    return true;
}
