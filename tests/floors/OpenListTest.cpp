// The open list's sort held to the list sort entry by entry (key and cell) on inputs shaped like
// the search's (a sorted list with long ties plus a few new entries), on random ones, on runs of
// sorts and pops as a search makes them, and on inputs that reach the depth limit.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "floors/OpenList.h"
#include "platform/ListSort.h"
#include "platform/MedianOfThreeKiller.h"

namespace {

struct Entry {
    float f;
    uint32_t cell;
};

int ByF(const Entry& a, const Entry& b) { return a.f < b.f ? -1 : a.f > b.f ? 1 : 0; }

// "" when the list holds exactly `expected`, else the first difference.
std::string Differs(const OpenList& list, const std::vector<Entry>& expected) {
    if (list.Size() != expected.size()) return "sizes differ: " + std::to_string(list.Size()) + " vs " + std::to_string(expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        if (list.F(i) != expected[i].f || list.Cell(i) != expected[i].cell)
            return "entry " + std::to_string(i) + ": cell " + std::to_string(list.Cell(i)) + " (f " + std::to_string(list.F(i)) +
                   ") where the list sort has cell " + std::to_string(expected[i].cell) + " (f " + std::to_string(expected[i].f) + ")";
    return "";
}

// Loads `input` (after one popped entry when `offset`, so the front is not at the array's start),
// sorts both ways and compares.
std::string SortBoth(OpenList& list, std::vector<Entry> input, bool offset) {
    list.Clear(input.size() + 1);
    if (offset) {
        list.Push(-1.0f, 999999);
        list.PopFront();
    }
    for (const Entry& e : input) list.Push(e.f, e.cell);
    list.Sort();
    ListSort(input, ByF);
    return Differs(list, input);
}

// A non-decreasing list of `n` whole-number keys in runs of random length (often long), then
// 0..4 new entries anywhere in the value range, some equal to an existing key.
std::vector<Entry> SearchShaped(std::mt19937& rng, size_t n) {
    std::vector<Entry> v;
    float key = static_cast<float>(rng() % 50);
    const unsigned meanRun = 1 + rng() % 300;
    while (v.size() < n) {
        size_t run = 1 + rng() % (2 * meanRun);
        for (size_t i = 0; i < run && v.size() < n; ++i) v.push_back({key, static_cast<uint32_t>(v.size())});
        key += static_cast<float>(1 + rng() % 3);
    }
    const unsigned appended = rng() % 5;
    for (unsigned i = 0; i < appended; ++i) {
        float f = v.empty() || rng() % 3 == 0 ? static_cast<float>(rng() % 60) : v[rng() % v.size()].f;
        if (rng() % 4 == 0) f += rng() % 2 ? 1.0f : -1.0f;
        v.push_back({f, static_cast<uint32_t>(v.size())});
    }
    return v;
}

TEST(OpenList, SortsSearchShapedListsExactlyAsTheListSort) {
    std::mt19937 rng(77);
    OpenList list, uncached(0);
    for (int round = 0; round < 6000; ++round) {
        size_t n = round < 100 ? static_cast<size_t>(round) : rng() % 2001;
        std::vector<Entry> input = SearchShaped(rng, n);
        bool offset = rng() % 2 == 0;
        ASSERT_EQ(SortBoth(list, input, offset), "") << "round " << round << ", " << input.size() << " entries";
        if (round % 4 == 0) {
            ASSERT_EQ(SortBoth(uncached, input, offset), "") << "without cached ties, round " << round;
        }
    }
}

TEST(OpenList, SortsRandomListsExactlyAsTheListSort) {
    std::mt19937 rng(78);
    OpenList list;
    for (int round = 0; round < 3000; ++round) {
        size_t n = rng() % 2001;
        // Few distinct keys (many ties) up to nearly all distinct, including negative ones; every
        // fifth round mixes -0 and +0, which the three-way comparison treats as a tie.
        unsigned range = 1 + rng() % (round % 2 ? 4 : 5000);
        std::vector<Entry> input;
        for (size_t i = 0; i < n; ++i) {
            float f = static_cast<float>(static_cast<int>(rng() % range) - 2);
            if (round % 5 == 0) f = rng() % 3 == 0 ? 1.0f : rng() % 2 ? -0.0f : 0.0f;
            input.push_back({f, static_cast<uint32_t>(i)});
        }
        ASSERT_EQ(SortBoth(list, input, round % 3 == 0), "") << "round " << round << ", " << n << " entries, " << range << " keys";
    }
}

TEST(OpenList, AllEqualAndStrictlyIncreasingListsOfEveryLength) {
    OpenList list, uncached(0);
    for (size_t n = 0; n <= 600; ++n) {
        std::vector<Entry> ties, rising;
        for (size_t i = 0; i < n; ++i) {
            ties.push_back({3.0f, static_cast<uint32_t>(i)});
            rising.push_back({static_cast<float>(i), static_cast<uint32_t>(i)});
        }
        ASSERT_EQ(SortBoth(list, ties, false), "") << n << " ties";
        ASSERT_EQ(SortBoth(uncached, ties, true), "") << n << " ties, without cached ties";
        ASSERT_EQ(SortBoth(list, rising, true), "") << n << " rising";
    }
}

TEST(OpenList, InputsThatReachTheDepthLimitAreFinishedAsTheListSortFinishesThem) {
    OpenList list;
    for (int n : {64, 200, 1000, 2000}) {
        std::vector<int> killer = MedianOfThreeKiller(n);
        for (int divisor : {1, 2, 7}) {
            std::vector<Entry> input;
            for (size_t i = 0; i < killer.size(); ++i) input.push_back({static_cast<float>(killer[i] / divisor), static_cast<uint32_t>(i)});
            ASSERT_EQ(SortBoth(list, input, divisor == 2), "") << "n = " << n << ", keys / " << divisor;
        }
    }
}

// "" when the list holds `expected`'s keys, and its cells wherever the key is at most `tracked`.
std::string DiffersTracked(const OpenList& list, const std::vector<Entry>& expected, float tracked) {
    if (list.Size() != expected.size()) return "sizes differ";
    for (size_t i = 0; i < expected.size(); ++i) {
        if (list.F(i) != expected[i].f) return "key " + std::to_string(i) + " differs";
        if (expected[i].f <= tracked && list.Cell(i) != expected[i].cell) return "tracked cell " + std::to_string(i) + " differs";
    }
    return "";
}

// Sorts `input` with the list sort and, through `list` (tracked up to `tracked`; its front moved
// on by one popped entry first when `offset`), the open list; where they differ, or "".
std::string SortBothWays(OpenList& list, std::vector<Entry>& input, float tracked, bool offset) {
    list.Clear(input.size() + 1, tracked);
    if (offset) {
        list.Push(-1.0f, 999999);
        list.PopFront();
    }
    for (const Entry& e : input) list.Push(e.f, e.cell);
    list.Sort();
    ListSort(input, ByF);
    return DiffersTracked(list, input, tracked);
}

// Sorts and pops as a search does them: after every sort the front leaves and up to four entries
// arrive, keyed a little above the front's key (or, at times, below it or far above). Cells are
// tracked up to `above` over the first front key (infinity: all of them); the sequence stops
// where an untracked key reaches the front, as the search stops there.
std::string FollowSearchLike(unsigned seed, float above, int steps, int& pops) {
    std::mt19937 rng(seed);
    OpenList list;
    std::vector<Entry> reference;
    size_t head = 0;
    uint32_t next = 0;
    float front = 0;
    const float tracked = above;  // the first front key is 0
    list.Clear(20000, tracked);
    for (int step = 0; step < steps; ++step) {
        const unsigned arrivals = step == 0 ? 4 : rng() % 5;
        for (unsigned i = 0; i < arrivals; ++i) {
            unsigned kind = rng() % 20;
            float f = front + (kind < 12 ? 0.0f : kind < 18 ? 2.0f : kind == 18 ? static_cast<float>(rng() % 12) : -1.0f);
            list.Push(f, next);
            reference.push_back({f, next});
            ++next;
        }
        if (head == reference.size()) break;
        list.Sort();
        ListSort(reference.begin() + static_cast<std::ptrdiff_t>(head), reference.end(), ByF);
        std::vector<Entry> open(reference.begin() + static_cast<std::ptrdiff_t>(head), reference.end());
        std::string diff = DiffersTracked(list, open, tracked);
        if (!diff.empty()) return "step " + std::to_string(step) + ": " + diff;
        front = reference[head].f;
        if (front > tracked) break;
        if (list.PopFront() != reference[head].cell) return "step " + std::to_string(step) + ": popped cell differs";
        ++head;
        ++pops;
    }
    return "";
}

TEST(OpenList, FollowsTheListSortThroughSearchLikeSequences) {
    for (unsigned run = 0; run < 16; ++run) {
        int pops = 0;
        ASSERT_EQ(FollowSearchLike(79 + run, std::numeric_limits<float>::infinity(), 2500, pops), "") << "run " << run;
        EXPECT_GT(pops, 100);
    }
}

// With only the least keys tracked, the tracked cells and every key still follow the list sort,
// though the untracked cells are let go.
TEST(OpenList, TrackedCellsFollowTheListSortWhileTheOthersAreLetGo) {
    int pops = 0;
    for (unsigned run = 0; run < 24; ++run)
        for (float above : {0.0f, 1.0f, 2.0f, 5.0f, 40.0f}) {
            ASSERT_EQ(FollowSearchLike(500 + run, above, 600, pops), "") << "run " << run << ", tracked up to " << above;
        }
    EXPECT_GT(pops, 24 * 5 * 50);
}

// One sort of search-shaped lists with cells tracked only under a threshold.
TEST(OpenList, TrackedCellsMatchTheListSortOnSearchShapedLists) {
    std::mt19937 rng(80);
    OpenList list;
    for (int round = 0; round < 4000; ++round) {
        std::vector<Entry> input = SearchShaped(rng, rng() % 2001);
        if (input.empty()) continue;
        float tracked = input[rng() % input.size()].f + static_cast<float>(rng() % 3) - 1.0f;
        list.Clear(input.size(), tracked);
        for (const Entry& e : input) list.Push(e.f, e.cell);
        list.Sort();
        ListSort(input, ByF);
        ASSERT_EQ(DiffersTracked(list, input, tracked), "") << "round " << round << ", tracked up to " << tracked;
    }
}

// Sorted lists (as the search's list is when no new entry lands below its tail) with cells
// tracked only under a key below the middle one: the sort splits such ranges without moving
// anything, and must split them exactly where the list sort does. Runs are long and short, the
// middle key's run may or may not reach the end, and a popped front shifts every index.
TEST(OpenList, SortedListsWithAnUntrackedMiddleSplitAsTheListSort) {
    std::mt19937 rng(81);
    OpenList list;
    int checked = 0;
    for (int round = 0; round < 6000; ++round) {
        const size_t n = 17 + rng() % 700;
        const unsigned meanRun = 1 + rng() % (round % 3 == 0 ? 4 : 200);
        std::vector<Entry> input;
        float key = static_cast<float>(rng() % 20);
        while (input.size() < n) {
            const size_t run = 1 + rng() % (2 * meanRun);
            for (size_t i = 0; i < run && input.size() < n; ++i) input.push_back({key, static_cast<uint32_t>(input.size())});
            key += static_cast<float>(1 + rng() % 2);
        }
        const float middle = input[(n - 1) / 2].f;
        if (input.front().f == middle) continue;  // nothing below the middle key to track
        // Tracked up to the front key, just under the middle key, or somewhere between.
        const float tracked = round % 3 == 0 ? input.front().f : round % 3 == 1 ? middle - 0.5f : (input.front().f + middle) / 2;
        ASSERT_EQ(SortBothWays(list, input, tracked, rng() % 2 == 0), "") << "round " << round << ", " << n << " entries, tracked up to " << tracked;
        ++checked;
    }
    EXPECT_GT(checked, 4500);
}

// The search's usual list before a sort: a front of the least keys (tracked), a long run of one
// key above them (untracked), and a few entries below that key displaced into its run, most at
// the end where new entries arrive. Such ranges go through runs of partitions on the top key
// that only move the displaced entries. Some rounds break the shape (a key above the top one,
// too many displaced, a displaced entry at the very end or in the middle), where the plain
// partition must take over at the right pass.
TEST(OpenList, EntriesDisplacedUnderAnUntrackedTopKeyMoveAsInTheListSort) {
    std::mt19937 rng(82);
    OpenList list;
    for (int round = 0; round < 8000; ++round) {
        const size_t n = 97 + rng() % (round % 4 == 0 ? 3000 : 900);
        const size_t frontLength = 1 + rng() % (round % 3 == 0 ? 8 : n / 2);
        const float least = static_cast<float>(rng() % 20);
        const unsigned frontKeys = 1 + rng() % 3;
        std::vector<Entry> input;
        for (size_t i = 0; i < frontLength; ++i)
            input.push_back({least + static_cast<float>(i * frontKeys / frontLength), static_cast<uint32_t>(input.size())});
        const float top = least + static_cast<float>(frontKeys + rng() % 3);
        while (input.size() < n) input.push_back({top, static_cast<uint32_t>(input.size())});
        const unsigned displaced = 1 + rng() % (round % 5 == 0 ? 12 : 4);
        for (unsigned d = 0; d < displaced; ++d) {
            const size_t at = rng() % 2 ? n - 1 - rng() % 4 : frontLength + rng() % (n - frontLength);
            const unsigned kind = rng() % 4;
            input[at].f = kind == 0 ? top - 0.5f : least + static_cast<float>(rng() % frontKeys);
        }
        if (round % 9 == 0) input[frontLength + rng() % (n - frontLength)].f = top + 1;
        const float tracked = round % 3 == 0 ? least : round % 3 == 1 ? top - 0.5f : least + static_cast<float>(frontKeys - 1);
        ASSERT_EQ(SortBothWays(list, input, tracked, rng() % 2 == 0), "") << "round " << round << ", " << n << " entries, " << displaced << " displaced";
    }
}

}  // namespace
