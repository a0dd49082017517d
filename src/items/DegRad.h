// Angle conversions between degrees about z (counter-clockwise from +x) and unit directions.
#pragma once
#include "platform/Math.h"

class DegRad {
public:
    // The unit vector at `angle` degrees; (0, 0) when it would be shorter than 0.00001.
    static Vec2 DegToVec(float angle);
    // The angle of `vec` in degrees: (-180, 180], or [0, 360) when `isArea`; 0 for a null vector.
    static float VecToDeg(Vec2 vec, bool isArea);
};
