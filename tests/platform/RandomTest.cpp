// Random integers: the half-open range, the empty range, and replay from a seed.
#include <gtest/gtest.h>

#include <set>

#include "platform/Random.h"

TEST(Random, HalfOpenRangeAndReplayableFromASeed) {
    Random::Seed(7);
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 400; ++i) {
        int v = Random::Range(-2, 3);
        first.push_back(v);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));  // b itself never comes
    Random::Seed(7);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(Random::Range(-2, 3), first[i]);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);
}
