// The game's search.
#include "floors/AStarSearch.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/Log.h"

std::optional<std::vector<AStarNode*>> AStarSearch::SeekPath(AStarGrid& grid, bool hasFly, int32_t startX, int32_t startY, int32_t endX,
                                                             int32_t endY) {
    if (grid.IsBoundle(startX, startY) || grid.IsBoundle(endX, endY)) return std::nullopt;
    if (!grid.IsRun(startX, startY, hasFly) || !grid.IsRun(endX, endY, hasFly)) return std::nullopt;
    // The first attempt tracks cells only under the least keys a search can take first; when a
    // key above that reaches the front, the order among its equals is unknown, so the search is
    // run again from the start, tracking more. Every attempt finds, sets and takes the same nodes
    // as the plain search up to where it stops, so the last one leaves what the plain one leaves.
    const float least = static_cast<float>(std::abs(endX - startX) + std::abs(endY - startY));
    float trackedUpTo = least + kFirstMargin;
    AStarNode* current = nullptr;
    for (float margin = std::max(kFirstMargin, 1.0f);; margin *= 4) {
        const Attempt a = Run(grid, hasFly, startX, startY, endX, endY, trackedUpTo);
        if (a.outcome == Attempt::DeadEnd) {
            Log::Write("死路");
            return std::nullopt;
        }
        if (a.outcome == Attempt::Reached) {
            current = a.goal;
            break;
        }
        ++fallbacks_;
        trackedUpTo = margin * 4 > kLastMargin ? std::numeric_limits<float>::infinity() : a.overflow + margin * 4;
    }
    std::vector<AStarNode*> path(static_cast<size_t>(current->g));
    for (size_t i = path.size(); i > 0 && current->parent; --i, current = current->parent) path[i - 1] = current;
    return path;
}

AStarSearch::Attempt AStarSearch::Run(AStarGrid& grid, bool hasFly, int32_t startX, int32_t startY, int32_t endX, int32_t endY,
                                      float trackedUpTo) {
    if (stamp_.size() != grid.Size()) {
        stamp_.assign(grid.Size(), 0);
        epoch_ = 0;
    }
    if (++epoch_ == 0) {  // wrapped: old stamps could pass for current ones
        std::fill(stamp_.begin(), stamp_.end(), 0);
        epoch_ = 1;
    }
    // Every node enters the open list at most once, so these never grow during a search.
    open_.Clear(grid.Size(), trackedUpTo);
    taken_.clear();
    taken_.reserve(grid.Size() + 1);

    const uint32_t startCell = static_cast<uint32_t>(grid.Index(startX, startY));
    AStarNode* current = &grid.At(startCell);
    current->parent = nullptr;
    current->f = current->g = current->h = 0;
    stamp_[startCell] = epoch_;
    taken_.push_back(startCell);
    for (;;) {
        const int32_t x = current->gridPos.x, y = current->gridPos.y;
        SeekDot(grid, hasFly, x, y + 1, endX, endY, current);
        SeekDot(grid, hasFly, x, y - 1, endX, endY, current);
        SeekDot(grid, hasFly, x + 1, y, endX, endY, current);
        SeekDot(grid, hasFly, x - 1, y, endX, endY, current);
        if (open_.Empty()) return {Attempt::DeadEnd};
        open_.Sort();
        if (open_.F(0) > trackedUpTo) return {Attempt::Overflow, nullptr, open_.F(0)};
        const uint32_t cell = open_.PopFront();
        taken_.push_back(cell);
        current = &grid.At(cell);
        if (current->gridPos.x == endX && current->gridPos.y == endY) return {Attempt::Reached, current};
    }
}

void AStarSearch::SeekDot(AStarGrid& grid, bool hasFly, int32_t x, int32_t y, int32_t endX, int32_t endY, AStarNode* parent) {
    if (grid.IsBoundle(x, y)) return;
    const size_t cell = grid.Index(x, y);
    if (stamp_[cell] == epoch_) return;
    AStarNode& node = grid.At(cell);
    switch (node.type) {
        case AStarType::Run: break;
        case AStarType::Fly:
            if (!hasFly) return;
            break;
        case AStarType::Enemy:
            if (x != endX || y != endY) return;
            break;
        default: return;
    }
    stamp_[cell] = epoch_;
    node.g = parent->g + 1.0f;
    node.h = static_cast<float>(std::abs(endY - y) + std::abs(endX - x));
    node.parent = parent;
    node.f = node.g + node.h + static_cast<float>(node.weight);
    open_.Push(node.f, static_cast<uint32_t>(cell));
}
