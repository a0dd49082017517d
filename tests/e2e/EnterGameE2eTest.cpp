// Entering a game through the real executable: the floor transition, the floor, the HUD and
// the game music, and loading another slot during play.
#include <fstream>

#include "e2e/E2e.h"

namespace e2e {
namespace {

// Starts the built game from its menu and checks, through dumps and widget reads, what the player
// gets on entering a slot, both from the menu and while another slot is being played. A test first
// writes the records it needs into the slot folders, or none for a new game, and then runs one
// script on them. FloorsAs supplies the content when a record was left on a floor other than 1.
// Dumps placed around the waits pin the order of the transition: clicks blocked, floor swapped in
// the dark, then the HUD open and clicks allowed.
class EnterGameE2eTest : public E2eTest {
protected:
    // A content root whose floors `ids` are copies of the built-in floor 1 under those numbers.
    std::string FloorsAs(std::initializer_list<int> ids) {
        fs::path root = base_ / "content";
        json lv = json::parse(Slurp(fs::path(TOWER_CONTENT_DIR) / "Lv/Lv1.tmj"));
        for (int id : ids) {
            // The same parsed map serves every id, since only roomId differs between the copies.
            // The number has to change here as well as in the file name.
            for (json& p : lv["properties"])
                if (p["name"] == "roomId") p["value"] = id;
            Spit(root / "Lv" / ("Lv" + std::to_string(id) + ".tmj"), lv.dump());
        }
        // Spit has created root/Lv by now, so ids must not be empty. This overload throws if the
        // target exists, which allows one call per test. No Lv1.tmj is written unless 1 is among
        // the ids, so a game on floor 1 must find that floor outside this root.
        fs::copy_file(fs::path(TOWER_CONTENT_DIR) / "Lv/floors.tsj", root / "Lv/floors.tsj");
        return root.string();
    }
};

TEST_F(EnterGameE2eTest, EnterFromTheMenuDarkensBuildsFloorOneAndOpensTheHud) {
    // The two waits add up to the 1.0 s that InGame allows for the transition, split so that one
    // dump falls in the middle of it.
    RunResult r = Script(Then(SavePanelFromMenu(), {Click("GameSavePanel/Content/Enter/Image"), Dump(), Wait(0.4), Dump(),
                                                    Wait(0.6), Dump(), Read("GamePanel/Stair/Text"),
                                                    Read("GamePanel/LPanel/Hp/Text"), Read("GamePanel/LPanel/Attack/Text"),
                                                    Read("GamePanel/LPanel/Armor/Text"), Read("GamePanel/LPanel/RedKey/Text"),
                                                    Read("GamePanel/LPanel/YellowKey/Text"),
                                                    Read("GamePanel/LPanel/BlueKey/Text"), Read("GamePanel/RPanel/Coin/Text"),
                                                    Read("GamePanel/LPanel/Head/Text")}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    json atOnce = r.Dump(0);
    // Array equality also fixes the order of the panels: the transition comes last, after the two
    // panels it was started from.
    EXPECT_EQ(atOnce["panels"], json::array({"MainPanel", "GameSavePanel", "ChooseLvBlack"}));
    EXPECT_EQ(atOnce["floor"], nullptr) << "the floor is swapped only when the screen is dark";
    EXPECT_EQ(atOnce["canSceneClick"], false);
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(atOnce["music"], (json{{"clip", "sceneBgm"}, {"volume", 0.12}, {"on", true}}));
    EXPECT_EQ(atOnce["gameData"]["oriBgmVolum"], 0.12);

    json dark = r.Dump(1);
    EXPECT_EQ(dark["floor"], 1);
    // Only the transition panel is looked for, so the test does not fix which other panels are
    // open at this moment.
    EXPECT_TRUE(std::find(dark["panels"].begin(), dark["panels"].end(), json("ChooseLvBlack")) != dark["panels"].end());
    EXPECT_EQ(dark["canSceneClick"], false);

    json played = r.Dump(2);
    EXPECT_EQ(played["panels"], json::array({"SayPanel", "GamePanel"}))
        << "menu and save panel closed, transition gone, the companion's greeting of a new game shown";
    EXPECT_EQ(played["dialog"], (json{{"name", "龙宝"}, {"text", "嘿！终于来人了"}}));
    EXPECT_EQ(played["floor"], 1);
    EXPECT_EQ(played["hero"]["active"], true);
    // The entry's own unblocking outweighs the greeting's block; the dialogue's cover takes the taps.
    EXPECT_EQ(played["canSceneClick"], true);
    EXPECT_EQ(played["sceneClickNum"], 0);
    EXPECT_EQ(played["music"]["clip"], "sceneBgm");
    EXPECT_EQ(played["notices"], json::array()) << "re-announcing the tool counts shows no gain";

    // No record was written, so these are the values a new game starts with.
    const std::pair<const char*, const char*> hud[] = {
        {"GamePanel/Stair/Text", "1 层"},         {"GamePanel/LPanel/Hp/Text", "110"},
        {"GamePanel/LPanel/Attack/Text", "10"},   {"GamePanel/LPanel/Armor/Text", "10"},
        {"GamePanel/LPanel/RedKey/Text", "0"},    {"GamePanel/LPanel/YellowKey/Text", "0"},
        {"GamePanel/LPanel/BlueKey/Text", "0"},   {"GamePanel/RPanel/Coin/Text", "0"},
        {"GamePanel/LPanel/Head/Text", "勇者"}};
    for (const auto& [path, text] : hud) EXPECT_EQ(r.Text(path), text) << path;
    EXPECT_FALSE(Has("Data1")) << "entering saves nothing; the first save creates the slot";
}

TEST_F(EnterGameE2eTest, TheHudShowsTheLoadedGameInTheRightWidgets) {
    // The three stats, three key counts and the coins all differ, so a widget bound to the wrong
    // field shows up as a wrong number.
    Put("Data1/MainData", R"({"quitLv":1,"hp":5,"attack":6,"armor":7,"redKey":1,"yellowKey":2,"blueKey":3,)"
                          R"("coin":44,"playerName":"阿飞","bombNum":3,"flyNum":2,"isFirstBomb":true,"isNew":false})");
    RunResult r = Script(Then(InGame(), {Dump(), Read("GamePanel/LPanel/Hp/Text"), Read("GamePanel/LPanel/Attack/Text"),
                                         Read("GamePanel/LPanel/Armor/Text"), Read("GamePanel/LPanel/RedKey/Text"),
                                         Read("GamePanel/LPanel/YellowKey/Text"), Read("GamePanel/LPanel/BlueKey/Text"),
                                         Read("GamePanel/RPanel/Coin/Text"), Read("GamePanel/LPanel/Head/Text")}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::pair<const char*, const char*> hud[] = {
        {"GamePanel/LPanel/Hp/Text", "5"},        {"GamePanel/LPanel/Attack/Text", "6"},
        {"GamePanel/LPanel/Armor/Text", "7"},     {"GamePanel/LPanel/RedKey/Text", "1"},
        {"GamePanel/LPanel/YellowKey/Text", "2"}, {"GamePanel/LPanel/BlueKey/Text", "3"},
        {"GamePanel/RPanel/Coin/Text", "44"},     {"GamePanel/LPanel/Head/Text", "阿飞"}};
    for (const auto& [path, text] : hud) EXPECT_EQ(r.Text(path), text) << path;
    json d = r.Dump(0);
    EXPECT_EQ(d["notices"], json::array()) << "tools already held are not announced as gains";
    EXPECT_EQ(d["dialog"], nullptr) << "nor is the first-bomb tip shown";
    EXPECT_EQ(d["data"]["bombNum"], 3);
    EXPECT_EQ(d["data"]["isFirstBomb"], true);
    // The record above has no hasFly, only flyNum 2, so the flag must have been set while
    // entering.
    EXPECT_EQ(d["data"]["hasFly"], true) << "re-announcing a held flight tool marks it owned";
}

struct FloorLabel {
    int quitLv;
    const char* label;
};

// WithParamInterface adds only the parameter, because the fixture already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class FloorLabelE2eTest : public EnterGameE2eTest, public ::testing::WithParamInterface<FloorLabel> {};

TEST_P(FloorLabelE2eTest, TheHudNamesTheFloorTheGameWasLeftOn) {
    Put("Data1/MainData", R"({"hp":110,"attack":10,"armor":10,"quitLv":)" + std::to_string(GetParam().quitLv) + "}");
    // The content root holds floors 2 and 61 for the cases that need them. Checking the dumped
    // floor as well as the label tells a wrong floor from a wrong text.
    RunResult r = Script(Then(InGame(), {Dump(), Read("GamePanel/Stair/Text")}), {"--content", FloorsAs({2, 61})});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Dump(0)["floor"], GetParam().quitLv);
    EXPECT_EQ(r.Text("GamePanel/Stair/Text"), GetParam().label);
}

// The last argument names the cases by floor, such as Floor61, so each quitLv may appear only
// once. Floor 61 is expected to show a coloured name in place of its number.
INSTANTIATE_TEST_SUITE_P(Floors, FloorLabelE2eTest,
                         ::testing::Values(FloorLabel{1, "1 层"}, FloorLabel{2, "2 层"},
                                           FloorLabel{61, "<color=yellow>密藏空间</color>"}),
                         [](const auto& info) { return "Floor" + std::to_string(info.param.quitLv); });

// Loading slot 2 during play must leave the floor being played into the current slot first:
// leaving it after the switch would write this game's floor state into slot 2.
TEST_F(EnterGameE2eTest, LoadingAnotherSlotDuringPlayLeavesThatSlotsFilesAlone) {
    // Both slots stand on floor 1, so both use the file name Room1, and a floor left into the
    // wrong slot would land exactly on Data2/Room1. The differing hp, 110 and 120, tells which
    // game is loaded.
    Put("Data1/MainData", R"({"coin":1,"hp":110,"attack":10,"armor":10,"quitLv":1})");
    Put("Data2/MainData", R"({"coin":2,"hp":120,"attack":10,"armor":10,"quitLv":1})");
    // Compared byte for byte after the run; the extra "mark" makes this text recognisable as the
    // one the test wrote.
    const std::string room = R"({"enemyData":[],"itemData":[],"doorData":[],"npcData":[],"speStopItemData":[],)"
                             R"("speItemData":[],"mark":2})";
    Put("Data2/Room1", room);
    RunResult r = Script(Then(InGame(), {Click("GamePanel/RPanel/Save/Image"), Click("GameSavePanel/Content/Get/Image"),
                                         Click(Row(2, "Get/Image")), Wait(1.5), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json d = r.Dump(0);
    EXPECT_EQ(d["dataNum"], 2);
    EXPECT_EQ(d["hero"]["hp"], 120);
    EXPECT_EQ(Get("Data2/Room1"), room);
    // The test never writes this file, so its presence shows that the game saved the floor it
    // left.
    EXPECT_TRUE(Has("Data1/Room1")) << "the game left is saved in its own slot";
}

TEST_F(EnterGameE2eTest, LoadingAnotherSlotDuringPlayEntersItWithoutChangingTheMusic) {
    // Both records have isNew false, so the greeting of a new game cannot be what opens SayPanel
    // in the last dump.
    Put("Data1/MainData", R"({"coin":1,"hp":110,"attack":10,"armor":10,"quitLv":1,"isNew":false})");
    Put("Data2/MainData", R"({"coin":2,"hp":120,"attack":10,"armor":10,"quitLv":2,"isNew":false})");
    // The first dump follows the click on row 2 directly and shows the slot number already
    // switched; the second comes after the transition, when floor and HUD must belong to slot 2.
    RunResult r = Script(Then(InGame(), {Click("GamePanel/RPanel/Save/Image"), Click("GameSavePanel/Content/Get/Image"),
                                         Click(Row(2, "Get/Image")), Dump(), Wait(1.5), Dump(), Read("GamePanel/Stair/Text"),
                                         Read("GamePanel/LPanel/Hp/Text")}),
                         {"--content", FloorsAs({2})});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Dump(0)["dataNum"], 2);
    EXPECT_EQ(r.Dump(0)["music"]["clip"], "sceneBgm");
    json d = r.Dump(1);
    EXPECT_EQ(d["panels"], json::array({"SayPanel", "GamePanel"})) << "floor 2's first-visit hint, nothing of slot 1";
    EXPECT_EQ(d["dialog"]["text"], "勇者敌人，打开敌人信息，敌人身上出现的数字，就是敌人对你造成的总伤害");
    EXPECT_EQ(d["floor"], 2);
    EXPECT_EQ(d["hero"]["hp"], 120);
    EXPECT_EQ(d["canSceneClick"], true);
    EXPECT_EQ(d["music"]["clip"], "sceneBgm");
    EXPECT_EQ(r.Text("GamePanel/Stair/Text"), "2 层");
    EXPECT_EQ(r.Text("GamePanel/LPanel/Hp/Text"), "120");
}

}  // namespace
}  // namespace e2e
