// Where the notices stand in a game: a full stack lies over the right-hand HUD panel, clear of
// the map (the hero and its top rows) and of the floor title above it.
#include <gtest/gtest.h>

#include <algorithm>

#include "floors/AStar.h"
#include "floors/FloorFixture.h"
#include "platform/Camera.h"
#include "platform/UiLayout.h"
#include "ui/GamePanel.h"

namespace {

using testkit::TestMap;

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with a from
// 0 to 10 and b starting at 10, b.x < 10 is false.
bool Overlap(const RectF& a, const RectF& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

RectF ScreenOf(GameObject* o) {
    UiGeom g;
    // A null object or one without geometry is reported as a failure but does not stop the test.
    // The null check comes first so that nothing is dereferenced.
    EXPECT_TRUE(o && UiGeomOf(*o, g));
    return g.Screen();
}

class NoticePlacementTest : public testkit::FloorTest {};

TEST_F(NoticePlacementTest, AFullStackLiesOverTheRightPanelClearOfTheMapAndTheFloorTitle) {
    TestMap m;
    m.w = 12;
    m.h = 10;
    m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, {"stairParent", "UpStair", "UpStair", 11, 9}};
    WriteMap(m);
    StartQuiet();
    EnterFloor(1);
    InFrame([] { PanelManager::Open<GamePanel>({}); });
    Step(2);
    GamePanel* hud = PanelManager::Get<GamePanel>();
    ASSERT_TRUE(hud && hud->item);
    for (int i = 0; i < 6; ++i) TipManager::Instance()->CreateInfo("增加了<color=yellow> 1 </color>金币");
    Step(30);  // laid out and faded in

    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    AStar* grid = AStar::Instance();
    // Cells are centred on whole coordinates, so the map reaches half a cell past its outer
    // centres: a width of 12 runs from -0.5 to 11.5.
    Vec2 a = cam->WorldToScreen({-0.5f, -0.5f, 0}), b = cam->WorldToScreen({grid->mapW - 0.5f, grid->mapH - 0.5f, 0});
    // Taking the minimum and the absolute difference gives positive sizes whichever way the screen
    // axes run, and Overlap depends on that.
    const RectF map{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    ASSERT_GT(map.w, 0);
    const RectF title = ScreenOf(hud->item->Find("Stair"));
    const RectF right = ScreenOf(hud->item->Find("RPanel"));

    size_t shown = 0;
    for (size_t i = 0; i < InfoStack()->ChildCount(); ++i) {
        GameObject* entry = InfoStack()->Child(i);
        if (!entry->activeSelf()) continue;
        ++shown;
        const RectF r = ScreenOf(entry);
        SCOPED_TRACE(i);
        EXPECT_FALSE(Overlap(r, map)) << "over the map at " << r.x << "," << r.y;
        EXPECT_FALSE(Overlap(r, title));
        EXPECT_GE(r.x, right.x - 0.5f);
        EXPECT_LE(r.x + r.w, right.x + right.w + 0.5f);
        EXPECT_LE(r.y + r.h, right.y + right.h);
    }
    // Without this count the loop would pass even if no notice were visible.
    EXPECT_EQ(shown, 6u);
}

}  // namespace
