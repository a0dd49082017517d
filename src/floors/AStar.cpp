// The pathfinding service.
#include "floors/AStar.h"

#include "platform/Registry.h"

// Owns the floor's grid and search and forwards calls to them, adding the flight flag where a test
// needs it. Paths and GetNode give pointers into the grid's nodes, so none may be kept across Init
// or ClearAllData.
REGISTER_BEHAVIOUR(AStar);

void AStar::Init(int32_t w, int32_t h) {
    grid_.Init(w, h);
    // Read back from the grid, which turns a size such as 5 x 0 into 0 x 0.
    mapW = grid_.Width();
    mapH = grid_.Height();
    search_ = {};
}

void AStar::ClearAllData() {
    search_ = {};
    grid_.Clear();
    mapW = mapH = 0;
}

std::optional<std::vector<AStarNode*>> AStar::SeekPath(int32_t startX, int32_t startY, int32_t endX, int32_t endY) {
    // Flight is asked once here, so one search uses the same answer throughout.
    return search_.SeekPath(grid_, Flying(), startX, startY, endX, endY);
}

bool AStar::IsBoundle(int32_t x, int32_t y) const { return grid_.IsBoundle(x, y); }
bool AStar::IsRun(int32_t x, int32_t y) const { return grid_.IsRun(x, y, Flying()); }
bool AStar::IsEnemyFinal(int32_t x, int32_t y, int32_t endX, int32_t endY) const { return grid_.IsEnemyFinal(x, y, endX, endY); }
void AStar::SetType(int32_t x, int32_t y, AStarType type) { grid_.SetType(x, y, type); }
void AStar::SetWeight(int32_t x, int32_t y, int32_t weight) { grid_.SetWeight(x, y, weight); }
AStarNode* AStar::GetNode(int32_t x, int32_t y) { return grid_.GetNode(x, y); }
