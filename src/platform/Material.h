// How a sprite is drawn: as it is, or flashed to a flat tint (the hurt flash).
#pragma once
#include <string>

#include "platform/Math.h"

class Material {
public:
    enum class Mode { Normal, Flash };
    Mode mode = Mode::Normal;
    Color tint{1, 1, 1, 1};
    std::string path;
};
