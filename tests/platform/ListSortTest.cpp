// The runtime's list sort: what each range size does to equal entries, and the partitioning and
// heap-sort fallback held against a separate, recursive transcription of the same algorithm.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/ListSort.h"
#include "platform/MedianOfThreeKiller.h"

namespace {

struct Item {
    int key = 0;
    int id = 0;
    bool operator==(const Item&) const = default;
};

int ByKey(const Item& a, const Item& b) { return a.key < b.key ? -1 : a.key > b.key ? 1 : 0; }

std::vector<Item> Items(const std::vector<int>& keys) {
    std::vector<Item> out;
    for (size_t i = 0; i < keys.size(); ++i) out.push_back({keys[i], static_cast<int>(i)});
    return out;
}

std::vector<int> Ids(const std::vector<Item>& items) {
    std::vector<int> out;
    for (const Item& i : items) out.push_back(i.id);
    return out;
}

std::vector<Item> Sorted(std::vector<Item> v) {
    ListSort(v, ByKey);
    return v;
}

// The same algorithm written again from its description, recursively and without sharing code,
// counting what it did so a test can tell which branch an input reached.
class Transcription {
public:
    int heapSorts = 0;       // ranges finished by heap sort
    int heapSortedTies = 0;  // equal neighbours inside those ranges, after the sort
    int partitions = 0;

    void Sort(std::vector<Item>& v) {
        a = &v;
        int n = static_cast<int>(v.size());
        if (n < 2) return;
        int log2 = 0;
        for (int m = n; m > 1; m /= 2) ++log2;
        Intro(0, n - 1, 2 * (log2 + 1));
    }

private:
    std::vector<Item>* a = nullptr;
    Item& At(int i) { return (*a)[static_cast<size_t>(i)]; }
    int C(const Item& x, const Item& y) { return ByKey(x, y); }
    void Exchange(int i, int j) { std::swap(At(i), At(j)); }
    void Cas(int i, int j) {
        if (C(At(i), At(j)) > 0) Exchange(i, j);
    }

    void Intro(int lo, int hi, int depth) {
        if (hi <= lo) return;
        int size = hi - lo + 1;
        if (size == 2) return Cas(lo, hi);
        if (size == 3) {
            Cas(lo, hi - 1);
            Cas(lo, hi);
            Cas(hi - 1, hi);
            return;
        }
        if (size <= 16) return Insertion(lo, hi);
        if (depth == 0) return Heap(lo, hi);
        ++partitions;
        int p = Partition(lo, hi);
        Intro(p + 1, hi, depth - 1);
        Intro(lo, p - 1, depth - 1);
    }

    int Partition(int lo, int hi) {
        int mid = lo + (hi - lo) / 2;
        Cas(lo, mid);
        Cas(lo, hi);
        Cas(mid, hi);
        Item pivot = At(mid);
        Exchange(mid, hi - 1);
        int left = lo, right = hi - 1;
        while (left < right) {
            do ++left;
            while (C(At(left), pivot) < 0);
            do --right;
            while (C(pivot, At(right)) < 0);
            if (left >= right) break;
            Exchange(left, right);
        }
        if (left != hi - 1) Exchange(left, hi - 1);
        return left;
    }

    void Insertion(int lo, int hi) {
        for (int i = lo; i < hi; ++i) {
            Item t = At(i + 1);
            int j = i;
            for (; j >= lo && C(t, At(j)) < 0; --j) At(j + 1) = At(j);
            At(j + 1) = t;
        }
    }

    void Heap(int lo, int hi) {
        ++heapSorts;
        int n = hi - lo + 1;
        for (int i = n / 2; i >= 1; --i) Down(i, n, lo);
        for (int i = n; i >= 2; --i) {
            Exchange(lo, lo + i - 1);
            Down(1, i - 1, lo);
        }
        for (int i = lo; i < hi; ++i)
            if (At(i).key == At(i + 1).key) ++heapSortedTies;
    }
    void Down(int i, int n, int lo) {
        Item d = At(lo + i - 1);
        while (i <= n / 2) {
            int child = 2 * i;
            if (child < n && C(At(lo + child - 1), At(lo + child)) < 0) ++child;
            if (!(C(d, At(lo + child - 1)) < 0)) break;
            At(lo + i - 1) = At(lo + child - 1);
            i = child;
        }
        At(lo + i - 1) = d;
    }
};

TEST(ListSort, TwoEntriesSwapOnlyWhenTheFirstIsGreater) {
    EXPECT_EQ(Ids(Sorted(Items({1, 1}))), (std::vector<int>{0, 1}));
    EXPECT_EQ(Ids(Sorted(Items({2, 1}))), (std::vector<int>{1, 0}));
    EXPECT_EQ(Ids(Sorted(Items({1, 2}))), (std::vector<int>{0, 1}));
}

TEST(ListSort, ThreeEntriesUseThreeCompareAndSwapsThatCanReverseEqualOnes) {
    struct Case {
        std::vector<int> keys, ids;
    };
    for (const Case& c : std::vector<Case>{
             {{1, 1, 0}, {2, 1, 0}},  // first and last swap, the equal pair ends reversed
             {{1, 0, 0}, {1, 2, 0}},
             {{1, 0, 1}, {1, 0, 2}},
             {{0, 1, 1}, {0, 1, 2}},
             {{1, 1, 1}, {0, 1, 2}},
             {{2, 1, 0}, {2, 1, 0}},
             {{0, 2, 1}, {0, 2, 1}},
         })
        EXPECT_EQ(Ids(Sorted(Items(c.keys))), c.ids) << ::testing::PrintToString(c.keys);
}

TEST(ListSort, FourToSixteenEntriesKeepEqualOnesInOrder) {
    std::mt19937 rng(7);
    for (int n = 4; n <= 16; ++n)
        for (int round = 0; round < 50; ++round) {
            std::vector<int> keys;
            for (int i = 0; i < n; ++i) keys.push_back(static_cast<int>(rng() % 4));
            std::vector<Item> stable = Items(keys);
            std::stable_sort(stable.begin(), stable.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
            EXPECT_EQ(Sorted(Items(keys)), stable) << "n = " << n;
        }
}

TEST(ListSort, LongerRangesPartitionAroundTheMedianOfThree) {
    // Seventeen equal entries: the pivot (the middle one) is parked next to the end, the inner
    // entries are swapped pairwise from both ends, the pivot comes back to where the scans met,
    // and both halves (8 entries each) are insertion-sorted without change.
    EXPECT_EQ(Ids(Sorted(Items(std::vector<int>(17, 5)))), (std::vector<int>{0, 14, 13, 12, 11, 10, 9, 15, 8, 6, 5, 4, 3, 2, 1, 7, 16}));
    // The median of first, middle and last is found by the same three compare-and-swaps: here
    // the last entry (key 0) goes first and the first (key 9) last before partitioning.
    std::vector<int> keys(17, 5);
    keys[0] = 9;
    keys[16] = 0;
    std::vector<int> ids = Ids(Sorted(Items(keys)));
    EXPECT_EQ(ids.front(), 16);
    EXPECT_EQ(ids.back(), 0);
    EXPECT_EQ(ids, Ids([&] {
                  std::vector<Item> v = Items(keys);
                  Transcription().Sort(v);
                  return v;
              }()));
}

TEST(ListSort, MatchesTheTranscriptionOnRandomInputsWithManyTies) {
    std::mt19937 rng(11);
    for (int round = 0; round < 3000; ++round) {
        int n = 1 + static_cast<int>(rng() % 300);
        int distinct = 1 + static_cast<int>(rng() % 6);
        std::vector<int> keys;
        for (int i = 0; i < n; ++i) keys.push_back(static_cast<int>(rng() % static_cast<unsigned>(distinct)));
        if (round % 3 == 0) std::sort(keys.begin(), keys.end() - std::min(n, 4));  // a sorted list plus a few appended
        std::vector<Item> expected = Items(keys);
        Transcription().Sort(expected);
        ASSERT_EQ(Sorted(Items(keys)), expected) << "round " << round;
    }
}

TEST(ListSort, AnInputThatDefeatsTheMedianOfThreeIsFinishedByHeapSort) {
    for (int n : {64, 200, 1000}) {
        std::vector<int> killer = MedianOfThreeKiller(n);
        // Pairs of neighbouring keys made equal, so the heap sort's order among equal entries
        // shows; the partitions still peel off a few entries at a time.
        std::vector<int> keys;
        for (int k : killer) keys.push_back(k / 2);
        std::vector<Item> expected = Items(keys);
        Transcription t;
        t.Sort(expected);
        EXPECT_GT(t.heapSorts, 0) << "n = " << n << " never reached the depth limit";
        EXPECT_GT(t.heapSortedTies, 0) << "n = " << n;
        std::vector<Item> got = Sorted(Items(keys));
        EXPECT_EQ(got, expected) << "n = " << n;
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), [](const Item& a, const Item& b) { return a.key < b.key; }));
    }
}

}  // namespace
