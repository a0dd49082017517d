// The angle conversions and the pulsing scale, as tables of cases.
#include <gtest/gtest.h>

#include <cmath>

#include "items/DegRad.h"
#include "items/ScaleAni.h"

namespace {

// With isArea the angle runs from 0 up to but not including 360; without it, it is signed, so
// straight down is 270 in one form and -90 in the other. Both forms agree on the upper half, as
// the two rows for -x show with 180.
TEST(DegRad, VecToDegGivesTheSignedOrTheFullTurnAngle) {
    struct Case {
        Vec2 v;
        bool isArea;
        float deg;
    };
    const Case cases[] = {
        {{0, -1}, true, 270},  {{0, -1}, false, -90},   {{1, 0}, true, 0},     {{1, 0}, false, 0},
        {{-1, 0}, false, 180}, {{-1, 0}, true, 180},    {{0, 1}, false, 90},   {{1, 1}, false, 45},
        {{1, -1}, true, 315},  {{-1, -1}, false, -135}, {{1e-6f, 0}, true, 0},  // below 1e-10 squared: 0
        {{0, 0}, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DegRad::VecToDeg(c.v, c.isArea), c.deg, 1e-4f) << c.v.x << "," << c.v.y << " isArea " << c.isArea;
    // A direction just below +x is close to 360, never 360 itself.
    float almost = DegRad::VecToDeg({1, -1e-4f}, true);
    // The angle of (1, -0.0001) is about -0.0057 degrees, which becomes about 359.9943 after a
    // full turn is added. That is still far enough from 360 for a float to tell the two apart.
    EXPECT_LT(almost, 360.0f);
    EXPECT_GT(almost, 359.9f);
}

// Angles outside one turn need no wrapping first: 450 points the same way as 90, and 270 the same
// way as -90. The round trip below stays between -180 and 180, because the signed form would hand
// 270 back as -90.
TEST(DegRad, DegToVecGivesTheUnitDirection) {
    struct Case {
        float deg;
        Vec2 v;
    };
    const Case cases[] = {{90, {0, 1}}, {0, {1, 0}}, {180, {-1, 0}}, {-90, {0, -1}}, {270, {0, -1}}, {45, {0.70710678f, 0.70710678f}},
                          {450, {0, 1}}};
    for (const Case& c : cases) {
        Vec2 v = DegRad::DegToVec(c.deg);
        EXPECT_NEAR(v.x, c.v.x, 1e-5f) << c.deg;
        EXPECT_NEAR(v.y, c.v.y, 1e-5f) << c.deg;
        EXPECT_NEAR(v.Length(), 1.0f, 1e-6f) << c.deg;
    }
    // Round trip.
    for (float d : {-170.0f, -33.0f, 12.5f, 100.0f, 179.0f}) EXPECT_NEAR(DegRad::VecToDeg(DegRad::DegToVec(d), false), d, 1e-3f) << d;
}

TEST(ScaleAni, TheDefaultPulseStepsInSinglePrecisionAndTurnsAtBothEnds) {
    ScaleAni s;
    // As on activation: the top, shrinking.
    s.currScale = s.maxScale;
    s.isMax = false;
    // The fourth subtraction lands just below 0.8 and is clamped, turning at once; at the top 1
    // is reached exactly and the turn comes one step later.
    const float expected[] = {0.95f, 0.9f, 0.85f, 0.8f, 0.85f, 0.9f, 0.95f, 1.0f, 1.0f, 0.95f, 0.9f, 0.85f, 0.8f, 0.85f};
    // Entry i is the direction after step i + 1. Step 8 reaches 1.0 and still says growing; step 9
    // would go to 1.05, is clamped back to 1.0 and flips.
    const bool growing[] = {false, false, false, true, true, true, true, true, false, false, false, false, true, true};
    for (size_t i = 0; i < std::size(expected); ++i) {
        s.Step();
        EXPECT_NEAR(s.currScale, expected[i], 1e-6f) << "step " << i + 1;
        EXPECT_EQ(s.isMax, growing[i]) << "step " << i + 1;
    }
}

TEST(ScaleAni, TheClampsHoldTheScaleInsideItsBounds) {
    struct Case {
        float minScale, maxScale, addAmount;
    };
    // The last row steps by 0.5 across a range of 0.1, so each step overshoots and the scale jumps
    // between 0.9 and 1.
    const Case cases[] = {{0.8f, 1, 0.05f}, {0.5f, 1.5f, 0.3f}, {0.9f, 1, 0.5f}};
    for (const Case& c : cases) {
        ScaleAni s;
        s.minScale = c.minScale;
        s.maxScale = c.maxScale;
        s.addAmount = c.addAmount;
        s.currScale = c.maxScale;
        bool sawMin = false, sawMax = false;
        for (int i = 0; i < 100; ++i) {
            s.Step();
            EXPECT_GE(s.currScale, c.minScale);
            EXPECT_LE(s.currScale, c.maxScale);
            // Exact comparison works because a clamp stores the bound itself. The 100 steps are
            // plenty, since a full cycle of the first row takes nine.
            sawMin = sawMin || s.currScale == c.minScale;
            sawMax = sawMax || s.currScale == c.maxScale;
        }
        EXPECT_TRUE(sawMin && sawMax) << c.minScale << ".." << c.maxScale;
    }
}

}  // namespace
