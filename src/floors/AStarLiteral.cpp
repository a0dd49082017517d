// The reference search.
#include "floors/AStarLiteral.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ListSort.h"
#include "platform/Log.h"

// Searches by taking the open node with the least f, adding its four neighbours and sorting again,
// until the goal is taken or the open list runs empty. The path is then read back through the
// parent links. Nodes belong to the grid and the lists only point to them, so the lists must not
// be used after the grid is rebuilt.
int AStarLiteral::Sort(const AStarNode* a, const AStarNode* b) {
    if (a->f < b->f) return -1;
    if (a->f > b->f) return 1;
    return 0;
}

std::optional<std::vector<AStarNode*>> AStarLiteral::SeekPath(AStarGrid& grid, bool hasFly, int32_t startX, int32_t startY, int32_t endX,
                                                              int32_t endY) {
    if (grid.IsBoundle(startX, startY) || grid.IsBoundle(endX, endY)) return std::nullopt;
    if (!grid.IsRun(startX, startY, hasFly) || !grid.IsRun(endX, endY, hasFly)) return std::nullopt;
    closeList.clear();
    openList.clear();
    AStarNode* start = grid.GetNode(startX, startY);
    // Nodes keep values from earlier searches; a stale parent here would carry the walk back past
    // the start.
    start->parent = nullptr;
    start->f = start->g = start->h = 0;
    // The start is closed at once and never reopened, so a search whose goal is its own start ends
    // as a dead end.
    closeList.push_back(start);
    AStarNode* current = start;
    for (;;) {
        const int32_t x = current->gridPos.x, y = current->gridPos.y;
        SeekDot(grid, hasFly, x, y + 1, endX, endY, 1, current);
        SeekDot(grid, hasFly, x, y - 1, endX, endY, 1, current);
        SeekDot(grid, hasFly, x + 1, y, endX, endY, 1, current);
        SeekDot(grid, hasFly, x - 1, y, endX, endY, 1, current);
        if (openList.empty()) {
            Log::Write("死路");
            return std::nullopt;
        }
        ListSort(openList, &AStarLiteral::Sort);
        current = openList.front();
        closeList.push_back(current);
        openList.erase(openList.begin());
        // The goal counts when it is taken, not when it is found, so its own weight can delay the
        // end.
        if (current->gridPos.x == endX && current->gridPos.y == endY) break;
    }
    std::vector<AStarNode*> path;
    for (AStarNode* n = current; n; n = n->parent) path.push_back(n);
    std::reverse(path.begin(), path.end());
    // The walk back includes the start, which is not a step.
    path.erase(path.begin());
    return path;
}

void AStarLiteral::SeekDot(AStarGrid& grid, bool hasFly, int32_t x, int32_t y, int32_t endX, int32_t endY, int32_t off, AStarNode* parent) {
    if (grid.IsBoundle(x, y) || !grid.IsRun(x, y, hasFly)) return;
    AStarNode* node = grid.GetNode(x, y);
    // A path may end on an enemy but never passes through one.
    if (node->type == AStarType::Enemy && !grid.IsEnemyFinal(x, y, endX, endY)) return;
    // A node already found keeps its first parent and g, even if another way to it turns up later.
    if (std::find(openList.begin(), openList.end(), node) != openList.end()) return;
    if (std::find(closeList.begin(), closeList.end(), node) != closeList.end()) return;
    node->g = parent->g + static_cast<float>(off);
    node->h = static_cast<float>(std::abs(endY - y) + std::abs(endX - x));
    node->parent = parent;
    // For example, cell (1, 0) with weight 3, one step from the start and with goal (2, 1), gets g
    // = 1, h = 1 + 1 = 2 and f = 6. The weight stays out of g, so it is not passed on to later
    // cells.
    node->f = node->g + node->h + static_cast<float>(node->weight);
    openList.push_back(node);
}
