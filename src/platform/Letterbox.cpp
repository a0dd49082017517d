// Fitting the reference screen into the output.
#include "platform/Letterbox.h"

#include <algorithm>

#include "platform/Canvas.h"

// Computes one scale and centring offset, then inverts them to map output pixels and window
// pointers to reference points.
Letterbox Letterbox::Fit(int w, int h) {
    float fw = static_cast<float>(std::max(1, w)), fh = static_cast<float>(std::max(1, h));
    Letterbox b;
    b.scale = std::min(fw / Canvas::kWidth, fh / Canvas::kHeight);
    // A 1920x1200 output gives scale 1.5 and offsetY (1200 - 1080) / 2 = 60.
    b.offsetX = (fw - Canvas::kWidth * b.scale) * 0.5f;
    b.offsetY = (fh - Canvas::kHeight * b.scale) * 0.5f;
    return b;
}

// Not clamped: a point on the bars lands outside the reference screen.
Vec2 Letterbox::ToReference(float px, float py) const { return {(px - offsetX) / scale, (py - offsetY) / scale}; }

Vec2 Letterbox::PointerToReference(int wx, int wy, int winW, int winH, int outW, int outH) {
    // An empty window or output falls back to ratio 1, avoiding division by zero.
    float kx = winW > 0 && outW > 0 ? static_cast<float>(outW) / static_cast<float>(winW) : 1;
    float ky = winH > 0 && outH > 0 ? static_cast<float>(outH) / static_cast<float>(winH) : 1;
    return Fit(outW, outH).ToReference((static_cast<float>(wx) + 0.5f) * kx, (static_cast<float>(wy) + 0.5f) * ky);
}
