// Record files and slot directories on a real file system, one fresh directory per test.
#include "save/FileHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/Log.h"
#include "save/GameData.h"
#include "save/MainData.h"
#include "save/RoomData.h"
#include "save/RoomData.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as stored, so comparisons are exact. A file that can't be opened
// gives an empty string, the same as an empty file, so tests that care about existence check it
// separately.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Bypasses the handler to plant files in any state, creating parent directories and replacing
// earlier content. The stream is a temporary, so the text is flushed and closed before the
// function returns.
void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Directory iteration order is unspecified, hence the sort. Entries of any kind are listed, dot
// files too, so a leftover ".MainData.tmp" would show up in a comparison. Subdirectories are named
// but not entered.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The handler is rooted at base_/data, while base_ itself also holds the "outside" and "elsewhere"
// folders. That lets a test show that an operation stays inside the root, and still have a single
// tree to remove afterwards.
class FileHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Log lines are captured and compared exactly by many tests, so whatever an earlier test
        // left is drained here first.
        Log::SetEcho(false);
        Log::TakeCaptured();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name helps to recognise a directory that was left behind; the random number
        // keeps parallel or repeated runs from sharing one.
        base_ = fs::temp_directory_path() /
                ("tower-" + std::string(info->name()) + "-" + std::to_string(std::random_device{}()));
        root_ = base_ / "data";
        fs::create_directories(root_);
        // files_ was built without a root; this replaces it with one confined to root_, which the
        // delete and rename tests depend on.
        files_ = FileHandler(root_.string());
    }
    // remove_all deletes symbolic links themselves and does not follow them, so the links that
    // tests plant are no hazard here.
    void TearDown() override { fs::remove_all(base_); }

    std::string Root() const { return root_.string(); }

    fs::path base_, root_;
    FileHandler files_;
};

// ---- file text ----

TEST_F(FileHandlerTest, FreshMainDataFileText) {
    MainData d = MainData::Fresh();
    files_.Save(d, Root(), "Data1", "MainData");

    // One true followed by 79 false, 80 entries in all: a new game has just the first one
    // unlocked.
    std::string unlockLv = "[true";
    for (int i = 1; i < 80; ++i) unlockLv += ",false";
    unlockLv += "]";
    // The full text is compared, so field order, the absence of spaces and the number style are
    // part of the format: playTimer is an integer and prints 0, timer is a float and prints 0.0.
    // Adding, renaming or moving a field in the record has to be matched here.
    const std::string expected =
        std::string("{") +
        R"("isNew":true,)" +
        R"("playTimer":0,)" +
        R"("timer":0.0,)" +
        R"("redKey":0,)" +
        R"("yellowKey":0,)" +
        R"("blueKey":0,)" +
        R"("hp":110,)" +
        R"("attack":10,)" +
        R"("armor":10,)" +
        R"("coin":0,)" +
        R"("roomId":1,)" +
        R"("hasYZXZ":false,)" +
        R"("playerName":"勇者",)" +
        R"("hasFly":false,)" +
        R"("unlockLv":)" + unlockLv + "," +
        R"("quitLv":1,)" +
        R"("shop1Buy":0,)" +
        R"("shop2Buy":0,)" +
        R"("isFireShop1":true,)" +
        R"("isFireShop2":true,)" +
        R"("flyNum":0,)" +
        R"("maxSpeed":0,)" +
        R"("bombNum":0,)" +
        R"("transferNum":0,)" +
        R"("stairNum":0,)" +
        R"("doubleCoin":0,)" +
        R"("monsterNum":0,)" +
        R"("yzxzNum":0,)" +
        R"("magicSword":0,)" +
        R"("magicShield":0,)" +
        R"("bollteNum":0,)" +
        R"("isFirstOpenEnemyInfo":true,)" +
        R"("isFirstGetKey":true,)" +
        R"("isFirstKillEnemy":true,)" +
        R"("isFirstBuyKey":true,)" +
        R"("isFirstSoleKey":true,)" +
        R"("has61Item":false,)" +
        R"("oriLv":1,)" +
        R"("isOpenEnemyInfo":false,)" +
        R"("isFirstOpenFalseDoor":true,)" +
        R"("buyKeyNum":1,)" +
        R"("isFirstBomb":true,)" +
        R"("isFirstTransfer":true,)" +
        R"("isFirstOpenDoor":true,)" +
        R"("overPrincess":false,)" +
        R"("isEnterPrincess":true,)" +
        R"("drogenEnterTeam":false,)" +
        R"("isFrogTip":true,)" +
        R"("isMagicTip":true,)" +
        R"("isSkeletonTip":true,)" +
        R"("isClear":false)" +
        "}";
    EXPECT_EQ(ReadText(root_ / "Data1" / "MainData"), expected);
    EXPECT_EQ(Log::TakeCaptured(), std::vector<std::string>{"保存成功：MainData"});
}

TEST_F(FileHandlerTest, FreshGameDataFileText) {
    GameData d = GameData::Fresh();
    files_.Save(d, Root(), "Game", "GameData");
    // The float 0.2 must appear in its short form, not as the longer decimal of its nearest binary
    // value.
    EXPECT_EQ(ReadText(root_ / "Game" / "GameData"),
              R"({"openBgm":true,"oriBgmVolum":0.2,"openAud":true,"isJumpDamageNum":false,"isShowCritical":true})");
    EXPECT_EQ(Log::TakeCaptured(), std::vector<std::string>{"保存成功：GameData"});
}

TEST_F(FileHandlerTest, RoomDataRoundTripWithNestedEnemies) {
    RoomData room;
    // The first enemy changes several fields and the second keeps nearly all its defaults, so the
    // expected text shows both set and built-in values. The quotes and the line break in the
    // strings check escaping, and the Chinese text must be stored unescaped.
    room.enemyData.resize(2);
    room.enemyData[0].myName = "红蝙蝠 \"大\"";
    room.enemyData[0].Icon.path = "Art/Enemy/红蝙蝠";
    room.enemyData[0].currHp = 35;
    room.enemyData[0].attackPlayerNum = "???";
    room.enemyData[0].isDie = true;
    room.enemyData[1].des = "会魔法\n攻击";
    room.enemyData[1].towDamage = -4;
    room.itemData = {true, false};
    room.doorData = {false};
    room.speItemData = {true, true, false};
    files_.Save(room, Root(), "Data2", "Room7");

    // Icon is written as its bare path string, not as a nested object, and lists that were never
    // filled are written as [] instead of being left out.
    const std::string expected =
        std::string(R"({"enemyData":[)") +
        R"({"myName":"红蝙蝠 \"大\"","Icon":"Art/Enemy/红蝙蝠","currHp":35,"maxHp":100,)" +
        R"("attack":100,"armor":100,"dropCoin":1,"attackPlayerNum":"???",)" +
        R"("attackPlayerBombOriNum":0,"dieNum":1,"isDie":true,"damageNum":0,"towDamageNum":0,)" +
        R"("towDamage":0,"des":"","attackMyNum":0},)" +
        R"({"myName":"史莱姆","Icon":"","currHp":100,"maxHp":100,)" +
        R"("attack":100,"armor":100,"dropCoin":1,"attackPlayerNum":"",)" +
        R"("attackPlayerBombOriNum":0,"dieNum":1,"isDie":false,"damageNum":0,"towDamageNum":0,)" +
        R"("towDamage":-4,"des":"会魔法\n攻击","attackMyNum":0}],)" +
        R"("itemData":[true,false],"doorData":[false],"npcData":[],"speStopItemData":[],)" +
        R"("speItemData":[true,true,false]})";
    EXPECT_EQ(ReadText(root_ / "Data2" / "Room7"), expected);

    std::optional<RoomData> back = files_.Load<RoomData>(Root(), "Data2", "Room7");
    ASSERT_TRUE(back);
    // Comparing the JSON of both records covers the fields that the checks below don't name one by
    // one.
    EXPECT_EQ(ToJson(*back), ToJson(room));
    ASSERT_EQ(back->enemyData.size(), 2u);
    EXPECT_EQ(back->enemyData[0].myName, "红蝙蝠 \"大\"");
    EXPECT_EQ(back->enemyData[0].Icon.path, "Art/Enemy/红蝙蝠");
    EXPECT_EQ(back->enemyData[0].currHp, 35);
    EXPECT_TRUE(back->enemyData[0].isDie);
    EXPECT_EQ(back->enemyData[1].des, "会魔法\n攻击");
    EXPECT_EQ(back->enemyData[1].Icon.path, "");
    EXPECT_EQ(back->speItemData, (std::vector<bool>{true, true, false}));
}

TEST_F(FileHandlerTest, FloatSettingRoundTrip) {
    GameData d;
    // 0.12f is not exactly 0.12; widened to double it would print as 0.1199999973. The writer has
    // to pick the short decimal, and reading that back must give the identical float, hence
    // EXPECT_EQ rather than a tolerance.
    d.oriBgmVolum = 0.12f;
    files_.Save(d, Root(), "Game", "GameData");
    EXPECT_NE(ReadText(root_ / "Game" / "GameData").find(R"("oriBgmVolum":0.12,)"), std::string::npos);
    std::optional<GameData> back = files_.Load<GameData>(Root(), "Game", "GameData");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->oriBgmVolum, 0.12f);
}

// ---- saving ----

TEST_F(FileHandlerTest, SaveCreatesMissingDirectories) {
    GameData d;
    // Save accepts a nested slot path and creates the three missing levels, unlike DeleteDirector,
    // which takes direct children of the root.
    files_.Save(d, Root(), "a/b/Game", "GameData");
    EXPECT_TRUE(fs::is_regular_file(root_ / "a" / "b" / "Game" / "GameData"));
    EXPECT_EQ(Log::TakeCaptured(), std::vector<std::string>{"保存成功：GameData"});
}

TEST_F(FileHandlerTest, SavingAgainLeavesExactlyTheSecondText) {
    MainData first = MainData::Fresh();
    // Makes the first file much longer than the second, so writing over it in place without
    // truncating would leave a visible tail.
    first.playerName = std::string(2000, 'x');
    files_.Save(first, Root(), "Data1", "MainData");
    MainData second = MainData::Fresh();
    second.coin = 3;
    files_.Save(second, Root(), "Data1", "MainData");

    EXPECT_EQ(ReadText(root_ / "Data1" / "MainData"), ToJson(second).dump());
    EXPECT_EQ(Names(root_ / "Data1"), std::vector<std::string>{"MainData"});  // no temporary left
}

// Each case puts a different obstacle in the way of the write. The whole tree is recorded before
// and after, so a half-written file, a lost record or a stray temporary all count as failures.
TEST_F(FileHandlerTest, FailedSaveKeepsWhatWasThereAndLogs) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // slot path as its argument.
        void (*arrange)(const fs::path& slot);  // slot = root/Data1
    };
    const Case cases[] = {
        {"the temporary's name is taken by a directory",
         [](const fs::path& slot) {
             WriteText(slot / "MainData", "previous");
             // The inner "x" makes the directory non-empty, so it can't be cleared away by a
             // simple remove of that name.
             fs::create_directories(slot / ".MainData.tmp" / "x");
         }},
        {"the target is a directory",
         [](const fs::path& slot) { WriteText(slot / "MainData" / "inside", "previous"); }},
        {"the slot is a file", [](const fs::path& slot) { WriteText(slot, "previous"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path slot = root_ / "Data1";
        // The previous case may have left the slot as a directory or as a file; remove_all handles
        // both and also accepts a missing path.
        fs::remove_all(slot);
        c.arrange(slot);
        std::vector<std::string> before;
        // Each entry becomes "path=content", with empty content for anything that is not a regular
        // file, so one vector comparison covers names and bytes together.
        for (const auto& e : fs::recursive_directory_iterator(root_))
            before.push_back(e.path().string() + "=" + (e.is_regular_file() ? ReadText(e.path()) : ""));

        MainData d = MainData::Fresh();
        files_.Save(d, Root(), "Data1", "MainData");

        std::vector<std::string> after;
        for (const auto& e : fs::recursive_directory_iterator(root_))
            after.push_back(e.path().string() + "=" + (e.is_regular_file() ? ReadText(e.path()) : ""));
        EXPECT_EQ(after, before);
        const auto log = Log::TakeCaptured();
        ASSERT_EQ(log.size(), 1u);
        // rfind with start position 0 can match at the beginning only, so this is a prefix test.
        // The reason after the prefix differs from case to case and is left open.
        EXPECT_EQ(log[0].rfind("保存失败：MainData ", 0), 0u) << log[0];
    }
}

// ---- loading ----

TEST_F(FileHandlerTest, LoadOfMissingDirectoryOrFileIsSilentlyNothing) {
    // Data1 exists but is empty, so the two loads cover a missing directory and a missing file.
    // Neither is logged: having no save yet is a normal state, unlike a file that can't be read.
    fs::create_directories(root_ / "Data1");
    EXPECT_FALSE(files_.Load<MainData>(Root(), "Data9", "MainData"));
    EXPECT_FALSE(files_.Load<MainData>(Root(), "Data1", "MainData"));
    EXPECT_TRUE(Log::Captured().empty());
}

// The texts range from empty and cut-off input to well-formed JSON whose top level is no object,
// such as null or [1,2]. The explicit length 10 counts the 7 bytes of {"a":1}, the NUL and the 2
// bytes behind it; without it the string would end at the NUL and be a valid object.
TEST_F(FileHandlerTest, UnreadableTextIsNothingWithOneLogLine) {
    // Also: trailing bytes after a NUL, an unterminated object, nesting deeper than a record has.
    const std::string texts[] = {"",     " \n",   "\xEF\xBB\xBF", R"({"hp":)", "hp=3",
                           "[1,2]", R"("x")", "null",        "{} {}",    std::string("{\"a\":1}\0{}", 10),
                           "{\"a\":\"\xFF\"", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]"};
    for (const std::string& text : texts) {
        WriteText(root_ / "Data1" / "MainData", text);
        EXPECT_FALSE(files_.Load<MainData>(Root(), "Data1", "MainData")) << text;
        const auto log = Log::TakeCaptured();
        ASSERT_EQ(log.size(), 1u) << text;
        // The message has to name the full path, so that a broken file can be found, followed by a
        // reason that is not pinned down here.
        EXPECT_EQ(log[0].rfind("读取失败；" + (root_ / "Data1" / "MainData").string() + ": ", 0), 0u)
            << log[0];
    }
}

TEST_F(FileHandlerTest, ByteOrderMarkIsSkipped) {
    // The same three bytes on their own are rejected in the test above; in front of an object they
    // are ignored. openBgm is absent from the text and keeps its default of true.
    WriteText(root_ / "Game" / "GameData", "\xEF\xBB\xBF{\"openAud\":false}");
    std::optional<GameData> d = files_.Load<GameData>(Root(), "Game", "GameData");
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->openAud);
    EXPECT_TRUE(d->openBgm);
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(FileHandlerTest, PartialFileKeepsBuiltValuesAndGetsAllFloors) {
    // Absent fields keep the values of a plainly constructed record, not those of Fresh(): hp is 0
    // here, while a fresh game starts with 110. The two-entry list keeps its entries and is filled
    // up with false to 80.
    WriteText(root_ / "Data1" / "MainData", R"({"coin":3,"unlockLv":[true,true]})");
    std::optional<MainData> d = files_.Load<MainData>(Root(), "Data1", "MainData");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->coin, 3);
    EXPECT_EQ(d->hp, 0);
    EXPECT_TRUE(d->isFirstSoleKey);
    ASSERT_EQ(d->unlockLv.size(), 80u);
    EXPECT_TRUE(d->unlockLv[1]);
    EXPECT_FALSE(d->unlockLv[79]);
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(FileHandlerTest, IllTypedMembersStillGiveARecordAndOneLogLine) {
    const fs::path file = root_ / "Data1" / "MainData";
    // A member of the wrong type is skipped and keeps its built value while the others are still
    // read. There is no conversion: 0 is not taken as false, so isFirstSoleKey stays true.
    WriteText(file, R"({"hp":"many","coin":5,"isFirstSoleKey":0,"unlockLv":"all"})");
    std::optional<MainData> d = files_.Load<MainData>(Root(), "Data1", "MainData");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->hp, 0);
    EXPECT_EQ(d->coin, 5);
    EXPECT_TRUE(d->isFirstSoleKey);
    EXPECT_EQ(d->unlockLv.size(), 80u);
    // The problems are joined into one line in the record's field order, not the file's: unlockLv
    // comes before isFirstSoleKey although the text has them the other way round. coin was valid
    // and is not mentioned.
    EXPECT_EQ(Log::TakeCaptured(),
              std::vector<std::string>{
                  "读取失败；MainData: hp: expected integer, got string; "
                  "unlockLv: expected array, got string; "
                  "isFirstSoleKey: expected boolean, got integer (" +
                  file.string() + ")"});
}

// ---- directories ----

TEST_F(FileHandlerTest, CheckCreateAndCombine) {
    WriteText(root_ / "Data1" / "MainData", "{}");
    EXPECT_TRUE(files_.CheckDirector(Root(), "Data1"));
    // The two checks are about kind as well as existence: a file is no directory and a directory
    // is no file.
    EXPECT_FALSE(files_.CheckDirector(Root(), "Data1/MainData"));
    EXPECT_TRUE(files_.CheckFile(Root(), "Data1/MainData"));
    EXPECT_FALSE(files_.CheckFile(Root(), "Data1"));
    EXPECT_FALSE(files_.CheckDirector(Root(), "Data2"));

    files_.CreateDirector(Root(), "Data2/deep");
    EXPECT_TRUE(fs::is_directory(root_ / "Data2" / "deep"));
    files_.CreateDirector(Root(), "Data1");  // existing: left alone
    EXPECT_EQ(ReadText(root_ / "Data1" / "MainData"), "{}");

    EXPECT_EQ(FileHandler::Combine("a", "b"), "a/b");
    EXPECT_EQ(FileHandler::Combine("a/", "b"), "a/b");
    // An absolute second part replaces the first instead of being appended, so a caller can't
    // count on the result staying under the first path.
    EXPECT_EQ(FileHandler::Combine("a", "/abs/b"), "/abs/b");
    EXPECT_EQ(FileHandler::Combine("", "b"), "b");
}

TEST_F(FileHandlerTest, GetDirectoryListsMatchingDirectoriesSorted) {
    // Besides plain matches, the set has a name with the prefix in the middle (MyData1) and a
    // match one level down (Data1/Data5). Neither may be listed: the pattern covers the whole name
    // and the search does not recurse.
    for (const char* d : {"Data2", "Data1", "Data10", "DataX", "MyData1", "Game", "Data1/Data5"})
        fs::create_directories(root_ / d);
    WriteText(root_ / "Data3", "a file, not a slot");
    // A link to a directory matches the pattern too but must not be reported as a slot.
    fs::create_directory_symlink(root_ / "Game", root_ / "Data7");

    // The order is by text, not by number: Data10 comes before Data2. Callers that want numeric
    // order have to sort again.
    EXPECT_EQ(files_.GetDirectory(Root(), "Data*"),
              (std::vector<std::string>{(root_ / "Data1").string(), (root_ / "Data10").string(),
                                        (root_ / "Data2").string(), (root_ / "DataX").string()}));
    // A question mark stands for exactly one character, which drops Data10.
    EXPECT_EQ(files_.GetDirectory(Root(), "Data?"),
              (std::vector<std::string>{(root_ / "Data1").string(), (root_ / "Data2").string(),
                                        (root_ / "DataX").string()}));
    EXPECT_TRUE(files_.GetDirectory((root_ / "missing").string(), "*").empty());
}

TEST(WildcardTest, Patterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // Matching is case-sensitive and must use up the whole name. "*a*a" against "banana" needs a
    // star to take more when the first try leaves text over; "banan" fails because of its last n.
    // In the Chinese pattern the question mark must take one whole character, which is three bytes
    // in UTF-8. An empty pattern matches the empty name alone, while stars may match nothing.
    const Case cases[] = {
        {"Data*", "Data", true},     {"Data*", "Data12", true},   {"Data*", "data1", false},
        {"Data*", "MyData", false},  {"Data?", "Data1", true},    {"Data?", "Data12", false},
        {"Data?", "Data", false},    {"*a*a", "banana", true},    {"*a*a", "banan", false},
        {"?存档", "第存档", true},   {"D??a", "Data", true},      {"**", "", true},
        {"", "", true},              {"", "x", false},            {"a*b*c", "abxbyc", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileHandler::WildcardMatch(c.pattern, c.name), c.match)
            << c.pattern << " ~ " << c.name;
}

TEST_F(FileHandlerTest, DeleteDirectorRemovesASlotButNotWhatItLinksTo) {
    const fs::path outside = base_ / "outside";
    WriteText(outside / "precious", "keep");
    WriteText(root_ / "Data1" / "MainData", "{}");
    WriteText(root_ / "Data1" / "sub" / "x", "x");
    // A recursive delete that followed this link would empty the outside folder.
    fs::create_directory_symlink(outside, root_ / "Data1" / "link");

    files_.DeleteDirector(Root(), "Data1");
    // symlink_status looks at the path itself, so even a dangling link left at Data1 would count
    // as still existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "Data1")));
    EXPECT_EQ(ReadText(outside / "precious"), "keep");
    EXPECT_TRUE(Log::Captured().empty());

    files_.DeleteDirector(Root(), "Data1");  // already gone: nothing to do
    EXPECT_TRUE(Log::Captured().empty());
}

// With a root set, the target must be a real directory directly below it. The cases try a link, a
// different parent, a nested folder, a path that climbs out through "..", the root itself and the
// root's parent.
TEST_F(FileHandlerTest, DeleteDirectorRefusesAnythingButADirectSlot) {
    const fs::path outside = base_ / "outside";
    WriteText(outside / "precious", "keep");
    WriteText(root_ / "Data1" / "sub" / "x", "x");
    fs::create_directory_symlink(outside, root_ / "Link");

    struct Case {
        // The two arguments for DeleteDirector, then the path that must still be there afterwards.
        std::string path, pathName;
        fs::path stays;
    };
    const Case cases[] = {
        {Root(), "Link", root_ / "Link"},
        {base_.string(), "outside", outside},
        {Root(), "Data1/sub", root_ / "Data1" / "sub"},
        {Root(), "Data1/../../outside", outside},
        {Root(), "", root_},
        {Root(), "..", base_},
    };
    for (const Case& c : cases) {
        files_.DeleteDirector(c.path, c.pathName);
        EXPECT_TRUE(fs::exists(fs::symlink_status(c.stays))) << c.pathName;
        const auto log = Log::TakeCaptured();
        ASSERT_EQ(log.size(), 1u) << c.pathName;
        EXPECT_EQ(log[0].rfind("拒绝删除文件夹：", 0), 0u) << log[0];
    }
    // Existence alone would not show that a folder was emptied before the refusal, so the contents
    // are checked as well.
    EXPECT_EQ(ReadText(outside / "precious"), "keep");
    EXPECT_EQ(ReadText(root_ / "Data1" / "sub" / "x"), "x");
}

TEST_F(FileHandlerTest, WithoutARootAnyDirectoryButNoLinkMayBeDeleted) {
    // Without a root there is no containment rule, so the nested "outside/a" may go, where
    // "Data1/sub" was refused above. The rule against deleting a link still holds.
    FileHandler anywhere;
    const fs::path outside = base_ / "outside";
    WriteText(outside / "a" / "b", "b");
    fs::create_directory_symlink(outside, base_ / "link");

    anywhere.DeleteDirector(base_.string(), "link");
    EXPECT_TRUE(fs::is_symlink(base_ / "link"));
    EXPECT_EQ(Log::TakeCaptured().size(), 1u);

    anywhere.DeleteDirector(base_.string(), "outside/a");
    EXPECT_FALSE(fs::exists(outside / "a"));
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(FileHandlerTest, ChangeNameDirectoryTakesTheDestinationFirst) {
    WriteText(root_ / "Data3" / "MainData", "three");
    // The destination is the first argument and the source the second, the reverse of CopyDataTo.
    // Swapped arguments would ask to move the missing Data2.
    files_.ChangeNameDirectory((root_ / "Data2").string(), (root_ / "Data3").string());
    EXPECT_EQ(ReadText(root_ / "Data2" / "MainData"), "three");
    EXPECT_FALSE(fs::exists(root_ / "Data3"));
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(FileHandlerTest, ChangeNameDirectoryRefusals) {
    WriteText(root_ / "Data1" / "MainData", "one");
    // Left empty on purpose: a plain POSIX rename may replace an empty directory, so an existing
    // destination has to be refused explicitly.
    fs::create_directories(root_ / "Data2");
    fs::create_directories(base_ / "elsewhere");
    struct Case {
        // Same order as the call's parameters, destination first.
        fs::path to, from;
    };
    const Case cases[] = {
        {root_ / "Data2", root_ / "Data1"},              // destination exists (even empty)
        {base_ / "Data9", root_ / "Data1"},              // destination outside the root
        {root_ / "Data9", base_ / "elsewhere"},          // source outside the root
        {root_ / "Data1" / "inner", root_ / "Data2"},    // not a direct child
    };
    for (const Case& c : cases) {
        files_.ChangeNameDirectory(c.to.string(), c.from.string());
        EXPECT_EQ(Log::TakeCaptured().size(), 1u) << c.from << " -> " << c.to;
    }
    // Checked once after the whole loop: no refused rename may have moved a source, replaced a
    // destination or created a new name.
    EXPECT_EQ(ReadText(root_ / "Data1" / "MainData"), "one");
    EXPECT_TRUE(fs::is_directory(root_ / "Data2"));
    EXPECT_TRUE(fs::is_directory(base_ / "elsewhere"));
    EXPECT_FALSE(fs::exists(base_ / "Data9"));
    EXPECT_FALSE(fs::exists(root_ / "Data9"));
    EXPECT_FALSE(fs::exists(root_ / "Data1" / "inner"));
}

TEST_F(FileHandlerTest, CopyDataToFromMissingSourceChangesNothing) {
    WriteText(root_ / "Data2" / "MainData", "two");
    // Source first, destination second. The source is tested before anything is touched, so an
    // existing destination keeps its files and a missing one, Data3 in the next call, is not
    // created.
    files_.CopyDataTo((root_ / "Data9").string(), (root_ / "Data2").string());
    files_.CopyDataTo((root_ / "Data9").string(), (root_ / "Data3").string());
    EXPECT_EQ(Log::TakeCaptured(), (std::vector<std::string>{"源文件夹不存在", "源文件夹不存在"}));
    EXPECT_EQ(Names(root_ / "Data2"), std::vector<std::string>{"MainData"});
    EXPECT_EQ(ReadText(root_ / "Data2" / "MainData"), "two");
    EXPECT_FALSE(fs::exists(root_ / "Data3"));
}

TEST_F(FileHandlerTest, CopyDataToReplacesSameNamesAndKeepsTheRest) {
    const fs::path outside = base_ / "outside";
    WriteText(outside / "target", "not to be written through");
    WriteText(root_ / "Data1" / "MainData", "new main");
    WriteText(root_ / "Data1" / "Room3", "new room");
    // Files at the top level of the slot are copied; subdirectories are left behind, so "sub" must
    // not appear in the destination.
    WriteText(root_ / "Data1" / "sub" / "deep", "not copied");
    WriteText(root_ / "Data2" / "MainData", "old main");
    WriteText(root_ / "Data2" / "Room7", "extra");
    // Opening this name for writing would follow the link and overwrite the outside file. The copy
    // has to put a regular file in the link's place.
    fs::create_symlink(outside / "target", root_ / "Data2" / "Room3");

    files_.CopyDataTo((root_ / "Data1").string(), (root_ / "Data2").string());
    EXPECT_EQ(Names(root_ / "Data2"), (std::vector<std::string>{"MainData", "Room3", "Room7"}));
    EXPECT_EQ(ReadText(root_ / "Data2" / "MainData"), "new main");
    EXPECT_EQ(ReadText(root_ / "Data2" / "Room3"), "new room");
    EXPECT_FALSE(fs::is_symlink(root_ / "Data2" / "Room3"));
    // The copy merges into the destination: Room7 has no counterpart in the source and survives.
    // Anyone who needs an exact duplicate has to delete the destination first.
    EXPECT_EQ(ReadText(root_ / "Data2" / "Room7"), "extra");
    EXPECT_EQ(ReadText(outside / "target"), "not to be written through");

    files_.CopyDataTo((root_ / "Data1").string(), (root_ / "Data4").string());  // created
    EXPECT_EQ(Names(root_ / "Data4"), (std::vector<std::string>{"MainData", "Room3"}));
    EXPECT_TRUE(Log::Captured().empty());
}

}  // namespace

// ---- hostile files ----

TEST_F(FileHandlerTest, ARecordLargerThanTheReaderTakesIsNotWrittenAndThePreviousFileStays) {
    MainData small = MainData::Fresh();
    files_.Save(small, Root(), "Data1", "MainData");
    const std::string before = ReadText(root_ / "Data1" / "MainData");
    // Drops the success line of the first save, so the single line counted below comes from the
    // refused one.
    Log::TakeCaptured();
    MainData huge = MainData::Fresh();
    // The name alone is as long as the limit, so the field names and other values around it push
    // the record over. Writing it would leave a save that the reader then rejects, which is why
    // the check belongs on the saving side.
    huge.playerName.assign(FileHandler::kMaxRecordBytes, 'x');
    files_.Save(huge, Root(), "Data1", "MainData");
    EXPECT_EQ(ReadText(root_ / "Data1" / "MainData"), before);
    const auto log = Log::TakeCaptured();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("保存失败：MainData ", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("记录过大"), std::string::npos) << log[0];
}

TEST_F(FileHandlerTest, AListLongerThanAnyFloorHoldsIsCutToItsFirstEntries) {
    std::string items = "[true";
    // The loop bound is inclusive and one entry is already there, which makes kMaxListEntries + 1
    // entries, one too many. That is the 4097 expected in the log line.
    for (size_t i = 1; i <= JsonFieldReader::kMaxListEntries; ++i) items += ",false";
    WriteText(root_ / "Data1" / "Room1", R"({"doorData":[true,false],"itemData":)" + items + "]}");
    std::optional<RoomData> r = files_.Load<RoomData>(Root(), "Data1", "Room1");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->itemData.size(), JsonFieldReader::kMaxListEntries) << "the first entries are read, the rest dropped";
    EXPECT_TRUE(r->itemData[0]);
    EXPECT_FALSE(r->itemData[1]);
    // Cutting one list must not disturb the others in the same record.
    EXPECT_EQ(r->doorData, (std::vector<bool>{true, false}));
    const auto log = Log::TakeCaptured();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("itemData: 4097 entries"), std::string::npos) << log[0];
}

TEST_F(FileHandlerTest, NothingIsReadOrWrittenThroughALinkInTheDataDirectory) {
    const fs::path outside = base_ / "outside";
    fs::create_directories(outside);
    WriteText(outside / "MainData", R"({"coin":9})");
    fs::create_directories(root_);
    // Three kinds of link are planted: the slot folder itself, a record file inside a real slot,
    // and the name that the temporary for Room1 would take.
    fs::create_directory_symlink(outside, root_ / "Data1");
    fs::create_directories(root_ / "Data2");
    fs::create_symlink(outside / "MainData", root_ / "Data2" / "MainData");
    fs::create_symlink(outside / "planted", root_ / "Data2" / ".Room1.tmp");

    EXPECT_FALSE(files_.Load<MainData>(Root(), "Data1", "MainData"));
    EXPECT_FALSE(files_.Load<MainData>(Root(), "Data2", "MainData"));
    EXPECT_EQ(Log::TakeCaptured().size(), 2u) << "both refusals are logged";
    MainData d = MainData::Fresh();
    files_.Save(d, Root(), "Data1", "MainData");
    RoomData room;
    files_.Save(room, Root(), "Data2", "Room1");
    // Writing goes to a temporary that is then put in the target's place, so the link at MainData
    // is replaced by a real file. That is why the load refused earlier succeeds below.
    files_.Save(d, Root(), "Data2", "MainData");
    EXPECT_EQ(ReadText(outside / "MainData"), R"({"coin":9})");
    // The link for the temporary points to a file that does not exist, so opening it for writing
    // would have created that file outside the root.
    EXPECT_FALSE(fs::exists(outside / "planted"));
    EXPECT_FALSE(fs::is_symlink(root_ / "Data2" / "MainData")) << "the link was replaced, not written through";
    EXPECT_TRUE(files_.Load<MainData>(Root(), "Data2", "MainData"));
    EXPECT_EQ(files_.SlotNumbers(Root(), "Data"), (std::vector<int32_t>{2})) << "a linked slot is not a slot";
}

namespace {
// Any file's bytes go through the records' discipline: written whole through a temporary, read
// back as they were, and neither through a link planted in the folder.
TEST_F(FileHandlerTest, BytesAreWrittenWholeAndNeverThroughALink) {
    // The length is given because the data holds a NUL: 4 letters, 3 special bytes and the 5 of "
    // tail" make 12. Without it the string would stop after "RIFF".
    const std::string bytes("RIFF\0\x01\xff tail", 12);
    std::string why, back;
    // Unlike Save and Load, these calls return success and put the reason for a failure in why,
    // leaving the log untouched.
    ASSERT_TRUE(files_.WriteBytes(Root(), "cache/sub", "a.wav", bytes, why)) << why;
    ASSERT_TRUE(files_.ReadBytes(Root(), "cache/sub", "a.wav", back, why)) << why;
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(Names(root_ / "cache" / "sub"), std::vector<std::string>{"a.wav"}) << "no temporary is left";

    // A link at the file's name: reading refuses it, writing replaces the link, not its target.
    const fs::path outside = base_ / "outside";
    // Here "outside" is a file, not a folder as in the tests above, so the link below points
    // straight at its bytes.
    WriteText(outside, "precious");
    fs::create_symlink(outside, root_ / "cache" / "sub" / "b.wav");
    EXPECT_FALSE(files_.ReadBytes(Root(), "cache/sub", "b.wav", back, why));
    ASSERT_TRUE(files_.WriteBytes(Root(), "cache/sub", "b.wav", bytes, why)) << why;
    EXPECT_EQ(ReadText(outside), "precious");
    EXPECT_FALSE(fs::is_symlink(root_ / "cache" / "sub" / "b.wav"));

    // A linked folder on the way is not entered.
    fs::create_directories(base_ / "elsewhere");
    // The link is now on the way to the file instead of at its name. Replacing it would be wrong
    // here, so the write must fail and create nothing behind it.
    fs::create_directory_symlink(base_ / "elsewhere", root_ / "linked");
    EXPECT_FALSE(files_.WriteBytes(Root(), "linked", "c.wav", bytes, why));
    EXPECT_FALSE(fs::exists(base_ / "elsewhere" / "c.wav"));
    EXPECT_FALSE(files_.ReadBytes(Root(), "none", "a.wav", back, why)) << "a missing folder";
    EXPECT_TRUE(Log::TakeCaptured().empty()) << "the caller decides what to log";
}
}  // namespace
