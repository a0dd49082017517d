// Where a d-pad press moves the focus among a panel's buttons: pure geometry over their centres.
#pragma once
#include <vector>

#include "platform/Math.h"

enum class PadDir { Up, Down, Left, Right };

class PadNav {
public:
    // The index of the button a press in `dir` moves the focus to from `from`: the nearest one
    // whose centre lies ahead in that direction, a step aside weighing four times
    // a step straight ahead (so the same row or column wins); -1 when none lies ahead. Screen y
    // grows downwards.
    static int Next(const std::vector<Vec2>& centres, int from, PadDir dir);
};
