// Taking a decision back through the real executable: after a fight the monster and the hit
// points are back, after a door the door and the key, after a floor change the floor left; the
// restored state is what the slot's files hold, and the key works only when there is a state.
#include "e2e/E2e.h"
#include "floors/FloorFixture.h"

namespace e2e {
namespace {

using testkit::TestMap;

// Each test writes its own floors and slot record before the game starts, plays one scripted run,
// and compares dumps taken before and after the take-back. GetJson then reads what the run left on
// disk. The take-back is triggered by Z, by Backspace and by the panel's button in different
// tests, so all three inputs are covered.
class UndoE2eTest : public E2eTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the lines below already write under base_ and through
        // Put.
        E2eTest::SetUp();
        // Floor 1, top row first:   . . . . . .
        //                           . . Y S . .     S: a slime dropping 3 coins, Y: a yellow door
        //                           D . . . . U
        TestMap m;
        m.roomId = 1;
        // The tests compute grid indices as x + y * 6, with y counted from the bottom row, so a
        // change of this width must be carried into them.
        m.w = 6;
        // The tests address the slime and the door by index 0 within their groups, so each must
        // stay the first of its group.
        m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0},
                     {"stairParent", "UpStair", "UpStair", 5, 0},
                     {"enemyParent", "GreenSlime", "GreenSlime", 3, 1, json::array({json{{"name", "data.dropCoin"}, {"value", 3}}})},
                     {"keyDoorParent", "YellowDoor", "YellowDoor", 2, 1}};
        Spit(base_ / "content/Lv/Lv1.tmj", m.Json().dump());
        // The staircase test needs a floor to arrive on.
        TestMap up;
        up.roomId = 2;
        up.w = 6;
        up.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, {"stairParent", "UpStair", "UpStair", 5, 0}};
        Spit(base_ / "content/Lv/Lv2.tmj", up.Json().dump());
        // 100 HP, attack 10, armour 10: the slime costs 32. One yellow key.
        Put("Data1/MainData", json{{"isNew", false},
                                   {"isFirstOpenDoor", false},
                                   {"isFirstKillEnemy", false},
                                   {"hp", 100},
                                   {"attack", 10},
                                   {"armor", 10},
                                   {"yellowKey", 1}}
                                  .dump());
    }
    // Points the game at the directory SetUp filled, so these two small floors are played.
    RunResult Run(const json& steps) { return Script(steps, {"--content", (base_ / "content").string()}); }
    static json Tap(int x, int y) { return {{"tapCell", {x, y}}}; }
    static json Key(const char* k) { return {{"key", k}}; }
    // Compares whole strings, colour tags included; a notice that merely contains the text does
    // not count.
    static bool Noticed(const json& dump, const std::string& text) {
        for (const json& n : dump["notices"])
            if (n == text) return true;
        return false;
    }
};

// The slime takes 32 of 100 hit points, which leaves 68. Only one decision was made, so the first
// Z uses it up and the second must answer that nothing is left to take back.
TEST_F(UndoE2eTest, AFightTakenBackBringsTheSlimeAndTheHitPointsBack) {
    RunResult r = Run(Then(InGame(), {Dump(), Tap(3, 1), Wait(6.0), Dump(), Key("Z"), Frames(4), Dump(), Key("Z"), Frames(2), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json start = r.Dump(0), won = r.Dump(1), back = r.Dump(2), again = r.Dump(3);
    ASSERT_EQ(won["enemies"][0]["isDie"], true);
    ASSERT_EQ(won["hero"]["hp"], 68);
    // Some coins must have been won, or the zero expected after the take-back would prove nothing.
    ASSERT_GT(won["data"]["coin"].get<int>(), 0);

    EXPECT_EQ(back["enemies"][0]["isDie"], false);
    EXPECT_EQ(back["enemies"][0]["currHp"], start["enemies"][0]["currHp"]);
    EXPECT_EQ(back["hero"]["hp"], 100);
    EXPECT_EQ(back["data"]["coin"], 0) << "the slime's coins go with the fight";
    EXPECT_EQ(back["hero"]["cell"], json({3, 2})) << "where he stood when the fight began";
    EXPECT_EQ(back["grid"]["type"][3 + 1 * 6], 3) << "the slime's cell blocks again";
    EXPECT_EQ(back["floor"], 1);
    EXPECT_TRUE(Noticed(back, "回退：战斗")) << back["notices"];
    EXPECT_TRUE(Noticed(again, "没有可以<color=yellow> 回退 </color>的操作")) << again["notices"];

    // The take-back was saved: the slot's files hold the state before the fight.
    EXPECT_EQ(GetJson("Data1/Room1")["enemyData"][0]["isDie"], false);
    EXPECT_EQ(GetJson("Data1/MainData")["hp"], 100);
    // SetUp writes no coin entry, so a zero here can only come from the game's own save.
    EXPECT_EQ(GetJson("Data1/MainData")["coin"], 0);
}

TEST_F(UndoE2eTest, ADoorTakenBackStandsAgainAndTheKeyIsBack) {
    RunResult r = Run(Then(InGame(), {Tap(2, 1), Wait(1.5), Dump(), Key("Backspace"), Frames(4), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json open = r.Dump(0), back = r.Dump(1);
    // Gives null when the door is not in the dump; null equals neither true nor false, so a
    // missing door fails both checks.
    auto door = [](const json& d) {
        for (const json& o : d["objects"])
            if (o["group"] == "keyDoorParent" && o["index"] == 0) return o["active"];
        return json();
    };
    ASSERT_EQ(door(open), false);
    ASSERT_EQ(open["data"]["yellowKey"], 0);
    EXPECT_EQ(door(back), true);
    EXPECT_EQ(back["data"]["yellowKey"], 1);
    EXPECT_EQ(back["grid"]["type"][2 + 1 * 6], 3) << "the door's cell is a door cell again";
    EXPECT_TRUE(Noticed(back, "回退：开门")) << back["notices"];
    EXPECT_EQ(GetJson("Data1/Room1")["doorData"][0], true);
}

// The second wait gives a wrongly placed hero time to be carried up again, which the last dump
// would show as floor 2.
TEST_F(UndoE2eTest, AFloorChangeTakenBackReturnsBesideTheStaircase) {
    RunResult r = Run(Then(InGame(), {Tap(5, 0), Wait(2.5), Dump(), Click("GamePanel/RPanel/Undo/Image"), Frames(4), Dump(), Wait(1.0),
                                      Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json up = r.Dump(0), back = r.Dump(1), later = r.Dump(2);
    ASSERT_EQ(up["floor"], 2);
    EXPECT_EQ(back["floor"], 1);
    EXPECT_TRUE(Noticed(back, "回退：换层")) << back["notices"];
    EXPECT_EQ(later["floor"], 1) << "he is not put on the staircase, which would take him up again";
    EXPECT_NE(later["hero"]["cell"], json({5, 0}));
    EXPECT_EQ(GetJson("Data1/MainData")["quitLv"], 1);
}

// The key is pressed in mid-fight. The refusal must neither stop the fight nor be made good later:
// after the remaining wait the slime is dead and the hero has 100 - 32 = 68.
TEST_F(UndoE2eTest, NothingIsTakenBackWhileABattleRuns) {
    RunResult r = Run(Then(InGame(), {Tap(3, 1), Wait(1.0), Key("Z"), Frames(2), Dump(), Wait(5.0), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json during = r.Dump(0), after = r.Dump(1);
    EXPECT_EQ(during["isBattle"], true);
    EXPECT_TRUE(Noticed(during, "现在<color=red> 无法回退 </color>")) << during["notices"];
    EXPECT_EQ(after["enemies"][0]["isDie"], true) << "the fight went on to its end";
    EXPECT_EQ(after["hero"]["hp"], 68);
}

}  // namespace
}  // namespace e2e
