// `tower check` on small broken content roots: each kind of fault gives its line and exit
// status 1; a sound root gives no output and 0.
#include "app/PlanStamp.h"
#include "e2e/E2e.h"
#include "floors/FloorFixture.h"

namespace e2e {
namespace {

using testkit::TestMap;

// Numbered far from the shipped floors, whose staircases would otherwise have to meet it.
TestMap Sound() {
    TestMap m;
    m.roomId = 95;
    // Tests edit these by position: 0 is the down staircase, 1 the up staircase, 2 the coin.
    // Changing the order changes what those edits hit.
    m.objects = {
        {"stairParent", "DownStair", "DownStair", 0, 0}, {"stairParent", "UpStair", "UpStair", 3, 0}, {"itemParent", "Coin", "Coin", 2, 2}};
    return m;
}

class CheckCommandE2eTest : public E2eTest {
public:
    fs::path Root() { return base_ / "content"; }
    void WriteFloor(const std::string& file, const json& map) { Spit(Root() / "Lv" / file, map.dump()); }
    void WriteTemplate(const std::string& name, const json& t) { Spit(Root() / "Templates" / (name + ".json"), t.dump()); }
    // stdout lines are plain text here, not JSON: read them back from the raw capture.
    std::vector<std::string> Lines() {
        // Reads the capture left by the last CheckText, so that must have run first; blank lines
        // are dropped.
        std::vector<std::string> out;
        std::istringstream in(Slurp(base_ / "stdout.txt"));
        for (std::string l; std::getline(in, l);)
            if (!l.empty()) out.push_back(l);
        return out;
    }
    RunResult CheckText() {
        fs::path out = base_ / "stdout.txt", err = base_ / "stderr.txt";
        // Both streams go to files through the shell: stdout for Lines, stderr for the message of
        // a failed status check. The paths are quoted so that spaces in them do not split the
        // command.
        std::string cmd =
            Quote(TOWER_EXE) + " check --content " + Quote(Root().string()) + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
        int raw = std::system(cmd.c_str());
        RunResult r;
        // std::system returns a wait status, not the exit code. A run ended by a signal becomes
        // -1, which matches neither 0 nor 1.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.err = Slurp(err);
        return r;
    }
    // Runs the check: with `line` empty it passes silently, otherwise it fails with exactly one
    // line, which holds `line`.
    void ExpectOnlyLine(const std::string& line) {
        RunResult r = CheckText();
        // Must follow CheckText, which writes the file that Lines reads.
        std::vector<std::string> lines = Lines();
        if (line.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(lines, std::vector<std::string>{});
            return;
        }
        EXPECT_EQ(r.status, 1);
        // An assertion rather than an expectation, because lines[0] is read next. It leaves this
        // helper only; the calling test goes on with its next case.
        ASSERT_EQ(lines.size(), 1u) << Slurp(base_ / "stdout.txt");
        EXPECT_NE(lines[0].find(line), std::string::npos) << lines[0];
    }
};

// The base for the fault cases below: they start from this map, so it has to pass without a line
// of its own.
TEST_F(CheckCommandE2eTest, SoundContentPassesSilently) {
    WriteFloor("Lv95.tmj", Sound().Json());
    RunResult r = CheckText();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

TEST_F(CheckCommandE2eTest, EachKindOfFaultGivesItsLine) {
    struct Case {
        const char* what;
        std::function<void(CheckCommandE2eTest&)> write;
        std::string line;  // expected as part of one output line, after the file name
    };
    // Makes a writer that edits a sound map and saves it as floor 95. The edit is captured by
    // value, because the returned lambda is called long after this one has ended.
    auto floor = [](std::function<void(TestMap&)> edit) {
        return [edit](CheckCommandE2eTest& t) {
            TestMap m = Sound();
            edit(m);
            t.WriteFloor("Lv95.tmj", m.Json());
        };
    };
    // Like floor, but edits the JSON after the map has been turned into it, for faults made in the
    // written form, such as a property that is missing altogether.
    auto rawFloor = [](std::function<void(json&)> edit) {
        return [edit](CheckCommandE2eTest& t) {
            json j = Sound().Json();
            edit(j);
            t.WriteFloor("Lv95.tmj", j);
        };
    };
    const Case cases[] = {
        {"unparsable", [](CheckCommandE2eTest& t) { Spit(t.Root() / "Lv/Lv95.tmj", "{\"width\": 4,"); }, "Lv95.tmj: file: json: "},
        {"no fly layer", floor([](TestMap& m) { m.withFlyLayer = false; }), "Lv95.tmj: map: flyTile: no tile layer"},
        {"wrong floor number", floor([](TestMap& m) { m.roomId = 95; }),  // written as Lv96 below
         ""},
        {"missing roomId", rawFloor([](json& j) { j["properties"].erase(0); }), "Lv95.tmj: map: roomId: missing"},
        {"unknown template", floor([](TestMap& m) { m.objects[2].cls = "Coyn"; }),
         "Lv95.tmj: itemParent/Coin: class: no template \"Templates/Coyn\""},
        {"unknown field", floor([](TestMap& m) {
             // The misspelt name is the fault; the expected line quotes it as written and names
             // the template that lacks it.
             m.objects[2].props = json::array({{{"name", "valu"}, {"value", 3}}});
         }),
         "Lv95.tmj: itemParent/Coin: valu: no such field on Templates/Coin"},
        {"marker outside", floor([](TestMap& m) { m.objects[2].x = 9; }),
         "Lv95.tmj: itemParent/Coin: Pos/0: cell (9, 2) is outside the grid"},
        {"arrival on a wall", floor([](TestMap& m) {
             // The wall in the middle row stands at x = 0, which is the arrival cell (0, 1) of the
             // down staircase.
             m.ground = {"....", "#...", "...."};
         }),
         "Lv95.tmj: stairParent/DownStair: downPos: cell (0, 1) is not walkable"},
        {"staircase not named", floor([](TestMap& m) { m.upDoor = "stairParent/Nope"; }),
         "Lv95.tmj: map: upDoor: no object \"stairParent/Nope\""},
        {"up staircase cut off", floor([](TestMap& m) {
             // Column 2 is walled in all three rows, which parts the arrival spot at x = 0 from
             // the up staircase at x = 3.
             m.ground = {"..#.", "..#.", "..#."};
         }),
         "Lv95.tmj: stairParent/UpStair: upDoor: not reachable from the arrival spot (0, 1)"},
        {"empty dialogue",
         [](CheckCommandE2eTest& t) {
             // The floor is sound, so the fault expected here comes from the template alone.
             t.WriteFloor("Lv95.tmj", Sound().Json());
             t.WriteTemplate("Talk",
                             {{"name", "Talk"}, {"components", {{{"type", "LittleDrogenNpc"}, {"sayData.sayList", json::array()}}}}});
         },
         "Talk.json: Talk: sayData.sayList: empty dialogue"},
        {"line without bar",
         [](CheckCommandE2eTest& t) {
             t.WriteFloor("Lv95.tmj", Sound().Json());
             // The first line is well formed and the second is not. The index in the message
             // counts from 0, hence sayList[1].
             t.WriteTemplate("Talk",
                             {{"name", "Talk"}, {"components", {{{"type", "LittleDrogenNpc"}, {"sayData.sayList", {"1|ok", "no bar"}}}}}});
         },
         "Talk.json: Talk: sayData.sayList[1]: line without \"|\""},
        {"shop three",
         [](CheckCommandE2eTest& t) {
             t.WriteFloor("Lv95.tmj", Sound().Json());
             t.WriteTemplate("Talk", {{"name", "Talk"}, {"components", {{{"type", "LittleDrogenNpc"}, {"sayData.shopNum", 3}}}}});
         },
         "Talk.json: Talk: sayData.shopNum: shop 3 does not exist (1 or 2)"},
        {"walkthrough step unknown",
         [](CheckCommandE2eTest& t) {
             t.WriteFloor("Lv95.tmj", Sound().Json());
             // Steps are counted from 1 in the message, unlike the dialogue lines above: the
             // unknown tapcell is the second entry and is reported as step 2.
             Spit(t.Root() / "Walkthrough/01.json", R"([{"frames":1},{"tapcell":[1,1]}])");
         },
         "01.json: step 2: tapcell: no such step"},
        {"walkthrough not a script",
         [](CheckCommandE2eTest& t) {
             t.WriteFloor("Lv95.tmj", Sound().Json());
             // Valid JSON, but an object where a script is a list of steps; it is reported under
             // the same "file: json: " heading as text that does not parse.
             Spit(t.Root() / "Walkthrough/01.json", R"({"frames":1})");
         },
         "01.json: file: json: "},
        {"blocking hazard in the walkable layer", floor([](TestMap& m) {
             // Added to the sound map on the free cell (1, 2), so the parent it is listed under is
             // what the case puts to the test. The next cases use the same cell.
             m.objects.push_back({"speItemParent", "FireTurret", "Turret", 1, 2});
         }),
         "Lv95.tmj: speItemParent/Turret: class: FireTurret blocks its cell"},
        {"burning ground in the blocking layer", floor([](TestMap& m) {
             m.objects.push_back({"speStopItemParent", "BurningGround", "Fire", 1, 2});
         }),
         "Lv95.tmj: speStopItemParent/Fire: class: burning ground is walked over: it belongs in speItemParent"},
        {"hazard among the pickups", floor([](TestMap& m) {
             m.objects.push_back({"itemParent", "IceBlock", "Ice", 1, 2});
         }),
         "Lv95.tmj: itemParent/Ice: class: a hazard (IceBlock) belongs in speStopItemParent"},
        {"pickup among the hazards", floor([](TestMap& m) {
             // Named Coin2 to tell it from the sound map's own Coin, which sits under itemParent.
             m.objects.push_back({"speStopItemParent", "Coin", "Coin2", 1, 2});
         }),
         "Lv95.tmj: speStopItemParent/Coin2: class: only hazards belong in speStopItemParent"},
        {"hazard recorded in the other list", floor([](TestMap& m) {
             // The parent is right for a Bush this time; the property on the map object
             // contradicts it.
             m.objects.push_back({"speStopItemParent", "Bush", "Bush", 1, 2, json::array({{{"name", "isStop"}, {"value", false}}})});
         }),
         "Lv95.tmj: speStopItemParent/Bush: isStop: must be true in speStopItemParent"},
        {"unknown component field",
         [](CheckCommandE2eTest& t) {
             t.WriteFloor("Lv95.tmj", Sound().Json());
             t.WriteTemplate("Gem", {{"name", "Gem"}, {"components", {{{"type", "BaseItem"}, {"colour", "黄"}}}}});
         },
         "Gem.json: Gem: colour: no such field on BaseItem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty root, so a template or walkthrough left by the one before
        // cannot add lines.
        fs::remove_all(Root());
        c.write(*this);
        std::string expected = c.line;
        if (expected.empty()) {  // the floor number written in the map is not the file's
            // The map keeps roomId 95 while its file name now says 96, which is the mismatch
            // wanted.
            fs::rename(Root() / "Lv/Lv95.tmj", Root() / "Lv/Lv96.tmj");
            expected = "Lv96.tmj: map: roomId: is 95 but the file is floor 96";
        }
        RunResult r = CheckText();
        EXPECT_EQ(r.status, 1);
        std::vector<std::string> lines = Lines();
        // Looser than ExpectOnlyLine: one fault may bring further lines with it, so it is enough
        // that the expected text occurs in one of them.
        bool found = false;
        for (const std::string& l : lines) found = found || l.find(expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected a line with: " << expected << "\ngot:\n" << Slurp(base_ / "stdout.txt");
    }
}

TEST(PlanStampTest, HashIsFnv1aOfTheBytesAsTheFloorWriterWritesIt) {
    // Known 64-bit FNV-1a values; tools/floorplan.py's tests hold the same ones.
    EXPECT_EQ(PlanStamp::Hash(""), "cbf29ce484222325");
    // The result is the 64-bit value as 16 lowercase hexadecimal digits, compared as text.
    EXPECT_EQ(PlanStamp::Hash("a"), "af63dc4c8601ec8c");
    EXPECT_EQ(PlanStamp::Hash("foobar"), "85944171f73967e8");
    // Bytes, not characters: a high byte must not be sign-extended.
    EXPECT_NE(PlanStamp::Hash("\xe6\xa5\xbc"), PlanStamp::Hash("\x66\x25\x3c"));
}

TEST_F(CheckCommandE2eTest, APlanChangedAfterItsMapWasWrittenIsReported) {
    // The text is hashed byte for byte, so even the last line break belongs to the plan.
    const std::string plan = "floor 95\ngrid\n####\n#UD#\n####\n";
    // Adds the hash to a sound map as the string property planHash, the place where the check
    // looks for it.
    auto stamped = [](const std::string& hash) {
        json j = Sound().Json();
        j["properties"].push_back({{"name", "planHash"}, {"type", "string"}, {"value", hash}});
        return j;
    };
    struct Case {
        const char* what;
        std::string planFile, planText;
        json map;
        std::string line;  // "" when the check passes
    };
    // In the second case the stamp is taken from the plan without the legend line while the file
    // has it, so the hashes differ. In the last, the plan is for floor 70 and the only map is
    // floor 95. That map carries a hash but has no plan file, and this adds no line, since exactly
    // one is expected.
    const Case cases[] = {
        {"map written from this plan", "Lv95.txt", plan, stamped(PlanStamp::Hash(plan)), ""},
        {"plan edited since", "Lv95.txt", plan + "legend z Zombie\n", stamped(PlanStamp::Hash(plan)),
         "Lv95.txt: plan: planHash: "},
        {"map without a hash", "Lv95.txt", plan, Sound().Json(), "Lv95.tmj records no plan hash (run python3 tools/floorplan.py 95)"},
        {"plan without a map", "Lv70.txt", plan, stamped(PlanStamp::Hash(plan)),
         "Lv70.txt: plan: map: no map Lv/Lv70.tmj written from it (run python3 tools/floorplan.py 70)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Root());
        // The map is always floor 95; planFile decides whether the plan next to it belongs to that
        // floor.
        WriteFloor("Lv95.tmj", c.map);
        Spit(Root() / "Plans" / c.planFile, c.planText);
        ExpectOnlyLine(c.line);
    }
}

// The shipped pattern of every monster kind, edited into one fault at a time.
json Slime() { return json::parse(Slurp(fs::path(TOWER_CONTENT_DIR) / "Templates/GreenSlime.json")); }
// Takes the first component of the pattern, so the edits below rely on the monster's own component
// standing first. The reference points into t, and writing through it changes the template.
json& Enemy(json& t) { return t["components"][0]; }
// Returns a reference into t, which stays good only until the list of children is changed.
json& ChildNamed(json& t, const std::string& name) {
    for (json& c : t["children"])
        if (c["name"] == name) return c;
    // A pattern that has lost the child stops the test here, rather than letting an edit go
    // nowhere.
    throw std::runtime_error("no child " + name);
}
// Removes the first child of that name and returns at once, because erasing shifts the indices
// behind it. A name that is not there leaves the template as it was.
void Drop(json& t, const std::string& name) {
    json& kids = t["children"];
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i]["name"] == name) {
            kids.erase(i);
            return;
        }
}

TEST_F(CheckCommandE2eTest, MonsterKindsNeedTheirParts) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::string line;  // "" = the edited kind passes
    };
    const Case cases[] = {
        {"the pattern itself", [](json&) {}, ""},
        {"one-frame picture", [](json& t) { ChildNamed(t, "Ani")["components"][0]["picture"] = "Art/Coin"; },
         "Mon.json: Mon: Ani: Art/Coin has 1 frame(s); a monster idles on 2"},
        {"four-frame picture", [](json& t) { ChildNamed(t, "Ani")["components"][0]["picture"] = "Art/DoorEff"; },
         "Mon.json: Mon: Ani: Art/DoorEff has 4 frame(s); a monster idles on 2"},
        {"no sprite", [](json& t) { Drop(t, "Ani"); }, "Mon.json: Mon: Ani: no \"Ani\" child with a SpriteRenderer"},
        {"no cells", [](json& t) { ChildNamed(t, "Pos")["children"] = json::array(); }, "Mon.json: Mon: Pos: no \"Pos\" markers"},
        {"no check",
         [](json& t) {
             // The child and the component's check field go together, so the field does not stay
             // behind without its child. The overlay case below does the same with Info and info.
             Drop(t, "Check");
             Enemy(t).erase("check");
         },
         "Mon.json: Mon: Check: no \"Check\" child with a CheckEnemy"},
        {"check of a character", [](json& t) { ChildNamed(t, "Check")["components"][0]["checkType"] = "Npc"; },
         "Mon.json: Mon: Check: the CheckEnemy's checkType is not \"Enemy\""},
        {"no overlay",
         [](json& t) {
             Drop(t, "Info");
             Enemy(t).erase("info");
         },
         "Mon.json: Mon: Info: no \"Info\" overlay child"},
        {"hurt from the start", [](json& t) { Enemy(t)["data.currHp"] = 20; },
         "Mon.json: Mon: data.currHp: is 20 but data.maxHp is 35 (a monster starts unhurt)"},
        {"no hit points",
         [](json& t) {
             // Both values are set to 0: with currHp equal to maxHp the rule that a monster starts
             // unhurt is kept, and the missing hit points are what remains to report.
             Enemy(t)["data.currHp"] = 0;
             Enemy(t)["data.maxHp"] = 0;
         },
         "Mon.json: Mon: data.maxHp: is 0, a monster needs hit points"},
        {"boss flier on one cell", [](json& t) { Enemy(t)["isBossFly"] = true; },
         "Mon.json: Mon: isBossFly: a boss flier stands on three cells: \"Pos\" needs 3 markers"},
        {"boss flier on three cells",
         [](json& t) {
             // The same flag as in the case before, now with three markers side by side at x = -1,
             // 0 and 1, so the kind passes.
             Enemy(t)["isBossFly"] = true;
             ChildNamed(t, "Pos")["children"] = {
                 {{"name", "0"}, {"pos", {-1, 0, 0}}}, {{"name", "1"}, {"pos", {0, 0, 0}}}, {{"name", "2"}, {"pos", {1, 0, 0}}}};
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Root());
        WriteFloor("Lv95.tmj", Sound().Json());
        // Read anew for each case, because the edits change the template in place.
        json t = Slime();
        // Renamed to go with Mon.json, and before the edit, so the expected lines can begin with
        // "Mon.json: Mon:" throughout.
        t["name"] = "Mon";
        c.edit(t);
        WriteTemplate("Mon", t);
        RunResult r = CheckText();
        std::vector<std::string> lines = Lines();
        if (c.line.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(lines, std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(r.status, 1);
        // Other lines are allowed here, since a missing part can break more than one rule.
        bool found = false;
        for (const std::string& l : lines) found = found || l.find(c.line) != std::string::npos;
        EXPECT_TRUE(found) << "expected a line with: " << c.line << "\ngot:\n" << Slurp(base_ / "stdout.txt");
    }
}

TEST_F(CheckCommandE2eTest, FloorPropertiesCannotHurtAMonsterBeforeItsFight) {
    TestMap m = Sound();
    m.objects.push_back({"enemyParent", "GreenSlime", "Slime", 1, 2});
    // The floor raises maxHp to 80 and leaves currHp at the template's 35. Each value is fine
    // where it is written; the fault appears only once the floor's properties are laid over the
    // template.
    m.objects.back().props = json::array({{{"name", "data.maxHp"}, {"value", 80}}});
    WriteFloor("Lv95.tmj", m.Json());
    RunResult r = CheckText();
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> lines = Lines();
    // Exactly one line is expected: the template is sound by itself and must not be reported as
    // well.
    ASSERT_EQ(lines.size(), 1u) << Slurp(base_ / "stdout.txt");
    EXPECT_NE(lines[0].find("Lv95.tmj: enemyParent/Slime: data.currHp: is 35 but data.maxHp is 80 (a monster starts unhurt)"),
              std::string::npos)
        << lines[0];
}

// The way up from no keys, on a corridor floor: arrival (0, 1), a blue key at (1, 1), the
// optional blue door A at (2, 2) and the blue door B at (4, 1) before the up staircase (5, 0).
TestMap Corridor() {
    TestMap m;
    m.roomId = 95;
    // Matches the six characters of each ground row below.
    m.w = 6;
    // The first string is the highest row, y = 2: its one open cell is x = 2, where door A stands.
    // The last is y = 0, open at x = 0 and x = 5 for the two staircases, and the corridor between
    // them is y = 1.
    m.ground = {"##.###", "......", ".####."};
    m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, {"stairParent", "UpStair", "UpStair", 5, 0},
                 {"itemParent", "BlueKey", "BlueKey", 1, 1},      {"keyDoorParent", "BlueDoor", "BlueDoorA", 2, 2},
                 {"keyDoorParent", "BlueDoor", "BlueDoorB", 4, 1}};
    return m;
}

// The check has to hold for every order of opening doors, not just for a good one. With a single
// blue key on the floor, spending it on the optional door A leaves door B shut, so the untouched
// corridor is a fault.
TEST_F(CheckCommandE2eTest, TheWayUpNeedsNoKeyFromBelowWhateverDoorsHeOpens) {
    struct Case {
        const char* what;
        std::function<void(TestMap&)> edit;
        std::string line;  // "" = the floor passes
    };
    // The edits erase by position in Corridor's list: 2 is the blue key and 3 is door A. Without
    // door A the one key can only go to door B, and the floor passes.
    const Case cases[] = {
        {"one key, one door on the way", [](TestMap& m) { m.objects.erase(m.objects.begin() + 3); }, ""},
        {"an optional blue door takes the key", [](TestMap&) {},
         "Lv95.tmj: keyDoorParent/BlueDoorA (2, 2): way up: opening B(2, 2) in this order strands him below the up staircase"},
        {"a false wall past the optional door saves the day",
         [](TestMap& m) {
             // Opens the top row from x = 2 to x = 5. Having spent the blue key on door A, he
             // passes the false wall at (3, 2), takes the yellow key at (4, 2), opens the yellow
             // door at (5, 2) and comes down to the staircase at (5, 0), never needing door B.
             m.ground = {"##....", "......", ".####."};
             m.objects.push_back({"keyDoorParent", "FalseWall", "FalseWall", 3, 2});
             m.objects.push_back({"keyDoorParent", "YellowDoor", "YellowDoor", 5, 2});
             m.objects.push_back({"itemParent", "YellowKey", "YellowKey", 4, 2});
         },
         ""},
        {"the floor holds no key for its door", [](TestMap& m) { m.objects.erase(m.objects.begin() + 2); },
         "Lv95.tmj: stairParent/UpStair: way up: out of reach from no keys whatever doors he opens; the floor never pays for B(2, 2), "
         "B(4, 1)"},
        {"a character in the corridor is never crossed", [](TestMap& m) {
             // Door A goes first, so the character at (3, 1), between the key and door B, is the
             // one thing in the way. No unpaid door is named in the expected line.
             m.objects.erase(m.objects.begin() + 3);
             m.objects.push_back({"npcParent", "ShopKeeper1", "Shop", 3, 1});
         },
         "Lv95.tmj: stairParent/UpStair: way up: out of reach from no keys whatever doors he opens"},
        {"a monster in the corridor is fought", [](TestMap& m) {
             // The same cell as the shopkeeper above, but a monster there does not close the way,
             // so the floor passes.
             m.objects.erase(m.objects.begin() + 3);
             m.objects.push_back({"enemyParent", "GreenSlime", "Slime", 3, 1});
         },
         ""},
        {"a key buyer before the door takes the key it needs",
         [](TestMap& m) {
             // The buyer takes the place of door A and does the same harm: the only blue key sold
             // to him is missing at door B.
             m.objects.erase(m.objects.begin() + 3);
             m.objects.push_back({"npcParent", "KeyBuyer", "Buyer", 2, 2});
         },
         "Lv95.tmj: npcParent/Buyer (2, 2): way up: selling a blue key in this order strands him below the up staircase"},
        {"a key shop there sells and takes nothing",
         [](TestMap& m) {
             // The counterpart of the buyer: he stands on the same cell but takes no key, so the
             // one for door B is still there.
             m.objects.erase(m.objects.begin() + 3);
             m.objects.push_back({"npcParent", "KeyTrader", "Trader", 2, 2});
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Root());
        // A new corridor for each case, so the erased and added objects of one do not reach the
        // next.
        TestMap m = Corridor();
        c.edit(m);
        WriteFloor("Lv95.tmj", m.Json());
        ExpectOnlyLine(c.line);
    }
}

// Two sound floors are written one above the other. They agree when the up staircase of floor 95
// and the down staircase of floor 96 share a cell.
TEST_F(CheckCommandE2eTest, TheUpStaircaseStandsWhereTheNextFloorArrives) {
    struct Case {
        const char* what;
        int downX;  // the down staircase of floor 96; floor 95's up staircase stands at (3, 0)
        bool fault;
    };
    const Case cases[] = {{"same cell", 3, false}, {"moved", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Root());
        WriteFloor("Lv95.tmj", Sound().Json());
        TestMap above = Sound();
        above.roomId = 96;
        above.objects[0].x = c.downX;
        // Moves floor 96's up staircase out of the way: with downX 3 it goes to x = 0, and with
        // downX 1 it stays at x = 3, so the two never share a cell.
        above.objects[1].x = c.downX == 3 ? 0 : 3;
        WriteFloor("Lv96.tmj", above.Json());
        RunResult r = CheckText();
        std::vector<std::string> lines = Lines();
        if (!c.fault) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(lines, std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(r.status, 1);
        // Two floors disagree but a single line is wanted, given under the lower one.
        ASSERT_EQ(lines.size(), 1u) << Slurp(base_ / "stdout.txt");
        EXPECT_NE(lines[0].find("Lv95.tmj: map: upDoor: the up staircase stands at (3, 0) but the down staircase of "), std::string::npos)
            << lines[0];
        // Checked apart from the first half, so the text before the file name in the message is
        // left open.
        EXPECT_NE(lines[0].find("Lv96.tmj stands at (1, 0)"), std::string::npos) << lines[0];
    }
}

TEST_F(CheckCommandE2eTest, TheHiddenRoomMeetsNoStaircase) {
    // Floor 60 itself arrives where the shipped floor 59 leaves, at (10, 7).
    TestMap sixty = Sound();
    sixty.roomId = 60;
    // The grid is enlarged so that the staircase at (10, 7) lies inside it: x runs to 11 and y to
    // 9.
    sixty.w = 12;
    sixty.h = 10;
    sixty.objects[0] = {"stairParent", "DownStair", "DownStair", 10, 7};
    WriteFloor("Lv60.tmj", sixty.Json());
    TestMap room = Sound();
    room.roomId = 61;
    room.objects = {{"stairParent", "AwardStair", "AwardStair", 1, 0}, {"itemParent", "ItemFly", "Fly", 2, 2}};
    // The room has no way up, and its award staircase serves as the way down. It stands at (1, 0)
    // while floor 60 leaves at (3, 0), which between ordinary neighbours would be the fault of the
    // test above; here the check must stay silent.
    room.upDoor = "";
    room.downDoor = "stairParent/AwardStair";
    WriteFloor("Lv61.tmj", room.Json());
    RunResult r = CheckText();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(), std::vector<std::string>{}) << "floor 60's up staircase at (3, 0), the award staircase at (1, 0)";
}

}  // namespace
}  // namespace e2e
