// The gamepad's focus step over a panel's buttons.
#include <gtest/gtest.h>

#include "ui/PadNav.h"

namespace {

TEST(PadNav, MovesToTheNearestButtonAheadAndPrefersOneStraightAhead) {
    // A column of three (the main menu) and a row of buttons below it:
    //   0 (640,440)
    //   1 (640,524)
    //   2 (640,608)
    //   3 (400,690)   4 (880,690)
    const std::vector<Vec2> c = {{640, 440}, {640, 524}, {640, 608}, {400, 690}, {880, 690}};
    struct Case {
        const char* what;
        int from;
        PadDir dir;
        int to;
    } cases[] = {
        {"down the column", 0, PadDir::Down, 1},
        {"down again", 1, PadDir::Down, 2},
        {"up the column", 2, PadDir::Up, 1},
        {"nothing above the top", 0, PadDir::Up, -1},
        {"nothing beside the column's buttons to the left but the row below", 1, PadDir::Left, 3},
        {"along the row", 3, PadDir::Right, 4},
        {"back along the row", 4, PadDir::Left, 3},
        {"up from the row to the column's bottom, not its top", 3, PadDir::Up, 2},
        {"nothing right of the row's end", 4, PadDir::Right, -1},
        {"a focus outside the list moves nowhere", 7, PadDir::Down, -1},
    };
    for (const Case& k : cases) EXPECT_EQ(PadNav::Next(c, k.from, k.dir), k.to) << k.what;
}

TEST(PadNav, AButtonAheadButFarToTheSideLosesToOneNearlyInLine) {
    // From the origin, going right: (300, 10) is farther but in line; (100, 200) is nearer but
    // mostly below.
    const std::vector<Vec2> c = {{0, 0}, {100, 200}, {300, 10}};
    EXPECT_EQ(PadNav::Next(c, 0, PadDir::Right), 2);
    EXPECT_EQ(PadNav::Next(c, 0, PadDir::Down), 1);
}

}  // namespace
