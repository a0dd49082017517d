// The runtime's list sort: an introspective sort over a random-access range with a three-way
// comparison. It is not stable, and callers rely on the exact order it leaves equal entries in.
#pragma once
#include <cstddef>
#include <iterator>
#include <utility>

namespace list_sort_detail {

// Every step below works on indices into one range; the order of compares and swaps is the
// behaviour, so none of them may be reordered or merged.
template <class It, class Compare>
class Sorter {
public:
    Sorter(It base, Compare& compare) : a_(base), compare_(compare) {}

    void IntroSort(std::ptrdiff_t lo, std::ptrdiff_t hi, int depthLimit) {
        while (hi > lo) {
            std::ptrdiff_t size = hi - lo + 1;
            if (size <= 16) {
                if (size == 1) return;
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
                InsertionSort(lo, hi);
                return;
            }
            if (depthLimit == 0) {
                HeapSort(lo, hi);
                return;
            }
            --depthLimit;
            std::ptrdiff_t p = PickPivotAndPartition(lo, hi);
            IntroSort(p + 1, hi, depthLimit);
            hi = p - 1;
        }
    }

private:
    using Value = typename std::iterator_traits<It>::value_type;

    int Cmp(const Value& x, const Value& y) { return compare_(x, y); }
    void Swap(std::ptrdiff_t i, std::ptrdiff_t j) {
        using std::swap;
        swap(a_[i], a_[j]);
    }
    void SwapIfGreater(std::ptrdiff_t i, std::ptrdiff_t j) {
        if (Cmp(a_[i], a_[j]) > 0) Swap(i, j);
    }

    std::ptrdiff_t PickPivotAndPartition(std::ptrdiff_t lo, std::ptrdiff_t hi) {
        std::ptrdiff_t mid = lo + ((hi - lo) >> 1);
        SwapIfGreater(lo, mid);
        SwapIfGreater(lo, hi);
        SwapIfGreater(mid, hi);
        Value pivot = a_[mid];
        Swap(mid, hi - 1);
        std::ptrdiff_t left = lo, right = hi - 1;
        while (left < right) {
            while (Cmp(a_[++left], pivot) < 0) {
            }
            while (Cmp(pivot, a_[--right]) < 0) {
            }
            if (left >= right) break;
            Swap(left, right);
        }
        if (left != hi - 1) Swap(left, hi - 1);
        return left;
    }

    void InsertionSort(std::ptrdiff_t lo, std::ptrdiff_t hi) {
        for (std::ptrdiff_t i = lo; i < hi; ++i) {
            std::ptrdiff_t j = i;
            Value t = a_[i + 1];
            while (j >= lo && Cmp(t, a_[j]) < 0) {
                a_[j + 1] = a_[j];
                --j;
            }
            a_[j + 1] = t;
        }
    }

    // Heap positions are 1-based, offset by lo.
    void HeapSort(std::ptrdiff_t lo, std::ptrdiff_t hi) {
        std::ptrdiff_t n = hi - lo + 1;
        for (std::ptrdiff_t i = n / 2; i >= 1; --i) DownHeap(i, n, lo);
        for (std::ptrdiff_t i = n; i > 1; --i) {
            Swap(lo, lo + i - 1);
            DownHeap(1, i - 1, lo);
        }
    }
    void DownHeap(std::ptrdiff_t i, std::ptrdiff_t n, std::ptrdiff_t lo) {
        Value d = a_[lo + i - 1];
        while (i <= n / 2) {
            std::ptrdiff_t child = 2 * i;
            if (child < n && Cmp(a_[lo + child - 1], a_[lo + child]) < 0) ++child;
            if (!(Cmp(d, a_[lo + child - 1]) < 0)) break;
            a_[lo + i - 1] = a_[lo + child - 1];
            i = child;
        }
        a_[lo + i - 1] = d;
    }

    It a_;
    Compare& compare_;
};

// 2 * (floor(log2 n) + 1).
inline int DepthLimit(std::ptrdiff_t n) {
    int log2 = 0;
    while (n > 1) {
        n >>= 1;
        ++log2;
    }
    return 2 * (log2 + 1);
}

}  // namespace list_sort_detail

// Sorts [first, last) ascending by `compare(a, b)`, which returns < 0, 0 or > 0. Not stable:
// ranges of 2 and 3 use compare-and-swaps (3 can reverse equal entries), 4 to 16 an insertion
// sort (keeps equal entries in order), longer ones median-of-three partitioning that falls back
// to a heap sort below a depth limit.
template <class It, class Compare>
void ListSort(It first, It last, Compare compare) {
    std::ptrdiff_t n = last - first;
    if (n < 2) return;
    list_sort_detail::Sorter<It, Compare> sorter(first, compare);
    sorter.IntroSort(0, n - 1, list_sort_detail::DepthLimit(n));
}

template <class Range, class Compare>
void ListSort(Range& range, Compare compare) {
    ListSort(std::begin(range), std::end(range), compare);
}
