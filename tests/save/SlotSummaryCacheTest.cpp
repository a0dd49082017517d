// The slot rows' records kept between openings of the list: read again exactly when a slot's
// file changed (a save, an overwrite, a slot removed and the ones behind renumbered).
#include "save/SlotSummaryCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "save/SaveManager.h"

namespace {
namespace fs = std::filesystem;

class SlotSummaryCacheTest : public testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("tower-slotcache-" + std::to_string(getpid()));
    SaveManager sm;

    void SetUp() override {
        Log::SetEcho(false);
        fs::remove_all(root);
        fs::create_directories(root);
        sm.path = root.string();
        sm.fileHandler = std::make_unique<FileHandler>(root.string());
    }
    void TearDown() override {
        fs::remove_all(root);
        Log::SetEcho(true);
    }
    // Saved as the game saves a slot; the name's length makes every save a file of another size.
    void Save(int n, int32_t coin, const std::string& name) {
        const std::string dir = "Data" + std::to_string(n);
        sm.fileHandler->CreateDirector(sm.path, dir);
        MainData d = MainData::Fresh();
        d.coin = coin;
        d.playerName = name;
        sm.Save(dir, d, "MainData");
    }
    std::string Dir(int n) const { return FileHandler::Combine(sm.path, "Data" + std::to_string(n)); }
    static std::vector<std::string> Rows(const std::vector<MainData>& records) {
        std::vector<std::string> out;
        for (const MainData& d : records) out.push_back(d.playerName + ":" + std::to_string(d.coin));
        return out;
    }
    using Shown = std::vector<std::string>;
};

TEST_F(SlotSummaryCacheTest, ReadsAgainExactlyTheSlotsWhoseFilesChanged) {
    Save(1, 10, "甲");
    Save(2, 20, "乙");
    Save(3, 30, "丙");
    SlotSummaryCache cache(-3600);  // every file vouches for itself at once: only a change reads again
    EXPECT_EQ(Rows(cache.Read(sm, {1, 2, 3})), (Shown{"甲:10", "乙:20", "丙:30"}));
    EXPECT_EQ(cache.ReadsLast(), 3u);
    EXPECT_EQ(Rows(cache.Read(sm, {1, 2, 3})), (Shown{"甲:10", "乙:20", "丙:30"}));
    EXPECT_EQ(cache.ReadsLast(), 0u);

    Save(2, 2222, "乙乙");  // the game saves slot 2
    EXPECT_EQ(Rows(cache.Read(sm, {1, 2, 3})), (Shown{"甲:10", "乙乙:2222", "丙:30"}));
    EXPECT_EQ(cache.ReadsLast(), 1u);

    sm.fileHandler->CopyDataTo(Dir(1), Dir(3));  // slot 1 copied over slot 3
    EXPECT_EQ(Rows(cache.Read(sm, {1, 2, 3})), (Shown{"甲:10", "乙乙:2222", "甲:10"}));
    EXPECT_EQ(cache.ReadsLast(), 1u);

    // Slot 1 removed, the slots behind it moved down one number: their files moved with them.
    ASSERT_TRUE(sm.fileHandler->DeleteDirector(sm.path, "Data1"));
    sm.fileHandler->ChangeNameDirectory(Dir(1), Dir(2));
    sm.fileHandler->ChangeNameDirectory(Dir(2), Dir(3));
    EXPECT_EQ(Rows(cache.Read(sm, {1, 2})), (Shown{"乙乙:2222", "甲:10"}));
    EXPECT_EQ(cache.ReadsLast(), 0u);

    // A file rewritten in place by another program keeps its inode: its size and times tell.
    {
        MainData d = MainData::Fresh();
        d.coin = 5;
        d.playerName = "戊";
        std::ofstream(root / "Data2" / "MainData", std::ios::trunc) << ToJson(d).dump();
    }
    EXPECT_EQ(Rows(cache.Read(sm, {1, 2})), (Shown{"乙乙:2222", "戊:5"}));
    EXPECT_EQ(cache.ReadsLast(), 1u);

    // A slot made in the place of a removed one is read, not taken for the one that was there.
    Save(3, 3, "丁");
    EXPECT_EQ(Rows(cache.Read(sm, {1, 2, 3})), (Shown{"乙乙:2222", "戊:5", "丁:3"}));
    EXPECT_EQ(cache.ReadsLast(), 1u);
}

TEST_F(SlotSummaryCacheTest, YoungFilesAndUnreadableRecordsAreReadEveryTime) {
    Save(1, 10, "甲");
    fs::create_directories(root / "Data2");
    std::ofstream(root / "Data2" / "MainData") << "{\"coin\": ";
    SlotSummaryCache cache;  // a file changed within the last second does not vouch for itself
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Log::TakeCaptured();
        const std::vector<MainData> got = cache.Read(sm, {1, 2, 4});
        EXPECT_EQ(Rows(got), (Shown{"甲:10", "勇者:" + std::to_string(MainData::Fresh().coin), "勇者:" + std::to_string(MainData::Fresh().coin)}));
        EXPECT_EQ(cache.ReadsLast(), 3u);
        // The broken record is reported on every reading, as the full reader does.
        bool logged = false;
        for (const std::string& line : Log::TakeCaptured()) logged = logged || line.find("Data2") != std::string::npos;
        EXPECT_TRUE(logged);
    }
    SlotSummaryCache trusting(-3600);
    trusting.Read(sm, {1, 2});
    trusting.Read(sm, {1, 2});
    EXPECT_EQ(trusting.ReadsLast(), 1u);  // the good record is kept, the broken one is not
}

}  // namespace
