// The gamepad's router: focus ring over panels, arrow keys and Return on the map.
#include "ui/PadFocus.h"

#include <algorithm>
#include <memory>

#include "core/PanelManager.h"
#include "items/ItemButton.h"
#include "npcs/SayPanel.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/KeyNames.h"
#include "platform/UiLayout.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "ui/GamePanel.h"
#include "ui/PadNav.h"

namespace {

// Turns the pad names among a frame's keys into focus moves, button clicks or ordinary key names.
// Route first drops a stale ring, then takes the keys in order: FocusPanel picks the panel,
// Collect lists its buttons through Walk, PadNav chooses the next one and FocusOn moves the ring.
// The lists are rebuilt for a press over a panel, while focused_ and ring_ carry over between
// frames.
bool IsPad(const std::string& k) { return k.starts_with("Pad "); }

// Touching edges do not count as overlap: x ranges 0 to 10 and 10 to 20 give x0 = x1 = 10, so the
// result is false and the width 0.
bool Overlap(const RectF& a, const RectF& b, RectF& out) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return x1 > x0 && y1 > y0;
}

// Appends to out and centres together, so one index means the same button in both.
void Walk(GameObject& o, const UiGeom& g, const RectF& clip, std::vector<Button*>& out, std::vector<Vec2>& centres) {
    const RectF screen = g.Screen();
    if (auto* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled() && b->interactable) {
        const Vec2 c{screen.x + screen.w / 2, screen.y + screen.h / 2};
        // A button counts by its centre: half scrolled out of a mask, it stays in the list until
        // the centre leaves the clip.
        if (screen.w > 0 && screen.h > 0 && clip.Contains(c)) {
            out.push_back(b);
            centres.push_back(c);
        }
    }
    RectF childClip = clip;
    // A mask clips its children, not a button on its own object; with no overlap the whole subtree
    // is skipped.
    if (o.GetComponent<Mask>() && !Overlap(screen, clip, childClip)) return;
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (GameObject* c = o.Child(i); c->activeInHierarchy()) Walk(*c, UiChildGeom(*c, g), childClip, out, centres);
}

}  // namespace

BasePanel* PadFocus::FocusPanel() {
    BasePanel* top = PanelManager::Topmost();
    if (!top || dynamic_cast<GamePanel*>(top) || dynamic_cast<SayPanel*>(top)) return nullptr;
    return top;
}

void PadFocus::Collect(BasePanel& panel) {
    // Cleared before the early return, so a panel without geometry leaves empty lists, which Route
    // treats like having no panel.
    buttons_.clear();
    centres_.clear();
    UiGeom g;
    if (!panel.item || !UiGeomOf(*panel.item, g)) return;
    Walk(*panel.item, g, RectF{0, 0, Canvas::kWidth, Canvas::kHeight}, buttons_, centres_);
}

void PadFocus::FocusOn(World& world, Button* b) {
    focused_ = b;
    // The ring is a child of its button, so a new button needs a new ring; for the same button the
    // live one is kept.
    if (GameObject* old = ring_.get(); old && old->parent() != b->gameObject()) {
        old->SetParent(nullptr);
        world.Destroy(old);
        ring_ = nullptr;
    }
    if (ring_.get()) return;
    // A gold frame just outside the button, drawn over it and never taking the pointer.
    GameObject* ring = world.CreateObject("PadFocus", b->gameObject());
    ring->rect = std::make_unique<UiRect>();
    ring->rect->anchorMin = {0, 0};
    ring->rect->anchorMax = {1, 1};
    ring->rect->size = {10, 10};
    auto* img = ring->AddComponent<Image>();
    img->color = {0, 0, 0, 0};
    img->border = 3;
    img->borderColor = {0.95f, 0.82f, 0.48f, 1};
    img->radius = 14;
    img->raycastTarget = false;
    ring_ = ring;
}

void PadFocus::OpenManual() {
    BasePanel* hud = PanelManager::Get<GamePanel>();
    if (!hud || !hud->item || PanelManager::Topmost() != hud) return;
    GameObject* tool = hud->item->Find("LPanel/Tools/Monster");
    GameObject* face = hud->item->Find("LPanel/Tools/Monster/Bg");
    auto* item = tool ? tool->GetComponent<ItemButton>() : nullptr;
    auto* button = face ? face->GetComponent<Button>() : nullptr;
    // Goes through the tool's own button, so Y runs the same listeners as a click on it.
    if (item && button && item->Count() > 0 && button->IsActiveAndEnabled()) button->Click();
}

void PadFocus::Route(World& world) {
    Input& in = world.input();
    BasePanel* panel = nullptr;
    bool looked = false;
    auto focusPanel = [&] {
        // A null answer is cached too, which is why looked, and not panel, tells whether the
        // search has run.
        if (!looked) panel = FocusPanel(), looked = true;
        return panel;
    };
    // A ring left on a panel that is no longer on top, or on a button gone, goes.
    if (GameObject* ring = ring_.get()) {
        Button* b = focused_.get();
        BasePanel* p = focusPanel();
        if (!b || !p || !b->IsActiveAndEnabled() || !b->gameObject()->IsDescendantOf(p->item)) {
            ring->SetParent(nullptr);
            world.Destroy(ring);
            ring_ = nullptr;
            focused_ = nullptr;
        }
    }
    if (std::none_of(in.keys.begin(), in.keys.end(), IsPad)) return;

    std::vector<std::string> keys;
    keys.reserve(in.keys.size());
    for (const std::string& k : in.keys) {
        if (!IsPad(k)) {
            keys.push_back(k);
            continue;
        }
        if (k == KeyNames::kPadB) {
            keys.emplace_back("Escape");
            continue;
        }
        if (k == KeyNames::kPadY) {
            OpenManual();
            continue;
        }
        const bool isA = k == KeyNames::kPadA;
        // For A this comes out as Right but is not used, because isA is tested first below.
        const PadDir dir = k == KeyNames::kPadUp ? PadDir::Up : k == KeyNames::kPadDown ? PadDir::Down : k == KeyNames::kPadLeft ? PadDir::Left : PadDir::Right;
        BasePanel* p = focusPanel();
        if (p) Collect(*p);
        if (!p || buttons_.empty()) {
            // The map or a dialogue: the keys the keyboard would give.
            keys.emplace_back(isA ? "Return" : dir == PadDir::Up ? "Up" : dir == PadDir::Down ? "Down" : dir == PadDir::Left ? "Left" : "Right");
            continue;
        }
        // The list is fresh, so a focused button that has since been hidden or disabled is not
        // found and counts as no focus.
        auto at = std::find(buttons_.begin(), buttons_.end(), focused_.get());
        if (at == buttons_.end()) {
            // The first press over a panel only shows where the focus is.
            FocusOn(world, buttons_.front());
            continue;
        }
        if (isA) {
            (*at)->Click();
            continue;
        }
        const int next = PadNav::Next(centres_, static_cast<int>(at - buttons_.begin()), dir);
        // At the edge Next gives -1 and the ring stays where it is.
        if (next >= 0) FocusOn(world, buttons_[static_cast<size_t>(next)]);
    }
    in.keys = std::move(keys);
}
