// The dropped coin's motion without a world: what the scatter draws, the burst, the rest and the
// homing, and that the coin can be taken only once it homes in.
#include "items/CoinScatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <utility>
#include <vector>

namespace {

// Hands out the given values in order and records every range asked for.
struct Draws {
    std::deque<int> values;
    std::vector<std::pair<int, int>> asked;
    CoinScatter::Draw Fn() {
        return [this](int a, int b) {
            asked.emplace_back(a, b);
            int v = values.empty() ? a : values.front();
            if (!values.empty()) values.pop_front();
            return v;
        };
    }
};

// Far enough from the timers' tenths that no frame lands on a boundary.
constexpr float kDt = 0.03f;

TEST(CoinScatter, DefaultsAreThoseOfAFreshCoin) {
    CoinScatter c;
    EXPECT_TRUE(c.isRun);
    EXPECT_FLOAT_EQ(c.runTimer, 0.3f);
    EXPECT_EQ(c.runMinTimer, 1);
    EXPECT_EQ(c.runMaxTimer, 3);
    EXPECT_FLOAT_EQ(c.runSpeed, 5);
    EXPECT_FLOAT_EQ(c.stopTimer, 0.1f);
    EXPECT_EQ(c.stopMinTimer, 1);
    EXPECT_EQ(c.stopMaxTimer, 5);
    EXPECT_FLOAT_EQ(c.followSpeed, 10);
    EXPECT_FALSE(c.canFollow);
    EXPECT_EQ(c.dir, Vec3(0, 0, 0));
}

TEST(CoinScatter, TheScatterDrawsTimesInTenthsAndAUnitDirection) {
    struct Case {
        std::deque<int> draws;  // run, stop, dx, dy
        float run, stop;
        Vec3 dir;
    };
    const float r = 1.0f / std::sqrt(2.0f);
    const Case cases[] = {
        {{1, 1, 0, -10}, 0.1f, 0.1f, {0, -1, 0}},
        {{2, 4, 5, 5}, 0.2f, 0.4f, {r, r, 0}},
        {{1, 3, -3, 4}, 0.1f, 0.3f, {-0.6f, 0.8f, 0}},
        {{2, 2, 0, 0}, 0.2f, 0.2f, {0, 0, 0}},  // both zero: no burst direction at all
    };
    for (const Case& k : cases) {
        CoinScatter c;
        c.isRun = false;
        c.canFollow = true;
        Draws d{k.draws, {}};
        c.Scatter(d.Fn());
        EXPECT_FLOAT_EQ(c.runTimer, k.run);
        EXPECT_FLOAT_EQ(c.stopTimer, k.stop);
        EXPECT_NEAR(c.dir.x, k.dir.x, 1e-6);
        EXPECT_NEAR(c.dir.y, k.dir.y, 1e-6);
        EXPECT_EQ(c.dir.z, 0);
        EXPECT_TRUE(c.isRun) << "every scatter starts a burst";
        EXPECT_FALSE(c.canFollow) << "and is not collectable";
        const std::vector<std::pair<int, int>> ranges = {{1, 3}, {1, 5}, {-10, 10}, {-10, 10}};
        EXPECT_EQ(d.asked, ranges);
    }
}

TEST(CoinScatter, TheRangesComeFromTheCoinsOwnBounds) {
    CoinScatter c;
    c.runMinTimer = 4, c.runMaxTimer = 6, c.stopMinTimer = 7, c.stopMaxTimer = 9;
    Draws d{{5, 8, 1, 0}, {}};
    c.Scatter(d.Fn());
    EXPECT_EQ(d.asked[0], std::make_pair(4, 6));
    EXPECT_EQ(d.asked[1], std::make_pair(7, 9));
    EXPECT_FLOAT_EQ(c.runTimer, 0.5f);
    EXPECT_FLOAT_EQ(c.stopTimer, 0.8f);
}

// Runs frames until the coin opens (or a limit) and reports what happened on the way.
struct Trail {
    Vec3 pos;
    int burstFrames = 0, restFrames = 0, openedAt = -1;
    bool collectableBeforeOpen = false;
};
Trail Play(CoinScatter& c, Vec3 start, Vec3 hero, int limit = 200) {
    Trail r{start};
    for (int i = 0; i < limit; ++i) {
        bool wasRun = c.isRun;
        CoinScatter::Frame f = c.Step(r.pos, hero, kDt);
        r.pos = f.position;
        if (wasRun) ++r.burstFrames;
        else ++r.restFrames;
        if (f.opened) {
            r.openedAt = i;
            return r;
        }
        if (c.canFollow) r.collectableBeforeOpen = true;
    }
    return r;
}

TEST(CoinScatter, BurstThenRestThenHomeIn) {
    struct Case {
        std::deque<int> draws;
        int burstFrames, restFrames, openedAt;  // frames of 0.03 s
        float distance;                          // how far the burst carried the coin
    };
    // The last frame of a burst still moves, and the rest already counts down in it.
    const Case cases[] = {
        {{1, 1, 6, 8}, 4, 3, 6, 4 * kDt * 5},
        {{2, 4, -6, -8}, 7, 13, 19, 7 * kDt * 5},
        {{1, 4, 0, 0}, 4, 13, 16, 0},  // no direction: it stays put, then rests and homes as usual
    };
    for (const Case& k : cases) {
        CoinScatter c;
        Draws d{k.draws, {}};
        c.Scatter(d.Fn());
        Vec3 start{3, 3, 0}, hero{8, 3, 0};
        Trail r = Play(c, start, hero);
        ASSERT_EQ(r.openedAt, k.openedAt);
        EXPECT_EQ(r.burstFrames, k.burstFrames);
        EXPECT_EQ(r.restFrames, k.restFrames);
        EXPECT_FALSE(r.collectableBeforeOpen) << "never collectable in burst or rest";
        EXPECT_TRUE(c.canFollow);
        EXPECT_FALSE(c.isRun);
        EXPECT_NEAR((r.pos - start).Length(), k.distance, 1e-4);
        // Homing: straight at the hero at 10 units a second.
        Vec3 before = r.pos;
        CoinScatter::Frame f = c.Step(r.pos, hero, kDt);
        EXPECT_FALSE(f.opened) << "opens once";
        EXPECT_NEAR((f.position - before).Length(), 10 * kDt, 1e-4);
        Vec3 toHero = CoinScatter::Normalized(hero - before);
        EXPECT_NEAR(c.dir.x, toHero.x, 1e-6);
        EXPECT_NEAR(c.dir.y, toHero.y, 1e-6);
    }
}

TEST(CoinScatter, HomingOnTheHerosSpotStaysStill) {
    CoinScatter c;
    c.isRun = false;
    c.canFollow = true;
    c.dir = {1, 0, 0};
    CoinScatter::Frame f = c.Step({2, 2, 0}, {2, 2, 0}, kDt);
    EXPECT_EQ(f.position, Vec3(2, 2, 0));
    EXPECT_EQ(c.dir, Vec3(0, 0, 0));
}

TEST(CoinScatter, NormalizedDropsVectorsTooShortToPoint) {
    const std::pair<Vec3, Vec3> cases[] = {
        {{0, 0, 0}, {0, 0, 0}}, {{0.000005f, 0, 0}, {0, 0, 0}}, {{0, 3, 4}, {0, 0.6f, 0.8f}}, {{-2, 0, 0}, {-1, 0, 0}}};
    for (const auto& [in, out] : cases) {
        Vec3 n = CoinScatter::Normalized(in);
        EXPECT_NEAR(n.x, out.x, 1e-6);
        EXPECT_NEAR(n.y, out.y, 1e-6);
        EXPECT_NEAR(n.z, out.z, 1e-6);
    }
}

}  // namespace
