// The placement cells of the bomb and the transfer scroll.
#include "items/GreenCells.h"

#include <cmath>

namespace GreenCells {

// A hero at (3, 4.2) has his feet at y 4.0 and so occupies cell (3, 4). Both bounds are inclusive:
// at x 2.5, columns 2 and 3 both match.
bool IsHeroCell(int x, int y, Vec3 hero) {
    return std::fabs(static_cast<float>(x) - hero.x) <= 0.5f && std::fabs(static_cast<float>(y) - (hero.y - 0.2f)) <= 0.5f;
}

std::vector<Cell> Markers(const AStarGrid& grid, Vec3 hero, bool withFly) {
    std::vector<Cell> out;
    for (int i = 0; i < grid.Width(); ++i)
        for (int j = 0; j < grid.Height(); ++j) {
            const AStarNode* n = grid.GetNode(i, j);
            if (!n) continue;
            bool open = n->type == AStarType::Run || (withFly && n->type == AStarType::Fly);
            if (open && !IsHeroCell(i, j, hero)) out.push_back({i, j});
        }
    return out;
}

// Unlike Markers, this does not leave out the hero's cell. A null node is refused.
bool Accepts(const AStarGrid& grid, int x, int y) {
    const AStarNode* n = grid.GetNode(x, y);
    return n && (n->type == AStarType::Run || n->type == AStarType::Fly);
}

// For (4, 7) the block runs from (3, 6), (3, 7), (3, 8) to (5, 8). No grid is consulted, so the
// caller gets nine cells even at an edge.
std::array<Cell, 9> BombBlock(int cx, int cy) {
    std::array<Cell, 9> out;
    size_t k = 0;
    for (int x = cx - 1; x <= cx + 1; ++x)
        for (int y = cy - 1; y <= cy + 1; ++y) out[k++] = {x, y};
    return out;
}

}  // namespace GreenCells
