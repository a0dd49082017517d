// A tap in the real scene on a test floor: a one-step tap on an interaction cell with no check in
// reach leaves neither a path nor a marker, while one next to a check arms it and stays.
#include <gtest/gtest.h>

#include "floors/AStar.h"
#include "floors/FloorFixture.h"
#include "hero/CheckEnemy.h"
#include "hero/CheckManager.h"
#include "hero/Player.h"

namespace {

using testkit::TestMap;

class PlayerTapTest : public testkit::FloorTest {
protected:
    // Floor 1 (5 x 3): a slime at (3, 1); the hero at (1, 1).
    void Enter() {
        TestMap m;
        m.w = 5;
        m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0},
                     {"stairParent", "UpStair", "UpStair", 4, 0},
                     {"enemyParent", "GreenSlime", "GreenSlime", 3, 1}};
        WriteMap(m);
        StartQuiet();
        EnterFloor(1);
        HeroTo(1, 1);
    }
    size_t MarkersShown() {
        size_t n = 0;
        for (const WeakRef<GameObject>& t : hero()->runTipList)
            if (GameObject* o = t.get(); o && o->activeSelf()) ++n;
        return n;
    }
};

TEST_F(PlayerTapTest, AOneStepTapOnAnInteractionCellLeavesAPathOnlyWhenACheckIsArmed) {
    struct Case {
        const char* what;
        int x, y;
        bool armed;
    } cases[] = {
        {"an interaction cell with no check in reach", 1, 2, false},
        {"the slime beside the hero", 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter();
        if (c.armed) HeroTo(2, 1);
        else AStar::Instance()->SetType(c.x, c.y, AStarType::Enemy);  // nothing there to interact with
        InFrame([&] { hero()->TapCell(c.x, c.y); });
        ASSERT_TRUE(hero()->HasPath()) << "one step, of kind Enemy";
        EXPECT_EQ(hero()->path->size(), 1u);
        EXPECT_EQ(MarkersShown(), 1u);
        Step(2);
        EXPECT_FALSE(hero()->HasPath()) << "the hero does not stand waiting for nothing";
        EXPECT_EQ(MarkersShown(), 0u) << "and no marker stays behind";
        bool anyArmed = false;
        for (const WeakRef<CheckEnemy>& w : CheckManager::Instance()->allCheck)
            if (CheckEnemy* k = w.get(); k && k->gameObject()->activeSelf()) anyArmed = true;
        EXPECT_EQ(gm()->isBattle, c.armed) << "the armed check fires at once";
        if (!c.armed) {
            EXPECT_FALSE(anyArmed);
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
