// One cell of the pathfinding grid, with what the last search that touched it left there.
#pragma once
#include <cstdint>

#include "floors/AStarType.h"

struct Vec3i {
    int32_t x = 0, y = 0, z = 0;
    bool operator==(const Vec3i&) const = default;
};

struct AStarNode {
    Vec3i gridPos;                // the cell; z is always 0
    AStarNode* parent = nullptr;  // where the last search reached this node from
    AStarType type = AStarType::Run;
    int32_t weight = 0;         // delays the node's expansion; not part of the walked distance
    float f = 0, g = 0, h = 0;  // f = g + h + weight; g steps from the start, h Manhattan to the goal
};
