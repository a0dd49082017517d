// Start-up through the real executable: the main menu on a device without saves, and save
// files that cannot be read, which must end in fresh records and a log line, never a crash.
#include "e2e/E2e.h"
#include "platform/JsonFields.h"
#include "save/GameData.h"
#include "save/MainData.h"

namespace e2e {
namespace {

// The record goes through JSON text and back so that it is compared in the same parsed form as the
// record in a dump.
json FreshMain() {
    MainData d = MainData::Fresh();
    return json::parse(ToJson(d).dump());
}

json FreshGame() {
    GameData g = GameData::Fresh();
    return json::parse(ToJson(g).dump());
}

class StartupE2eTest : public E2eTest {};

// The script presses nothing, so whatever the dump shows comes from start-up alone.
TEST_F(StartupE2eTest, FirstStartShowsTheMenuWithFreshRecordsAndWritesNoSave) {
    RunResult r = Script(json::array({Frames(2), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    json d = r.Dump(0);
    ASSERT_TRUE(d.is_object());

    EXPECT_EQ(d["panels"], json::array({"MainPanel"}));
    EXPECT_EQ(d["floor"], nullptr);
    EXPECT_EQ(d["hero"]["active"], false);
    EXPECT_EQ(d["canSceneClick"], false) << "the menu blocks map taps";
    // One block, held by the menu. Tests that open and close panels over the menu expect to come
    // back to this number.
    EXPECT_EQ(d["sceneClickNum"], 1);
    EXPECT_EQ(d["dataNum"], 1);
    EXPECT_EQ(d["music"], (json{{"clip", "mainBgm"}, {"volume", 0.2}, {"on", true}}));

    EXPECT_EQ(d["data"], FreshMain());
    // The comparison above would follow any change to Fresh(). These literal values pin the
    // starting record itself.
    EXPECT_EQ(d["data"]["hp"], 110);
    EXPECT_EQ(d["data"]["attack"], 10);
    EXPECT_EQ(d["data"]["armor"], 10);
    EXPECT_EQ(d["data"]["quitLv"], 1);
    EXPECT_EQ(d["data"]["unlockLv"].size(), 80u);
    EXPECT_EQ(d["data"]["unlockLv"][0], true);
    // With entry 0 already known to be true, a count of 1 means the other 79 floors are locked.
    EXPECT_EQ(std::count(d["data"]["unlockLv"].begin(), d["data"]["unlockLv"].end(), json(true)), 1);
    EXPECT_EQ(d["gameData"], FreshGame());
    EXPECT_EQ(d["gameData"]["oriBgmVolum"], 0.2);
    EXPECT_EQ(d["hero"]["hp"], 110);

    EXPECT_EQ(d["log"], json::array()) << "missing files are the normal first start, not a read failure";
    EXPECT_EQ(d["sounds"], json::array());
    // Saves go into Game and into folders beginning with Data, such as Data1. Other names are
    // allowed, since a run may leave files that are not saves.
    for (const std::string& n : Names()) EXPECT_TRUE(n.rfind("Data", 0) != 0 && n != "Game") << n << " written before any save";
}

// The text is a C string, so a case cannot contain a zero byte: it would end the file there.
struct BadFile {
    const char* name;
    const char* text;
};

class UnreadableMainDataE2eTest : public E2eTest, public ::testing::WithParamInterface<BadFile> {};

// The save panel is opened as well, because its row has to cope with the same unreadable file as
// the current record.
TEST_P(UnreadableMainDataE2eTest, GivesAFreshRecordALogLineAndAFreshRowAndLeavesTheFile) {
    Put("Data1/MainData", GetParam().text);
    RunResult r = Script(Then(SavePanelFromMenu(), {Dump(), Read(Row(1, "Hp/Text")), Read(Row(1, "Stair/Text")),
                                                    Read(Row(1, "Lv/Text"))}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    json d = r.Dump(0);
    EXPECT_EQ(d["data"], FreshMain());
    EXPECT_TRUE(HasLine(d["log"], "读取失败；")) << d["log"].dump();
    EXPECT_EQ(d["hero"]["hp"], 110);
    // Row 1 shows the fresh values rather than an empty slot: 110 hit points, floor 1 and the
    // default name 存档1.
    EXPECT_EQ(r.Text(Row(1, "Hp/Text")), "110");
    EXPECT_EQ(r.Text(Row(1, "Stair/Text")), "1 层");
    EXPECT_EQ(r.Text(Row(1, "Lv/Text")), "存档1");
    EXPECT_EQ(Get("Data1/MainData"), GetParam().text) << "reading must not rewrite the file";
}

// Array, Null and Text are valid JSON but not objects, so parsing alone does not reject them.
// Empty and Blank hold no value at all, and Truncated stops after a member's colon.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableMainDataE2eTest,
                         ::testing::Values(BadFile{"Empty", ""}, BadFile{"Blank", "  \n\t"},
                                           BadFile{"Truncated", "{\"coin\":5,\"hp\":"},
                                           BadFile{"NotJson", "coin=5"}, BadFile{"Array", "[1,2,3]"},
                                           BadFile{"Null", "null"}, BadFile{"Text", "\"MainData\""},
                                           BadFile{"BinaryJunk", "\x01\x02\xff\xfe"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupE2eTest, WrongTypedMembersAreReadFieldByField) {
    // hp and playerName are unusable: they keep the values a constructed record has, the rest loads.
    Put("Data1/MainData", R"({"coin":5,"hp":"lots","redKey":2,"playerName":7,"unlockLv":3})");
    // openAud holds a text instead of a boolean and keeps its constructed value, true, while the
    // members around it load.
    Put("Game/GameData", R"({"openBgm":true,"openAud":"no","isJumpDamageNum":true})");
    RunResult r = Script(json::array({Frames(2), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json d = r.Dump(0);
    EXPECT_EQ(d["data"]["coin"], 5);
    EXPECT_EQ(d["data"]["redKey"], 2);
    // The value is 0, not the 110 of a fresh record: one bad member does not turn the load into a
    // new game.
    EXPECT_EQ(d["data"]["hp"], 0);
    EXPECT_EQ(d["data"]["playerName"], "勇者");
    // A number in place of the list leaves the constructed list of 80 entries.
    EXPECT_EQ(d["data"]["unlockLv"].size(), 80u);
    EXPECT_EQ(d["gameData"]["openAud"], true);
    EXPECT_EQ(d["gameData"]["isJumpDamageNum"], true);
    // Here the text after the semicolon names the record, which tells the two files apart. The
    // tests with wholly unreadable files check only the part before it.
    EXPECT_TRUE(HasLine(d["log"], "读取失败；MainData")) << d["log"].dump();
    EXPECT_TRUE(HasLine(d["log"], "读取失败；GameData")) << d["log"].dump();
}

TEST_F(StartupE2eTest, ASavedGameWithAByteOrderMarkLoadsWithoutALogLine) {
    // EF BB BF is the UTF-8 byte order mark. The brace after it is not a hex digit, so the last
    // escape ends where it should.
    Put("Data1/MainData", "\xEF\xBB\xBF{\"coin\":9,\"hp\":77}");
    RunResult r = Script(json::array({Frames(2), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json d = r.Dump(0);
    EXPECT_EQ(d["data"]["coin"], 9);
    EXPECT_EQ(d["hero"]["hp"], 77);
    EXPECT_EQ(d["log"], json::array());
}

TEST_F(StartupE2eTest, UnreadableSettingsGiveFreshSettings) {
    // The text breaks off inside a member name, after openBgm was already given as false. Nothing
    // of it may be kept, which the music check below relies on.
    Put("Game/GameData", R"({"openBgm":false,"oriBgmV)");
    RunResult r = Script(json::array({Frames(2), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json d = r.Dump(0);
    EXPECT_EQ(d["gameData"], FreshGame());
    EXPECT_EQ(d["music"]["clip"], "mainBgm") << "fresh settings have the music on";
    EXPECT_TRUE(HasLine(d["log"], "读取失败；")) << d["log"].dump();
}

TEST_F(StartupE2eTest, StoredMusicOffStartsNoMenuMusic) {
    Put("Game/GameData", R"({"openBgm":false,"oriBgmVolum":0.5,"openAud":true,"isJumpDamageNum":false})");
    RunResult r = Script(json::array({Frames(3), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json d = r.Dump(0);
    EXPECT_EQ(d["music"]["clip"], nullptr);
    EXPECT_EQ(d["music"]["volume"], 0.0);
    // Starting the menu music would have put its own 0.2 in place of the 0.5.
    EXPECT_EQ(d["gameData"]["oriBgmVolum"], 0.5) << "no music started, so the stored volume stays";
}

}  // namespace
}  // namespace e2e
