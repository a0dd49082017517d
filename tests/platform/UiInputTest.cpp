// Pointer routing: buttons click on a press and release over them, controls keep their
// releases off the map, covers block, drags scroll instead of clicking.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/UiInput.h"
#include "platform/UiLayout.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace {

// With both anchors and the pivot at {0, 0}, pos is a plain offset from the parent's origin corner
// and size is absolute, so r reads as a rectangle in the parent's space. Creation order matters: a
// node made later under the same parent covers the earlier ones.
GameObject* Node(World& w, GameObject* parent, const char* name, RectF r) {
    GameObject* o = w.CreateObject(name, parent);
    o->rect = std::make_unique<UiRect>();
    o->rect->anchorMin = o->rect->anchorMax = {0, 0};
    o->rect->pivot = {0, 0};
    o->rect->pos = {r.x, r.y};
    o->rect->size = {r.w, r.h};
    return o;
}

// One button on a root stretched by its anchors. The button spans x 100 to 300 and y 100 to 180,
// so {150, 120} is on it and {600, 500} is bare map. Input state carries over between Pointer
// calls, so a gesture is written as a run of them.
struct Screen : testing::Test {
    World w;
    UiInput ui;
    GameObject* root = nullptr;
    int clicks = 0;
    Button* button = nullptr;
    void SetUp() override {
        root = w.CreateObject("Root");
        root->rect = std::make_unique<UiRect>();
        root->rect->anchorMin = {0, 0};
        root->rect->anchorMax = {1, 1};
        root->rect->size = {0, 0};
        root->AddComponent<Canvas>();
        GameObject* b = Node(w, root, "Button", {100, 100, 200, 80});
        b->AddComponent<Image>();
        button = b->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
    }
    // One frame of pointer input at p.
    void Pointer(Vec2 p, bool press, bool release) {
        Input& in = w.input();
        in.BeginFrame();
        in.pointer = p;
        in.pressed = press;
        in.released = release;
        // pressed and released are rewritten on each call, but pointerHeld changes only on an
        // edge, so a frame with neither flag keeps a held pointer held. With both flags the
        // release is applied last and the pointer ends up.
        if (press) in.pointerHeld = true;
        if (release) in.pointerHeld = false;
        ui.Route(w);
    }
};

TEST_F(Screen, PressAndReleaseOverAButtonClickItAndStayOffTheMap) {
    Pointer({150, 120}, true, false);
    EXPECT_TRUE(w.input().consumedByUi);
    // Ten units from the press but still on the button: a click needs the same control at both
    // ends, not the same point.
    Pointer({160, 130}, false, true);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(w.input().MapRelease());

    Pointer({600, 500}, true, false);  // on the map
    Pointer({600, 500}, false, true);
    EXPECT_TRUE(w.input().MapRelease());
    EXPECT_EQ(clicks, 1);
}

TEST_F(Screen, ReleaseElsewhereDoesNotClickAndAPressOnUiKeepsItsRelease) {
    Pointer({150, 120}, true, false);
    Pointer({600, 500}, false, true);  // dragged off the button
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(w.input().MapRelease());  // the press began on a control

    Pointer({600, 500}, true, false);
    Pointer({150, 120}, false, true);  // released on the button: consumed, but no click
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(w.input().MapRelease());
}

// TakePress claims a press that no control consumed, and its release must then not count as a map
// release. The claim has to outlive any number of held frames, yet end with that release.
TEST_F(Screen, APressTakenOnTheMapKeepsItsReleaseOffTheMapHoweverLateAndOnlyThatOne) {
    struct Case {
        int heldFrames;
        bool pressAndReleaseTogether;
    };
    // The cases share one world on purpose: a claim left over from one case would spoil the
    // ordinary tap at the end of the loop body.
    for (const Case& k : {Case{0, false}, Case{30, false}, Case{0, true}}) {
        if (k.pressAndReleaseTogether) {
            // Press and release arrive in one frame, so the claim comes after the release was
            // already routed and must still cancel it.
            Pointer({600, 500}, true, true);
            w.input().TakePress();
            EXPECT_FALSE(w.input().MapRelease()) << "taken in its own frame";
        } else {
            Pointer({600, 500}, true, false);
            EXPECT_FALSE(w.input().consumedByUi) << "no control under it";
            w.input().TakePress();
            for (int i = 0; i < k.heldFrames; ++i) Pointer({600, 500}, false, false);
            Pointer({700, 400}, false, true);
            EXPECT_FALSE(w.input().MapRelease()) << k.heldFrames;
        }
        // Up now: the next press on the map is a tap again.
        Pointer({600, 500}, true, false);
        Pointer({600, 500}, false, true);
        EXPECT_TRUE(w.input().MapRelease()) << k.heldFrames << " " << k.pressAndReleaseTogether;
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(Screen, LaterSiblingsCoverEarlierOnesAndHiddenOnesDoNot) {
    // Made after the button under the same root, so it lies on top and takes the hit across the
    // whole 1280 by 720 area.
    GameObject* cover = Node(w, root, "Cover", {0, 0, 1280, 720});
    cover->AddComponent<Image>()->color = {0, 0, 0, 0};  // invisible, still in the way
    EXPECT_EQ(UiInput::HitTest(w, {150, 120}), cover);
    Pointer({150, 120}, true, false);
    Pointer({150, 120}, false, true);
    EXPECT_EQ(clicks, 0);
    cover->SetActive(false);
    EXPECT_EQ(UiInput::HitTest(w, {150, 120}), button->gameObject());
    cover->SetActive(true);
    cover->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(UiInput::HitTest(w, {150, 120}), button->gameObject());
}

TEST_F(Screen, DraggingAScrollViewScrollsInsteadOfClicking) {
    // The view shows y 100 to 300, a 200-high window onto 500-high content.
    GameObject* view = Node(w, root, "View", {600, 100, 300, 200});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Node(w, view, "Content", {0, 0, 300, 500});
    scroll->content.target = content;
    GameObject* rowObj = Node(w, content, "Row", {0, 0, 300, 60});
    rowObj->AddComponent<Image>();
    int rowClicks = 0;
    rowObj->AddComponent<Button>()->AddListener([&] { ++rowClicks; });

    Pointer({700, 250}, true, false);
    // Held frames at y 240, 210, 180 and 150. From the press at 250 the pointer travels -100 in
    // total, and the content must follow it one to one. The release at 150 adds no movement.
    for (float y = 240; y >= 150; y -= 30) Pointer({700, y}, false, false);
    Pointer({700, 150}, false, true);
    EXPECT_EQ(rowClicks, 0);
    EXPECT_FLOAT_EQ(content->rect->pos.y, -100);
    scroll->ScrollBy(-1000);  // cannot scroll past the end: 500 - 200
    EXPECT_FLOAT_EQ(content->rect->pos.y, -300);
    scroll->ScrollBy(+1000);
    EXPECT_FLOAT_EQ(content->rect->pos.y, 0);
}

TEST(UiGeometry, AnchorsPivotsAndScale) {
    RectF parent{0, 0, 1280, 720};
    UiRect r;
    // Both anchors sit at the middle of the parent's width: x = 0.5 * 1280 + 0 - 0.5 * 340 = 470.
    // Vertically anchor and pivot are 0, so y is pos.y itself.
    r.anchorMin = r.anchorMax = {0.5f, 0};
    r.pivot = {0.5f, 0};
    r.pos = {0, 440};
    r.size = {340, 68};
    EXPECT_EQ(r.Layout(parent), (RectF{470, 440, 340, 68}));
    UiRect stretch;
    // With spread anchors, size is added to the anchored span: 1280 - 20 = 1260 and 720 - 20 =
    // 700, with the missing 20 split as 10 on each side.
    stretch.anchorMin = {0, 0};
    stretch.anchorMax = {1, 1};
    stretch.size = {-20, -20};
    EXPECT_EQ(stretch.Layout(parent), (RectF{10, 10, 1260, 700}));

    World w;
    GameObject* root = w.CreateObject("Root");
    root->AddComponent<Canvas>();
    GameObject* box = Node(w, root, "Box", {100, 100, 200, 100});
    // Moving the pivot to the centre and pos to {200, 150} keeps the same unscaled rectangle, 100
    // to 300 by 100 to 200. Scale 2 then grows it around that point: 200 - 200 = 0 and 150 - 100 =
    // 50.
    box->rect->pivot = {0.5f, 0.5f};
    box->rect->pos = {200, 150};  // pivot point
    box->localScale = {2, 2, 1};
    UiGeom g;
    ASSERT_TRUE(UiGeomOf(*box, g));
    EXPECT_EQ(g.Screen(), (RectF{0, 50, 400, 200}));  // doubled about its centre
}

}  // namespace
