// The search the game uses: the same steps, in the same order, as the plain search, so it finds,
// appends and takes the very same nodes; only its bookkeeping is cheaper. Membership is a
// per-search stamp instead of a scan, and the open list (OpenList) is a compact array of (f, cell)
// read from a moving front, whose sort reproduces the list sort's order without redoing its work.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "floors/AStarGrid.h"
#include "floors/OpenList.h"

class AStarSearch {
public:
    // As AStarLiteral::SeekPath, with identical results and node values.
    std::optional<std::vector<AStarNode*>> SeekPath(AStarGrid& grid, bool hasFly, int32_t startX, int32_t startY, int32_t endX,
                                                    int32_t endY);

    // The last search's closed list as cell indices of the grid: the start, then every node taken.
    const std::vector<uint32_t>& Taken() const { return taken_; }

    // How often a search so far had to start again tracking more keys (for the bench).
    uint64_t Fallbacks() const { return fallbacks_; }

private:
    // Cells are tracked first for keys up to the least possible key plus kFirstMargin, then for
    // four times the margin above the key that overflowed, and past kLastMargin for every key.
    static constexpr float kFirstMargin = 0.0f;
    static constexpr float kLastMargin = 128.0f;

    struct Attempt {
        enum Outcome { Reached, DeadEnd, Overflow } outcome;
        AStarNode* goal = nullptr;
        float overflow = 0;  // the untracked key that reached the front
    };
    Attempt Run(AStarGrid& grid, bool hasFly, int32_t startX, int32_t startY, int32_t endX, int32_t endY, float trackedUpTo);
    void SeekDot(AStarGrid& grid, bool hasFly, int32_t x, int32_t y, int32_t endX, int32_t endY, AStarNode* parent);

    std::vector<uint32_t> stamp_;  // == epoch_: found by the current search (open or closed)
    uint32_t epoch_ = 0;
    OpenList open_;
    std::vector<uint32_t> taken_;
    uint64_t fallbacks_ = 0;
};
