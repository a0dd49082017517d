// The window loop's pacing rules: when it may sleep and how long a step it then takes.
#include <gtest/gtest.h>

#include "app/WindowHost.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// IdleFor answers 0 while fewer than two quiet frames have passed or the next wake is within one
// frame; otherwise it answers the wake time, cut to kMaxIdle. So 0.5 s due gives 0 after one quiet
// frame and 0.5 after two.
TEST(WindowPacing, SleepsOnlyAfterTwoQuietFramesAndAtMostASecond) {
    struct Case {
        const char* what;
        double wake;
        int quiet;
        double sleep;
    } cases[] = {
        {"something due every frame", 0, 5, 0},
        {"due within a frame", kFrame * 0.5, 5, 0},
        {"first quiet frame", 0.5, 1, 0},
        {"second quiet frame", 0.5, 2, 0.5},
        {"nothing due", Behaviour::kNever, 3, WindowHost::kMaxIdle},
        {"due later than the longest sleep", 7, 2, WindowHost::kMaxIdle},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(WindowHost::IdleFor(c.wake, c.quiet, kFrame), c.sleep) << c.what;
}

// The step is the elapsed time held between 0 and the planned sleep plus 0.1 s: 2.0 with no plan
// gives 0.1, and 3600 with 1.0 planned gives 1.1.
TEST(WindowPacing, StepsCutStallsButNotPlannedSleeps) {
    struct Case {
        const char* what;
        double elapsed, planned, step;
    } cases[] = {
        {"a frame", kFrame, 0, kFrame},
        {"a stall while running", 2.0, 0, 0.1},
        {"a planned half-second sleep", 0.5, 0.5, 0.5},
        {"woken early by input", 0.2, 1.0, 0.2},
        {"an overlong sleep (suspend)", 3600, 1.0, 1.1},
        {"clock going backwards", -1, 0, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(WindowHost::StepTime(c.elapsed, c.planned), c.step) << c.what;
}

}  // namespace
