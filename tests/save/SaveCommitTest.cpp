// The commit of a save point's files and the start-up repair of a commit cut short, on a real
// file system; the journal's reading of hostile text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/Log.h"
#include "save/FileHandler.h"
#include "save/GameData.h"
#include "save/MainData.h"
#include "save/RoomData.h"
#include "save/SaveCommit.h"
#include "save/SaveJournal.h"

namespace fs = std::filesystem;

namespace {

// A missing file reads as an empty string, which Json() below then fails to parse, so the test
// fails there too.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The stream is a temporary, so the file is closed before the next
// statement runs.
void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Sorted, because a directory is listed in no fixed order. Names with a leading dot are included,
// so a temporary left behind shows up in a comparison; a missing directory gives an empty list.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Each test works in a directory of its own. The data directory lies one level below base_, which
// leaves room for a file outside it that a journal might try to name.
class SaveCommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Drops what was logged before this test, since the captured log is shared by the whole
        // process.
        Log::TakeCaptured();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The random number keeps two runs of the same test apart.
        base_ = fs::temp_directory_path() / ("tower-" + std::string(info->name()) + "-" + std::to_string(std::random_device{}()));
        root_ = base_ / "data";
        fs::create_directories(root_);
        files_ = FileHandler(root_.string());
    }
    void TearDown() override { fs::remove_all(base_); }

    // Writes one save point of slot Data1 in a single commit. Files added with an empty directory
    // name land in the slot's directory, while GameData goes to Game, beside the slots.
    bool Commit(int coin, int roomId, bool taken) {
        MainData m = MainData::Fresh();
        m.coin = coin;
        RoomData r;
        // One item, stored as true while it is still there: taken = false gives [true].
        r.itemData = {!taken};
        GameData g = GameData::Fresh();
        SaveCommit c;
        c.Add(m, "", "MainData");
        c.Add(r, "", "Room" + std::to_string(roomId));
        c.Add(g, "Game", "GameData");
        std::string why;
        const bool ok = files_.Commit(c, root_.string(), "Data1", why);
        EXPECT_TRUE(ok) << why;
        return ok;
    }
    nlohmann::json Json(const std::string& rel) const { return nlohmann::json::parse(ReadText(root_ / rel)); }

    fs::path base_, root_;
    FileHandler files_;
};

TEST_F(SaveCommitTest, EachCommitKeepsThePreviousFilesOfItsSetAndDropsOlderOnes) {
    // The first commit leaves .prev files as well, though there was nothing to keep: they hold
    // fresh records, as Room2.prev shows further down.
    ASSERT_TRUE(Commit(1, 1, false));
    ASSERT_TRUE(Commit(2, 1, true));
    EXPECT_EQ(Json("Data1/MainData")["coin"], 2);
    EXPECT_EQ(Json("Data1/MainData.prev")["coin"], 1);
    // The room as the first commit wrote it, with its item not yet taken.
    EXPECT_EQ(Json("Data1/Room1.prev")["itemData"], nlohmann::json::array({true}));
    EXPECT_TRUE(fs::exists(root_ / "Game/GameData.prev"));

    // Floor 2 saved for the first time: its previous file is a floor never visited, and floor
    // 1's previous file (older than the state before this commit) goes.
    ASSERT_TRUE(Commit(3, 2, true));
    EXPECT_EQ(Names(root_ / "Data1"), (std::vector<std::string>{"MainData", "MainData.prev", "Room1", "Room2", "Room2.prev"}));
    EXPECT_EQ(Json("Data1/Room2.prev")["itemData"], nlohmann::json::array());
    // Only one earlier state is kept: the 1 coin of the first commit has been replaced by the 2 of
    // the second.
    EXPECT_EQ(Json("Data1/MainData.prev")["coin"], 2);
}

TEST_F(SaveCommitTest, StartUpFinishesAJournalWhoseRenamesACrashStopped) {
    ASSERT_TRUE(Commit(1, 1, false));
    // The state a crash leaves after the journal and the first rename of commit "coin 5":
    // MainData already new, Room1 and GameData still waiting in their temporaries.
    WriteText(root_ / "Data1/MainData.prev", ReadText(root_ / "Data1/MainData"));
    WriteText(root_ / "Data1/MainData", R"({"coin":5})");
    WriteText(root_ / "Data1/.Room1.tmp", R"({"itemData":[false]})");
    WriteText(root_ / "Game/.GameData.tmp", R"({"openBgm":false})");
    SaveJournal j;
    // An entry holds the directory, the name, whether the file existed before the commit, and the
    // fresh text to use as its previous file if it did not. All three files existed, so that text
    // is empty.
    j.entries = {{"", "MainData", true, ""}, {"", "Room1", true, ""}, {"Game", "GameData", true, ""}};
    WriteText(root_ / "Data1/SaveJournal", j.ToText());
    files_.Recover();
    EXPECT_EQ(Json("Data1/MainData")["coin"], 5);
    // MainData has no temporary left, and that marks its rename as done. Doing it again would move
    // the new file over the previous one, and .prev would hold 5 instead of 1.
    EXPECT_EQ(Json("Data1/MainData.prev")["coin"], 1) << "the rename done before the crash is not repeated";
    EXPECT_EQ(Json("Data1/Room1")["itemData"], nlohmann::json::array({false}));
    EXPECT_EQ(Json("Data1/Room1.prev")["itemData"], nlohmann::json::array({true}));
    EXPECT_EQ(Json("Game/GameData")["openBgm"], false);
    // Once each file is in place the journal must go, or the next start would take the commit for
    // unfinished.
    EXPECT_FALSE(fs::exists(root_ / "Data1/SaveJournal"));
}

TEST_F(SaveCommitTest, ACommitFirstFinishesOneThatAFaultStoppedEarlierInTheSameRun) {
    ASSERT_TRUE(Commit(1, 1, false));
    // A commit of floor 1 that stopped after its journal; the next one saves floor 2.
    WriteText(root_ / "Data1/.Room1.tmp", R"({"itemData":[false]})");
    SaveJournal j;
    j.entries = {{"", "Room1", true, ""}};
    WriteText(root_ / "Data1/SaveJournal", j.ToText());
    // Leaves only the log of the second commit, which is printed if the check below fails.
    Log::TakeCaptured();
    ASSERT_TRUE(Commit(7, 2, true));
    const std::vector<std::string> log = Log::TakeCaptured();
    EXPECT_EQ(Json("Data1/Room1")["itemData"], nlohmann::json::array({false}))
        << "the stopped commit's floor landed; " << ::testing::PrintToString(log);
    EXPECT_EQ(Json("Data1/MainData")["coin"], 7);
    EXPECT_FALSE(fs::exists(root_ / "Data1/SaveJournal"));
    EXPECT_FALSE(fs::exists(root_ / "Data1/.Room1.tmp"));
}

// The journal decides whether a commit happened. Without it the temporaries count for nothing,
// even complete ones, and the files of the last finished commit stay.
TEST_F(SaveCommitTest, StartUpDiscardsTemporariesOfACommitThatNeverGotItsJournal) {
    ASSERT_TRUE(Commit(1, 1, false));
    const std::string main = ReadText(root_ / "Data1/MainData");
    WriteText(root_ / "Data1/.MainData.tmp", R"({"coin":9})");
    // A journal cut off while it was being written. It still has its temporary name, so it is
    // removed like the others and not set aside as unreadable.
    WriteText(root_ / "Data1/.SaveJournal.tmp", R"({"files":[{"dir":"","na)");
    WriteText(root_ / "Game/.GameData.tmp", R"({"openBgm":false})");
    files_.Recover();
    EXPECT_EQ(ReadText(root_ / "Data1/MainData"), main);
    // Exact listings, so a temporary left in either directory would fail the test.
    EXPECT_EQ(Names(root_ / "Data1"), (std::vector<std::string>{"MainData", "MainData.prev", "Room1", "Room1.prev"}));
    EXPECT_EQ(Names(root_ / "Game"), (std::vector<std::string>{"GameData", "GameData.prev"}));
}

TEST_F(SaveCommitTest, AJournalThatNamesAnythingButAFileOfTheDataDirectoryIsSetAsideUnused) {
    ASSERT_TRUE(Commit(1, 1, false));
    // From the data directory, ".." leads to base_, so the journal below names exactly this file.
    WriteText(base_ / "outside", "keep");
    WriteText(root_ / "Data1/SaveJournal", R"({"files":[{"dir":"..","name":"outside","had":true}]})");
    files_.Recover();
    EXPECT_EQ(ReadText(base_ / "outside"), "keep");
    // The refused journal is renamed, not deleted: its text can still be looked at, and it no
    // longer stands in the way as SaveJournal.
    EXPECT_TRUE(fs::exists(root_ / "Data1/SaveJournal.unreadable"));
    EXPECT_FALSE(fs::exists(root_ / "Data1/SaveJournal"));
    EXPECT_EQ(Json("Data1/MainData")["coin"], 1);
}

// Names must be plain file names: no separators, no leading dot and not empty. An entry must also
// say whether its file existed and, if it did not, carry the fresh text. A journal without entries
// is refused too.
TEST(SaveJournalText, RefusesEveryShapeItDoesNotWrite) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {R"({"files":[{"dir":"","name":"MainData","had":true}]})", true},
        {R"({"files":[{"dir":"Game","name":"GameData","had":false,"fresh":"{}"}]})", true},
        {R"({"files":[{"dir":"","name":"../MainData","had":true}]})", false},
        {R"({"files":[{"dir":"","name":"a/b","had":true}]})", false},
        {R"({"files":[{"dir":"","name":".MainData.tmp","had":true}]})", false},
        {R"({"files":[{"dir":"..","name":"MainData","had":true}]})", false},
        {R"({"files":[{"dir":"/etc","name":"MainData","had":true}]})", false},
        {R"({"files":[{"dir":"","name":"","had":true}]})", false},
        {R"({"files":[{"dir":"","name":"MainData"}]})", false},
        {R"({"files":[{"dir":"","name":"MainData","had":false}]})", false},
        {R"({"files":[]})", false},
        {R"({"files":{}})", false},
        {R"([1,2])", false},
        {R"({"files":[{"dir":"","name":"Main)", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(SaveJournal::FromText(c.text, why).has_value(), c.ok) << c.text << " " << why;
    }
    SaveJournal j;
    // The fresh text is JSON stored inside JSON, so its quotes must survive being escaped and read
    // back.
    j.entries = {{"", "Room3", false, R"({"enemyData":[]})"}, {"Game", "GameData", true, ""}};
    std::string why;
    auto back = SaveJournal::FromText(j.ToText(), why);
    // Stops here if nothing was read, because the lines below dereference the result.
    ASSERT_TRUE(back) << why;
    ASSERT_EQ(back->entries.size(), 2u);
    EXPECT_EQ(back->entries[0].fresh, R"({"enemyData":[]})");
    EXPECT_EQ(back->entries[1].dir, "Game");
    EXPECT_TRUE(back->entries[1].had);
}

}  // namespace
