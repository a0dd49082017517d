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

}  // namespace
}  // namespace e2e
