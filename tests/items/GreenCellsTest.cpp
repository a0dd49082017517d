// Where the bomb and the transfer scroll may be used, without a world.
#include "items/GreenCells.h"

#include <gtest/gtest.h>

namespace {

using GreenCells::Cell;

// 3 x 2: (1, 0) a wall, (2, 0) a chasm, (0, 1) an enemy, the rest walkable.
AStarGrid Grid() {
    AStarGrid g;
    g.Init(3, 2);
    g.SetType(1, 0, AStarType::Stop);
    g.SetType(2, 0, AStarType::Fly);
    g.SetType(0, 1, AStarType::Enemy);
    return g;
}

// The cells come column by column, with y rising inside each column, and the comparison depends on
// that order. withFly decides whether the chasm at (2, 0) is offered: the bomb may be aimed at it,
// the transfer may not.
TEST(GreenCells, MarkersCoverOpenCellsButTheHerosInColumnOrder) {
    struct Case {
        const char* what;
        Vec3 hero;
        bool withFly;
        std::vector<Cell> cells;
    };
    const Case cases[] = {
        {"bomb, hero at (0, 0)", {0, 0, 0}, true, {{1, 1}, {2, 0}, {2, 1}}},
        {"transfer, hero at (0, 0)", {0, 0, 0}, false, {{1, 1}, {2, 1}}},
        {"hero outside the grid", {9, 9, 0}, true, {{0, 0}, {1, 1}, {2, 0}, {2, 1}}},
        // Half-way between two cells he blocks both; his feet sit 0.2 below his position.
        {"hero between columns", {1.5f, 1, 0}, true, {{0, 0}, {2, 0}}},
        {"hero high in his cell", {2, 1.65f, 0}, true, {{0, 0}, {1, 1}, {2, 0}}},
    };
    for (const Case& k : cases) EXPECT_EQ(GreenCells::Markers(Grid(), k.hero, k.withFly), k.cells) << k.what;
}

// A cell is his when its centre is within half a cell of his feet on both axes. At y 3.9 his feet
// are at 3.7, which is 0.7 from row 3 but 0.3 from row 4. Exactly half counts as well: x 3.5 still
// covers column 4, while 3.4 does not.
TEST(GreenCells, HeroCellUsesHisFeet) {
    struct Case {
        int x, y;
        Vec3 hero;
        bool his;
    };
    const Case cases[] = {{3, 3, {3, 3, 0}, true},    {3, 2, {3, 3, 0}, false}, {3, 3, {3, 3.9f, 0}, false},
                          {3, 4, {3, 3.9f, 0}, true}, {4, 3, {3.5f, 3, 0}, true}, {4, 3, {3.6f, 3.5f, 0}, true},
                          {4, 3, {3.4f, 3, 0}, false}, {3, 3, {3, 2.2f, 0}, false}};
    for (const Case& k : cases)
        EXPECT_EQ(GreenCells::IsHeroCell(k.x, k.y, k.hero), k.his) << k.x << "," << k.y << " hero " << k.hero.x << "," << k.hero.y;
}

TEST(GreenCells, OnlyWalkableAndChasmCellsAcceptATool) {
    AStarGrid g = Grid();
    // The second row leaves the 3 x 2 grid on each side that matters for indexing: x below 0, x
    // equal to the width and y equal to the height.
    const std::pair<Cell, bool> cases[] = {{{0, 0}, true},  {{1, 0}, false}, {{2, 0}, true},   {{0, 1}, false},
                                           {{-1, 0}, false}, {{3, 1}, false}, {{0, 2}, false}};
    for (auto [c, ok] : cases) EXPECT_EQ(GreenCells::Accepts(g, c.x, c.y), ok) << c.x << "," << c.y;
    AStarGrid none;
    EXPECT_FALSE(GreenCells::Accepts(none, 0, 0)) << "no floor, no cell";
}

TEST(GreenCells, TheBombCoversNineCellsAroundTheChosenOne) {
    // Columns come first, then rows, so the chosen cell is the fifth entry. BombBlock is given no
    // grid and cannot clip, so whoever indexes a grid with these cells has to check the bounds
    // first.
    std::array<Cell, 9> want = {Cell{4, 6}, {4, 7}, {4, 8}, {5, 6}, {5, 7}, {5, 8}, {6, 6}, {6, 7}, {6, 8}};
    EXPECT_EQ(GreenCells::BombBlock(5, 7), want);
    EXPECT_EQ(GreenCells::BombBlock(0, 0)[0], (Cell{-1, -1})) << "outside the grid too";
}

}  // namespace
