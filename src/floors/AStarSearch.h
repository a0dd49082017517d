// The search the game uses: the same steps, in the same order, as the plain search, so it finds,
// appends and takes the very same nodes; only its bookkeeping is cheaper. Membership is a
// per-search stamp instead of a scan, the open list is a compact array of (f, cell) read from a
// moving front instead of erased at the front, and no scratch memory is allocated once warmed up.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "floors/AStarGrid.h"

class AStarSearch {
public:
    // As AStarLiteral::SeekPath, with identical results and node values.
    std::optional<std::vector<AStarNode*>> SeekPath(AStarGrid& grid, bool hasFly, int32_t startX, int32_t startY, int32_t endX,
                                                    int32_t endY);

    // The last search's closed list as cell indices of the grid: the start, then every node taken.
    const std::vector<uint32_t>& Taken() const { return taken_; }

    struct Entry {
        float f;
        uint32_t cell;
    };

private:
    void SeekDot(AStarGrid& grid, bool hasFly, int32_t x, int32_t y, int32_t endX, int32_t endY, AStarNode* parent);
    void SortOpen();

    std::vector<uint32_t> stamp_;  // == epoch_: found by the current search (open or closed)
    uint32_t epoch_ = 0;
    std::vector<Entry> open_;  // the open list is open_[head_, end)
    size_t head_ = 0;
    std::vector<uint32_t> taken_;
};
