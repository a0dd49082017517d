// The plain best-first search over a grid, step by step as the game defines it: open and closed
// lists as plain lists, membership by scanning, the whole open list re-sorted at every expansion.
// Slow on big grids; it is the reference the fast search is held to.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "floors/AStarGrid.h"

class AStarLiteral {
public:
    std::vector<AStarNode*> openList;   // found, not yet expanded
    std::vector<AStarNode*> closeList;  // the start, then every node taken, in order

    // The cells from the first step to the goal, or none. Writes "死路" to the log when the
    // reachable cells run out.
    std::optional<std::vector<AStarNode*>> SeekPath(AStarGrid& grid, bool hasFly, int32_t startX, int32_t startY, int32_t endX,
                                                    int32_t endY);

    // The open list's order: -1, 0 or 1 by f.
    static int Sort(const AStarNode* a, const AStarNode* b);

private:
    void SeekDot(AStarGrid& grid, bool hasFly, int32_t x, int32_t y, int32_t endX, int32_t endY, int32_t off, AStarNode* parent);
};
