// Interface widgets. They hold what to draw and how to react; the Renderer draws them and
// UiInput routes the pointer to them. Layout is in the 1280 x 720 reference screen.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/AssetRef.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"

// Marks the root of an interface tree; its rect is the whole reference screen.
class Canvas : public Behaviour {
    TOWER_BEHAVIOUR(Canvas)
public:
    static constexpr float kWidth = 1280, kHeight = 720;
    int order = 0;  // canvases draw in this order, above the world
    void VisitFields(FieldVisitor& v) override { v.Field("order", order); }
};

// A picture, or a drawn shape (flat or rounded, with border and vertical gradient) when there is none.
class Image : public Behaviour {
    TOWER_BEHAVIOUR(Image)
public:
    PictureRef picture;
    Color color{1, 1, 1, 1};        // tint of the picture, or the fill of the shape
    Color color2{0, 0, 0, 0};       // bottom colour of a vertical gradient; alpha 0 = flat
    float radius = 0;               // corner radius in reference pixels
    float border = 0;               // border width in reference pixels
    Color borderColor{0, 0, 0, 0};
    float fillAmount = 1;           // horizontal fill from the left, 0..1
    bool preserveAspect = false;    // fit the picture inside the rect
    bool raycastTarget = true;      // takes presses (and so keeps them off the map)
    int frame = 0;                  // frame of a multi-frame picture
    void VisitFields(FieldVisitor& v) override;
    void SetPicture(std::shared_ptr<Picture> p);
};

class Text : public Behaviour {
    TOWER_BEHAVIOUR(Text)
public:
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };
    std::string text;
    int fontSize = 24;
    Color color{1, 1, 1, 1};
    Align align = Align::Left;
    VAlign valign = VAlign::Middle;
    bool richText = true;           // <color=...> mark-up
    bool wrap = true;
    float lineSpacing = 1.15f;
    Color shadow{0, 0, 0, 0};       // drop shadow colour; alpha 0 = none
    bool raycastTarget = false;
    void VisitFields(FieldVisitor& v) override;
    void SetText(std::string t) { text = std::move(t); }
};

// Calls its handlers when a press and a release both land on it.
class Button : public Behaviour {
    TOWER_BEHAVIOUR(Button)
public:
    bool interactable = true;
    Color normalTint{1, 1, 1, 1};
    Color hoverTint{1.08f, 1.08f, 1.08f, 1};
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.5f, 0.5f, 0.5f, 1};
    float pressedScale = 0.96f;

    void AddListener(std::function<void()> f) { handlers_.push_back(std::move(f)); }
    void RemoveAllListeners() { handlers_.clear(); }
    // Runs every handler in order (a copy, so a handler may rebind the button).
    void Click();
    void VisitFields(FieldVisitor& v) override;
    Color CurrentTint() const;
    bool hovered = false, pressed = false;

private:
    std::vector<std::function<void()>> handlers_;
};

// A vertical scroll view: drag or wheel moves `content` inside this rect.
class ScrollRect : public Behaviour {
    TOWER_BEHAVIOUR(ScrollRect)
public:
    ObjectRef content;
    float wheelStep = 60;
    void VisitFields(FieldVisitor& v) override;
    void ScrollBy(float dy);
    void ClampOffset();
};

// Children of this node are drawn clipped to its rect.
class Mask : public Behaviour {
    TOWER_BEHAVIOUR(Mask)
};

// Places the children of its node; the renderer and the pointer routing apply it before they
// use the children's rects.
class LayoutGroup : public Behaviour {
public:
    virtual void Apply() = 0;
};

// Lays out the active children one under another, stretched to the width.
class VerticalLayout : public LayoutGroup {
    TOWER_BEHAVIOUR(VerticalLayout)
public:
    float spacing = 4;
    float paddingTop = 0, paddingLeft = 0, paddingRight = 0;
    bool stretchWidth = true;
    void VisitFields(FieldVisitor& v) override;
    void Apply() override;
};

// Lays out the active children side by side, centred in the row when `center` is set.
class HorizontalLayout : public LayoutGroup {
    TOWER_BEHAVIOUR(HorizontalLayout)
public:
    float spacing = 8;
    bool center = true;
    void VisitFields(FieldVisitor& v) override;
    void Apply() override;
};

// A picture in the world, centred on its object, one world unit per cell.
class SpriteRenderer : public Behaviour {
    TOWER_BEHAVIOUR(SpriteRenderer)
public:
    PictureRef picture;
    MaterialRef material;
    Color color{1, 1, 1, 1};
    Vec2 size{1, 1};     // world units
    int order = 0;       // higher draws later
    int frame = 0;
    float frameRate = 0; // frames per second; 0 = stay on `frame`
    void VisitFields(FieldVisitor& v) override;
    void Update(float dt) override;

private:
    float frameTime_ = 0;
};

// A layer of tiles over a rectangle of cells; cell (x, y) has its centre at world (x, y) of
// the layer's object, with y growing upwards.
class TileLayer : public Behaviour {
    TOWER_BEHAVIOUR(TileLayer)
public:
    int32_t width = 0, height = 0;
    std::vector<std::string> pictures;  // picture paths; cell value n means pictures[n - 1]
    std::string cells;                  // authored form: comma-separated values, top row first
    bool hidden = false;
    int order = -100;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    // Cell bounds: x in [0, width), y in [0, height).
    bool HasTile(int x, int y) const;
    int TileAt(int x, int y) const;
    // World position of the lower-left corner of a cell.
    Vec3 CellToWorld(int x, int y) const;
    const std::vector<std::shared_ptr<Picture>>& Loaded() const { return loaded_; }
    void Decode();

private:
    std::vector<int32_t> grid_;  // row 0 is y = 0 (bottom)
    std::vector<std::shared_ptr<Picture>> loaded_;
};

// Maps world cells onto the map area of the screen.
class Camera : public Behaviour {
    TOWER_BEHAVIOUR(Camera)
public:
    RectF viewport{256, 40, 768, 640};  // reference screen area of the map
    float cellSize = 64;                // reference pixels per world unit
    Vec2 center{5.5f, 4.5f};            // world point at the centre of the viewport
    Color background{0.05f, 0.04f, 0.08f, 1};
    void VisitFields(FieldVisitor& v) override;
    Vec2 WorldToScreen(Vec3 w) const;
    Vec3 ScreenToWorld(Vec2 s) const;
    static Camera* Main();
    void OnEnable() override;
    void OnDisable() override;
};
