// Where the bomb and the transfer scroll may be used, without a world: which cells get a green
// marker, which pressed cells are accepted, and the 3 x 3 block a bomb covers.
#pragma once
#include <array>
#include <vector>

#include "floors/AStarGrid.h"
#include "platform/Math.h"

namespace GreenCells {

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

// The hero's cell for the markers: within half a cell of his position, his feet 0.2 below it.
bool IsHeroCell(int x, int y, Vec3 hero);

// Every cell of the grid (x outer, y inner, ascending) whose type is Run, or Fly when
// `withFly`, other than the hero's cell.
std::vector<Cell> Markers(const AStarGrid& grid, Vec3 hero, bool withFly);

// A press on (x, y) uses the tool: the cell exists and is Run or Fly (a fly cell is accepted
// even where it shows no marker).
bool Accepts(const AStarGrid& grid, int x, int y);

// The nine explosions around (cx, cy): x outer, y inner, ascending; walls and outside included.
std::array<Cell, 9> BombBlock(int cx, int cy);

}  // namespace GreenCells
