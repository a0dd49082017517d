// The tune chosen for each floor: the lower tower's up to floor 20, the middle tower's from 21,
// the boss tune on every tenth floor, the lower tower's in the hidden room.
#include <gtest/gtest.h>

#include "core/FloorBgm.h"

namespace {

using Tune = FloorBgm::Tune;

TEST(FloorBgmTest, EachFloorHasTheTuneOfItsBlockAndEveryTenthTheBossTune) {
    const struct {
        int floor;
        Tune tune;
    } cases[] = {
        {1, Tune::Lower},   {9, Tune::Lower},   {10, Tune::Boss},   {11, Tune::Lower},  {19, Tune::Lower},
        {20, Tune::Boss},   {21, Tune::Middle}, {27, Tune::Middle}, {29, Tune::Middle}, {30, Tune::Boss},
        {31, Tune::Middle}, {39, Tune::Middle}, {40, Tune::Boss},   {41, Tune::Middle}, {50, Tune::Boss},
        {59, Tune::Middle}, {60, Tune::Boss},   {61, Tune::Lower},  {0, Tune::Lower},   {-3, Tune::Lower},
    };
    for (const auto& c : cases) EXPECT_EQ(FloorBgm::TuneOf(c.floor), c.tune) << "floor " << c.floor;
}

}  // namespace
