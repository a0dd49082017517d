// The focus step of the gamepad.
#include "ui/PadNav.h"

#include <cmath>
#include <limits>

// Scores each centre ahead of the current one and keeps the lowest; on a tie the earlier index
// stays. Going Right from (0, 0), a button at (100, 0) scores 100 and one at (50, 20) scores 50 +
// 4 * 20 = 130, so the farther one in line wins.
int PadNav::Next(const std::vector<Vec2>& centres, int from, PadDir dir) {
    if (from < 0 || from >= static_cast<int>(centres.size())) return -1;
    const Vec2 d = dir == PadDir::Up ? Vec2{0, -1} : dir == PadDir::Down ? Vec2{0, 1} : dir == PadDir::Left ? Vec2{-1, 0} : Vec2{1, 0};
    const Vec2 at = centres[static_cast<size_t>(from)];
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < centres.size(); ++i) {
        if (static_cast<int>(i) == from) continue;
        const Vec2 v = centres[i] - at;
        const float ahead = v.x * d.x + v.y * d.y;
        if (ahead < 1.0f) continue;  // beside or behind: not in that direction
        const float aside = std::fabs(v.x * d.y - v.y * d.x);
        const float score = ahead + 4.0f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}
