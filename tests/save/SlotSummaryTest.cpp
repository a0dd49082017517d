// The slot rows' reader held to the full record reader: the shown members of every kind of slot
// file come out as the full reader gives them, and a slot it cannot read shows a fresh game.
#include "save/SlotSummary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "save/RecordScan.h"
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
        if (!log.empty()) {
            EXPECT_EQ(log, fullLog) << c.name;
        }
    }
    fs::remove_all(root);
    Log::SetEcho(true);
}

TEST(SlotSummary, ShownMembersAreTheRowsMembersOnly) {
    for (const char* m : {"quitLv", "playTimer", "playerName", "hp", "attack", "armor", "redKey", "yellowKey", "blueKey", "coin"})
        EXPECT_TRUE(SlotSummary::Shown(m)) << m;
    for (const char* m : {"unlockLv", "hasFly", "", "Coin", "coins"}) EXPECT_FALSE(SlotSummary::Shown(m)) << m;
}

// Whatever the quick pass accepts, the full reader accepts too, with the same wanted members:
// mutated records (bytes changed, cut, doubled, inserted) held to the record parser.
TEST(RecordScan, AcceptsOnlyWhatTheFullReaderReadsAndGivesTheSameMembers) {
    MainData d = MainData::Fresh();
    d.playerName = "勇者\"甲\"\n";
    d.timer = 12.5f;
    const std::string good = ToJson(d).dump();
    const std::string pieces[] = {"{", "}", "[", "]", ",", ":", "\"", "\\", "\\u0041", "1e5", "-", "0", "01", "1.", ".5", "true",
                                  "nul", " ", "\xFF", "\xE4\xB8", std::string(1, '\0'), "\x01", "\"coin\":", "\"coin\":9,",
                                  "-0", "-12", "99999999999999999999", "123456789012345678", "\"coin\":-3,"};
    std::mt19937 rng(1225);
    auto want = [](std::string_view n) { return n == "coin" || n == "playerName" || n == "hp" || n == "unlockLv"; };
    size_t accepted = 0, refused = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = good;
        const int edits = round == 0 ? 0 : 1 + static_cast<int>(rng() % 3);
        for (int e = 0; e < edits; ++e) {
            const size_t at = rng() % (text.size() + 1);
            switch (rng() % 4) {
                case 0: text.insert(at, pieces[rng() % std::size(pieces)]); break;
                case 1: text.erase(at, 1 + rng() % 4); break;
                case 2: text = text.substr(0, at); break;
                default: text.insert(at, text.substr(at, rng() % 40)); break;
            }
        }
        std::optional<nlohmann::json> quick = RecordScan::Members(text, want);
        std::string why;
        std::optional<nlohmann::json> full = FileHandler::ParseRecord(text, why);
        if (!quick) {
            ++refused;
            continue;
        }
        ++accepted;
        ASSERT_TRUE(full.has_value()) << "accepted what the full reader refuses (" << why << "): " << text;
        nlohmann::json expected = nlohmann::json::object();
        for (auto it = full->begin(); it != full->end(); ++it)
            if (want(it.key())) expected[it.key()] = it.value();
        ASSERT_EQ(*quick, expected) << text;
        // Of the same kinds too (a count read as unsigned or signed, as the parser reads it).
        for (auto it = expected.begin(); it != expected.end(); ++it) ASSERT_EQ((*quick)[it.key()].type(), it.value().type()) << text;
    }
    EXPECT_GT(accepted, 1000u);
    EXPECT_GT(refused, 1000u);
}

}  // namespace
