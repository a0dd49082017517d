// Neighbouring floors meet: the up staircase of floor n stands where the hero arrives on floor
// n + 1. The hidden room is reached by the award staircase and left by it, so it has no
// neighbour to meet.
#pragma once
#include <map>
#include <optional>
#include <utility>

#include "app/CheckFamily.h"

class StairContinuityCheck final : public CheckFamily {
public:
    void Floor(const CheckedFloor& f, CheckFindings& out) override;
    void Content(const CheckedFiles& files, CheckFindings& out) override;

private:
    // Per floor number: the file, and the cells of its up and down staircases (when named).
    struct Stairs {
        std::string file;
        std::optional<std::pair<int, int>> up, down;
    };
    std::map<int, Stairs> stairs_;
};
