// Inputs that drive the list sort to its depth limit, shared by the tests of the sort and of the
// code that must reproduce it.
#pragma once
#include <vector>

#include "platform/ListSort.h"

// Keys for which median-of-three keeps picking the second smallest entry, built by letting the
// sort itself choose: entries start undecided and are given the next smallest key whenever a
// comparison needs them decided (the undecided one that was the pivot candidate first).
inline std::vector<int> MedianOfThreeKiller(int n) {
    std::vector<int> key(static_cast<size_t>(n), -1);  // -1: undecided
    struct Entry {
        int id;
    };
    std::vector<Entry> v;
    for (int i = 0; i < n; ++i) v.push_back({i});
    int next = 0, candidate = -1;
    auto decide = [&](int id) {
        if (key[static_cast<size_t>(id)] < 0) key[static_cast<size_t>(id)] = next++;
    };
    auto cmp = [&](const Entry& x, const Entry& y) {
        int kx = key[static_cast<size_t>(x.id)], ky = key[static_cast<size_t>(y.id)];
        if (kx < 0 && ky < 0) {
            decide(x.id == candidate ? x.id : y.id == candidate ? y.id : x.id);
            kx = key[static_cast<size_t>(x.id)];
            ky = key[static_cast<size_t>(y.id)];
        }
        if (kx < 0)
            candidate = x.id;
        else if (ky < 0)
            candidate = y.id;
        // Undecided entries are larger than every decided one.
        if (kx < 0) return 1;
        if (ky < 0) return -1;
        return kx < ky ? -1 : kx > ky ? 1 : 0;
    };
    ListSort(v, cmp);
    for (int& k : key)
        if (k < 0) k = next++;
    return key;
}
