// Floor travel through the real executable on two test floors: a pickup taken stays gone after
// going up and coming back, and the dump shows the grid, the objects, the staircases and the room.
#include "e2e/E2e.h"
#include "floors/FloorFixture.h"

namespace e2e {
namespace {

using testkit::TestMap;

class FloorTravelE2eTest : public E2eTest {
protected:
    void SetUp() override {
        E2eTest::SetUp();
        for (int n : {1, 2}) {
            TestMap m;
            m.roomId = n;
            m.w = 5;
            m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0},
                         {"stairParent", "UpStair", "UpStair", 4, 0},
                         {"itemParent", "Coin", "Coin", 2, 2}};
            Spit(base_ / "content/Lv" / ("Lv" + std::to_string(n) + ".tmj"), m.Json().dump());
        }
        // A game past its greeting and hints, so that taps walk at once.
        Put("Data1/MainData", json{{"isNew", false}, {"isFirstOpenDoor", false}, {"hp", 100}, {"attack", 10}, {"armor", 10}}.dump());
    }
    RunResult Run(const json& steps) { return Script(steps, {"--content", (base_ / "content").string()}); }
    static json Tap(int x, int y) { return {{"tapCell", {x, y}}}; }
};

TEST_F(FloorTravelE2eTest, APickupTakenStaysGoneAfterGoingUpAndComingBack) {
    json steps = Then(InGame(), {Dump(), Tap(2, 2), Wait(1.0), Dump(), Tap(4, 0), Wait(2.0), Dump(), Tap(0, 0), Wait(2.0), Dump()});
    RunResult r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    json start = r.Dump(0), taken = r.Dump(1), up = r.Dump(2), back = r.Dump(3);
    ASSERT_EQ(start["floor"], 1);
    EXPECT_EQ(start["hero"]["cell"], json({0, 1}));
    EXPECT_EQ(start["stairs"], json({{"up", {4, 0}}, {"down", {0, 0}}}));
    // The coin is an object of the item group with its cell, avoided by paths (weight 5).
    json coin;
    for (const json& o : start["objects"])
        if (o["group"] == "itemParent") coin = o;
    EXPECT_EQ(coin["name"], "Coin");
    EXPECT_EQ(coin["template"], "Templates/Coin");
    EXPECT_EQ(coin["cells"], json::array({{2, 2}}));
    EXPECT_EQ(coin["active"], true);
    const int w = start["grid"]["w"];
    EXPECT_EQ(w, 5);
    EXPECT_EQ(start["grid"]["weight"][2 + 2 * w], 5);
    EXPECT_EQ(start["grid"]["weight"][4 + 0 * w], 5) << "the up staircase";
    EXPECT_EQ(start["room"]["itemData"], json({true}));

    EXPECT_EQ(taken["data"]["coin"], 10);
    EXPECT_EQ(taken["room"]["itemData"], json({false}));
    EXPECT_EQ(taken["grid"]["weight"][2 + 2 * w], 0);

    EXPECT_EQ(up["floor"], 2);
    EXPECT_EQ(up["hero"]["cell"], json({0, 1}));
    EXPECT_EQ(up["room"]["itemData"], json({true}));

    ASSERT_EQ(back["floor"], 1);
    EXPECT_EQ(back["hero"]["cell"], json({4, 1})) << "down from floor 2 arrives at floor 1's up staircase";
    EXPECT_EQ(back["room"]["itemData"], json({false}));
    for (const json& o : back["objects"])
        if (o["group"] == "itemParent") {
            EXPECT_EQ(o["active"], false);
        }
    EXPECT_EQ(back["data"]["coin"], 10);
    EXPECT_EQ(GetJson("Data1/Room1")["itemData"], json({false}));
}

// A floor change while the hero walks (the floor watch opened from the tool bar on his way):
// he stands at the arrival cell of the new floor with no path left, and the next tap walks him.
// On the old road he would walk on into the new floor's walls.
TEST_F(FloorTravelE2eTest, AfterClimbingTheMenuAndContinueLandOnTheFloorLeft) {
    json steps = Then(InGame(), {Tap(4, 0), Wait(2.0), Dump(), Click("GamePanel/RPanel/Setting/Image"), Click("SettingPanel/ReMain"),
                                 Wait(1.0), Dump(), Click("MainPanel/Start"), Click("GameSavePanel/Content/Enter/Image"), Wait(1.0), Dump()});
    RunResult r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.Dump(0)["floor"], 2);
    EXPECT_EQ(r.Dump(0)["data"]["quitLv"], 2);
    EXPECT_EQ(GetJson("Data1/MainData")["quitLv"], 2) << "the menu's save names the floor left";
    json again = r.Dump(2);
    EXPECT_EQ(again["floor"], 2) << "continuing lands on the floor left, not the first";
    EXPECT_EQ(again["hero"]["cell"], json({0, 1}));
}

TEST_F(FloorTravelE2eTest, AFloorChangeWhileWalkingStopsHimAtTheArrivalCell) {
    TestMap road;
    road.roomId = 1;
    road.w = 8;
    road.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, {"stairParent", "UpStair", "UpStair", 7, 0}};
    Spit(base_ / "content/Lv/Lv1.tmj", road.Json().dump());
    TestMap walled = road;
    walled.roomId = 2;
    walled.wall = {"", ".#######", ""};  // the middle row past the arrival cell is wall
    Spit(base_ / "content/Lv/Lv2.tmj", walled.Json().dump());
    json unlocked = json::array();
    for (int i = 0; i < 60; ++i) unlocked.push_back(i < 2);
    Put("Data1/MainData",
        json{{"isNew", false}, {"isFirstOpenDoor", false}, {"hp", 100}, {"attack", 10}, {"armor", 10}, {"stairNum", 1}, {"unlockLv", unlocked}}
            .dump());
    for (double delay : {0.0, 0.3, 0.7}) {
        SCOPED_TRACE(delay);
        RunResult r = Run(Then(InGame(), {Tap(7, 1), Wait(delay), Click("GamePanel/LPanel/Tools/Stair/Bg"), Frames(2),
                                          Click("StairPanel/Choose/Stair/Viewport/Content/#2/Bg"), Frames(2), Click("StairPanel/Enter"),
                                          Wait(2.0), Dump(), Tap(0, 2), Wait(1.0), Dump()}));
        ASSERT_EQ(r.status, 0) << r.err;
        json arrived = r.Dump(0), walked = r.Dump(1);
        ASSERT_EQ(arrived["floor"], 2);
        EXPECT_EQ(arrived["hero"]["cell"], json({0, 1}));
        EXPECT_EQ(arrived["hero"]["x"], 0);
        EXPECT_EQ(arrived["hero"]["y"], 1);
        EXPECT_EQ(arrived["path"], json::array());
        EXPECT_EQ(walked["hero"]["cell"], json({0, 2})) << "a tap walks him";
        // Back to floor 1 for the next case, where he arrives at (0, 1) again.
        json d = GetJson("Data1/MainData");
        d["quitLv"] = 1;
        Put("Data1/MainData", d.dump());
    }
}

}  // namespace
}  // namespace e2e
