// Widget fields and the little logic widgets have of their own.
#include "platform/Widgets.h"

#include <algorithm>
#include <sstream>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/UiLayout.h"
#include "platform/World.h"

// Registers the widget behaviours and gives them their field lists and small runtime rules. The
// field visitors hand each member over by name, and members of other types are converted to a
// visitable form and back. Layout groups and scroll views write straight into child rects, asking
// UiGeomOf for their own size where they need it. A tile layer must decode its cell text before
// lookups find tiles, which Awake does. Cameras share one list that enabling and disabling keep up
// to date.
REGISTER_BEHAVIOUR(Canvas);
REGISTER_BEHAVIOUR(Image);
REGISTER_BEHAVIOUR(Text);
REGISTER_BEHAVIOUR(Button);
REGISTER_BEHAVIOUR(ScrollRect);
REGISTER_BEHAVIOUR(Mask);
REGISTER_BEHAVIOUR(VerticalLayout);
REGISTER_BEHAVIOUR(HorizontalLayout);
REGISTER_BEHAVIOUR(SpriteRenderer);
REGISTER_BEHAVIOUR(TileLayer);
REGISTER_BEHAVIOUR(Camera);

void Image::VisitFields(FieldVisitor& v) {
    v.Field("picture", picture);
    v.Field("color", color);
    v.Field("color2", color2);
    v.Field("radius", radius);
    v.Field("border", border);
    v.Field("borderColor", borderColor);
    v.Field("fillAmount", fillAmount);
    v.Field("preserveAspect", preserveAspect);
    v.Field("raycastTarget", raycastTarget);
    v.Field("frame", frame);
}

void Image::SetPicture(std::shared_ptr<Picture> p) {
    // The path is read before the move below empties p.
    picture.path = p ? p->path() : "";
    picture.asset = std::move(p);
}

void Text::VisitFields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("color", color);
    std::string a = align == Align::Left ? "left" : align == Align::Center ? "center" : "right";
    v.Field("align", a);
    // Converted back because the visitor may have replaced the string; an unknown word falls back
    // to left.
    align = a == "center" ? Align::Center : a == "right" ? Align::Right : Align::Left;
    std::string va = valign == VAlign::Top ? "top" : valign == VAlign::Middle ? "middle" : "bottom";
    v.Field("valign", va);
    // Unlike align, an unknown word here falls back to the middle value.
    valign = va == "top" ? VAlign::Top : va == "bottom" ? VAlign::Bottom : VAlign::Middle;
    v.Field("richText", richText);
    v.Field("wrap", wrap);
    v.Field("lineSpacing", lineSpacing);
    v.Field("shadow", shadow);
    v.Field("raycastTarget", raycastTarget);
}

void Button::VisitFields(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("normalTint", normalTint);
    v.Field("hoverTint", hoverTint);
    v.Field("pressedTint", pressedTint);
    v.Field("disabledTint", disabledTint);
    v.Field("pressedScale", pressedScale);
}

void Button::Click() {
    if (!interactable) return;
    // Runs a copy, so a handler may change handlers_ without breaking the loop; one added during a
    // click first runs on the next click.
    std::vector<std::function<void()>> copy = handlers_;
    for (auto& h : copy) h();
}

Color Button::CurrentTint() const {
    if (!interactable) return disabledTint;
    // A held button whose pointer has slid off shows the normal tint, since both flags are needed.
    if (pressed && hovered) return pressedTint;
    if (hovered) return hoverTint;
    return normalTint;
}

void ScrollRect::VisitFields(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("wheelStep", wheelStep);
}

void ScrollRect::ScrollBy(float dy) {
    GameObject* c = content.get();
    if (!c || !c->rect) return;
    // Moves first and clamps afterwards, so a large step simply stops at the end; negative dy
    // moves the content up.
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
    // Content 500 high in a view 300 high overflows by 200, so pos.y stays between -200 and 0;
    // content that fits is held at 0.
    c->rect->pos.y = std::clamp(c->rect->pos.y, -overflow, 0.0f);
}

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
        // Anchor and pivot both go to the top edge, so pos.y is the plain distance from the
        // parent's top.
        r.anchorMin.y = r.anchorMax.y = 0;
        r.pivot.y = 0;
        if (stretchWidth) {
            r.anchorMin.x = 0;
            r.anchorMax.x = 1;
            r.pivot.x = 0;
            r.size.x = -(paddingLeft + paddingRight);
            r.pos.x = paddingLeft;
        }
        r.pos.y = y;
        // With paddingTop 8, spacing 4 and rows 30 high, children start at 8, 42 and 76.
        y += r.size.y + spacing;
    }
}

void HorizontalLayout::VisitFields(FieldVisitor& v) {
    v.Field("spacing", spacing);
    v.Field("center", center);
}

// Takes two passes, because centring needs the total width before the first child can be placed.
void HorizontalLayout::Apply() {
    GameObject* self = gameObject();
    float total = 0;
    int n = 0;
    for (size_t i = 0; i < self->ChildCount(); ++i)
        if (GameObject* c = self->Child(i); c->activeSelf() && c->rect) {
            total += c->rect->size.x;
            ++n;
        }
    if (n > 1) total += spacing * static_cast<float>(n - 1);
    UiGeom g;
    // UiGeomOf applies the groups of ancestors but not this object's own, so this call doesn't
    // recurse. Without a canvas the width equals the total and the row starts at 0.
    float width = UiGeomOf(*self, g) ? g.layout.w : total;
    // Two children 50 wide with spacing 10 total 110, so in a width of 300 the row starts at 95; a
    // row that is too wide gets a negative start and spills equally on both sides.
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

void SpriteRenderer::VisitFields(FieldVisitor& v) {
    v.Field("picture", picture);
    v.Field("material", material);
    v.Field("color", color);
    v.Field("size", size);
    v.Field("order", order);
    v.Field("frame", frame);
    v.Field("frameRate", frameRate);
}

void SpriteRenderer::Update(float dt) {
    // The rate test also protects the division below.
    if (frameRate <= 0 || !picture || picture.get()->FrameCount() < 2) return;
    frameTime_ += dt;
    float step = 1.0f / frameRate;
    // Loops so that a long step catches up: at 10 frames a second, 0.25 s advances two frames and
    // carries 0.05 s over.
    while (frameTime_ >= step) {
        frameTime_ -= step;
        frame = (frame + 1) % static_cast<int>(picture.get()->FrameCount());
    }
}

void TileLayer::VisitFields(FieldVisitor& v) {
    v.Field("width", width);
    v.Field("height", height);
    v.Field("pictures", pictures);
    v.Field("cells", cells);
    v.Field("hidden", hidden);
    v.Field("order", order);
}

void TileLayer::Decode() {
    // Cells the text doesn't reach stay 0, which HasTile reports as no tile.
    grid_.assign(static_cast<size_t>(std::max(0, width) * std::max(0, height)), 0);
    std::stringstream ss(cells);
    std::string item;
    int i = 0;
    while (std::getline(ss, item, ',') && i < width * height) {
        int value = 0;
        try {
            value = std::stoi(item);
        } catch (...) {
            // A bad item becomes an empty cell but still uses up its place, so later cells don't
            // shift.
            value = 0;
        }
        int row = i / width, col = i % width;  // authored top row first
        // Flips rows so that y grows upwards: in a 3 by 2 grid the first item goes to y 1, index
        // 3.
        int y = height - 1 - row;
        grid_[static_cast<size_t>(y * width + col)] = value;
        ++i;
    }
    // Cleared first so decoding again doesn't append; loaded_ keeps the order of pictures.
    loaded_.clear();
    for (auto& p : pictures) loaded_.push_back(Resources::Instance().LoadPicture(p));
}

void TileLayer::Awake() { Decode(); }

int TileLayer::TileAt(int x, int y) const {
    // The empty test covers lookups made before Decode has run.
    if (x < 0 || y < 0 || x >= width || y >= height || grid_.empty()) return 0;
    return grid_[static_cast<size_t>(y * width + x)];
}

bool TileLayer::HasTile(int x, int y) const { return TileAt(x, y) != 0; }

Vec3 TileLayer::CellToWorld(int x, int y) const {
    Vec3 o = gameObject()->Position();
    return {o.x + x - 0.5f, o.y + y - 0.5f, o.z};
}

namespace {
std::vector<Camera*>& Cameras() {
    // Holds raw pointers in the order of enabling, so a camera has to leave the list before it is
    // freed.
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

void Camera::VisitFields(FieldVisitor& v) {
    Vec2 vpPos{viewport.x, viewport.y}, vpSize{viewport.w, viewport.h};
    v.Field("viewportPos", vpPos);
    v.Field("viewportSize", vpSize);
    // Rebuilt from the two vectors so that values the visitor changed take effect.
    viewport = {vpPos.x, vpPos.y, vpSize.x, vpSize.y};
    v.Field("cellSize", cellSize);
    v.Field("center", center);
    v.Field("background", background);
}

Vec2 Camera::WorldToScreen(Vec3 w) const {
    Vec2 c = viewport.Center();
    // World y grows upwards and screen y downwards, hence the minus: with cellSize 40, a point one
    // unit above center lands 40 higher on the screen.
    return {c.x + (w.x - center.x) * cellSize, c.y - (w.y - center.y) * cellSize};
}

Vec3 Camera::ScreenToWorld(Vec2 s) const {
    Vec2 c = viewport.Center();
    // Inverse of WorldToScreen for x and y; depth is lost, so z is 0. cellSize must not be zero.
    return {center.x + (s.x - c.x) / cellSize, center.y - (s.y - c.y) / cellSize, 0};
}

// The camera enabled longest is the main one; disabling it passes the role to the next, and
// enabling it again puts it last.
Camera* Camera::Main() { return Cameras().empty() ? nullptr : Cameras().front(); }
void Camera::OnEnable() { Cameras().push_back(this); }
void Camera::OnDisable() { std::erase(Cameras(), this); }
