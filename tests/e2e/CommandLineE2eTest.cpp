// The command line of the real executable: bad scripts, steps and options end with exit status
// 2 and one line; broken content ends with status 1 and the file named; the demo and shots.
#include <chrono>
#include <set>
#include <thread>

#include "e2e/E2e.h"
#include "platform/JsonFields.h"
#include "save/MainData.h"

namespace e2e {
namespace {

// Adds one helper to the shared fixture. BrokenContentE2eTest derives from this class to use the
// same helper, so a change to ContentWith reaches both groups of tests.
class CommandLineE2eTest : public E2eTest {
protected:
    // A content root holding one file, `rel`, with `text`.
    std::string ContentWith(const std::string& rel, const std::string& text) {
        // The returned path is meant for --content. A test that writes one file here relies on the
        // executable finding the rest of its content elsewhere.
        fs::path root = base_ / "content";
        Spit(root / rel, text);
        return root.string();
    }
};

// Reads the header and decodes no pixels: an 8-byte signature, then the width at offset 16 and the
// height at 20. On false, `w` and `h` are left as they were, so callers set them to 0 first.
bool IsPng(const fs::path& p, int* w = nullptr, int* h = nullptr) {
    std::string b = Slurp(p);
    // The 24 bytes are exactly what is read below, since be(20) touches bytes 20 to 23. The length
    // test has to come first, or a truncated file would be indexed past its end.
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    // PNG stores its integers with the high byte first. Width 640 is 00 00 02 80, so 0x02 << 8
    // gives 512 and 0x80 adds 128. The casts matter where char is signed: 0x80 would become -128
    // and its sign bits would swamp the rest of the number.
    auto be = [&](size_t at) {
        return (static_cast<unsigned char>(b[at]) << 24) | (static_cast<unsigned char>(b[at + 1]) << 16) |
               (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]);
    };
    if (w) *w = static_cast<int>(be(16));
    if (h) *h = static_cast<int>(be(20));
    return true;
}

// One row of the table below. `name` becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores; `reason` is matched as a plain, case-sensitive
// substring.
struct BadScript {
    const char* name;
    const char* text;    // the script file; null for no file at all
    const char* reason;  // part of the one error line
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one E2eTest already has.
class BadScriptE2eTest : public E2eTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(BadScriptE2eTest, EndsWithStatusTwoAndOneLine) {
    fs::path file = base_ / "bad.json";
    // Null and "" are different cases: null writes no file and expects "cannot open", while ""
    // writes an empty file that opens and then fails to parse.
    if (GetParam().text) Spit(file, GetParam().text);
    // The text goes through a file and Command, because Script takes steps that are already JSON
    // and could not carry a truncated or malformed script.
    RunResult r = Command({"script", file.string(), "--data-dir", data_.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.ErrLines(), 1u) << r.err;
    EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
    // The rows that contain a dump step are refused at that very step, so no row has a reason to
    // print.
    EXPECT_TRUE(r.lines.empty()) << "nothing ran that prints";
}

// Steps are numbered from 1, so a row that runs a frame first fails at step 2. The numbers sit
// just past a limit: 1281 is one beyond a width of 1280, 2147483648 is 2^31, one above the largest
// 32-bit int, and -2147483649 is one below the smallest. 18446744073709551615 is 2^64 - 1, which
// would turn into -1 if it were cut down to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Scripts, BadScriptE2eTest,
    ::testing::Values(BadScript{"Missing", nullptr, "cannot open"}, BadScript{"NotJson", "frames 3", "not valid JSON"},
                      BadScript{"Empty", "", "not valid JSON"}, BadScript{"Truncated", R"([{"frames":1},)", "not valid JSON"},
                      BadScript{"NotAnArray", R"({"frames":1})", "array"},
                      BadScript{"StepNotAnObject", R"([3])", "step 1"},
                      BadScript{"TwoMembers", R"([{"frames":1,"dump":true}])", "one member"},
                      BadScript{"UnknownStep", R"([{"frames":1},{"jump":1}])", "unknown step \"jump\""},
                      BadScript{"NegativeFrames", R"([{"frames":-1}])", "step 1"},
                      BadScript{"FractionalFrames", R"([{"frames":1.5}])", "step 1"},
                      BadScript{"NegativeWait", R"([{"wait":-0.5}])", "step 1"},
                      BadScript{"WaitNotANumber", R"([{"wait":"1"}])", "step 1"},
                      BadScript{"DumpNotTrue", R"([{"dump":false}])", "step 1"},
                      BadScript{"TapOffScreen", R"([{"tapScreen":[1281,10]}])", "outside"},
                      BadScript{"TapNotAPoint", R"([{"tapCell":[1]}])", "[x, y]"},
                      BadScript{"KeyEmpty", R"([{"key":""}])", "key"},
                      BadScript{"HoverOffScreen", R"([{"hover":[100,-1]}])", "outside"},
                      BadScript{"HoverNotAPoint", R"([{"hover":"here"}])", "[x, y]"},
                      BadScript{"ShotNoName", R"([{"shot":""}])", "PNG"},
                      BadScript{"ClickNoPanel", R"([{"frames":1},{"click":"ShopPanel/Close"}])", "no open panel ShopPanel"},
                      BadScript{"ClickMissingPath", R"([{"frames":1},{"click":"MainPanel/Begin"}])", "no Begin under MainPanel"},
                      BadScript{"ClickMissingChild", R"([{"frames":1},{"click":"MainPanel/#42"}])", "no #42"},
                      BadScript{"ClickBadIndex", R"([{"frames":1},{"click":"MainPanel/#4x"}])", "bad child index #4x"},
                      BadScript{"ClickNegativeIndex", R"([{"frames":1},{"click":"MainPanel/#-1"}])", "bad child index"},
                      BadScript{"ClickHiddenWidget",
                                R"([{"frames":1},{"click":"MainPanel/Start"},{"click":"GameSavePanel/Content/Over/Image"}])",
                                "hidden"},
                      BadScript{"ClickNotAString", R"([{"frames":1},{"click":4}])", "step 2"},
                      BadScript{"ReadMissingPath", R"([{"frames":1},{"read":"MainPanel/Nope"}])", "no Nope"},
                      BadScript{"OpenNoPanelClass", R"([{"frames":1},{"open":"Player"}])", "no panel class Player"},
                      BadScript{"OpenArgsNotAnArray", R"([{"frames":1},{"open":"ShopPanel","args":1}])", "array"},
                      // Integers outside 32 bits are refused, never wrapped into some other number.
                      BadScript{"OpenArgAbove64Bits", R"([{"frames":1},{"open":"ShopPanel","args":[18446744073709551615]}])", "within 32 bits"},
                      BadScript{"OpenArgAbove32Bits", R"([{"frames":1},{"open":"ShopPanel","args":[2147483648]}])", "within 32 bits"},
                      BadScript{"OpenArgBelow32Bits", R"([{"frames":1},{"open":"ShopPanel","args":[-2147483649]}])", "within 32 bits"},
                      BadScript{"OpenArgFractional", R"([{"frames":1},{"open":"ShopPanel","args":[1.5]}])", "within 32 bits"},
                      BadScript{"OpenArgNull", R"([{"frames":1},{"open":"ShopPanel","args":[null]}])", "within 32 bits"}),
    [](const auto& info) { return std::string(info.param.name); });

// On Linux a directory can be opened for reading and fails at the first read, so it needs a check
// of its own; otherwise it could pass for an empty script and be reported as bad JSON.
TEST_F(CommandLineE2eTest, ADirectoryGivenAsTheScriptIsRefused) {
    RunResult r = Command({"script", base_.string(), "--data-dir", data_.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.ErrLines(), 1u) << r.err;
    EXPECT_NE(r.err.find("directory"), std::string::npos) << r.err;
}

// Steps are judged as they are reached and not all beforehand: the dump at step 2 prints, step 3
// is refused, and the dump at step 4 does not run. That leaves one line, taken at frame 2.
TEST_F(CommandLineE2eTest, StepsBeforeABadOneHaveRunAndPrinted) {
    RunResult r = Script(json::array({Frames(2), Dump(), {{"jump", 1}}, Dump()}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.ErrLines(), 1u) << r.err;
    EXPECT_NE(r.err.find("step 3"), std::string::npos) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0]["frame"], 2);
}

// A dotted path walks down the dump one part at a time, and a number picks an array element, so
// panels.0 is the first open panel. Status 3 keeps an unmet expectation apart from status 2, a
// step that could not be understood.
TEST_F(CommandLineE2eTest, ExpectationsCompareDottedDumpPaths) {
    // Met: plain members, nested members, array elements; the run goes on.
    RunResult ok = Script(json::array({Frames(2), {{"expect", {{"frame", 2}, {"data.playerName", "勇者"}, {"panels.0", "MainPanel"}}}}, Dump()}));
    EXPECT_EQ(ok.status, 0) << ok.err;
    // The single line comes from the closing dump, so it shows both that the run went on and that
    // a met expectation prints nothing itself.
    EXPECT_EQ(ok.lines.size(), 1u);
    // Unmet or absent: status 3, one line naming every mismatch, and the run stops there.
    RunResult bad = Script(json::array({Frames(2), {{"expect", {{"frame", 5}, {"data.nothing", 1}, {"panels.7", "X"}}}}, Dump()}));
    EXPECT_EQ(bad.status, 3);
    EXPECT_EQ(bad.ErrLines(), 1u) << bad.err;
    // Three mismatches are given in one step, and all three must be in the single error line; a
    // check that stopped at the first would fail the next two expectations.
    EXPECT_NE(bad.err.find("frame is 2, expected 5"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("data.nothing is absent"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("panels.7 is absent"), std::string::npos) << bad.err;
    EXPECT_TRUE(bad.lines.empty());
    // A malformed expectation is a bad step.
    EXPECT_EQ(Script(json::array({{{"expect", json::array()}}})).status, 2);
}

TEST_F(CommandLineE2eTest, AGoodScriptWritesNothingOnStandardError) {
    RunResult r = Script(json::array({Frames(3), Wait(0.05), {{"key", "Up"}}, Read("MainPanel/Start/Label"), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.Text("MainPanel/Start/Label"), "开始游戏");
    // Frames(3) accounts for 3 of the 7 frames, and the steps between it and the dump for the
    // other 4. An exact number can be expected only while a wait runs a fixed count of frames,
    // whatever the speed of the machine.
    EXPECT_EQ(r.LastDump()["frame"], 7);
}

// The steps after Quit are chosen to leave a trace if they run: the dump would print a line and
// the unknown step would end with status 2.
TEST_F(CommandLineE2eTest, QuitEndsTheRunAndSkipsTheRemainingSteps) {
    RunResult r = Script(Then(Menu(), {Click("MainPanel/Quit"), Dump(), {{"jump", 1}}}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.lines.empty());
}

// One row of refused options. `args` varies in length because one row leaves out the option's
// value altogether.
struct BadOptions {
    const char* name;
    std::vector<std::string> args;  // after "script FILE"; "@" is replaced by a path in the test directory
    const char* reason;
};

class BadOptionsE2eTest : public E2eTest, public ::testing::WithParamInterface<BadOptions> {};

// The script itself is valid, so status 2 can only come from the options that follow it.
TEST_P(BadOptionsE2eTest, EndWithStatusTwoAndOneLine) {
    fs::path script = base_ / "ok.json";
    Spit(script, "[{\"frames\":1}]");
    Spit(base_ / "afile", "x");
    std::vector<std::string> args = {"script", script.string()};
    // The table is built when the tests are registered, before any test directory is known, so it
    // holds markers. An argument is replaced only if it is exactly "@file", an existing plain
    // file, or "@none", a path that does not exist.
    for (std::string a : GetParam().args) args.push_back(a == "@file" ? (base_ / "afile").string()
                                                         : a == "@none" ? (base_ / "none").string()
                                                                        : a);
    RunResult r = Command(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.ErrLines(), 1u) << r.err;
    EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(base_ / "none")) << "a refused command creates nothing";
}

// DataDirMissingValue depends on the row's arguments being put last on the command line: anything
// added after them would be taken as the missing value.
INSTANTIATE_TEST_SUITE_P(
    Options, BadOptionsE2eTest,
    ::testing::Values(BadOptions{"UnknownOption", {"--bogus"}, "--bogus"},
                      BadOptions{"SizeTooSmall", {"--size", "10x10"}, "--size"},
                      BadOptions{"SizeNotWxH", {"--size", "big"}, "--size"},
                      BadOptions{"FloorOutOfRange", {"--floor", "62"}, "--floor"},
                      BadOptions{"SeedNotANumber", {"--seed", "x"}, "--seed"},
                      BadOptions{"DataDirMissingValue", {"--data-dir"}, "--data-dir"},
                      BadOptions{"DataDirIsAFile", {"--data-dir", "@file"}, "not a directory"},
                      BadOptions{"ContentDirMissing", {"--content", "@none"}, "--content"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineE2eTest, ScriptWithoutAFileIsAUsageError) {
    RunResult r = Command({"script"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.ErrLines(), 1u) << r.err;
    EXPECT_NE(r.err.find("FILE"), std::string::npos) << r.err;
}

// A directory cannot be made beneath a plain file, whatever the user's rights, so this fails even
// for root. The command is well formed and the start is what fails, hence status 1 and not the 2
// of a refused option.
TEST_F(CommandLineE2eTest, ADataDirectoryThatCannotBeCreatedStopsTheStart) {
    Spit(base_ / "afile", "x");
    fs::path script = base_ / "ok.json";
    Spit(script, "[{\"frames\":1}]");
    RunResult r = Command({"script", script.string(), "--data-dir", (base_ / "afile" / "sub").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.ErrLines(), 1u) << r.err;
    EXPECT_NE(r.err.find("afile/sub"), std::string::npos) << r.err;
}

// One row of broken content. `file` is joined to the content root twice, once to write it and once
// to look for its full path in the error line.
struct BrokenContent {
    const char* name;
    const char* file;  // under the content root
    const char* text;
    const char* reason;
};

class BrokenContentE2eTest : public CommandLineE2eTest, public ::testing::WithParamInterface<BrokenContent> {};

TEST_P(BrokenContentE2eTest, StopsTheStartWithStatusOneNamingTheFile) {
    std::string root = ContentWith(GetParam().file, GetParam().text);
    // The script is a good one that would print a dump, so status 1 and no output together show
    // that the run stopped before its steps.
    RunResult r = Script(json::array({Frames(1), Dump()}), {"--content", root});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.ErrLines(), 1u) << r.err;
    EXPECT_NE(r.err.find((fs::path(root) / GetParam().file).string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
    EXPECT_TRUE(r.lines.empty());
}

// The settings row matters most here: the script does not open that panel, so status 1 shows that
// its file is checked at the start and not when it is first shown. UnknownComponent puts a valid
// component before the bad one, so a check of the first entry alone would miss it.
INSTANTIATE_TEST_SUITE_P(
    Content, BrokenContentE2eTest,
    ::testing::Values(
        BrokenContent{"MalformedMenu", "UI/Panel/MainPanel.json", R"({"name":"MainPanel","children":[)", "JSON"},
        BrokenContent{"EmptyTransition", "UI/Black/ChooseLvBlack.json", "", "JSON"},
        BrokenContent{"HudNotAnObject", "UI/Panel/GamePanel.json", "[1,2]", "object"},
        BrokenContent{"UnknownComponent", "UI/Panel/MainPanel.json",
                      R"({"name":"MainPanel","components":[{"type":"Image"},{"type":"Wobbler"}]})", "Wobbler"},
        BrokenContent{"UnknownComponentDeepInSettings", "UI/Panel/SettingPanel.json",
                      R"({"name":"SettingPanel","children":[{"name":"Bgm","components":[{"type":"AudSwitch"}]}]})",
                      "AudSwitch"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineE2eTest, AContentRootReplacesOnlyTheFilesItHolds) {
    // The shipped menu is copied and one text changed, so the Start button clicked below is still
    // there.
    json menu = json::parse(Slurp(fs::path(TOWER_CONTENT_DIR) / "UI/Panel/MainPanel.json"));
    // The loop needs a reference, as a copy would leave `menu` unchanged. It also relies on the
    // text being in the title's first component; if the layout changes, the title read below no
    // longer matches.
    for (json& c : menu["children"])
        if (c["name"] == "Title") c["components"][0]["text"] = "测试塔";
    std::string root = ContentWith("UI/Panel/MainPanel.json", menu.dump());
    RunResult r = Script(Then(Menu(), {Read("MainPanel/Title"), Click("MainPanel/Start"), Dump()}), {"--content", root});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Text("MainPanel/Title"), "测试塔");
    EXPECT_EQ(r.LastDump()["panels"], json::array({"MainPanel", "GameSavePanel"})) << "the rest is the built-in content";
}

TEST_F(CommandLineE2eTest, ShotWritesAPngOfTheRequestedSize) {
    fs::path png = base_ / "menu.png";
    // 640x360 differs from the 1280x720 that the demo's shots have without --size, so the test
    // cannot pass by default.
    RunResult r = Script(json::array({Frames(2), {{"shot", png.string()}}}), {"--size", "640x360"});
    ASSERT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0;
    ASSERT_TRUE(IsPng(png, &w, &h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
}

// Neither "no" nor "such" exists, and a shot does not create them. The failure counts as a bad
// step, with status 2.
TEST_F(CommandLineE2eTest, ShotIntoAMissingDirectoryIsABadStep) {
    RunResult r = Script(json::array({Frames(1), {{"shot", (base_ / "no" / "such" / "x.png").string()}}}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.ErrLines(), 1u) << r.err;
}

// A screenshot is written as saves are: a fresh temporary renamed over the target. A link
// planted under its name (or under the temporary's) is replaced, never written through.
TEST_F(CommandLineE2eTest, ShotReplacesALinkPlantedUnderItsNameAndNeverWritesThroughIt) {
    Spit(base_ / "victim.txt", "keep me");
    Spit(base_ / "victim2.txt", "keep me too");
    fs::create_symlink(base_ / "victim.txt", base_ / "menu.png");
    // The temporary's name is the target's with a dot before it and ".tmp" after it. If that
    // scheme changes, this link must change too, or the test no longer covers the temporary.
    fs::create_symlink(base_ / "victim2.txt", base_ / ".menu.png.tmp");
    RunResult r = Script(json::array({Frames(2), {{"shot", (base_ / "menu.png").string()}}}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Slurp(base_ / "victim.txt"), "keep me");
    EXPECT_EQ(Slurp(base_ / "victim2.txt"), "keep me too");
    EXPECT_FALSE(fs::is_symlink(base_ / "menu.png"));
    EXPECT_TRUE(IsPng(base_ / "menu.png", nullptr, nullptr));
    // symlink_status looks at the entry itself. A plain exists() follows links, so it would miss a
    // leftover link whose target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(base_ / ".menu.png.tmp"))) << "no temporary is left behind";

    // A directory where the shot goes is a bad step, and stays as it was.
    fs::create_directories(base_ / "dir.png" / "inside");
    r = Script(json::array({Frames(1), {{"shot", (base_ / "dir.png").string()}}}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.ErrLines(), 1u) << r.err;
    // The nested directory is what gets checked, because a dir.png that was deleted and made again
    // would come back without it.
    EXPECT_TRUE(fs::is_directory(base_ / "dir.png" / "inside"));
}

// The demo's own data directory (no --data-dir) is made fresh with an unguessable name, open to
// its owner alone, and removed afterwards; its screenshots replace links planted in --out.
TEST_F(CommandLineE2eTest, TheDemoWritesOnlyWhereItShould) {
    fs::path tmp = base_ / "tmp", out = base_ / "shots";
    fs::create_directories(tmp);
    fs::create_directories(out);
    Spit(base_ / "victim.txt", "keep me");
    fs::create_symlink(base_ / "victim.txt", out / "01-main-menu.png");
    fs::path done = base_ / "done";
    // The subshell runs in the background so that the test can watch while the demo works. The
    // order inside it matters: the status is written before `done` is touched, so whoever sees
    // `done` can read a complete status.
    std::string cmd = "(TMPDIR=" + Quote(tmp.string()) + " SDL_AUDIODRIVER=dummy " + Quote(TOWER_EXE) + " demo --out " + Quote(out.string()) +
                      " >/dev/null 2>&1; echo $? >" + Quote((base_ / "status").string()) + "; touch " + Quote(done.string()) + ") &";
    // This 0 says only that the shell put the job in the background; the demo's own status is read
    // from the file further down.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Watch the temporary directory while the demo runs.
    std::set<std::string> seen;
    bool privateOnly = true;
    // 6000 rounds of 5 ms give the demo at least 30 seconds before the test gives up.
    for (int i = 0; i < 6000 && !fs::exists(done); ++i) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(tmp, ec)) {
            // Each name is examined once, when it is first seen, so the permissions judged are
            // those from early in the directory's life.
            if (!seen.insert(e.path().filename().string()).second) continue;
            fs::file_status st = fs::symlink_status(e.path(), ec);
            // The mask is 077: 0700 leaves nothing and passes, while 0750 leaves 050 and fails. A
            // directory removed between listing and status sets `ec` and is not held against the
            // demo.
            if (!ec && (st.permissions() & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none) privateOnly = false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(fs::exists(done)) << "the demo ended";
    EXPECT_EQ(Slurp(base_ / "status"), "0\n");
    // One data directory for its own tour, one for each saved game of the walkthrough it visits.
    size_t own = 0, visits = 0;
    for (const std::string& name : seen) {
        // Any name without the first prefix is counted as a visit for the moment; the prefix check
        // below then fails if it is something else.
        const std::string stem = name.rfind("tower-demo-data-", 0) == 0 ? "tower-demo-data-" : "tower-demo-visit-";
        (stem == "tower-demo-data-" ? own : visits) += 1;
        EXPECT_EQ(name.rfind(stem, 0), 0u) << name;
        // mkdtemp fills in six characters at the end of its template, hence the 6.
        EXPECT_EQ(name.size(), stem.size() + 6) << name;
    }
    EXPECT_EQ(own, 1u) << "one data directory of its own";
    EXPECT_GE(visits, 1u) << "the shipped saves are visited, each in a directory of its own";
    EXPECT_TRUE(privateOnly) << "made as mkdtemp makes it, for its owner alone";
    EXPECT_TRUE(fs::is_empty(tmp)) << "and removed afterwards";
    EXPECT_EQ(Slurp(base_ / "victim.txt"), "keep me");
    EXPECT_FALSE(fs::is_symlink(out / "01-main-menu.png"));
    EXPECT_TRUE(IsPng(out / "01-main-menu.png", nullptr, nullptr));
}

// The demo visits the walkthrough's saved games after its tour, each in a data directory of its
// own: a save of a content root given first is entered and its demo.steps played; a broken step
// list stops the demo with one line.
TEST_F(CommandLineE2eTest, DemoVisitsTheWalkthroughsSavesInTheirOwnDataDirectories) {
    fs::path content = base_ / "content", save = content / "Walkthrough/Saves/99-fixture";
    // The coin amounts, 4321 here and 777 in the visited save, tell the two games apart in the
    // checks below.
    Put("Data1/MainData", R"({"isNew":false,"coin":4321,"quitLv":1})");
    Spit(save / "MainData", R"({"isNew":false,"coin":777,"hp":999,"quitLv":1,"isFirstOpenDoor":false})");
    // The shot is a bare name with no folder or extension; the demo places it in --out, with a
    // number in front.
    Spit(save / "demo.steps", R"([{"dump":true},{"shot":"fixture-game"}])");
    fs::path out = base_ / "shots";
    RunResult r = Command({"demo", "--out", out.string(), "--data-dir", data_.string(), "--content", content.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_NE(std::find_if(names.begin(), names.end(), [](const std::string& n) { return n.find("fixture-game") != std::string::npos; }),
              names.end())
        << "the visit's screenshot is numbered on after the tour's";
    json visit;
    // Printed lines without a frame and data are passed over, and the last dump with 777 coins is
    // kept. If none matches, `visit` stays null and the assertion below stops the test.
    for (const json& l : r.lines)
        if (l.contains("frame") && l.contains("data") && l["data"].value("coin", 0) == 777) visit = l;
    ASSERT_TRUE(visit.is_object()) << "the visit played the saved game";
    EXPECT_EQ(visit["hero"]["hp"], 999);
    EXPECT_EQ(GetJson("Data1/MainData").value("coin", 0), 4321) << "the player's own games are not touched by a visit";

    // The same save is used again with its step list spoilt, so the list is the one thing that
    // differs from the run that passed.
    Spit(save / "demo.steps", "{not a list");
    RunResult broken = Command({"demo", "--out", out.string(), "--data-dir", data_.string(), "--content", content.string()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.ErrLines(), 1u) << broken.err;
    EXPECT_NE(broken.err.find("demo.steps"), std::string::npos) << broken.err;
}

TEST_F(CommandLineE2eTest, DemoWritesItsNumberedScreenshotsAndUsesTheGivenDataDirectory) {
    fs::path out = base_ / "shots";
    RunResult r = Command({"demo", "--out", out.string(), "--data-dir", data_.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out)) names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order. Two-digit prefixes make the order of the names the
    // order of the numbers, up to 99.
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 5u);
    for (size_t i = 0; i < names.size(); ++i) {
        char prefix[32];
        // Index 0 expects "01-", index 1 "02-" and so on. A gap or a repeated number shifts the
        // names against the index, so it fails here.
        std::snprintf(prefix, sizeof prefix, "%02zu-", i + 1);
        EXPECT_EQ(names[i].rfind(prefix, 0), 0u) << names[i];
        EXPECT_EQ(fs::path(names[i]).extension(), ".png") << names[i];
        int w = 0, h = 0;
        EXPECT_TRUE(IsPng(out / names[i], &w, &h)) << names[i];
        EXPECT_EQ(w, 1280);
        EXPECT_EQ(h, 720);
    }
    EXPECT_TRUE(Has("Data1/MainData")) << "the demo plays in the data directory it was given";
    for (const char* part :
         {"greeting", "walk", "door-opened", "companion-joins", "forecast-overlay", "monster-manual", "battle", "coins-to-hero", "floor-2",
          "shop-purchase", "attack-up", "shop-no-coins", "refused-fight", "stairs-panel", "back-on-floor-1",
          // the walkthrough's saved games: a block each, the princess, the demon king and the ending
          "11-floor11", "21-floor21", "princess-curse", "51-floor51", "demon-king-last-words", "ending"})
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; }))
            << "the tour shows " << part;
    json game = GetJson("Data1/MainData");
    EXPECT_EQ(game.value("shop1Buy", 0), 1) << "the tour buys once at the shop with the coin it fought for";
    // The default of -1 makes a missing coin member fail, where a default of 0 would look like a
    // spent purse.
    EXPECT_EQ(game.value("coin", -1), 0);
    EXPECT_EQ(game.value("monsterNum", 0), 1) << "the tour's own game owns a monster manual";
    EXPECT_TRUE(game.value("isOpenEnemyInfo", false)) << "the tour switches the monster overlays on";
}

TEST_F(CommandLineE2eTest, DemoInADirectoryWithGamesPlaysANewSlotAndLeavesTheOthers) {
    // Games whose overlays are already on, with a hole in the numbering that the game closes
    // when it starts (Data3 becomes Data2), so the tour's new slot is the third row.
    MainData kept = MainData::Fresh();
    kept.coin = 77;
    kept.isOpenEnemyInfo = true;
    json record = ToJson(kept);
    // The same record goes into both slots and is compared whole afterwards, so a change to any
    // member of either game is noticed.
    Put("Data1/MainData", record.dump());
    Put("Data3/MainData", record.dump());
    fs::path out = base_ / "shots";
    RunResult r = Command({"demo", "--out", out.string(), "--data-dir", data_.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(GetJson("Data1/MainData"), record) << "the games already there are not played";
    EXPECT_EQ(GetJson("Data2/MainData"), record);
    // Data3 held a kept game before the run. After the renumbering its name is free again, so this
    // file belongs to the tour's new slot.
    json made = GetJson("Data3/MainData");
    EXPECT_EQ(made.value("shop1Buy", 0), 1) << "the tour played the slot it made";
    EXPECT_EQ(made.value("monsterNum", -1), 0) << "only a directory without games gets the seeded tools";
    EXPECT_TRUE(fs::exists(out / "03-new-slot.png"));
    // These two shots belong to the tools that only an empty directory is given, so neither may
    // turn up under any number.
    for (const auto& e : fs::directory_iterator(out))
        for (const char* seededOnly : {"monster-manual", "stairs-panel"})
            EXPECT_EQ(e.path().filename().string().find(seededOnly), std::string::npos) << e.path();
}

}  // namespace
}  // namespace e2e
