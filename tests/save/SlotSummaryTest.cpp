// The slot rows' reader held to the full record reader: the shown members of every kind of slot
// file come out as the full reader gives them, and a slot it cannot read shows a fresh game.
#include "save/SlotSummary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "save/SaveManager.h"

namespace {
namespace fs = std::filesystem;

struct Case {
    const char* name;
    std::string text;  // the slot's MainData; "<none>" for no file, "<link>" for a link to a good one
};

std::vector<int64_t> Shown(const MainData& d) {
    return {d.quitLv, d.playTimer, d.hp, d.attack, d.armor, d.redKey, d.yellowKey, d.blueKey, d.coin};
}

TEST(SlotSummary, ShowsWhatTheFullReaderGivesForEveryKindOfSlotFile) {
    MainData played = MainData::Fresh();
    played.coin = 321;
    played.hp = 4567;
    played.quitLv = 17;
    played.playTimer = 3725;
    played.playerName = "小明";
    played.blueKey = 3;
    const std::string good = ToJson(played).dump();
    const Case cases[] = {
        {"a whole record", good},
        {"a record with a byte-order mark", "\xEF\xBB\xBF" + good},
        {"a few members", R"({"coin": 5, "hp": 9, "unlockLv": [true]})"},
        {"a wrong kind in a shown member", R"({"coin": "many", "hp": 9})"},
        {"a wrong kind in a member not shown", R"({"coin": 7, "unlockLv": "all"})"},
        {"broken text", R"({"coin": 7, "hp": )"},
        {"text after the object", R"({"coin": 7} x)"},
        {"not an object", "[1, 2]"},
        {"empty", "  \n"},
        {"nested too deep", R"({"coin": 7, "x": [[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]})"},
        {"bad UTF-8 in the name", "{\"coin\": 7, \"playerName\": \"a\xFF\"}"},
        {"no file", "<none>"},
        {"a link", "<link>"},
    };
    Log::SetEcho(false);
    const fs::path root = fs::temp_directory_path() / ("tower-slotsummary-" + std::to_string(getpid()));
    fs::remove_all(root);
    SaveManager sm;
    sm.path = root.string();
    sm.fileHandler = std::make_unique<FileHandler>(root.string());
    int n = 0;
    for (const Case& c : cases) {
        const std::string dir = "Data" + std::to_string(++n);
        fs::create_directories(root / dir);
        if (c.text == "<link>") {
            std::ofstream(root / "target") << good;
            fs::create_symlink(root / "target", root / dir / "MainData");
        } else if (c.text != "<none>") {
            std::ofstream(root / dir / "MainData", std::ios::binary) << c.text;
        }
        Log::TakeCaptured();
        std::optional<MainData> full = sm.Load<MainData>(dir, "MainData");
        const MainData expected = full ? *full : MainData::Fresh();
        const std::vector<std::string> fullLog = Log::TakeCaptured();
        const MainData got = SlotSummary::Read(sm, dir);
        EXPECT_EQ(Shown(got), Shown(expected)) << c.name;
        EXPECT_EQ(got.playerName, expected.playerName) << c.name;
        // A slot whose shown members read cleanly logs nothing; any other logs what the full reader logs.
        const std::vector<std::string> log = Log::TakeCaptured();
        if (!log.empty()) EXPECT_EQ(log, fullLog) << c.name;
    }
    fs::remove_all(root);
    Log::SetEcho(true);
}

TEST(SlotSummary, ShownMembersAreTheRowsMembersOnly) {
    for (const char* m : {"quitLv", "playTimer", "playerName", "hp", "attack", "armor", "redKey", "yellowKey", "blueKey", "coin"})
        EXPECT_TRUE(SlotSummary::Shown(m)) << m;
    for (const char* m : {"unlockLv", "hasFly", "", "Coin", "coins"}) EXPECT_FALSE(SlotSummary::Shown(m)) << m;
}

}  // namespace
