// The pathfinding grid.
#include "floors/AStarGrid.h"

// Stores the cells row by row in one vector: in a grid 5 wide, cell (2, 1) has index 1 * 5 + 2 =
// 7. The tests and setters check the bounds before they index, so outside cells block and writes
// to them do nothing.
void AStarGrid::Init(int32_t w, int32_t h) {
    // One size that is not positive zeroes both, so width, height and node count agree.
    w_ = w > 0 && h > 0 ? w : 0;
    h_ = w > 0 && h > 0 ? h : 0;
    nodes_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), AStarNode{});
    for (int32_t y = 0; y < h_; ++y)
        for (int32_t x = 0; x < w_; ++x) nodes_[Index(x, y)].gridPos = {x, y, 0};
}

void AStarGrid::Clear() {
    w_ = h_ = 0;
    nodes_.clear();
}

bool AStarGrid::IsRun(int32_t x, int32_t y, bool hasFly) const {
    if (IsBoundle(x, y)) return false;
    switch (nodes_[Index(x, y)].type) {
        case AStarType::Stop: return false;
        case AStarType::Fly: return hasFly;
        case AStarType::Run:
        // Enemy cells pass here whatever the goal is; the searches themselves admit them only as
        // the goal.
        case AStarType::Enemy: return true;
    }
    return false;  // a kind outside the enumeration blocks
}

bool AStarGrid::IsEnemyFinal(int32_t x, int32_t y, int32_t endX, int32_t endY) const {
    return !IsBoundle(x, y) && nodes_[Index(x, y)].type == AStarType::Enemy && x == endX && y == endY;
}

void AStarGrid::SetType(int32_t x, int32_t y, AStarType type) {
    if (AStarNode* n = GetNode(x, y)) n->type = type;
}

void AStarGrid::SetWeight(int32_t x, int32_t y, int32_t weight) {
    if (AStarNode* n = GetNode(x, y)) n->weight = weight;
}
