// The pathfinding grid: mapW x mapH nodes with their kinds and weights, and the cell tests the
// searches use. Plain data; flight is handed in by the caller at every test.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "floors/AStarNode.h"

class AStarGrid {
public:
    // A fresh w x h grid: every node Run, weight 0, gridPos (x, y, 0). Negative sizes give 0.
    void Init(int32_t w, int32_t h);
    // No grid at all: the size becomes 0 x 0, so every cell is outside.
    void Clear();

    int32_t Width() const { return w_; }
    int32_t Height() const { return h_; }
    size_t Size() const { return nodes_.size(); }

    bool IsBoundle(int32_t x, int32_t y) const { return x < 0 || y < 0 || x >= w_ || y >= h_; }
    bool IsRun(int32_t x, int32_t y, bool hasFly) const;
    bool IsEnemyFinal(int32_t x, int32_t y, int32_t endX, int32_t endY) const;
    // Cells outside the grid are ignored.
    void SetType(int32_t x, int32_t y, AStarType type);
    void SetWeight(int32_t x, int32_t y, int32_t weight);
    // Null outside the grid.
    AStarNode* GetNode(int32_t x, int32_t y) { return IsBoundle(x, y) ? nullptr : &nodes_[Index(x, y)]; }
    const AStarNode* GetNode(int32_t x, int32_t y) const { return IsBoundle(x, y) ? nullptr : &nodes_[Index(x, y)]; }

    // Dense index of an inside cell, and its node by that index.
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x); }
    AStarNode& At(size_t index) { return nodes_[index]; }
    const AStarNode& At(size_t index) const { return nodes_[index]; }

private:
    int32_t w_ = 0, h_ = 0;
    std::vector<AStarNode> nodes_;
};
