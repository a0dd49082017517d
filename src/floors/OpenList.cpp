// The game search's open list and its run-aware replay of the list sort.
#include "floors/OpenList.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/ListSort.h"

namespace {
constexpr std::ptrdiff_t kSmallRange = 16;  // the list sort's small-range threshold
// Ranges from which the untracked-pivot passes are worked out in one go; below it the plain
// partition is as cheap (measured on the bench's grids).
constexpr std::ptrdiff_t kChainFrom = 96;

// Swaps c[lo + t] with c[hi - t] for t < pairs, where the two blocks do not overlap; eight at a
// time through local copies, which the compiler can turn into vector shuffles.
void SwapMirrored(uint32_t* c, std::ptrdiff_t lo, std::ptrdiff_t hi, std::ptrdiff_t pairs) {
    std::ptrdiff_t t = 0;
    for (; t + 8 <= pairs; t += 8) {
        uint32_t front[8], back[8];
        std::memcpy(front, c + lo + t, sizeof front);
        std::memcpy(back, c + hi - t - 7, sizeof back);
        for (int u = 0; u < 8; ++u) c[lo + t + u] = back[7 - u];
        for (int u = 0; u < 8; ++u) c[hi - t - 7 + u] = front[7 - u];
    }
    for (; t < pairs; ++t) std::swap(c[lo + t], c[hi - t]);
}

// The left block only receives the right one's cells, mirrored; the right block is left as it is.
void CopyMirrored(uint32_t* c, std::ptrdiff_t lo, std::ptrdiff_t hi, std::ptrdiff_t pairs) {
    for (std::ptrdiff_t t = 0; t < pairs; ++t) c[lo + t] = c[hi - t];
}

// The right block only receives the left one's cells, mirrored.
void CopyMirroredBack(uint32_t* c, std::ptrdiff_t lo, std::ptrdiff_t hi, std::ptrdiff_t pairs) {
    for (std::ptrdiff_t t = 0; t < pairs; ++t) c[hi - t] = c[lo + t];
}

}  // namespace

void OpenList::Clear(size_t capacity, float trackedUpTo) {
    trackedUpTo_ = trackedUpTo;
    keys_.clear();
    cells_.clear();
    changes_.clear();
    keys_.reserve(capacity);
    cells_.reserve(capacity);
    changes_.reserve(capacity / 64 + 1);
    head_ = 0;
}

void OpenList::Push(float f, uint32_t cell) {
    keys_.push_back(f);
    cells_.push_back(cell);
    const size_t n = keys_.size();
    if ((n - 1) / 64 >= changes_.size()) changes_.push_back(0);
    if (n >= 2) RefreshBoundary(static_cast<Index>(n - 2));
}

void OpenList::Sort() {
    const size_t n = Size();
    if (n < 2) return;
    IntroSort(static_cast<Index>(head_), static_cast<Index>(keys_.size() - 1), list_sort_detail::DepthLimit(static_cast<Index>(n)));
}

// The list sort's loop and recursion, step for step; the shortcuts only apply to sorted ranges,
// where the list sort's own steps are known not to move anything (small ranges) or to
// be the tie permutation (all-equal ranges).
void OpenList::IntroSort(Index lo, Index hi, int depthLimit) {
    const float* k = keys_.data();
    while (hi > lo) {
        const Index size = hi - lo + 1;
        const bool sorted = IsSorted(lo, hi);
        if (size <= kSmallRange) {
            if (!sorted) SmallSort(lo, hi);
            return;
        }
        // Sorted keys stay where they are; only the cells of tracked ties move.
        if (sorted && (k[lo] > trackedUpTo_ || (k[lo] == k[hi] && ApplyTiePermutation(lo, size, depthLimit)))) return;
        if (depthLimit == 0) {
            HeapSort(lo, hi);
            return;
        }
        --depthLimit;
        // A sorted range whose pivot key is untracked: the partition only moves untracked
        // entries among themselves and the keys end as they began, so only its split is needed.
        if (sorted && k[lo + ((hi - lo) >> 1)] > trackedUpTo_) {
            hi = SortedSplit(lo, hi) - 1;
            continue;
        }
        // An untracked pivot over a few displaced entries: a run of such partitions in one go.
        // (The pass's depth budget is taken again by the chain's first pass.)
        if (!sorted && hi - lo >= kChainFrom && k[lo + ((hi - lo) >> 1)] > trackedUpTo_) {
            ++depthLimit;
            if (TopPivotChain(lo, hi, depthLimit)) continue;
            --depthLimit;
        }
        const Index p = Partition(lo, hi);
        // Everything right of the pivot is at least the pivot.
        if (k[p] > trackedUpTo_)
            SortKeysOnly(p + 1, hi);
        else
            IntroSort(p + 1, hi, depthLimit);
        hi = p - 1;
    }
}

OpenList::Index OpenList::Partition(Index lo, Index hi) {
    const Index mid = lo + ((hi - lo) >> 1);
    SwapIfGreater(lo, mid);
    SwapIfGreater(lo, hi);
    SwapIfGreater(mid, hi);
    const float* k = keys_.data();
    uint32_t* c = cells_.data();
    const float v = k[mid];
    Swap(mid, hi - 1);
    // The pivot stays at hi - 1 and an entry not above it at lo, so both scans stop inside.
    Index left = lo, right = hi - 1;
    while (left < right) {
        left = ScanUp(left + 1, v);
        right = ScanDown(right - 1, lo, v);
        if (left >= right) break;
        // Both stopped: left on a key not below the pivot, right on one not above it. While the
        // next scans keep stopping at once, inside the run of equal keys each of them sits in,
        // the list sort swaps pairs moving inwards; done here as one block exchange.
        const Index upRun = NextBit(changes_, left, right) - left + 1;
        const Index downRun = right - PrevBit(changes_, right, left);
        const Index pairs = std::min({upRun, downRun, (right - left + 1) / 2});
        const float up = k[left], down = k[right];
        // Cells only matter where the key they end up under is tracked.
        const bool intoLeft = down <= trackedUpTo_, intoRight = up <= trackedUpTo_;
        if (intoLeft && intoRight)
            SwapMirrored(c, left, right, pairs);
        else if (intoLeft)
            CopyMirrored(c, left, right, pairs);
        else if (intoRight)
            CopyMirroredBack(c, left, right, pairs);
        if (up != down) {
            float* kw = keys_.data();
            std::fill(kw + left, kw + left + pairs, down);
            std::fill(kw + right - pairs + 1, kw + right + 1, up);
            // Inside each block the keys stay equal, so only the blocks' edges change.
            RefreshBoundary(left - 1);
            RefreshBoundary(left + pairs - 1);
            RefreshBoundary(right - pairs);
            RefreshBoundary(right);
        }
        left += pairs - 1;
        right -= pairs - 1;
    }
    if (left != hi - 1) Swap(left, hi - 1);
    return left;
}

// The loop passes of IntroSort whose pivot is the range's top key u, untracked, while the range
// is: keys below u from lo to s - 1, where nothing ever moves; then u everywhere from s to hi
// except a few displaced entries below u (D, the first of them after s). Each pass is worked
// out on D alone, as follows. The median of three moves nothing when neither mid nor hi is in D
// (k[lo] < u), so the pivot is u; its swap with hi - 1 brings a displaced entry there to mid.
// Then the down scan stops at every entry and the up scan only at u's: swap t (from 1) exchanges
// the t-th u from lo + 1 on, at w(t), the t-th position from s not in D, with hi - 1 - t, until
// the first t = T with w(T) >= hi - 1 - t; the split is min(w(T), hi - T), a u. So the displaced
// entries in [hi - T, hi - 2] go to w(hi - 1 - d) and the rest of the range right of the split
// is all u, which its recursion leaves as it is. The passes stop where a condition fails (or the
// range is 16 or fewer, or the depth budget is spent), and the list takes D's final places.
// Returns false, having changed nothing, when the range is not of that shape.
bool OpenList::TopPivotChain(Index lo, Index& hi_, int& depthLimit) {
    Index hi = hi_;
    float* k = keys_.data();
    uint32_t* c = cells_.data();
    const float u = k[lo + ((hi - lo) >> 1)];
    if (k[hi] != u || k[lo] >= u) return false;  // the first pass's median of three would move something
    // s: past the runs below u at the front; D: the few entries below u after it.
    Index s = lo;
    for (int runs = 0; k[s] < u; ++runs) {
        if (runs == 4) return false;
        s = NextBit(changes_, s, hi) + 1;
        if (s > hi) return false;
    }
    if (s == lo) return false;
    constexpr size_t kMaxDisplaced = 8;
    Index pos[kMaxDisplaced], from[kMaxDisplaced];
    float key[kMaxDisplaced];
    uint32_t cell[kMaxDisplaced];
    size_t n = 0;
    for (Index i = s; i <= hi;) {
        const Index end = NextBit(changes_, i, hi);  // i's run is [i, end]
        if (k[i] > u) return false;
        if (k[i] < u) {
            if (n + static_cast<size_t>(end - i + 1) > kMaxDisplaced) return false;
            for (Index j = i; j <= end; ++j, ++n) {
                pos[n] = from[n] = j;
                key[n] = k[j];
                cell[n] = c[j];
            }
        }
        i = end + 1;
    }
    if (n == 0) return false;
    const size_t displaced = n;
    bool moved = false;
    auto inD = [&](Index x) {
        for (size_t i = 0; i < n; ++i)
            if (pos[i] == x) return true;
        return false;
    };
    // D stays in ascending order of position.
    auto order = [&] {
        for (size_t i = 1; i < n; ++i)
            for (size_t j = i; j > 0 && pos[j - 1] > pos[j]; --j) {
                std::swap(pos[j - 1], pos[j]);
                std::swap(key[j - 1], key[j]);
                std::swap(cell[j - 1], cell[j]);
            }
    };
    // The t-th position from s that is not in D.
    auto nth = [&](Index t) {
        Index x = s + t - 1;
        for (size_t i = 0; i < n && pos[i] <= x; ++i)
            if (pos[i] >= 0) ++x;
        return x;
    };
    for (;;) {
        const Index mid = lo + ((hi - lo) >> 1);
        // IntroSort's own checks (the range is unsorted: a displaced entry follows the u at s), then
        // the shape's: the median of three must leave everything where it is.
        if (hi - lo + 1 <= kSmallRange || depthLimit == 0 || mid < s || inD(mid) || inD(hi) || inD(s)) break;
        --depthLimit;
        moved = true;
        for (size_t i = 0; i < n; ++i)
            if (pos[i] == hi - 1) pos[i] = mid;
        order();
        // T and the split: walk the stretches of u's between the displaced entries.
        Index T = 0, split = 0, t0 = 1, q = s;
        for (size_t i = 0;;) {
            while (i < n && pos[i] == q) ++q, ++i;  // the up scan passes over them
            const Index end = i < n ? pos[i] - 1 : hi - 1;  // [q, end] is all u; hi - 1 is the pivot
            const Index tm = std::max(t0, (hi - q + t0) / 2);  // w(t) = q + t - t0 >= hi - 1 - t from here
            if (tm <= t0 + (end - q)) {
                T = tm;
                split = std::min(q + (tm - t0), hi - tm);
                break;
            }
            t0 += end - q + 1;
            q = end + 1;
        }
        // The swapped-down ones land on w(t); everything in D left of them lies left of w(t).
        bool swappedDown = false;
        for (size_t i = n; i-- > 0 && pos[i] >= hi - T;) {
            if (pos[i] > hi - 2) continue;
            pos[i] = -1 - (hi - 1 - pos[i]);  // its t, for now
            swappedDown = true;
        }
        if (swappedDown) {
            Index to[kMaxDisplaced];
            for (size_t i = 0; i < n; ++i) to[i] = pos[i] < 0 ? nth(-1 - pos[i]) : pos[i];  // only the others count
            std::copy(to, to + n, pos);
            order();
        }
        hi = split - 1;
        if (hi <= lo) break;
    }
    if (!moved) return false;
    // The list takes D's last places: u where a displaced entry was, the entries where they are.
    for (size_t i = 0; i < displaced; ++i) k[from[i]] = u;
    for (size_t i = 0; i < n; ++i) {
        k[pos[i]] = key[i];
        if (key[i] <= trackedUpTo_) c[pos[i]] = cell[i];
    }
    for (size_t i = 0; i < displaced; ++i) RefreshAround(from[i]);
    for (size_t i = 0; i < n; ++i) RefreshAround(pos[i]);
    hi_ = hi;
    return true;
}

// Where Partition(lo, hi) puts the pivot of a sorted range (more than 16 entries,
// a tracked key at lo) whose middle key v is untracked. The median of three moves nothing; the
// pivot swap leaves w = k[hi - 1] at mid. Let [s, e] be v's run (s > lo, as k[lo] < v). The up
// scan stops at s, s + 1, ... (every key from s on is at least v); the down scan, from hi - 2,
// stops at the keys not above v in descending order: E = min(e, hi - 2), E - 1, ..., skipping
// mid when w > v, then everything below s. Pairs are swapped while the up index is below the
// down one, so the split is s + t for the least t with s + t >= R(t). Every entry swapped lies
// at s or above, untracked; the left part keeps its keys (below v, then v's) and the right part,
// which the recursion would sort keys-only, holds the rest: the range's keys end as they began.
OpenList::Index OpenList::SortedSplit(Index lo, Index hi) const {
    const float* k = keys_.data();
    const Index mid = lo + ((hi - lo) >> 1);
    const float v = k[mid];
    const Index s = PrevBit(changes_, mid, lo) + 1;
    const Index e = k[hi] == v ? hi : NextBit(changes_, mid, hi);
    const Index E = std::min(e, hi - 2);
    const Index even = (E - s + 1) / 2;  // ceil((E - s) / 2): the least t with s + t >= E - t
    if (k[hi - 1] == v || even < E - mid) return s + even;
    // From t = E - mid on, the down index runs one lower: the least t with s + t >= E - t - 1.
    return s + std::max(E - mid, (E - s) / 2);
}

OpenList::Index OpenList::ScanUp(Index i, float v) const {
    const float* k = keys_.data();
    const Index last = static_cast<Index>(keys_.size()) - 1;
    while (k[i] < v) i = NextBit(changes_, i, last) + 1;  // past the end of i's run of equal keys
    return i;
}

OpenList::Index OpenList::ScanDown(Index j, Index lo, float v) const {
    const float* k = keys_.data();
    while (v < k[j]) j = PrevBit(changes_, j, lo);  // before the start of j's run of equal keys
    return j;
}

void OpenList::SmallSort(Index lo, Index hi) {
    const Index size = hi - lo + 1;
    if (size == 2) {
        SwapIfGreater(lo, hi);
        return;
    }
    if (size == 3) {
        SwapIfGreater(lo, hi - 1);
        SwapIfGreater(lo, hi);
        SwapIfGreater(hi - 1, hi);
        return;
    }
    float* k = keys_.data();
    uint32_t* c = cells_.data();
    for (Index i = lo; i < hi; ++i) {
        Index j = i;
        const float tk = k[i + 1];
        const uint32_t tc = c[i + 1];
        while (j >= lo && tk < k[j]) {
            k[j + 1] = k[j];
            c[j + 1] = c[j];
            --j;
        }
        k[j + 1] = tk;
        c[j + 1] = tc;
    }
    RefreshBoundaries(lo - 1, hi);
}

void OpenList::HeapSort(Index lo, Index hi) {
    const Index n = hi - lo + 1;
    for (Index i = n / 2; i >= 1; --i) DownHeap(i, n, lo);
    float* k = keys_.data();
    uint32_t* c = cells_.data();
    for (Index i = n; i > 1; --i) {
        std::swap(k[lo], k[lo + i - 1]);
        std::swap(c[lo], c[lo + i - 1]);
        DownHeap(1, i - 1, lo);
    }
    RefreshBoundaries(lo - 1, hi);
}

void OpenList::DownHeap(Index i, Index n, Index lo) {
    float* k = keys_.data();
    uint32_t* c = cells_.data();
    const float dk = k[lo + i - 1];
    const uint32_t dc = c[lo + i - 1];
    while (i <= n / 2) {
        Index child = 2 * i;
        if (child < n && k[lo + child - 1] < k[lo + child]) ++child;
        if (!(dk < k[lo + child - 1])) break;
        k[lo + i - 1] = k[lo + child - 1];
        c[lo + i - 1] = c[lo + child - 1];
        i = child;
    }
    k[lo + i - 1] = dk;
    c[lo + i - 1] = dc;
}

bool OpenList::ApplyTiePermutation(Index lo, Index size, int depthLimit) {
    if (static_cast<size_t>(size) >= tiePerms_.size()) tiePerms_.resize(static_cast<size_t>(size) + 1);
    std::vector<TiePerm>& ofSize = tiePerms_[static_cast<size_t>(size)];
    const TiePerm* found = nullptr;
    for (const TiePerm& t : ofSize)
        if (t.depthLimit == depthLimit) found = &t;
    if (!found) {
        if (tiePermEntries_ + static_cast<size_t>(size) > maxTiePermEntries_) return false;
        std::vector<uint32_t> perm(static_cast<size_t>(size));
        for (size_t i = 0; i < perm.size(); ++i) perm[i] = static_cast<uint32_t>(i);
        auto tie = [](uint32_t, uint32_t) { return 0; };
        list_sort_detail::Sorter<std::vector<uint32_t>::iterator, decltype(tie)> sorter(perm.begin(), tie);
        sorter.IntroSort(0, size - 1, depthLimit);
        tiePermEntries_ += perm.size();
        ofSize.push_back({depthLimit, std::move(perm)});
        found = &ofSize.back();
    }
    const std::vector<uint32_t>& perm = found->perm;
    uint32_t* c = cells_.data() + lo;
    scratch_.resize(perm.size());
    for (size_t i = 0; i < perm.size(); ++i) scratch_[i] = c[perm[i]];
    std::copy(scratch_.begin(), scratch_.end(), c);
    return true;
}

void OpenList::Swap(Index i, Index j) {
    float* k = keys_.data();
    uint32_t* c = cells_.data();
    std::swap(c[i], c[j]);
    if (k[i] == k[j]) return;
    std::swap(k[i], k[j]);
    RefreshAround(i);
    RefreshAround(j);
}

void OpenList::SortKeysOnly(Index lo, Index hi) {
    if (hi <= lo) return;
    if (IsSorted(lo, hi)) return;
    // The range is a few runs of equal keys: count them by run, not by entry.
    keyCounts_.clear();
    for (Index i = lo; i <= hi;) {
        const Index end = NextBit(changes_, i, hi) + 1;  // one past i's run
        const float key = keys_[static_cast<size_t>(i)];
        bool merged = false;
        for (auto& kc : keyCounts_)
            if (kc.first == key) {
                kc.second += end - i;
                merged = true;
                break;
            }
        if (!merged) keyCounts_.push_back({key, end - i});
        i = end;
    }
    std::sort(keyCounts_.begin(), keyCounts_.end());
    float* k = keys_.data();
    ClearBits(changes_, lo, hi - 1);
    Index at = lo;
    for (const auto& [key, count] : keyCounts_) {
        std::fill(k + at, k + at + count, key);
        at += count;
        if (at <= hi) changes_[static_cast<size_t>(at - 1) >> 6] |= uint64_t{1} << ((at - 1) & 63);
    }
    RefreshBoundary(lo - 1);
    RefreshBoundary(hi);
}

void OpenList::ClearBits(std::vector<uint64_t>& bits, Index from, Index to) {
    if (to < from) return;
    const size_t fw = static_cast<size_t>(from) >> 6, tw = static_cast<size_t>(to) >> 6;
    const uint64_t fromMask = ~uint64_t{0} << (from & 63);
    const uint64_t toMask = ~uint64_t{0} >> (63 - (to & 63));
    if (fw == tw) {
        bits[fw] &= ~(fromMask & toMask);
        return;
    }
    bits[fw] &= ~fromMask;
    for (size_t w = fw + 1; w < tw; ++w) bits[w] = 0;
    bits[tw] &= ~toMask;
}

void OpenList::RefreshBoundaries(Index from, Index to) {
    from = std::max<Index>(from, 0);
    to = std::min(to, static_cast<Index>(keys_.size()) - 2);
    const float* k = keys_.data();
    // A word's worth of edges at a time.
    for (Index i = from; i <= to;) {
        const Index last = std::min(to, i | 63);
        uint64_t edges = 0;
        for (Index j = i; j <= last; ++j) edges |= uint64_t{k[j] != k[j + 1]} << (j & 63);
        const uint64_t mask = (~uint64_t{0} << (i & 63)) & (~uint64_t{0} >> (63 - (last & 63)));
        uint64_t& w = changes_[static_cast<size_t>(i) >> 6];
        w = (w & ~mask) | edges;
        i = last + 1;
    }
}
