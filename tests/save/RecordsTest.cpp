// The save records: built and fresh values, what NewData touches, and the repair of old files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BuildPaths.h"
#include "platform/JsonFields.h"
#include "save/EnemyData.h"
#include "save/GameData.h"
#include "save/MainData.h"
#include "save/RoomData.h"

namespace {

// The floor flags of a new game: 80 entries, with only the first floor unlocked.
std::vector<bool> FreshFloorFlags() {
    std::vector<bool> flags(80, false);
    flags[0] = true;
    return flags;
}

// Built values are those of a default-constructed record, and they stand in for members a file
// lacks. They are not a playable start: hp is 0 and there are no floor flags, where Fresh() gives
// 110 and 80 flags.
TEST(RecordsTest, MainDataBuiltValues) {
    MainData d;
    EXPECT_TRUE(d.unlockLv.empty());
    EXPECT_EQ(d.hp, 0);
    EXPECT_EQ(d.attack, 0);
    EXPECT_EQ(d.armor, 0);
    EXPECT_EQ(d.playerName, "勇者");
    EXPECT_EQ(d.roomId, 1);
    EXPECT_EQ(d.quitLv, 1);
    EXPECT_EQ(d.oriLv, 1);
    EXPECT_EQ(d.buyKeyNum, 1);
    EXPECT_TRUE(d.isNew);
    EXPECT_TRUE(d.isFirstSoleKey);
    EXPECT_FALSE(d.hasFly);
}

TEST(RecordsTest, FreshMainDataStartsANewGame) {
    MainData d = MainData::Fresh();
    EXPECT_EQ(d.unlockLv, FreshFloorFlags());
    EXPECT_EQ(d.hp, 110);
    EXPECT_EQ(d.attack, 10);
    EXPECT_EQ(d.armor, 10);
    EXPECT_EQ(d.coin, 0);
    EXPECT_EQ(d.quitLv, 1);
    EXPECT_EQ(d.buyKeyNum, 1);
    // The list is written by hand, so a new flag that starts out true has to be added here too.
    for (bool flag : {d.isFirstOpenEnemyInfo, d.isFirstGetKey, d.isFirstKillEnemy, d.isFirstBuyKey,
                      d.isFirstSoleKey, d.isFirstOpenFalseDoor, d.isFirstBomb, d.isFirstTransfer,
                      d.isFirstOpenDoor, d.isEnterPrincess, d.isFrogTip, d.isMagicTip,
                      d.isSkeletonTip, d.isFireShop1, d.isFireShop2})
        EXPECT_TRUE(flag);
}

TEST(RecordsTest, MainDataNewDataResetsEverythingButTheSoleKeyFlag) {
    // Every field off its fresh value first, so a value NewData forgets stays visibly wrong.
    MainData d;
    // Going through JSON reaches each member that ToJson writes without naming it, so a member
    // added later is scrambled as well.
    nlohmann::json scrambled = ToJson(d);
    for (auto& [name, value] : scrambled.items()) {
        // Arrays match none of these three tests, so unlockLv stays empty. NewData appends its
        // flags, and only from an empty list does the result equal Fresh().
        if (value.is_boolean()) value = !value.get<bool>();
        if (value.is_number()) value = 77;
        if (value.is_string()) value = "x";
    }
    ASSERT_TRUE(FromJson(scrambled, d).empty());
    // The built value is true, so false here confirms that the scrambled values reached the
    // record.
    ASSERT_FALSE(d.isFirstSoleKey);
    d.NewData();

    MainData expected = MainData::Fresh();
    // The one member NewData leaves as it was; all the others must equal a fresh record.
    expected.isFirstSoleKey = false;
    EXPECT_EQ(ToJson(d), ToJson(expected));
}

TEST(RecordsTest, MainDataNewDataAppendsFloorFlags) {
    MainData d;
    // Two flags are there already, so 80 more make 82. Index 0 turns from false to true and index
    // 1 keeps its value. Index 2, the first appended flag, is false: NewData unlocks the first
    // entry of the whole list, not of the appended part.
    d.unlockLv = {false, true};
    d.NewData();
    ASSERT_EQ(d.unlockLv.size(), 82u);
    EXPECT_TRUE(d.unlockLv[0]);
    EXPECT_TRUE(d.unlockLv[1]);
    EXPECT_FALSE(d.unlockLv[2]);
}

TEST(RecordsTest, AfterLoadPadsShortFloorFlagsOnly) {
    struct Case {
        std::vector<bool> stored;
        size_t size;
    };
    // Three stored flags are padded with 77 false ones, while lists of 80 or 90 keep their length.
    // An empty list becomes 80 false flags, so even the first floor stays locked, unlike in a
    // fresh record.
    const Case cases[] = {{{}, 80}, {{true, false, true}, 80}, {std::vector<bool>(80, true), 80},
                          {std::vector<bool>(90, true), 90}};
    for (const Case& c : cases) {
        MainData d;
        d.unlockLv = c.stored;
        d.AfterLoad();
        ASSERT_EQ(d.unlockLv.size(), c.size);
        // Past the stored part the expected value is false; the size test comes first so that
        // c.stored is not read beyond its end.
        for (size_t i = 0; i < c.size; ++i)
            EXPECT_EQ(d.unlockLv[i], i < c.stored.size() && c.stored[i]) << i;
    }
}

TEST(RecordsTest, MissingMembersReadAsBuiltValues) {
    MainData d;
    ASSERT_TRUE(FromJson(nlohmann::json::parse(R"({"coin":5,"isFirstGetKey":false})"), d).empty());
    EXPECT_EQ(d.coin, 5);
    EXPECT_FALSE(d.isFirstGetKey);
    EXPECT_TRUE(d.isFirstSoleKey);
    // The built 0, not the 110 of a new game: reading a file does not start from Fresh().
    EXPECT_EQ(d.hp, 0);
    EXPECT_EQ(d.quitLv, 1);
}

TEST(RecordsTest, GameDataBuiltAndFreshAgree) {
    for (GameData d : {GameData{}, GameData::Fresh()}) {
        EXPECT_TRUE(d.openBgm);
        EXPECT_EQ(d.oriBgmVolum, 0.2f);
        EXPECT_TRUE(d.openAud);
        EXPECT_FALSE(d.isJumpDamageNum);
        EXPECT_TRUE(d.isShowCritical);
    }
    // Each setting is moved off its default by hand. A setting added to GameData needs a line here
    // too, or NewData could forget it and the comparison would still pass.
    GameData changed;
    changed.openBgm = false;
    changed.oriBgmVolum = 1;
    changed.openAud = false;
    changed.isJumpDamageNum = true;
    changed.isShowCritical = false;
    changed.NewData();
    GameData fresh = GameData::Fresh();
    EXPECT_EQ(ToJson(changed), ToJson(fresh));
}

// In the table, shown is the expected isShowCritical and skip the expected isJumpDamageNum. The
// first text lacks isShowCritical, so it must read as true while the members beside it keep their
// stored values.
TEST(RecordsTest, TheCriticalSwitchReadsFromNewFilesAndDefaultsInOldOnes) {
    struct Case {
        const char* what;
        const char* text;
        bool shown, skip;
    } cases[] = {
        {"a file written before the switch existed", R"({"openBgm":false,"oriBgmVolum":0.5,"openAud":true,"isJumpDamageNum":true})", true, true},
        {"switched off", R"({"openBgm":true,"oriBgmVolum":0.2,"openAud":true,"isJumpDamageNum":false,"isShowCritical":false})", false, false},
        {"switched on", R"({"isJumpDamageNum":true,"isShowCritical":true})", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameData d;
        ASSERT_TRUE(FromJson(nlohmann::json::parse(c.text), d).empty());
        EXPECT_EQ(d.isShowCritical, c.shown);
        EXPECT_EQ(d.isJumpDamageNum, c.skip);
    }
    GameData off;
    off.isShowCritical = false;
    const std::string text = ToJson(off).dump();
    // The last match starts exactly one suffix length before the end only if the text ends with
    // that suffix. If the member is missing, rfind gives npos and the check fails.
    EXPECT_EQ(text.rfind(",\"isShowCritical\":false}"), text.size() - std::string(",\"isShowCritical\":false}").size()) << "the last member";
}

// Comparing the whole text pins the names, the order and the types of the members together. Empty
// lists must be written as [] and not as null.
TEST(RecordsTest, EnemyAndRoomBuiltValues) {
    EnemyData e;
    EXPECT_EQ(ToJson(e).dump(),
              R"({"myName":"史莱姆","Icon":"","currHp":100,"maxHp":100,"attack":100,"armor":100,)"
              R"("dropCoin":1,"attackPlayerNum":"","attackPlayerBombOriNum":0,"dieNum":1,)"
              R"("isDie":false,"damageNum":0,"towDamageNum":0,"towDamage":0,"des":"",)"
              R"("attackMyNum":0})");
    RoomData r;
    r.NewData();
    EXPECT_EQ(ToJson(r).dump(),
              R"({"enemyData":[],"itemData":[],"doorData":[],"npcData":[],"speStopItemData":[],)"
              R"("speItemData":[]})");
}

// The shipped saves were written by the game: read and written again, their members must come
// out as the very same text, in the same order, or a record change has moved, renamed or lost a
// member. A member added to the record since is written with its built value.
TEST(RecordsTest, TheWalkthroughSavesReadCleanAndWriteBackUnchanged) {
    namespace fs = std::filesystem;
    // Counts the saves compared. With the error code, a missing directory gives an empty loop
    // instead of an exception, so the count at the end is what fails the test.
    size_t seen = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(TOWER_CONTENT_DIR) / "Walkthrough" / "Saves", ec)) {
        const fs::path file = e.path() / "MainData";
        if (!fs::is_regular_file(file)) continue;
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        MainData d;
        EXPECT_TRUE(FromJson(nlohmann::json::parse(text.str()), d).empty());
        // This pads short floor flags, so a save with fewer than 80 of them would no longer match
        // its own text below.
        d.AfterLoad();
        // Used only to ask whether the file has a member. This JSON type sorts its keys, so the
        // order has to come from the ordered objects below.
        const nlohmann::json stored = nlohmann::json::parse(text.str());
        MainData constructed;
        const nlohmann::ordered_json built = ToJson(constructed), written = ToJson(d);
        nlohmann::ordered_json kept = nlohmann::ordered_json::object();
        // kept follows the order of the record, so a moved member changes the text. A member the
        // record has lost or renamed never gets into kept, and the comparison below then finds it
        // missing.
        for (const auto& [name, value] : written.items()) {
            if (stored.contains(name)) kept[name] = value;
            else EXPECT_EQ(value, built[name]) << name << " is not in the file";
        }
        // Compact output with non-ASCII characters left as UTF-8, as in the files. With replace,
        // an invalid byte becomes a replacement character instead of throwing.
        EXPECT_EQ(kept.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), text.str());
        ++seen;
    }
    EXPECT_GE(seen, 7u) << "the walkthrough ships its saved games";
}

}  // namespace
