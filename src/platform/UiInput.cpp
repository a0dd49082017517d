// Pointer routing for the interface.
#include "platform/UiInput.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/UiLayout.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace {

// Finds the topmost interface object under the pointer and turns the frame's input into hovering,
// clicks and scrolling. HitTest walks the canvases from lowest to highest order; Route then climbs
// from the hit to the nearest enabled button and scroll area. A press stores both with its
// position, and later calls use them to tell a drag from a click. Input taken by the interface is
// flagged in consumedByUi.
constexpr float kDragThreshold = 10;  // reference pixels before a press becomes a drag

// Rectangles that only touch do not intersect; out then has zero width or height.
bool Intersect(const RectF& a, const RectF& b, RectF& out) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return x1 > x0 && y1 > y0;
}

bool TakesPointer(const GameObject& o) {
    if (auto* img = o.GetComponent<Image>(); img && img->enabled() && img->raycastTarget) return true;
    if (auto* t = o.GetComponent<Text>(); t && t->enabled() && t->raycastTarget) return true;
    return false;
}

// Depth first in draw order; the last hit is the topmost.
void Walk(GameObject& o, const UiGeom& g, const RectF& clip, Vec2 p, GameObject*& hit) {
    RectF screen = g.Screen();
    if (TakesPointer(o)) {  // invisible covers (the fade) block too
        RectF visible;
        if (Intersect(screen, clip, visible) && visible.Contains(p)) hit = &o;
    }
    RectF childClip = clip;
    // A mask with no visible part hides its whole subtree, so none of its children can be hit.
    if (o.GetComponent<Mask>() && !Intersect(screen, clip, childClip)) return;
    // Must run before UiChildGeom reads the children's placement.
    if (auto* layout = o.GetComponent<LayoutGroup>()) layout->Apply();
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        GameObject* c = o.Child(i);
        if (c->activeInHierarchy()) Walk(*c, UiChildGeom(*c, g), childClip, p, hit);
    }
}

void CollectCanvases(GameObject& o, std::vector<std::pair<int, GameObject*>>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.GetComponent<Canvas>()) {
        out.emplace_back(c->order, &o);
        // A nested canvas is not listed separately; Walk reaches it as a child of this one.
        return;
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) CollectCanvases(*o.Child(i), out);
}

}  // namespace

GameObject* UiInput::HitTest(World& world, Vec2 p) {
    // Static so that its storage is reused from call to call.
    static std::vector<std::pair<int, GameObject*>> canvases;
    canvases.clear();
    for (size_t i = 0; i < world.RootCount(); ++i) CollectCanvases(*world.Root(i), canvases);
    // Insertion sort: stable, in place (stable_sort would allocate), and there are few canvases.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j].first < canvases[j - 1].first; --j) std::swap(canvases[j], canvases[j - 1]);
    GameObject* hit = nullptr;
    RectF screen{0, 0, Canvas::kWidth, Canvas::kHeight};
    for (auto& [order, c] : canvases) Walk(*c, UiRootGeom(*c), screen, p, hit);
    return hit;
}

Button* UiInput::ButtonFor(GameObject* obj) {
    // A hit on a label inside a button finds the button; disabled buttons are passed over.
    for (GameObject* o = obj; o; o = o->parent())
        if (auto* b = o->GetComponent<Button>(); b && b->enabled()) return b;
    return nullptr;
}

static ScrollRect* ScrollFor(GameObject* obj) {
    for (GameObject* o = obj; o; o = o->parent())
        if (auto* s = o->GetComponent<ScrollRect>(); s && s->enabled()) return s;
    return nullptr;
}

void UiInput::Route(World& world) {
    Input& in = world.input();
    GameObject* hit = HitTest(world, in.pointer);
    Button* over = hit ? ButtonFor(hit) : nullptr;

    if (Button* h = hovered_.get(); h && h != over) h->hovered = false;
    if (over) over->hovered = true;
    hovered_ = over;

    if (in.wheel != 0)
        if (ScrollRect* s = hit ? ScrollFor(hit) : nullptr) s->ScrollBy(in.wheel * s->wheelStep);

    if (in.pressed) {
        pressOnUi_ = hit != nullptr;
        if (pressOnUi_) in.consumedByUi = true;
        // Clears a button still marked from a press whose release never arrived.
        if (Button* b = pressed_.get()) b->pressed = false;
        pressed_ = over;
        if (over) over->pressed = true;
        dragging_ = hit ? ScrollFor(hit) : nullptr;
        pressPoint_ = lastPoint_ = in.pointer;
        dragMoved_ = false;
    } else if (in.pointerHeld) {
        if (ScrollRect* s = dragging_.get()) {
            Vec2 d = in.pointer - pressPoint_;
            // Only vertical movement starts a drag, and exactly 10 is not yet enough.
            if (!dragMoved_ && std::abs(d.y) > kDragThreshold) {
                dragMoved_ = true;
                if (Button* b = pressed_.get()) b->pressed = false;  // a drag is not a click
                pressed_ = nullptr;
                // Pressed at y 100 and moved to 112, this scrolls by 12; a next move to 115
                // scrolls by 3 more.
                s->ScrollBy(d.y);  // the content follows the finger from where it went down
            } else if (dragMoved_) {
                s->ScrollBy(in.pointer.y - lastPoint_.y);
            }
        }
        lastPoint_ = in.pointer;
    }

    if (in.released) {
        // A press that began on the interface also claims its release, even when the pointer has
        // left it.
        if (hit || pressOnUi_) in.consumedByUi = true;
        Button* b = pressed_.get();
        // The press is cleared before Click, so the handler runs with no press pending.
        pressed_ = nullptr;
        dragging_ = nullptr;
        pressOnUi_ = false;
        if (b) {
            b->pressed = false;
            // Sliding off the button before letting go cancels the click.
            if (b == over && b->IsActiveAndEnabled()) b->Click();
        }
    }
}
