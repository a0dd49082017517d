// Angle conversions, in single precision like the rest of the world's geometry.
#include "items/DegRad.h"

#include <cmath>

Vec2 DegRad::DegToVec(float angle) {
    float a = angle * 0.017453292f;
    Vec2 v{std::cos(a), std::sin(a)};
    float len = v.Length();
    if (len <= 0.00001f) return {0, 0};
    return {v.x / len, v.y / len};
}

float DegRad::VecToDeg(Vec2 vec, bool isArea) {
    if (vec.x * vec.x + vec.y * vec.y < 1e-10f) return 0;
    float d = std::atan2(vec.y, vec.x) * 57.29578f;
    return isArea ? std::fmod(d + 360.0f, 360.0f) : d;
}
