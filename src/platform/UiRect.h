// Layout data of an interface node in the 1280 x 720 reference screen (y grows downwards).
#pragma once
#include "platform/Math.h"

struct UiRect {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 pos;                    // offset of the pivot from the anchor reference point
    Vec2 size{100.0f, 100.0f};   // added to the anchor span

    // The node's rectangle inside a parent rectangle, before any scaling.
    RectF Layout(const RectF& parent) const {
        float ax0 = parent.x + anchorMin.x * parent.w, ax1 = parent.x + anchorMax.x * parent.w;
        float ay0 = parent.y + anchorMin.y * parent.h, ay1 = parent.y + anchorMax.y * parent.h;
        float w = (ax1 - ax0) + size.x, h = (ay1 - ay0) + size.y;
        float px = ax0 + (ax1 - ax0) * pivot.x + pos.x, py = ay0 + (ay1 - ay0) * pivot.y + pos.y;
        return {px - pivot.x * w, py - pivot.y * h, w, h};
    }
};
