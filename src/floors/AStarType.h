// The kind of a pathfinding cell.
#pragma once
#include <cstdint>

enum class AStarType : int32_t {
    Run = 0,    // walkable
    Stop = 1,   // never walkable
    Fly = 2,    // walkable only while the game has flight
    Enemy = 3,  // something the hero interacts with: a search may end there, never pass through
};
