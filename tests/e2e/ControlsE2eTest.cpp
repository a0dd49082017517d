// Controls that must never be silent or false, through the real executable: a tap on a door the
// hero holds the key to but cannot reach says why, a one-step tap on an interaction cell with
// nothing to arm leaves no path behind, and the companion of a loaded game stands beside the hero
// (in the treasure room on no treasure).
#include <cstdlib>

#include "e2e/E2e.h"
#include "floors/FloorFixture.h"

namespace e2e {
namespace {

using testkit::TestMap;

json Tap(int x, int y) { return {{"tapCell", {x, y}}}; }

class ControlsE2eTest : public E2eTest {
protected:
    // Floor 1, top row first:   . . . . # Y     Y: a yellow door walled in by two blocks
    //                           . . . . . #
    //                           D . . . . .
    void SetUp() override {
        E2eTest::SetUp();
        TestMap m;
        m.roomId = 1;
        m.w = 6;
        m.ground = {"....#.", ".....#", ""};
        m.upDoor = "";
        m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, {"keyDoorParent", "YellowDoor", "YellowDoor", 5, 2}};
        Spit(base_ / "content/Lv/Lv1.tmj", m.Json().dump());
    }
    RunResult Run(const json& main, const std::vector<json>& steps) {
        Put("Data1/MainData", main.dump());
        return Script(Then(InGame(), steps), {"--content", (base_ / "content").string()});
    }
    static json Main(const json& more) {
        json m = {{"isNew", false}, {"hp", 100}, {"attack", 10}, {"armor", 10}, {"quitLv", 1}};
        m.update(more);
        return m;
    }
};

TEST_F(ControlsE2eTest, ATapOnAnUnreachableDoorSaysWhyWhenTheKeyIsHeld) {
    struct Case {
        int keys;
        const char* notice;
    } cases[] = {{1, "有钥匙，但<color=red> 走不到 </color>这扇门"}, {0, "此处<color=red> 无法通行 </color>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RunResult r = Run(Main({{"yellowKey", c.keys}}), {Tap(5, 2), Frames(2), Dump()});
        ASSERT_EQ(r.status, 0) << r.err;
        json d = r.LastDump();
        ASSERT_FALSE(d["notices"].empty());
        EXPECT_EQ(d["notices"].back(), c.notice);
        EXPECT_EQ(d["path"], json::array());
        EXPECT_EQ(d["data"]["yellowKey"], c.keys) << "nothing spent";
    }
}

TEST_F(ControlsE2eTest, TheCompanionOfALoadedGameStandsBesideTheHero) {
    RunResult r = Run(Main({{"drogenEnterTeam", true}}), {Frames(1), Dump(), Frames(30), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    json at = r.Dump(0), later = r.Dump(1);
    ASSERT_EQ(at["companion"]["active"], true);
    const json hero = at["hero"]["cell"], dragon = at["companion"]["cell"];
    EXPECT_LE(std::abs(hero[0].get<int>() - dragon[0].get<int>()), 1) << at["companion"] << at["hero"];
    EXPECT_LE(std::abs(hero[1].get<int>() - dragon[1].get<int>()), 1) << at["companion"] << at["hero"];
    EXPECT_NE(hero, dragon);
    EXPECT_EQ(later["companion"]["x"], at["companion"]["x"]) << "already there: it does not fly in";
    EXPECT_EQ(later["companion"]["y"], at["companion"]["y"]);
}

TEST_F(ControlsE2eTest, InTheTreasureRoomTheCompanionStandsOnNoTreasure) {
    Put("Data1/MainData", Main({{"drogenEnterTeam", true}, {"quitLv", 61}, {"oriLv", 10}}).dump());
    RunResult r = Script(Then(InGame(), {Frames(1), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json d = r.LastDump();
    ASSERT_EQ(d["floor"], 61);
    ASSERT_EQ(d["companion"]["active"], true);
    const json dragon = d["companion"]["cell"];
    int treasures = 0;
    for (const json& o : d["objects"])
        if (o["group"] == "itemParent" && o["active"] == true) {
            ++treasures;
            for (const json& cell : o["cells"]) EXPECT_NE(cell, dragon) << o["name"];
            EXPECT_NE(o["at"], dragon) << o["name"];
        }
    EXPECT_GT(treasures, 0);
    const json hero = d["hero"]["cell"];
    EXPECT_LE(std::abs(hero[0].get<int>() - dragon[0].get<int>()), 1);
    EXPECT_LE(std::abs(hero[1].get<int>() - dragon[1].get<int>()), 1);
}

}  // namespace
}  // namespace e2e
