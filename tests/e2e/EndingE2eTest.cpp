// The end of the climb through the real executable, on a small floor 60 written for the test:
// the demon king's last words after his battle, the ending panel with the hero's figures, the
// cleared mark in the game record and in the slot list, and the way back to the menu.
#include "e2e/E2e.h"
#include "floors/FloorFixture.h"

namespace e2e {
namespace {

using testkit::TestMap;

// Plays the last battle of the climb in the built game and checks what follows on screen, in the
// saved record and in the slot list. Floor has to run first: it writes the map, whose only enemy
// takes its properties from Props, and a slot 1 record left on floor 60. Run then enters that
// slot, appends the test's steps and points the game at the written content. Dumps are looked up
// by their position in the script, so adding or removing a Dump step shifts the indices; the saved
// files are read after the process has ended.
json Props(const json& lastWords) {
    return json::array({{{"name", "data.myName"}, {"value", "魔王"}},
                        {{"name", "data.currHp"}, {"value", 1}},
                        {{"name", "data.maxHp"}, {"value", 1}},
                        {{"name", "data.attack"}, {"value", 0}},
                        {{"name", "isFinalBoss"}, {"value", true}},
                        {{"name", "dieSayList"}, {"value", lastWords}}});
}

// Floor 60, 4 x 3: the hero arrives at (0, 1), the demon king waits at (2, 1).
class EndingE2eTest : public E2eTest {
protected:
    void Floor(const json& lastWords) {
        TestMap m;
        m.roomId = 60;
        m.w = 4;
        m.h = 3;
        m.upDoor = "";
        m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, {"enemyParent", "GreenSlime", "King", 2, 1, Props(lastWords)}};
        Spit(base_ / "content/Lv/Lv60.tmj", m.Json().dump());
        json unlock = json::array();
        // Entries 0 to 59 are true, 60 to 79 false.
        for (int i = 0; i < 80; ++i) unlock.push_back(i < 60);
        // With isNew false the greeting of a new game does not take the dialog; isClear is left
        // out, so this is a record without the mark.
        json d = {{"isNew", false}, {"isFirstKillEnemy", false}, {"hp", 321}, {"attack", 77}, {"armor", 66},
                  {"quitLv", 60},   {"playTimer", 3725}, {"timer", 3725.0},         {"playerName", "阿塔"}, {"unlockLv", unlock}};
        Put("Data1/MainData", d.dump());
    }
    RunResult Run(const std::vector<json>& more) { return Script(Then(InGame(), more), {"--content", (base_ / "content").string()}); }
    static json Tap(int x, int y) { return {{"tapCell", {x, y}}}; }
    static json Key(const char* k) { return {{"key", k}}; }
    // Matches whole panel names. The dump is const, so it must really hold "panels": [] cannot add
    // a missing key here.
    static bool Open(const json& dump, const char* panel) {
        const json& p = dump["panels"];
        return std::find(p.begin(), p.end(), panel) != p.end();
    }
};

TEST_F(EndingE2eTest, HisLastWordsEndTheClimbTheRecordIsClearedAndTheSlotSaysSo) {
    Floor(json::array({"1|不可能……吾竟然输了……", "0|结束了。"}));
    // The two lines of last words get one press each before dump 1 looks for the ending panel.
    // Dump 2 comes before the click on Start, which opens the save panel whose row is read last.
    RunResult r = Run({Tap(2, 1), {{"settle", 20}}, Dump(), Key("Space"), {{"settle", 5}}, Key("Space"), {{"settle", 5}},
                       Dump(), Read("EndingPanel/Stats/Name/Value"), Read("EndingPanel/Stats/Timer/Value"),
                       Read("EndingPanel/Stats/Lv/Value"), Read("EndingPanel/Stats/Hp/Value"),
                       Read("EndingPanel/Stats/Attack/Value"), Read("EndingPanel/Stats/Armor/Value"),
                       Click("EndingPanel/ReMain"), Wait(1.5), Dump(), Click("MainPanel/Start"), Read(Row(1, "Clear"))});
    ASSERT_EQ(r.status, 0) << r.err;
    json words = r.Dump(0);
    EXPECT_EQ(words["dialog"]["name"], "魔王");
    EXPECT_EQ(words["dialog"]["text"], "不可能……吾竟然输了……");
    EXPECT_FALSE(Open(words, "EndingPanel")) << "the ending waits for his words";
    EXPECT_EQ(words["data"]["isClear"], false);

    json ending = r.Dump(1);
    EXPECT_TRUE(Open(ending, "EndingPanel")) << ending["panels"].dump();
    EXPECT_EQ(ending["data"]["isClear"], true);
    EXPECT_EQ(GetJson("Data1/MainData")["isClear"], true) << "saved before the panel opened";
    // The king is the floor's only enemy, hence index 0. If the file is missing, GetJson gives
    // null and the lookups stay null, so the check fails without throwing.
    EXPECT_EQ(GetJson("Data1/Room60")["enemyData"][0]["isDie"], true) << "he stays dead";
    EXPECT_EQ(r.Text("EndingPanel/Stats/Name/Value"), "阿塔");
    // The play time as saved at the clear: the record's 3725 s and the seconds of this run.
    const int played = ending["data"]["playTimer"].get<int>();
    EXPECT_GE(played, 3725);
    EXPECT_LT(played, 3725 + 30);
    // 3725 s is 1 h 2 min 5 s, and 3720 is the 1 h 2 min part. With played below 3755 the rest is
    // 5 to 34, so the minute cannot roll over.
    EXPECT_EQ(r.Text("EndingPanel/Stats/Timer/Value"), "1 时 2 分 " + std::to_string(played - 3720) + " 秒");
    EXPECT_EQ(r.Text("EndingPanel/Stats/Lv/Value"), "60 层");
    EXPECT_EQ(r.Text("EndingPanel/Stats/Hp/Value"), "321") << "a harmless king costs nothing";
    EXPECT_EQ(r.Text("EndingPanel/Stats/Attack/Value"), "77");
    EXPECT_EQ(r.Text("EndingPanel/Stats/Armor/Value"), "66");

    json menu = r.Dump(2);
    EXPECT_EQ(menu["panels"], json::array({"MainPanel"})) << "the button returns to the menu";
    EXPECT_TRUE(r.Active(Row(1, "Clear"))) << "the cleared slot's row says so";
    EXPECT_EQ(GetJson("Data1/MainData")["quitLv"], 60) << "the slot plays on from floor 60";
}

TEST_F(EndingE2eTest, WithoutLastWordsTheEndingOpensAtOnceAndAnOlderRecordIsNoClear) {
    Floor(json::array());
    RunResult before = Script(Then(SavePanelFromMenu(), {Read(Row(1, "Clear"))}));
    ASSERT_EQ(before.status, 0) << before.err;
    // Active is also false when no answer came back, so without this the next check would pass on
    // a row that was never read.
    ASSERT_TRUE(before.Read(Row(1, "Clear")).is_object());
    EXPECT_FALSE(before.Active(Row(1, "Clear"))) << "a record written before the mark existed is not cleared";

    RunResult r = Run({Tap(2, 1), {{"settle", 20}}, Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Open(r.LastDump(), "EndingPanel")) << r.LastDump()["panels"].dump();
    EXPECT_EQ(GetJson("Data1/MainData")["isClear"], true);
}

}  // namespace
}  // namespace e2e
