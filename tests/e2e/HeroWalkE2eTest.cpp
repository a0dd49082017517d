// The road of a tap through the real executable on a 5 x 3 floor written for the test: the path
// and its markers, the walk, the armed check beside a door, keys, false walls, the companion,
// and a door that stays open across saving and loading.
#include "e2e/E2e.h"

namespace e2e {
namespace {

// y = 2:  W . . . .      W false wall, D red door, C the companion, E the gate (the hero
// y = 1:  h . . D .      arrives on its downPos, h = (0, 1))
// y = 0:  E . C . .
json FixtureFloor() {
    // The walkable floor tiles live in "wallTile", the blocking ones in "groundTile".
    json floor = json::array();
    // Fifteen entries make the 5 x 3 cells. Tile number 1 is the first tile of the tileset, whose
    // firstgid is 1, and the 0 used below means no tile. A floor of another size needs both loops
    // and the width and height of the layers and the map changed together.
    for (int i = 0; i < 15; ++i) floor.push_back(1);
    json empty = json::array();
    for (int i = 0; i < 15; ++i) empty.push_back(0);
    auto layer = [](const char* name, json data) {
        return json{{"type", "tilelayer"}, {"name", name}, {"width", 5}, {"height", 3}, {"data", data}, {"visible", true}};
    };
    // Tiled rows count from the top: the cell (x, y) of a 3-row map is at row 2 - y.
    auto object = [](const char* cls, int x, int y) {
        // The row is turned over before it is scaled to pixels: the red door at (3, 1) gets x =
        // 192, y = 64, and the gate at (0, 0) gets x = 0, y = 128.
        return json{{"class", cls}, {"x", x * 64}, {"y", (2 - y) * 64}, {"width", 64}, {"height", 64}};
    };
    auto group = [](const char* name, json objects) { return json{{"type", "objectgroup"}, {"name", name}, {"objects", objects}}; };
    // The order inside keyDoorParent matters to the tests: RedDoor is index 0 and FalseWall index
    // 1, both in the armed check and in the saved doorData list. The downDoor value spells the
    // stair group's name and its object's class, so those change together.
    return {{"type", "map"},
            {"orientation", "orthogonal"},
            {"width", 5},
            {"height", 3},
            {"tilewidth", 64},
            {"tileheight", 64},
            {"properties", json::array({{{"name", "roomId"}, {"type", "int"}, {"value", 1}},
                                        {{"name", "downDoor"}, {"type", "string"}, {"value", "stairParent/Entrance"}}})},
            {"tilesets", json::array({{{"firstgid", 1}, {"source", "floors.tsj"}}})},
            {"layers", json::array({layer("groundTile", empty), layer("wallTile", floor), layer("flyTile", empty),
                                    group("stairParent", json::array({object("Entrance", 0, 0)})),
                                    group("keyDoorParent", json::array({object("RedDoor", 3, 1), object("FalseWall", 0, 2)})),
                                    group("npcParent", json::array({object("Companion", 2, 0)}))})}};
}

// Cells count from the bottom left, as in the drawing above, and may lie outside the floor: one
// test taps (6, 1) to get the refusal.
json TapCell(int x, int y) { return {{"tapCell", {x, y}}}; }
json Key(const char* k) { return {{"key", k}}; }

// Puts its tests on the small floor in place of the built-in first one: SetUp writes a content
// root, and Play hands it to the executable along with a save holding the wanted number of keys.
// The data directory outlives the run, so a test can read what the game saved.
class HeroWalkE2eTest : public E2eTest {
protected:
    void SetUp() override {
        E2eTest::SetUp();
        fs::path root = base_ / "content";
        // The map is written before the tileset is copied because copy_file creates no parent
        // folders: Lv has to exist by then. The tileset goes beside the map, which names it by its
        // bare file name.
        Spit(root / "Lv/Lv1.tmj", FixtureFloor().dump());
        fs::copy_file(fs::path(TOWER_CONTENT_DIR) / "Lv/floors.tsj", root / "Lv/floors.tsj");
        content_ = root.string();
    }
    // A game under way (no greeting) on the fixture floor with `redKeys` red keys.
    RunResult Play(int redKeys, const std::vector<json>& steps) {
        // The raw text stops right after the colon, so the number and the closing brace complete
        // it: one key ends the record in "redKey":1}. MainData alone is replaced here, which lets
        // a test put a Room1 file in place before calling Play.
        Put("Data1/MainData", R"({"isNew":false,"hp":110,"attack":10,"armor":10,"quitLv":1,"redKey":)" + std::to_string(redKeys) + "}");
        // The steps that enter the game run ahead of the test's own and add no dump, so Dump(0) is
        // the first Dump() in the test's list.
        return Script(Then(InGame(), steps), {"--content", content_});
    }
    std::string content_;
};

// Compared as a whole string, so the colour tags and the blanks around the words count.
const char* kNoPassage = "此处<color=red> 无法通行 </color>";

TEST_F(HeroWalkE2eTest, ATapOnADoorWalksBesideItAndOpensItWithAKeyAndTheDoorStaysOpenAfterLoading) {
    // The dumps are: 0 before the tap, 1 right after it, 2 one frame later, 3 at the door, 4 after
    // the repeated tap, 5 beyond the doorway, 6 after loading, 7 on the door's cell. Inserting a
    // Dump() shifts every later index below.
    RunResult r = Play(1, {Dump(), TapCell(3, 1), Dump(), Frames(1), Dump(), Wait(1.5), Dump(),
                           // The same target again is ignored, even though the door is gone.
                           TapCell(3, 1), Frames(30), Dump(),
                           // Elsewhere first: the hero walks through the open doorway.
                           TapCell(4, 1), Wait(1.5), Dump(),
                           // Back to the menu (saves the floor), into the game again.
                           Click("GamePanel/RPanel/Setting/Image"), Click("SettingPanel/ReMain"), Wait(1.0), Click("MainPanel/Start"),
                           Click("GameSavePanel/Content/Enter/Image"), Wait(1.0), Dump(), TapCell(3, 1), Wait(1.5), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    json start = r.Dump(0);
    EXPECT_EQ(start["hero"]["cell"], json::array({0, 1})) << "the hero arrives on the gate's spot";
    EXPECT_EQ(start["path"], json::array());

    json tapped = r.Dump(1);
    // The starting cell (0, 1) is not part of the path. The door's cell is listed although he will
    // stop one cell short of it.
    EXPECT_EQ(tapped["path"], json::parse("[[1,1],[2,1],[3,1]]")) << "the shortest path, the door's cell last";
    EXPECT_EQ(tapped["checks"], json::array()) << "arming waits one frame";
    json armed = r.Dump(2);
    EXPECT_EQ(armed["checks"], json::parse(R"([{"group":"keyDoorParent","index":0}])"));
    EXPECT_TRUE(std::find(armed["sounds"].begin(), armed["sounds"].end(), json("uiClickClip")) != armed["sounds"].end());

    json opened = r.Dump(3);
    EXPECT_EQ(opened["hero"]["cell"], json::array({2, 1})) << "he stops beside the door, never on it";
    // An exact comparison of a floating-point position holds because of the snap; a hero merely
    // close to the centre would fail it.
    EXPECT_EQ(opened["hero"]["x"], 2.0) << "the firing check snaps him onto his cell's centre";
    EXPECT_EQ(opened["path"], json::array());
    EXPECT_EQ(opened["checks"], json::array()) << "a check fires once";
    EXPECT_EQ(opened["data"]["redKey"], 0);
    EXPECT_TRUE(std::find(opened["sounds"].begin(), opened["sounds"].end(), json("desDoorClip")) != opened["sounds"].end());

    EXPECT_EQ(r.Dump(4)["hero"]["cell"], json::array({2, 1})) << "a second tap on the same target does nothing";
    EXPECT_EQ(r.Dump(5)["hero"]["cell"], json::array({4, 1})) << "the door's cell is walkable once it is open";

    json room = GetJson("Data1/Room1");
    // An entry turns false once its door is open: index 0 is the red door, index 1 the untouched
    // false wall. The file was written when the game was left for the menu, and it is read here
    // after the run has ended.
    EXPECT_EQ(room["doorData"], json::parse("[false,true]")) << room.dump();

    json again = r.Dump(6);
    // Loading puts him back on the arrival spot, not at (4, 1) where he was when the game was
    // left.
    EXPECT_EQ(again["hero"]["cell"], json::array({0, 1}));
    EXPECT_EQ(again["data"]["redKey"], 0);
    // The very same tap ended at (2, 1) in dump 3. Ending on (3, 1) now shows that the cell no
    // longer counts as a door, and the empty check list that nothing was armed for it.
    EXPECT_EQ(r.Dump(7)["hero"]["cell"], json::array({3, 1})) << "the reloaded floor keeps the door open: he walks onto its cell";
    EXPECT_EQ(r.Dump(7)["checks"], json::array());
}

TEST_F(HeroWalkE2eTest, ADoorOpenedPastTheEndOfAShortSavedListIsRecordedAndStaysOpen) {
    // The saved list knows only the red door: the false wall, the last of the two, is one past it.
    Put("Data1/Room1", R"({"doorData":[true]})");
    RunResult r = Play(0, {TapCell(0, 2), Wait(0.8), Dump(), Click("GamePanel/RPanel/Setting/Image"), Click("SettingPanel/ReMain"),
                           Wait(1.0), Click("MainPanel/Start"), Click("GameSavePanel/Content/Enter/Image"), Wait(1.0), TapCell(0, 2),
                           Wait(1.0), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The wall is next to the arrival spot, so he opens it from where he stands; the first tap
    // does not take him onto its cell.
    EXPECT_EQ(r.Dump(0)["hero"]["cell"], json::array({0, 1}));
    json room = GetJson("Data1/Room1");
    // Entry 0 keeps the saved true, as the red door was not touched, and the new entry 1 is false
    // for the opened wall. A list left at [true] would lose the opening on the next load.
    EXPECT_EQ(room["doorData"], json::parse("[true,false]")) << "the list grows to the group, the opened wall recorded" << room.dump();
    EXPECT_EQ(r.Dump(1)["hero"]["cell"], json::array({0, 2})) << "the reloaded floor keeps the wall open: he walks onto its cell";
}

TEST_F(HeroWalkE2eTest, WithoutTheKeyTheDoorShowsItsNoticeAndOnlyAnotherTargetFirstLetsItBeTriedAgain) {
    // Quick enough that the first notice is still up when the second comes.
    RunResult r = Play(0, {TapCell(3, 1), Wait(1.0), Dump(), TapCell(3, 1), Wait(0.2), Dump(), TapCell(1, 1), Wait(0.3), TapCell(3, 1),
                           Wait(0.6), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string lack = "缺少了 <color=red>红色</color> 钥匙";
    json first = r.Dump(0);
    EXPECT_EQ(first["notices"], json::array({lack}));
    EXPECT_EQ(first["hero"]["cell"], json::array({2, 1}));
    EXPECT_EQ(first["data"]["redKey"], 0);
    EXPECT_EQ(first["checks"], json::array()) << "the check has switched itself off";
    EXPECT_FALSE(std::find(first["sounds"].begin(), first["sounds"].end(), json("desDoorClip")) != first["sounds"].end());
    EXPECT_EQ(r.Dump(1)["notices"].size(), 1u) << "tapping the same door again right away does nothing";
    json retried = r.Dump(2);
    // This stops the test on a wrong count, because the next line reads entry 1.
    ASSERT_EQ(retried["notices"].size(), 2u);
    EXPECT_EQ(retried["notices"][1], lack);
    // The tap on (1, 1) drew him away from the door, and the second attempt brought him back
    // beside it.
    EXPECT_EQ(retried["hero"]["cell"], json::array({2, 1}));
}

TEST_F(HeroWalkE2eTest, AnAdjacentFalseWallOpensWithoutAStepAndWithoutAKey) {
    // Dump 0 comes before a frame has run, dump 1 after one frame, dump 2 after two more, and dump
    // 3 after the second tap on the wall's cell.
    RunResult r = Play(0, {TapCell(0, 2), Dump(), Frames(1), Dump(), Frames(2), Dump(), Wait(0.5), TapCell(0, 2), Wait(0.8), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Dump(0)["path"], json::parse("[[0,2]]")) << "a one-entry path: the wall itself";
    json armed = r.Dump(1);
    EXPECT_EQ(armed["path"], json::array()) << "the hero does not move towards a target next to him";
    // Comparing x and y, not just the cell, also catches a small shift that would leave him inside
    // (0, 1).
    EXPECT_EQ(armed["hero"]["x"], 0.0);
    EXPECT_EQ(armed["hero"]["y"], 1.0);
    json done = r.Dump(2);
    EXPECT_EQ(done["checks"], json::array());
    EXPECT_EQ(done["notices"], json::array()) << "a false wall needs no key";
    EXPECT_EQ(done["data"]["redKey"], 0);
    // The wall is open by now, so a tap that counted would have walked him onto (0, 2).
    EXPECT_EQ(r.Dump(3)["hero"]["cell"], json::array({0, 1})) << "the same cell stays ignored until another is tapped";
}

TEST_F(HeroWalkE2eTest, WalkingPastObjectsFiresNoneOfTheirChecks) {
    // He carries a key on purpose: a door check fired by mistake would spend it and show up as
    // redKey 0.
    RunResult r = Play(1, {TapCell(4, 1), Dump(), Frames(1), Dump(), Wait(2.5), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    json tapped = r.Dump(0);
    // The check for an empty path must stop the test, since back() on an empty array is undefined.
    // Only the last entry is compared, which leaves open which way round the door he takes.
    ASSERT_FALSE(tapped["path"].empty());
    EXPECT_EQ(tapped["path"].back(), json::array({4, 1}));
    EXPECT_EQ(r.Dump(1)["checks"], json::array()) << "a tap on a free cell arms nothing";
    json arrived = r.Dump(2);
    EXPECT_EQ(arrived["hero"]["cell"], json::array({4, 1})) << "around the door, past the companion";
    EXPECT_EQ(arrived["dialog"], nullptr);
    EXPECT_EQ(arrived["data"]["redKey"], 1) << "the door he brushed past is still shut";
    EXPECT_EQ(arrived["panels"], json::array({"GamePanel"}));
}

TEST_F(HeroWalkE2eTest, UnreachableTapsAndTheHerosOwnCellShowTheNotice) {
    // The notices pile up across the dumps: one for his own cell, two after (6, 1), still two
    // after the repeat. A refused target is therefore remembered just like one he can reach.
    RunResult r = Play(0, {TapCell(0, 1), Frames(1), Dump(), TapCell(6, 1), Frames(1), Dump(), TapCell(6, 1), Frames(1), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Dump(0)["notices"], json::array({kNoPassage})) << "his own cell";
    EXPECT_EQ(r.Dump(0)["path"], json::array());
    EXPECT_EQ(r.Dump(1)["notices"].size(), 2u) << "a cell outside the floor";
    EXPECT_EQ(r.Dump(2)["notices"].size(), 2u) << "the same cell again is ignored";
}

TEST_F(HeroWalkE2eTest, ArrowKeysAndWasdStepToTheNeighbouringCellThroughTheSameRoad) {
    // From (0, 1) the cells are (1, 1), (2, 1), (2, 2) and (1, 2). Down and S are then sent with
    // no wait between them, while he still stands at (1, 2), and the two together take him one
    // cell down, to (1, 1). Up returns him to (1, 2).
    RunResult r = Play(0, {Key("Right"), Wait(0.5), Dump(), Key("D"), Wait(0.5), Dump(), Key("W"), Wait(0.5), Dump(), Key("Left"),
                           Wait(0.5), Dump(), Key("Down"), Key("S"), Wait(0.5), Dump(), Key("Up"), Wait(0.5), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Dump(0)["hero"]["cell"], json::array({1, 1}));
    EXPECT_EQ(r.Dump(1)["hero"]["cell"], json::array({2, 1}));
    EXPECT_EQ(r.Dump(2)["hero"]["cell"], json::array({2, 2}));
    EXPECT_EQ(r.Dump(3)["hero"]["cell"], json::array({1, 2}));
    // Down from (1, 2) to (1, 1), then S from there to (1, 0).
    EXPECT_EQ(r.Dump(4)["hero"]["cell"], json::array({1, 1}));
    json up = r.Dump(5);
    EXPECT_EQ(up["hero"]["cell"], json::array({1, 2})) << "each key press is a tap on the neighbour of where he stands";
    EXPECT_EQ(up["notices"], json::array());
}

TEST_F(HeroWalkE2eTest, OnTheMapThePadStepsLikeTheArrowsAndAGoesOnInADialogue) {
    // Pad Right and Up step; the tap on the companion opens his dialogue, where A goes on like
    // Return; Y without the monster manual opens nothing; B with no panel to close does nothing.
    RunResult r = Play(0, {Key("Pad Right"), Wait(0.5), Dump(), Key("Pad Up"), Wait(0.5), Dump(), Key("Pad Down"),
                           Wait(0.5), TapCell(2, 0), Wait(1.5), Key("Pad A"), Wait(0.7), Dump(), Key("Pad Y"), Frames(2),
                           Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Dump(0)["hero"]["cell"], json::array({1, 1}));
    EXPECT_EQ(r.Dump(1)["hero"]["cell"], json::array({1, 2}));
    json talk = r.Dump(2);
    EXPECT_EQ(talk["panels"], json::array({"GamePanel", "SayPanel"}));
    // The companion speaks the first line, so the change of speaker is the proof that the dialogue
    // moved on.
    EXPECT_EQ(talk["dialog"]["name"], "勇者") << "A moved the dialogue to its second line";
    EXPECT_EQ(r.Dump(3)["panels"], json::array({"GamePanel", "SayPanel"})) << "no manual: Y opens nothing";
}

TEST_F(HeroWalkE2eTest, TheCompanionTalksLineByLineAndJoinsTheHero) {
    std::vector<json> steps = {TapCell(2, 0), Wait(1.5), Dump()};
    // The keys alternate: Space, Return, Space. Dump 0 shows the first line and dumps 1 to 3 the
    // state after each key, the third key closing the dialogue.
    for (int i = 0; i < 3; ++i) {
        steps.push_back(Key(i % 2 ? "Return" : "Space"));
        steps.push_back(Wait(0.7));
        steps.push_back(Dump());
    }
    RunResult r = Play(0, steps);
    ASSERT_EQ(r.status, 0) << r.err;
    json talk = r.Dump(0);
    EXPECT_EQ(talk["panels"], json::array({"GamePanel", "SayPanel"}));
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ(talk["dialog"], (json{{"name", "龙宝"}, {"text", "勇者大人，你终于来了！"}}));
    EXPECT_EQ(talk["canSceneClick"], false);
    EXPECT_EQ(r.Dump(1)["dialog"]["name"], "勇者") << "a line with selector 0 is the hero's";
    EXPECT_EQ(r.Dump(2)["dialog"]["name"], "龙宝");
    EXPECT_EQ(r.Dump(2)["panels"], json::array({"GamePanel", "SayPanel"}));
    json joined = r.Dump(3);
    EXPECT_EQ(joined["panels"], json::array({"GamePanel"}));
    EXPECT_EQ(joined["notices"], json::array({"<color=yellow> 龙宝 </color>加入了队伍"}));
    EXPECT_EQ(joined["data"]["drogenEnterTeam"], true);
    EXPECT_EQ(joined["canSceneClick"], true);
    EXPECT_EQ(r.Dump(2)["data"]["drogenEnterTeam"], false) << "the ending runs only after the last line";
}

// The number is an upper limit in seconds, not a fixed wait: the step ends sooner once the game
// has come to rest.
json Settle(double s) { return {{"settle", s}}; }

TEST_F(HeroWalkE2eTest, SettleWaitsForTheWalkAndTheDialogueThenGoesOnAtOnce) {
    // Walk to the far end, settle; talk to the companion, settle while the first line types;
    // then a settle with a short limit in the middle of a walk gives up and the run goes on.
    RunResult r = Play(0, {Dump(),       TapCell(4, 2), Settle(20),  Dump(),       TapCell(2, 0), Settle(20),   Dump(),
                           Key("Space"), Settle(20),    Dump(),      Key("Space"), Settle(20),    Key("Space"), Settle(20),
                           Dump(),       TapCell(0, 1), Settle(0.1), Dump(),       Settle(20),    Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    double t0 = r.Dump(0)["time"].get<double>();
    json walked = r.Dump(1);
    EXPECT_EQ(walked["hero"]["cell"], json::array({4, 2}));
    EXPECT_EQ(walked["path"], json::array());
    EXPECT_LT(walked["time"].get<double>() - t0, 3.0) << "settle returns once he stands still, long before its limit";

    json talk = r.Dump(2);
    EXPECT_EQ(talk["panels"], json::array({"GamePanel", "SayPanel"})) << "settle stops at a dialogue waiting for a tap";
    EXPECT_EQ(talk["dialog"]["text"], "勇者大人，你终于来了！") << "the line has been typed out in full";
    EXPECT_EQ(r.Dump(3)["dialog"]["name"], "勇者");
    json joined = r.Dump(4);
    EXPECT_EQ(joined["panels"], json::array({"GamePanel"}));
    EXPECT_EQ(joined["data"]["drogenEnterTeam"], true);

    json cut = r.Dump(5);
    EXPECT_FALSE(cut["path"].empty()) << "a limit of 0.1 s ends the settle while he is still walking";
    // The bound leaves room for a few frames beyond the 0.1 s limit, yet would catch a settle that
    // waited for the whole walk.
    EXPECT_LT(cut["time"].get<double>() - joined["time"].get<double>(), 0.25);
    EXPECT_EQ(r.Dump(6)["hero"]["cell"], json::array({0, 1}));
    EXPECT_EQ(r.Dump(6)["path"], json::array());
}

}  // namespace
}  // namespace e2e
