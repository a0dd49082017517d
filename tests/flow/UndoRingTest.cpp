// The take-back ring on its own: newest first out, the oldest dropped past twenty, a decision
// that did not happen forgotten, the notices, and the weight of what a state holds.
#include <gtest/gtest.h>

#include "flow/UndoRing.h"

namespace {

// Exercises the ring without a scene, on states built here and told apart mainly by their coin
// count. Pushes, pops and drops are checked by the coins of the state that comes out next. The
// last test compares byte counts instead, first of one state against another, then of the ring
// against its parts.
UndoState State(int32_t coin, UndoKind kind = UndoKind::Battle) {
    UndoState s;
    s.kind = kind;
    s.data.coin = coin;
    return s;
}

TEST(UndoRingTest, NewestComesBackFirstAndTheOldestGoesPastTwenty) {
    UndoRing ring;
    EXPECT_TRUE(ring.Empty());
    EXPECT_FALSE(ring.Pop());
    for (int32_t i = 1; i <= 25; ++i) ring.Push(State(i));
    EXPECT_EQ(ring.Size(), UndoRing::kCapacity);
    // With 25 pushed and room for twenty, coins 6 to 25 remain, so the loop runs from 25 down to 6
    // and leaves the ring empty.
    for (int32_t want = 25; want >= 6; --want) {
        std::optional<UndoState> s = ring.Pop();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->data.coin, want);
    }
    EXPECT_TRUE(ring.Empty()) << "states 1 to 5 were dropped as the ring filled";
}

TEST(UndoRingTest, ADecisionThatDidNotHappenIsForgotten) {
    UndoRing ring;
    ring.Push(State(1));
    ring.Push(State(2, UndoKind::Door));
    ring.DropNewest();
    // Newest gives a pointer that may be null, so a fatal check has to come before the
    // dereference.
    ASSERT_NE(ring.Newest(), nullptr);
    EXPECT_EQ(ring.Newest()->data.coin, 1);
    ring.DropNewest();
    ring.DropNewest();  // nothing left: no harm
    EXPECT_TRUE(ring.Empty());
}

TEST(UndoRingTest, TheNoticeNamesWhatWasTakenBack) {
    struct Case {
        UndoKind kind;
        const char* text;
    } cases[] = {{UndoKind::Battle, "回退：战斗"},
                 {UndoKind::Door, "回退：开门"},
                 {UndoKind::Purchase, "回退：购买"},
                 {UndoKind::FloorChange, "回退：换层"}};
    for (const Case& c : cases) EXPECT_EQ(UndoRing::Notice(c.kind), c.text);
}

TEST(UndoRingTest, AStateWeighsItsRecordsAndTheRingTheSumOfItsStates) {
    UndoState bare = State(0);
    UndoState full = State(0, UndoKind::FloorChange);
    full.data.unlockLv.assign(MainData::kUnlockLvCount, false);
    UndoRoom room;
    room.roomId = 3;
    room.data.enemyData.resize(30);
    for (EnemyData& e : room.data.enemyData) e.des = std::string(100, 'x');
    room.data.itemData.assign(40, true);
    full.rooms.push_back(room);
    // Only a lower bound: 30 enemy records, each with its 100 characters of text. The item flags
    // and unlock flags may add to it, so the exact size is left open.
    EXPECT_GE(full.Bytes(), bare.Bytes() + 30 * (sizeof(EnemyData) + 100));
    UndoRing ring;
    // Measured before any push, so the ring's own share cancels out and the final check is exact.
    const size_t empty = ring.Bytes();
    ring.Push(bare);
    ring.Push(full);
    EXPECT_EQ(ring.Bytes(), empty + bare.Bytes() + full.Bytes());
}

}  // namespace
