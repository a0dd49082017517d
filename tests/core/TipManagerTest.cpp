// Floating notices on the scene's stack: the six places, reuse of hidden entries, the order
// of arrival and entries that hide themselves.
#include <gtest/gtest.h>

#include "core/PoolManager.h"
#include "core/SceneFixture.h"
#include "core/TipManager.h"

namespace {

using Texts = std::vector<std::string>;

// Runs on the real main scene, because the stack and the entry template come from its TipManager.
class CoreNotices : public testkit::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Builds the scene and runs its first frame, so the stack and slot checked below exist
        // before a test speaks.
        Start();
        ASSERT_NE(InfoStack(), nullptr);
        ASSERT_TRUE(TipManager::Instance()->slot);
    }
    void Say(const std::string& s) { TipManager::Instance()->CreateInfo(s); }
    // Pools are keyed by template name, so the key is read from the slot's own template, which
    // SetUp has checked is set.
    size_t Made() { return PoolManager::Instance()->pools[TipManager::Instance()->slot.asset->name()].list.size(); }
};

TEST_F(CoreNotices, SeventhInOneFrameHidesTheOldestAndSixStayInArrivalOrder) {
    // No frame runs between the calls, so no entry can time out and only the limit of six can hide
    // "n1".
    for (int i = 1; i <= 7; ++i) Say("n" + std::to_string(i));
    EXPECT_EQ(InfoStack()->ChildCount(), 6u);
    EXPECT_EQ(Notices(), (Texts{"n2", "n3", "n4", "n5", "n6", "n7"}));
    EXPECT_EQ(Made(), 6u);
}

TEST_F(CoreNotices, HiddenEntryIsReusedAndMovedToTheEnd) {
    Say("a");
    Say("b");
    Say("c");
    GameObject* b = InfoStack()->Child(1);
    ASSERT_EQ(NumText(b), "b");
    b->SetActive(false);
    Say("d");
    EXPECT_EQ(InfoStack()->ChildCount(), 3u);
    // The same object moves from index 1 to index 2, so child order stays arrival order even when
    // an old entry is reused.
    EXPECT_EQ(InfoStack()->Child(2), b);
    EXPECT_EQ(Notices(), (Texts{"a", "c", "d"}));
    EXPECT_EQ(Made(), 3u);
}

TEST_F(CoreNotices, EntriesHideThemselvesAndAreShownAgainInsteadOfNewOnes) {
    Say("first");
    Say("second");
    StepSeconds(3.2f);
    EXPECT_TRUE(Notices().empty()) << "each entry hides itself after its display time";
    Say("third");
    EXPECT_EQ(InfoStack()->ChildCount(), 2u);
    EXPECT_EQ(Notices(), (Texts{"third"}));
    // Either hidden entry may serve, but it must end up last.
    EXPECT_EQ(NumText(InfoStack()->Child(1)), "third");
}

TEST_F(CoreNotices, NeverMoreThanSixEntriesAndTheNewestIsAlwaysLast) {
    for (int i = 0; i < 40; ++i) {
        Say("m" + std::to_string(i));
        ASSERT_LE(InfoStack()->ChildCount(), 6u);
        ASSERT_EQ(LastNotice(), "m" + std::to_string(i));
        // LastNotice skips hidden entries; this looks at the very last child, so a hidden one left
        // behind the newest would fail.
        ASSERT_EQ(NumText(InfoStack()->Child(InfoStack()->ChildCount() - 1)), "m" + std::to_string(i));
        // Uneven gaps, three notices in about 1.2 s, mix quick arrivals with pauses in which older
        // entries can run out.
        StepSeconds(i % 3 == 0 ? 1.1f : 0.05f);
    }
    EXPECT_LE(Made(), 6u);
}

TEST_F(CoreNotices, EmptyTextShowsAnEmptyEntry) {
    Say("old words");
    // Hidden so that the next notice reuses this entry, whose old words must then be overwritten
    // even by an empty text.
    InfoStack()->Child(0)->SetActive(false);
    Say("");
    EXPECT_EQ(InfoStack()->ChildCount(), 1u);
    EXPECT_EQ(Notices(), (Texts{""}));
}

}  // namespace
