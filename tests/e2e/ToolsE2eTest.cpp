// The tool bar through the real executable on a small test floor: the bomb's and the transfer
// scroll's markers, what a press on the map does while they are shown, the bomb's damage and the
// monster manual's gate and rows.
#include "e2e/E2e.h"
#include "floors/FloorFixture.h"

namespace e2e {
namespace {

using testkit::TestMap;

// Builds the property list of a map object: Props({{"data.currHp", 7}}) gives [{"name":
// "data.currHp", "value": 7}].
json Props(std::initializer_list<std::pair<const char*, json>> kv) {
    json a = json::array();
    for (auto& [k, v] : kv) a.push_back({{"name", k}, {"value", v}});
    return a;
}

// Floor 1, 6 x 5: a wall at (2, 2), a chasm cell at (5, 4), the hero arriving at (0, 1), slimes
// with 7 and 1 hit points at (3, 3) and (4, 3) and an unhurt one at (5, 2).
class ToolsE2eTest : public E2eTest {
protected:
    void SetUp() override {
        E2eTest::SetUp();
        TestMap m;
        m.roomId = 1;
        m.w = 6;
        m.h = 5;
        // Rows are listed from the top while y counts upwards, so row r is y = 4 - r. The # in the
        // first row of fly, column 5, is therefore the cell (5, 4), and the wall in the middle row
        // has y = 2.
        m.ground = {"......", "......", "..#...", "......", "......"};
        m.fly = {".....#", "......", "......", "......", "......"};
        m.upDoor = "";
        // Objects take cell coordinates directly. Slime C has no property and so keeps the full 35
        // hit points of its kind, which the tests below count on.
        m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0},
                     {"enemyParent", "GreenSlime", "A", 3, 3, Props({{"data.currHp", 7}})},
                     {"enemyParent", "GreenSlime", "B", 4, 3, Props({{"data.currHp", 1}})},
                     {"enemyParent", "GreenSlime", "C", 5, 2}};
        Spit(base_ / "content/Lv/Lv1.tmj", m.Json().dump());
    }
    // Members in extra replace the defaults or add to them. The whole file is written anew, so a
    // test may call this again before each run of a loop.
    void Game(json extra = json::object()) {
        json d = {{"isNew", false}, {"isFirstOpenDoor", false}, {"hp", 1000}, {"attack", 10}, {"armor", 10}};
        d.update(extra);
        Put("Data1/MainData", d.dump());
    }
    // The content option points the executable at the floor written in SetUp; each script starts
    // inside the game, with the HUD open.
    RunResult Run(const std::vector<json>& more) { return Script(Then(InGame(), more), {"--content", (base_ / "content").string()}); }
    static json Tap(int x, int y) { return {{"tapCell", {x, y}}}; }
    static json Tool(const std::string& kind) { return Click("GamePanel/LPanel/Tools/" + kind + "/Bg"); }
    // Inside this fixture the name hides the one-argument Has that looks for a save file.
    static bool Has(const json& cells, int x, int y) {
        for (const json& c : cells)
            if (c == json({x, y})) return true;
        return false;
    }
    // The values come in the order of the room's enemies, which is the map's order A, B, C: 7, 1,
    // 35 when nothing has been hit.
    static std::vector<int> Hps(const json& dump) {
        std::vector<int> out;
        for (const json& e : dump["room"]["enemyData"]) out.push_back(e["currHp"]);
        return out;
    }
};

TEST_F(ToolsE2eTest, TheBarShowsEveryCountAndTheBombButtonSwitchesItsMarkersOnAndOff) {
    Game({{"bombNum", 2}, {"transferNum", 1}, {"monsterNum", 3}});
    // The third dump comes two frames after the closing press, while the markers are still there;
    // the 0.2 s wait then outlasts their 0.15 s.
    RunResult r = Run({Dump(), Tool("Bomb"), Frames(2), Dump(), Tool("Bomb"), Frames(2), Dump(), Wait(0.2), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    json start = r.Dump(0), on = r.Dump(1), closing = r.Dump(2), off = r.Dump(3);
    // The whole set is compared, so a new tool on the bar needs an entry here even when its count
    // is 0.
    EXPECT_EQ(start["tools"], json({{"Monster", 3}, {"Stair", 0}, {"Bomb", 2}, {"Transfer", 1}, {"Fly", 0}, {"MaxSpeed", 0},
                                    {"YZXZ", 0}, {"DoubleCoin", 0}, {"MagicSword", 0}, {"MagicShield", 0}, {"Bollte", 0}}));
    EXPECT_EQ(start["markers"]["bomb"], json::array());
    // 30 cells, less the wall, three slimes and the hero's own cell; the chasm cell is marked.
    const json& cells = on["markers"]["bomb"];
    EXPECT_EQ(cells.size(), 25u);
    EXPECT_TRUE(Has(cells, 5, 4)) << "a chasm cell";
    EXPECT_TRUE(Has(cells, 0, 0)) << "the staircase's cell";
    EXPECT_FALSE(Has(cells, 0, 1)) << "the hero's cell";
    EXPECT_FALSE(Has(cells, 2, 2)) << "the wall";
    EXPECT_FALSE(Has(cells, 3, 3)) << "an enemy";
    EXPECT_EQ(on["canSceneClick"], false);
    EXPECT_EQ(on["sceneClickNum"], 1);
    EXPECT_EQ(on["markers"]["transfer"], json::array());
    // The second press closes them; they go 0.15 s later and the map is free again.
    EXPECT_EQ(closing["markers"]["bomb"].size(), 25u);
    EXPECT_EQ(off["markers"]["bomb"], json::array());
    EXPECT_EQ(off["canSceneClick"], true);
    EXPECT_EQ(off["sceneClickNum"], 0);
    EXPECT_EQ(off["data"]["bombNum"], 2) << "switching markers spends nothing";
}

TEST_F(ToolsE2eTest, TheTransferButtonClosesTheBombMarkersAndShowsItsOwn) {
    struct Case {
        bool hasFly;
        size_t cells;
    };
    // Chasm cells are offered only to a hero who can fly.
    for (const Case& k : {Case{false, 24}, Case{true, 25}}) {
        // The record is rewritten for each case. Without flight the chasm cell drops out of the 25
        // free cells and leaves 24.
        Game({{"bombNum", 1}, {"transferNum", 1}, {"flyNum", k.hasFly ? 1 : 0}, {"hasFly", k.hasFly}});
        RunResult r = Run({Tool("Bomb"), Frames(2), Tool("Transfer"), Frames(2), Dump(), Wait(0.2), Dump()});
        ASSERT_EQ(r.status, 0) << r.err;
        // In the first dump the bomb markers may still be closing, so only the transfer markers
        // are checked there. The bomb's are expected to be gone after the wait.
        json both = r.Dump(0), after = r.Dump(1);
        EXPECT_EQ(both["markers"]["transfer"].size(), k.cells) << k.hasFly;
        EXPECT_EQ(after["markers"]["bomb"], json::array()) << k.hasFly;
        EXPECT_EQ(after["markers"]["transfer"].size(), k.cells) << k.hasFly;
        EXPECT_EQ(Has(after["markers"]["transfer"], 5, 4), k.hasFly);
        // 2 would mean that the bomb markers had closed without giving up their block.
        EXPECT_EQ(after["sceneClickNum"], 1) << "only the transfer markers hold the map now";
    }
}

// The waits after the taps are longer than the closing time, so markers that wrongly began to
// close would be gone by the dump. The third tap has x = 7 on a floor whose columns end at 5.
TEST_F(ToolsE2eTest, PressesOnCellsThatCannotBeChosenAreIgnoredAndTheMarkersStay) {
    Game({{"bombNum", 1}});
    // A wall, an enemy's cell and a cell beyond the floor's edge.
    RunResult r = Run({Tool("Bomb"), Frames(2), Tap(2, 2), Wait(0.3), Tap(3, 3), Wait(0.3), Tap(7, 2), Wait(0.3), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    json d = r.LastDump();
    EXPECT_EQ(d["markers"]["bomb"].size(), 25u);
    EXPECT_EQ(d["data"]["bombNum"], 1);
    EXPECT_EQ(Hps(d), (std::vector<int>{7, 1, 35}));
    // The hero has not moved either: a refused press is not passed on as a walk.
    EXPECT_EQ(d["hero"]["cell"], json({0, 1}));
    EXPECT_EQ(d["canSceneClick"], false);
    EXPECT_EQ(d["notices"], json::array()) << "refused silently";
}

// A bomb at (3, 2) covers x 2 to 4 and y 1 to 3. That takes in the slimes at (3, 3) and (4, 3),
// while the one at (5, 2) is a column too far. Halves are rounded down: 7 / 2 = 3 leaves 4, and 1
// / 2 = 0 leaves 1.
TEST_F(ToolsE2eTest, ABombHalvesTheEnemiesAroundItOnceAndSpendsOne) {
    Game({{"bombNum", 2}});
    RunResult r = Run({Tool("Bomb"), Frames(2), Tap(3, 2), Frames(3), Dump(), Wait(0.2), Dump(), Tap(1, 1), Wait(0.5), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    json used = r.Dump(0), free = r.Dump(1), walked = r.Dump(2);
    // 7 loses 3; 1 loses nothing (never killed by a bomb); the slime outside the 3 x 3 is untouched.
    EXPECT_EQ(Hps(used), (std::vector<int>{4, 1, 35}));
    // The bomb is spent at the press, before the markers are gone, and the count on the bar
    // follows at once.
    EXPECT_EQ(used["data"]["bombNum"], 1);
    EXPECT_EQ(used["tools"]["Bomb"], 1);
    EXPECT_EQ(used["canSceneClick"], false) << "the markers close 0.15 s after the use";
    EXPECT_EQ(used["markers"]["bomb"].size(), 25u);
    // The sound is searched for by part of its name among all the sounds. Entries that are not
    // strings are skipped, because get<std::string>() throws on them.
    bool boom = false;
    for (const json& s : used["sounds"])
        if (s.is_string() && s.get<std::string>().find("bombClip") != std::string::npos) boom = true;
    EXPECT_TRUE(boom) << used["sounds"].dump();
    EXPECT_EQ(free["markers"]["bomb"], json::array());
    EXPECT_EQ(free["canSceneClick"], true);
    EXPECT_EQ(Hps(free), (std::vector<int>{4, 1, 35})) << "several explosions, one halving";
    // (1, 1) is next to the hero's start at (0, 1), so half a second is enough for the walk.
    EXPECT_EQ(walked["hero"]["cell"], json({1, 1})) << "taps move the hero again";
}

// The record has no hasFly, so (5, 4) is not among the markers offered, yet the press on it
// counts. What is shown and what is accepted follow different rules.
TEST_F(ToolsE2eTest, ATransferOntoAChasmCellIsAcceptedWithoutFlight) {
    Game({{"transferNum", 2}});
    RunResult r = Run({Tool("Transfer"), Frames(2), Tap(5, 4), Frames(2), Dump(), Wait(0.2), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    json used = r.Dump(0), after = r.Dump(1);
    EXPECT_EQ(used["hero"]["cell"], json({5, 4}));
    // The position is checked besides the cell: the hero has arrived after two frames and does not
    // walk there.
    EXPECT_EQ(used["hero"]["x"], 5);
    EXPECT_EQ(used["hero"]["y"], 4);
    EXPECT_EQ(used["data"]["transferNum"], 1);
    EXPECT_EQ(after["markers"]["transfer"], json::array());
    EXPECT_EQ(after["canSceneClick"], true);
}

TEST_F(ToolsE2eTest, TheMonsterManualOpensOnlyWhileOwnedAndIsNotSpent) {
    // With 0 the press must not open the panel, with 1 it must. The count is the same afterwards
    // in both runs.
    for (int owned : {0, 1}) {
        Game({{"monsterNum", owned}});
        RunResult r = Run({Tool("Monster"), Frames(3), Dump(), Read("GamePanel/RPanel/ItemInfo/Name")});
        ASSERT_EQ(r.status, 0) << r.err;
        json d = r.LastDump();
        bool open = false;
        for (const json& p : d["panels"]) open = open || p == "EnemyInfoPanel";
        EXPECT_EQ(open, owned == 1) << owned;
        EXPECT_EQ(d["data"]["monsterNum"], owned);
        // The item's name appears on the right even with none owned, so selecting a tool does not
        // depend on having it.
        EXPECT_EQ(r.Text("GamePanel/RPanel/ItemInfo/Name"), "怪物手册") << "selected either way";
    }
}

TEST_F(ToolsE2eTest, TheManualListsEachLivingKindAndHitPointsOnce) {
    Game({{"monsterNum", 1}});
    // Rows are numbered from 1, so row + "1/Hp/Text" ends in Content/#1/Hp/Text.
    const std::string row = "EnemyInfoPanel/Main/Info/Viewport/Content/#";
    RunResult r = Run({Tool("Monster"), Frames(3), Read(row + "1/Name/Text"), Read(row + "1/Hp/Text"), Read(row + "2/Hp/Text"),
                       Read(row + "3/Hp/Text"), Read(row + "1/DamageNum/Text"), Read(row + "3/AllDamage"),
                       Read(row + "3/Say/Text/Viewport/Content/Text")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Text(row + "1/Name/Text"), "绿史莱姆");
    // All three slimes are of one kind but have different hit points, so each gets a row of its
    // own, in map order.
    EXPECT_EQ(r.Text(row + "1/Hp/Text"), "7");
    EXPECT_EQ(r.Text(row + "2/Hp/Text"), "1");
    EXPECT_EQ(r.Text(row + "3/Hp/Text"), "35");
    // Attack 10 against armour 1: 9 a blow; 7 HP fall in one blow, so one more attack changes nothing.
    EXPECT_NE(r.Text(row + "1/DamageNum/Text"), "<no text>");
    // Only the beginning is compared, since the number that follows the colour tag depends on the
    // fight.
    EXPECT_EQ(r.Text(row + "3/Say/Text/Viewport/Content/Text").rfind("总共<color=red>", 0), 0u);
    EXPECT_NE(r.Text(row + "3/AllDamage"), "");
}

}  // namespace
}  // namespace e2e
