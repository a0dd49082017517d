// The pathfinding service: the current floor's grid and the search over it. A thin behaviour;
// the grid and the search are plain classes of their own.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/SingletonManager.h"
#include "floors/AStarGrid.h"
#include "floors/AStarSearch.h"

class AStar : public SingletonManager<AStar> {
    TOWER_BEHAVIOUR(AStar)
public:
    int32_t mapW = 0, mapH = 0;
    std::function<bool()> hasFly;  // the current game's flight flag, read at every test; none = no flight

    // A fresh w x h grid of Run cells with weight 0.
    void Init(int32_t w, int32_t h);
    // Drops the grid: until the next Init every cell is outside.
    void ClearAllData();
    // The cells from the first step to the goal, or none; writes "死路" to the log on a dead end.
    std::optional<std::vector<AStarNode*>> SeekPath(int32_t startX, int32_t startY, int32_t endX, int32_t endY);
    bool IsBoundle(int32_t x, int32_t y) const;  // true when outside the grid
    bool IsRun(int32_t x, int32_t y) const;
    bool IsEnemyFinal(int32_t x, int32_t y, int32_t endX, int32_t endY) const;
    void SetType(int32_t x, int32_t y, AStarType type);
    void SetWeight(int32_t x, int32_t y, int32_t weight);
    AStarNode* GetNode(int32_t x, int32_t y);

    const AStarGrid& grid() const { return grid_; }

private:
    bool Flying() const { return hasFly && hasFly(); }

    AStarGrid grid_;
    AStarSearch search_;
};
