// The music of the tower through the real executable: each floor block plays its own tune and
// the boss floors theirs, and walking between floors of one block never restarts the tune.
#include "e2e/E2e.h"
#include "floors/FloorFixture.h"

namespace e2e {
namespace {

using testkit::TestMap;

class MusicE2eTest : public E2eTest {
protected:
    // Bare 5 x 3 floors with these numbers: down staircase at (0, 0), up staircase at (4, 0).
    void Floors(std::initializer_list<int> ids) {
        for (int n : ids) {
            TestMap m;
            m.roomId = n;
            m.w = 5;
            m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, {"stairParent", "UpStair", "UpStair", 4, 0}};
            Spit(base_ / "content/Lv" / ("Lv" + std::to_string(n) + ".tmj"), m.Json().dump());
        }
    }
    // A game past its greeting and hints, resumed from the menu on `floor`: the first dump is
    // taken at the menu, where the menu's own tune has started.
    RunResult Resume(int floor, const std::vector<json>& steps) {
        Put("Data1/MainData", json{{"isNew", false}, {"isFirstOpenDoor", false}, {"quitLv", floor}}.dump());
        json all = Then(json::array({Frames(1), Dump(), Click("MainPanel/Start"), Click("GameSavePanel/Content/Enter/Image"), Wait(1.0)}), steps);
        return Script(all, {"--content", (base_ / "content").string()});
    }
    static json Tap(int x, int y) { return {{"tapCell", {x, y}}}; }
};

TEST_F(MusicE2eTest, TheGameResumesWithTheTuneOfItsFloor) {
    Floors({19, 21, 30, 39, 40});
    const struct {
        int floor;
        const char* clip;
    } cases[] = {{1, "sceneBgm"}, {19, "sceneBgm"}, {21, "sceneBgm2"}, {30, "bossBgm"}, {39, "sceneBgm2"}, {40, "bossBgm"}};
    for (const auto& c : cases) {
        RunResult r = Resume(c.floor, {Dump()});
        ASSERT_EQ(r.status, 0) << r.err;
        json menu = r.Dump(0), d = r.Dump(1);
        EXPECT_EQ(menu["music"]["clip"], "mainBgm");
        ASSERT_EQ(d["floor"], c.floor);
        EXPECT_EQ(d["music"], (json{{"clip", c.clip}, {"volume", 0.12}, {"on", true}})) << "floor " << c.floor;
        EXPECT_EQ(d["musicStarts"].get<int>() - menu["musicStarts"].get<int>(), 1)
            << "floor " << c.floor << ": the floor's tune from the start, no other tune before it";
    }
}

TEST_F(MusicE2eTest, TheTuneChangesOnlyWhereTheBlockOrTheBossFloorBegins) {
    Floors({20, 21, 22});
    // 21 -> 22 -> 21 -> 20 -> 21.
    RunResult r = Resume(21, {Dump(), Tap(4, 0), Wait(2.0), Dump(), Tap(0, 0), Wait(2.0), Dump(), Tap(0, 0), Wait(2.0), Dump(),
                              Tap(4, 0), Wait(2.0), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    const struct {
        int floor;
        const char* clip;
        int starts;
    } expected[] = {{21, "sceneBgm2", 1}, {22, "sceneBgm2", 1}, {21, "sceneBgm2", 1}, {20, "bossBgm", 2}, {21, "sceneBgm2", 3}};
    ASSERT_EQ(r.Dumps().size(), std::size(expected) + 1);
    const int atMenu = r.Dump(0)["musicStarts"];
    for (size_t i = 0; i < std::size(expected); ++i) {
        json d = r.Dump(i + 1);
        ASSERT_EQ(d["floor"], expected[i].floor) << "step " << i;
        EXPECT_EQ(d["music"]["clip"], expected[i].clip) << "floor " << expected[i].floor << " (step " << i << ")";
        EXPECT_EQ(d["musicStarts"].get<int>() - atMenu, expected[i].starts) << "floor " << expected[i].floor << " (step " << i << ")";
    }
}

TEST_F(MusicE2eTest, WithTheMusicSwitchedOffNoTuneStartsOnAnyFloor) {
    Floors({20, 21});
    Put("Game/GameData", R"({"openBgm":false,"oriBgmVolum":0.5,"openAud":true,"isJumpDamageNum":false})");
    RunResult r = Resume(21, {Dump(), Tap(0, 0), Wait(2.0), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.Dump(1)["floor"], 21);
    ASSERT_EQ(r.Dump(2)["floor"], 20);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(r.Dump(i)["musicStarts"], 0) << "step " << i;
}

TEST_F(MusicE2eTest, MusicSwitchedOnDuringPlayStartsTheTuneOfTheFloorItWasSwitchedOffBefore) {
    Floors({20, 21});
    // Switched off on the boss floor, switched on again one floor up; and a game entered with the
    // music stored off, switched on at once.
    RunResult moved = Resume(20, {Click("GamePanel/RPanel/Setting/Image"), Click("SettingPanel/Bgm/Green"),
                                  Click("SettingPanel/Close"), Wait(0.2), Tap(4, 0), Wait(2.0), Dump(),
                                  Click("GamePanel/RPanel/Setting/Image"), Click("SettingPanel/Bgm/Red"), Dump()});
    ASSERT_EQ(moved.status, 0) << moved.err;
    ASSERT_EQ(moved.Dump(1)["floor"], 21);
    EXPECT_EQ(moved.Dump(1)["music"], (json{{"clip", "bossBgm"}, {"volume", 0.0}, {"on", true}})) << "nothing starts while off";
    EXPECT_EQ(moved.Dump(2)["music"], (json{{"clip", "sceneBgm2"}, {"volume", 0.12}, {"on", true}}));

    Put("Game/GameData", R"({"openBgm":false,"oriBgmVolum":0.5,"openAud":true,"isJumpDamageNum":false})");
    RunResult stored = Resume(21, {Dump(), Click("GamePanel/RPanel/Setting/Image"), Click("SettingPanel/Bgm/Red"), Dump()});
    ASSERT_EQ(stored.status, 0) << stored.err;
    EXPECT_EQ(stored.Dump(1)["music"]["clip"], nullptr);
    EXPECT_EQ(stored.Dump(2)["music"], (json{{"clip", "sceneBgm2"}, {"volume", 0.12}, {"on", true}}));
}

}  // namespace
}  // namespace e2e
