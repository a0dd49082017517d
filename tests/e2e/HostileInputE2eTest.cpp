// Hostile files and odd input through the real executable: bytes that are not UTF-8, deep
// nesting, endless or special files, wrongly typed content, oversized maps, symbolic links in
// the data directory, unreadable saves, trailing bytes, a clock at its limit and odd slot names.
#include <sys/stat.h>
#include <unistd.h>

#include "e2e/E2e.h"
#include "platform/JsonFields.h"
#include "save/MainData.h"

namespace e2e {
namespace {

// Leaving to the main menu saves the floor, the game and the settings.
const std::vector<json> kSaveAndLeave = {Click("GamePanel/RPanel/Setting/Image"), Click("SettingPanel/ReMain"), Wait(1.0)};

// Shares the helpers for a private content root and for counting log lines. Tests break one input,
// run the executable on it, and then look at the exit status, the error output, the dumped log and
// the files left behind.
class HostileInputE2eTest : public E2eTest {
protected:
    // A content root of the test's own, searched before the built-in content.
    fs::path Content(const std::string& rel, const std::string& text) {
        Spit(base_ / "content" / rel, text);
        return base_ / "content";
    }
    // Has to be passed to Script by a test that wrote content files; without these arguments the
    // run is not pointed at the test's own root.
    std::vector<std::string> WithContent() { return {"--content", (base_ / "content").string()}; }
    static size_t Count(const json& log, const std::string& prefix) {
        size_t n = 0;
        // The type test comes first because get<std::string>() throws on a value that is no
        // string. Searching backwards from position 0 can match at the very start alone, so a
        // prefix found in the middle of a line is not counted.
        for (const json& l : log) n += l.is_string() && l.get<std::string>().rfind(prefix, 0) == 0;
        return n;
    }
};

// ---- bytes that are not UTF-8 ----

TEST_F(HostileInputE2eTest, ATextMemberThatIsNotUtf8FailsAloneAndTheDumpStaysValid) {
    // The byte 0xff cannot occur in UTF-8. It sits inside a string here, so the JSON structure
    // around it is still intact and the other members can be read.
    Put("Data1/MainData", "{\"playerName\":\"\xff\",\"hp\":7,\"coin\":3}");
    RunResult r = Script(Then(SavePanelFromMenu(), {Read(Row(1, "Name/Text")), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json d = r.LastDump();
    EXPECT_EQ(d["data"]["playerName"], "勇者") << "the field keeps its built value";
    EXPECT_EQ(d["data"]["hp"], 7) << "the other fields are read";
    EXPECT_EQ(r.Text(Row(1, "Name/Text")), "勇者");
    EXPECT_GE(Count(d["log"], "读取失败；MainData: playerName: text is not valid UTF-8"), 1u) << d["log"].dump();
}

TEST_F(HostileInputE2eTest, AFileThatIsNotUtf8OutsideItsStringsIsALoggedReadFailure) {
    // The stray byte stands where a member name should begin, so the file cannot be parsed at all
    // and the readable hp of 7 is lost with it: the dump shows 110.
    Put("Data1/MainData", "{\"hp\":7,\xff}");
    RunResult r = Script({Frames(1), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    json d = r.LastDump();
    EXPECT_EQ(d["data"]["hp"], 110) << "a fresh record";
    EXPECT_EQ(Count(d["log"], "读取失败；"), 1u) << d["log"].dump();
}

// ---- scripts: nesting, size, special files ----

struct BadInput {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    // A plain function pointer takes lambdas without captures, hence the directory as an argument.
    // The file is made when the test body runs, as base_ is a member of the fixture and does not
    // exist while the tests are being registered.
    std::string (*make)(const fs::path& dir);  // returns the path given as the script
    const char* reason;
};

// WithParamInterface adds the parameter to a fixture that already derives from the ordinary test
// class.
class BadScriptFileE2eTest : public HostileInputE2eTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadScriptFileE2eTest, IsRefusedWithStatusTwoAndOneLine) {
    const std::string file = GetParam().make(base_);
    // Command is used instead of Script because the script file itself is the faulty input and its
    // path must reach the executable as it is.
    RunResult r = Command({"script", file, "--data-dir", data_.string()});
    // Refused scripts end with 2, while the broken content files further down end with 1.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.ErrLines(), 1u) << r.err;
    EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
}

// DeepArray is not closed either, yet the depth has to be the reason given. TrailingNul passes a
// length because a C string would end at the NUL: 14 bytes of valid script, the NUL and the 4
// bytes of junk make 19.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadScriptFileE2eTest,
    ::testing::Values(
        BadInput{"DeepArray", [](const fs::path& d) { Spit(d / "s.json", std::string(100000, '[')); return (d / "s.json").string(); },
                 "nested deeper than 256 levels"},
        BadInput{"DeepInAStep",
                 [](const fs::path& d) {
                     // The brackets balance, so the depth alone is at fault: 300 arrays inside the
                     // object and the outer array make 302 levels, over the limit of 256.
                     Spit(d / "s.json", "[{\"frames\":" + std::string(300, '[') + std::string(300, ']') + "}]");
                     return (d / "s.json").string();
                 },
                 "nested deeper than 256 levels"},
        BadInput{"TrailingNul",
                 [](const fs::path& d) { Spit(d / "s.json", std::string("[{\"frames\":1}]\0junk", 19)); return (d / "s.json").string(); },
                 "NUL byte"},
        BadInput{"NotUtf8", [](const fs::path& d) { Spit(d / "s.json", "[{\"click\":\"\xff\"}]"); return (d / "s.json").string(); },
                 "UTF-8"},
        BadInput{"Device", [](const fs::path&) { return std::string("/dev/zero"); }, "a device"},
        BadInput{"Fifo",
                 [](const fs::path& d) {
                     ::mkfifo((d / "fifo").c_str(), 0600);
                     // Nothing writes to this FIFO, and a plain blocking open for reading would
                     // wait for a writer, so the file's type has to be noticed without such a
                     // wait.
                     return (d / "fifo").string();
                 },
                 "a FIFO"},
        BadInput{"Directory", [](const fs::path& d) { return d.string(); }, "a directory"},
        BadInput{"TooLarge",
                 [](const fs::path& d) {
                     // Between the brackets lie 17 x 1048576 = 17825792 blanks, which is still a
                     // valid empty array, so its size is the one ground for refusal. The temporary
                     // stream closes at the end of the statement, before the path is returned.
                     std::ofstream(d / "big.json") << "[" << std::string(17u << 20, ' ') << "]";
                     return (d / "big.json").string();
                 },
                 "too large"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileInputE2eTest, ADeeplyNestedSaveIsAReadFailureNotACrash) {
    // Two kinds of depth: this file never closes its 100000 brackets, while the room file below is
    // balanced and would parse but for its 5000 levels.
    Put("Data1/MainData", "{\"hp\":" + std::string(100000, '['));
    Put("Data1/Room1", "{\"enemyData\":" + std::string(5000, '[') + std::string(5000, ']') + "}");
    RunResult r = Script(Then(InGame(), {Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.LastDump()["floor"], 1);
    EXPECT_GE(Count(r.Dump(0)["log"], "读取失败；"), 1u) << r.Dump(0)["log"].dump();
}

// ---- content faults ----

TEST_F(HostileInputE2eTest, AWronglyTypedAnimationStopsTheStartNamingItsFile) {
    // The file is valid JSON with a number where the name of a state is expected. Unlike the
    // faulty maps further down, this ends the run before the menu is reached.
    Content("Anim/Pulse.json", R"({"default":1,"states":{"Pulse":{"duration":2.4}}})");
    RunResult r = Script(Menu(), WithContent());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.ErrLines(), 1u) << r.err;
    EXPECT_NE(r.err.find("Anim/Pulse.json: default: expected a string"), std::string::npos) << r.err;
}

TEST_F(HostileInputE2eTest, ABrokenClipOrPictureIsNamedFirstInTheStartMessage) {
    struct Case {
        const char* rel;
        const char* text;
        const char* what;
    };
    // In order: JSON that breaks off, complete JSON followed by a byte that is not UTF-8, and an
    // empty picture.
    const Case cases[] = {{"Audio/mainBgm.json", "{\"bpm\":", "Audio/mainBgm.json: invalid JSON"},
                          {"Audio/mainBgm.json", "{\"bpm\":1}\xff", "Audio/mainBgm.json: invalid JSON"},
                          {"Art/Logo.txt", "", "Art/Logo.txt: "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rel);
        // Clears the previous case's file; otherwise the broken clip would still be there when the
        // picture is tried.
        fs::remove_all(base_ / "content");
        Content(c.rel, c.text);
        RunResult r = Script(Menu(), WithContent());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.ErrLines(), 1u) << r.err;
        const size_t at = r.err.find(c.what);
        ASSERT_NE(at, std::string::npos) << r.err;
        // Both searches give the same position only if "used by" does not occur before the broken
        // file's name. They also agree when the phrase is absent altogether.
        EXPECT_EQ(r.err.find("used by"), r.err.find("used by", at)) << "the broken file comes first: " << r.err;
    }
}

// A copy of floor 1 with one change, as a content root of the test's own.
class FloorFaultE2eTest : public HostileInputE2eTest {
protected:
    // Starts from the real map, so the change passed in is the single fault. The tileset is copied
    // unaltered into the same folder as the map.
    void Floor(const std::function<void(json&)>& change) {
        json map = json::parse(Slurp(fs::path(TOWER_TEST_DIR) / ".." / "content" / "Lv" / "Lv1.tmj"));
        change(map);
        Content("Lv/Lv1.tmj", map.dump());
        Content("Lv/floors.tsj", Slurp(fs::path(TOWER_TEST_DIR) / ".." / "content" / "Lv" / "floors.tsj"));
    }
};

// Index of floor 1's staircase layer, wherever the map keeps it.
size_t StairLayer(const json& map) {
    // The map is const here, so operator[] cannot add a missing key: each layer looked at must
    // have a name.
    for (size_t i = 0; i < map["layers"].size(); ++i)
        if (map["layers"][i]["name"] == "stairParent") return i;
    // Without a staircase layer the change would land in layer 0, and the expected message about
    // stairParent would not appear.
    return 0;
}

TEST_F(FloorFaultE2eTest, AWronglyTypedOrOversizedMapIsLoggedWithItsFileAndTheGameGoesOn) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        const char* what;
    };
    // Each expected text gives the file and the way to the member. The huge map would have
    // 10000000000 cells; both sides are over the limit, and the width is the one reported.
    const Case cases[] = {
        {"visible", [](json& m) { m["layers"][0]["visible"] = "no"; }, "Lv1.tmj: layers[0]: groundTile.visible: expected true or false"},
        {"huge", [](json& m) { m["width"] = 100000; m["height"] = 100000; }, "Lv1.tmj: width: expected an integer from 1 to 1024"},
        {"object x", [](json& m) { m["layers"][StairLayer(m)]["objects"][0]["x"] = "left"; }, "stairParent.objects[0]: x: expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an emptied content root, so that the map of the case before cannot answer
        // for this one.
        fs::remove_all(base_ / "content");
        Floor(c.change);
        RunResult r = Script(Then(InGame(), {Dump()}), WithContent());
        ASSERT_EQ(r.status, 0) << r.err;
        bool named = false;
        // The line may appear in any dump, so all are searched. get<std::string>() throws if a log
        // entry is not a string.
        for (const json& d : r.Dumps())
            for (const json& l : d["log"]) named = named || l.get<std::string>().find(c.what) != std::string::npos;
        EXPECT_TRUE(named) << r.LastDump()["log"].dump();
    }
}

// ---- symbolic links in the data directory ----

TEST_F(HostileInputE2eTest, ALinkedSlotIsNoSlotAndNothingIsWrittenThroughIt) {
    const fs::path outside = base_ / "outside";
    fs::create_directories(outside);
    // The coins tell the folders apart: 1, 2 and 4 for the real slots, 999 for the file behind the
    // link.
    Spit(outside / "MainData", R"({"coin":999})");
    Put("Data1/MainData", R"({"coin":1})");
    Put("Data2/MainData", R"({"coin":2})");
    Put("Data4/MainData", R"({"coin":4})");
    fs::create_directory_symlink(outside, data_ / "Data3");

    // The first run looks at row 3 and loads it without leaving the game. The second loads the
    // same row and leaves through the menu, so that a save is made. Both use one data directory,
    // and the checks below come after both.
    RunResult r = Script(Then(SavePanelFromMenu(), {Dump(), Read(Row(3, "Coin/Text")), Read(Row(3, "Lv/Text")),
                                                    Click(Row(3, "Choose/Image")), Click("GameSavePanel/Content/Enter/Image"),
                                                    Wait(1.0), Dump()}));
    RunResult saved = Script(Then(Then(json::array({Frames(1), Click("MainPanel/Start"), Click(Row(3, "Choose/Image")),
                                                     Click("GameSavePanel/Content/Enter/Image"), Wait(1.0)}),
                                       kSaveAndLeave),
                                  {Dump()}));
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(GetJson("Data4/MainData")["coin"], 4) << "the chosen game is saved into its own slot";
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Count(r.Dump(0)["log"], "存档文件夹 Data3 是符号链接，不算存档"), 1u) << r.Dump(0)["log"].dump();
    // The rows follow the real folders, not the numbers in their names: Data1, Data2 and Data4
    // fill rows 1 to 3. Showing 999 here would mean the link had been read.
    EXPECT_EQ(r.Text(Row(3, "Coin/Text")), "4") << "row 3 shows the next real slot";
    EXPECT_EQ(Slurp(outside / "MainData"), R"({"coin":999})");
    // Leaving also saves the floor, so a save written through the link would have left a Room1
    // here.
    EXPECT_FALSE(fs::exists(outside / "Room1"));
    EXPECT_EQ(r.LastDump()["data"]["coin"], 4);
    EXPECT_TRUE(fs::is_symlink(data_ / "Data3"));
}

TEST_F(HostileInputE2eTest, ALinkedSettingsFolderOrLogFileIsRefusedAndTheGameGoesOn) {
    const fs::path outside = base_ / "outside";
    fs::create_directories(outside);
    Spit(outside / "log.txt", "");
    // The link stands in for the whole settings folder, and the next one for the log file alone.
    // The run then leaves to the menu, so that the settings are due to be saved.
    fs::create_directory_symlink(outside, data_ / "Game");
    fs::create_symlink(outside / "log.txt", data_ / "tower.log");
    RunResult r = Script(Then(Then(InGame(), kSaveAndLeave), {Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(outside / "GameData"));
    EXPECT_EQ(Slurp(outside / "log.txt"), "") << "no log line went through the link";
    // With the log file refused, the messages are looked for in the error output.
    EXPECT_NE(r.err.find("tower.log is a symbolic link"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Game 是符号链接"), std::string::npos) << r.err;
    EXPECT_TRUE(Has("Data1/MainData")) << "the game itself is saved";
}

// ---- unreadable saves, trailing bytes ----

TEST_F(HostileInputE2eTest, AnUnreadableSaveIsMovedAsideOnceBeforeTheFirstSaveOverIt) {
    Put("Data1/MainData", "{oops");
    // 19 bytes of valid JSON, a NUL and 7 more bytes make 27. The length is needed here and in the
    // comparison below, because a string built from the literal alone would end at the NUL.
    Put("Data1/Room1", std::string("{\"itemData\":[true]}\0garbage", 27));
    RunResult r = Script(Then(Then(InGame(), kSaveAndLeave), {Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Get("Data1/MainData.unreadable"), "{oops") << "the player's file is kept";
    EXPECT_EQ(Get("Data1/Room1.unreadable"), std::string("{\"itemData\":[true]}\0garbage", 27));
    EXPECT_TRUE(GetJson("Data1/MainData").is_object()) << "and a readable game saved beside it";
    EXPECT_TRUE(HasLine(r.Dump(0)["log"], "读取失败的存档已移到 MainData.unreadable")) << r.Dump(0)["log"].dump();
    EXPECT_TRUE(HasLine(r.Dump(0)["log"], "读取失败的存档已移到 Room1.unreadable")) << r.Dump(0)["log"].dump();

    // A second run reads the new files and moves nothing again.
    RunResult again = Script(Then(Then(InGame(), kSaveAndLeave), {Dump()}));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_FALSE(Has("Data1/MainData.unreadable.2"));
    EXPECT_EQ(Count(again.Dump(0)["log"], "读取失败；"), 0u) << again.Dump(0)["log"].dump();
}

TEST_F(HostileInputE2eTest, TrailingBytesOrADirectoryWhereASaveBelongsAreLogged) {
    // 8 bytes of valid JSON, the NUL and 7 more bytes make 16. A reader that stopped at the NUL
    // would take hp 1 from it.
    Put("Data1/MainData", std::string("{\"hp\":1}\0garbage", 16));
    // A folder takes the place of the settings file, so that reading it fails for a reason other
    // than its contents.
    fs::create_directories(data_ / "Game" / "GameData");
    RunResult r = Script({Frames(1), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    json d = r.LastDump();
    EXPECT_EQ(d["data"]["hp"], 110) << "not hp 1: the file is refused whole";
    EXPECT_TRUE(HasLine(d["log"], "读取失败；" + (data_ / "Data1" / "MainData").string() + ": NUL byte")) << d["log"].dump();
    EXPECT_TRUE(HasLine(d["log"], "读取失败；" + (data_ / "Game" / "GameData").string() + ": 是文件夹")) << d["log"].dump();
}

TEST_F(HostileInputE2eTest, AnUnreadableFileIsMovedAsideBeforeItIsSavedOver) {
    Put("Data1/MainData", R"({"coin":5})");
    // Root reads files of mode 000, so as root the game runs as an unprivileged user.
    std::vector<std::string> extra;
    // When root cannot be dropped the test is skipped: the file would be readable after all and
    // nothing would be moved aside.
    if (::geteuid() == 0) {
        std::optional<std::vector<std::string>> asNobody = RunAsNobody();
        if (!asNobody) GTEST_SKIP() << "no way to drop root here";
        extra = *asNobody;
    }
    // The text is valid JSON, so the missing read permission is the sole reason for the failure.
    fs::permissions(data_ / "Data1" / "MainData", fs::perms::none);
    RunResult r = Script(Then(Then(InGame(), kSaveAndLeave), {Dump()}), extra);
    ASSERT_EQ(r.status, 0) << r.err;
    // Moving a file keeps its mode, so reading has to be allowed again before Get. This call
    // throws if the file does not exist, which fails the test when nothing was moved.
    fs::permissions(data_ / "Data1" / "MainData.unreadable", fs::perms::owner_read);
    EXPECT_EQ(Get("Data1/MainData.unreadable"), R"({"coin":5})");
}

// ---- the play clock at its limit ----

TEST_F(HostileInputE2eTest, APlayClockBeyondTheIntRangeSaturatesInsteadOfWrapping) {
    // 3e9 is above the 32-bit maximum of 2147483647 and would wrap to -1294967296. Held as a float
    // it is exact, with neighbours 256 apart, so the time of a few frames is rounded away and the
    // comparison below can be exact.
    Put("Data1/MainData", R"({"timer":3e9,"playTimer":0})");
    Put("Data2/MainData", R"({"timer":3.4e38})");
    RunResult r = Script(Then(InGame(), {Frames(2), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.LastDump()["data"]["playTimer"], 3000000000LL);
    RunResult big = Script(Then(SavePanelFromMenu(), {Click(Row(2, "Choose/Image")), Click("GameSavePanel/Content/Enter/Image"),
                                                      Wait(1.0), Frames(2), Dump()}));
    ASSERT_EQ(big.status, 0) << big.err;
    // 3.4e38 is far above the 64-bit maximum of about 9.2e18. Converting such a value to an
    // integer is undefined in C++, so the limit has to be applied before the conversion.
    EXPECT_EQ(big.LastDump()["data"]["playTimer"], INT64_MAX) << "the clock stops at the largest value";
}

// ---- slot names that are not slots ----

TEST_F(HostileInputE2eTest, NamesThatAreNotDataAndANumberGiveNoRow) {
    Put("Data1/MainData", R"({"coin":1})");
    Put("Data2/MainData", R"({"coin":2})");
    for (const char* odd : {"DataX", "Data01", "Data0", "Data2x", "Data99999999999"}) fs::create_directories(data_ / odd);
    // The dump is taken before the last read, because that read is meant to fail: with Data2
    // deleted there is no second row, and the run ends with status 2.
    RunResult r = Script(Then(SavePanelFromMenu(), {Read(Row(2, "Coin/Text")), Click("GameSavePanel/Content/Delete/Image"),
                                                    Click(Row(2, "Delete/Image")), Frames(1), Dump(), Read(Row(2))}));
    EXPECT_EQ(r.status, 2) << "only one row is left: " << r.err;
    EXPECT_EQ(r.Text(Row(2, "Coin/Text")), "2");
    EXPECT_FALSE(Has("Data2"));
    // Deleting row 2 must remove Data2 and leave the odd folders alone. One of them counted as a
    // slot could also have taken over the row that was emptied.
    for (const char* odd : {"DataX", "Data01", "Data0", "Data2x", "Data99999999999"}) EXPECT_TRUE(Has(odd)) << odd;
    EXPECT_TRUE(HasLine(r.LastDump()["notices"], "<color=yellow> 删除 </color>成功"));
}

}  // namespace
}  // namespace e2e
