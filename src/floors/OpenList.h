// The game search's open list: (f, cell) entries read from a moving front, re-sorted at every
// expansion with exactly the effect of ListSort on them, but in far fewer steps.
//
// Why it matches the sort: ListSort's moves depend only on the outcomes of its key comparisons.
// Sort() walks the very same recursion (same ranges, pivots, depth budget and fallbacks) on the
// same array and leaves every entry where the list sort's moves leave it; it only skips the
// comparisons whose outcome it already knows, and does runs of moves whose pattern is known in
// one go. It knows them from a bit set kept up to date after every move that changes a key:
// where a key differs from the next one (run edges; a range is in order when the key rises at
// each of its edges). So a partition scan crosses a whole run of keys below (above) the pivot at
// once; when both scans stop inside runs of equal keys, the pairwise swaps that follow, until
// either run or the crossing ends, are one block exchange; a sorted range of 16 entries or fewer
// is left as it is, as the small sorts leave sorted input; a sorted range whose ends are equal is
// all-equal, where every comparison is a tie, so the sort's effect is a fixed permutation of its
// length and remaining depth, computed once by running ListSort's own sorter and then replayed;
// and a sorted range whose pivot key is untracked only needs its split point. A range that is
// its top key (untracked) but for a few displaced entries below it, after a front of lower keys,
// goes through a run of partitions on that pivot that only move the displaced entries: their
// places are worked out pass by pass from their positions alone. Between sorts the
// list is the last sort's output (sorted) plus the few entries appended since, so only the ranges
// those entries fall into need real comparisons.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

class OpenList {
public:
    // At most `maxTiePermEntries` cells' worth of tie permutations are kept; longer all-equal
    // ranges beyond that are sorted step by step, to the same effect.
    explicit OpenList(size_t maxTiePermEntries = size_t{1} << 21) : maxTiePermEntries_(maxTiePermEntries) {}

    // Empties the list; `capacity` entries can then be appended without reallocating. Entries
    // whose key is above `trackedUpTo` keep their key's place exactly, but their cell may be left
    // stale: the search never reads them unless such a key reaches the front.
    void Clear(size_t capacity, float trackedUpTo = std::numeric_limits<float>::infinity());
    void Push(float f, uint32_t cell);
    bool Empty() const { return head_ == keys_.size(); }
    size_t Size() const { return keys_.size() - head_; }
    float TrackedUpTo() const { return trackedUpTo_; }
    // Entry i from the front. Keys must never be NaN; the cell is valid when F(i) <= TrackedUpTo().
    float F(size_t i) const { return keys_[head_ + i]; }
    uint32_t Cell(size_t i) const { return cells_[head_ + i]; }
    // Removes the front entry and returns its cell. Not on an empty list.
    uint32_t PopFront() { return cells_[head_++]; }
    // Orders the list ascending by f exactly as ListSort with a three-way f comparison does.
    void Sort();

private:
    using Index = std::ptrdiff_t;

    void IntroSort(Index lo, Index hi, int depthLimit);
    Index Partition(Index lo, Index hi);
    // Runs IntroSort's passes over [lo, hi] while their pivot is the range's top key and untracked
    // above a few displaced entries; hi and depthLimit are left as the last pass leaves them.
    bool TopPivotChain(Index lo, Index& hi, int& depthLimit);
    // Partition's split point for a sorted range with an untracked pivot, which it leaves as is.
    Index SortedSplit(Index lo, Index hi) const;
    void SmallSort(Index lo, Index hi);
    void HeapSort(Index lo, Index hi);
    // Puts the keys of a range that holds no tracked key in order, cells untouched: whatever
    // order the list sort would leave their cells in is never read, and sorted keys are sorted.
    void SortKeysOnly(Index lo, Index hi);
    void DownHeap(Index i, Index n, Index lo);
    bool ApplyTiePermutation(Index lo, Index size, int depthLimit);  // false when not cached and no room left

    // The first index from i on whose key is not below v, and the last index up to j whose key
    // is not above v; the caller guarantees that one exists within [lo, hi].
    Index ScanUp(Index i, float v) const;
    Index ScanDown(Index j, Index lo, float v) const;

    void Swap(Index i, Index j);
    void SwapIfGreater(Index i, Index j) {
        if (keys_[static_cast<size_t>(i)] > keys_[static_cast<size_t>(j)]) Swap(i, j);
    }

    // Boundary bits, kept up to date after every move that changes a key (bits below head_ are
    // stale): changes_ bit i when keys_[i] != keys_[i + 1]. A range is in order when its key
    // rises at every change: the changes are few, far fewer than the entries.
    void RefreshBoundary(Index i);
    void RefreshAround(Index i);  // the edges on both sides of entry i
    bool IsSorted(Index lo, Index hi) const;  // no key in [lo, hi) above the next one
    void RefreshBoundaries(Index from, Index to);
    static void ClearBits(std::vector<uint64_t>& bits, Index from, Index to);  // [from, to]
    // The first set bit in [from, limit), else limit; the last in [floor, before), else floor - 1.
    static Index NextBit(const std::vector<uint64_t>& bits, Index from, Index limit);
    static Index PrevBit(const std::vector<uint64_t>& bits, Index before, Index floor);

    std::vector<float> keys_;
    std::vector<uint32_t> cells_;
    std::vector<uint64_t> changes_;
    size_t head_ = 0;
    float trackedUpTo_ = std::numeric_limits<float>::infinity();

    // Tie permutations by (length, depth budget): entry k of the sorted range came from entry
    // perm[k] of the unsorted one.
    struct TiePerm {
        int depthLimit;
        std::vector<uint32_t> perm;
    };
    std::vector<std::vector<TiePerm>> tiePerms_;  // by length
    size_t tiePermEntries_ = 0;
    size_t maxTiePermEntries_;
    std::vector<uint32_t> scratch_;
    std::vector<std::pair<float, Index>> keyCounts_;
};

// The bit helpers run a few dozen times per sort; inline so that they cost no call.
inline void OpenList::RefreshBoundary(Index i) {
    if (i < 0 || static_cast<size_t>(i) + 1 >= keys_.size()) return;
    const uint64_t bit = uint64_t{1} << (i & 63);
    const size_t w = static_cast<size_t>(i) >> 6;
    const float here = keys_[static_cast<size_t>(i)], next = keys_[static_cast<size_t>(i) + 1];
    changes_[w] = (changes_[w] & ~bit) | (here != next ? bit : 0);
}

inline void OpenList::RefreshAround(Index i) {
    const float* k = keys_.data();
    if ((i & 63) != 0 && static_cast<size_t>(i) + 1 < keys_.size()) {  // i > 0, and both edges in one word
        const int at = static_cast<int>((i - 1) & 63);
        const uint64_t edges = (uint64_t{k[i - 1] != k[i]} | uint64_t{k[i] != k[i + 1]} << 1) << at;
        uint64_t& w = changes_[static_cast<size_t>(i) >> 6];
        w = (w & ~(uint64_t{3} << at)) | edges;
        return;
    }
    RefreshBoundary(i - 1);
    RefreshBoundary(i);
}

inline bool OpenList::IsSorted(Index lo, Index hi) const {
    const float* k = keys_.data();
    for (Index i = NextBit(changes_, lo, hi); i < hi; i = NextBit(changes_, i + 1, hi))
        if (k[i] > k[i + 1]) return false;
    return true;
}

inline OpenList::Index OpenList::NextBit(const std::vector<uint64_t>& bits, Index from, Index limit) {
    if (from >= limit) return limit;
    size_t w = static_cast<size_t>(from) >> 6;
    uint64_t word = bits[w] & (~uint64_t{0} << (from & 63));
    const size_t lastWord = static_cast<size_t>(limit - 1) >> 6;
    for (;;) {
        if (word) {
            const Index at = static_cast<Index>(w * 64 + static_cast<size_t>(std::countr_zero(word)));
            return at < limit ? at : limit;
        }
        if (w == lastWord) return limit;
        word = bits[++w];
    }
}

inline OpenList::Index OpenList::PrevBit(const std::vector<uint64_t>& bits, Index before, Index floor) {
    if (before <= floor) return floor - 1;
    const Index top = before - 1;  // the highest bit that counts
    size_t w = static_cast<size_t>(top) >> 6;
    uint64_t word = bits[w] & (~uint64_t{0} >> (63 - (top & 63)));
    const size_t firstWord = static_cast<size_t>(floor) >> 6;
    for (;;) {
        if (word) {
            const Index at = static_cast<Index>(w * 64 + 63 - static_cast<size_t>(std::countl_zero(word)));
            return at >= floor ? at : floor - 1;
        }
        if (w == firstWord) return floor - 1;
        word = bits[--w];
    }
}
