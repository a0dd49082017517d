// The letterboxed fit of the reference screen, and the pointer mapped back through it at any
// window size, as after the player resizes the window.
#include <gtest/gtest.h>

#include <string>

#include "platform/Letterbox.h"

namespace {

// The smaller of the two ratios to 1280x720 is the scale, and the space left over is split evenly.
// For 800x800 the ratios are 0.625 and 1.11; the picture is then 450 high and (800 - 450) / 2 =
// 175 goes above it. A size of zero or less counts as 1, which keeps the scale above zero.
TEST(Letterbox, FitsUniformlyAndCentres) {
    struct Case {
        int w, h;
        float scale, ox, oy;
    } cases[] = {
        {1280, 720, 1, 0, 0},
        {640, 360, 0.5f, 0, 0},
        {1920, 1080, 1.5f, 0, 0},
        {1280, 1000, 1, 0, 140},
        {1920, 720, 1, 320, 0},
        {800, 800, 0.625f, 0, 175},
        {0, -5, 1.0f / 1280, 0, 0.5f - 720.0f / 1280 / 2},
    };
    for (const Case& c : cases) {
        Letterbox b = Letterbox::Fit(c.w, c.h);
        std::string ctx = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_FLOAT_EQ(b.scale, c.scale) << ctx;
        EXPECT_FLOAT_EQ(b.offsetX, c.ox) << ctx;
        EXPECT_FLOAT_EQ(b.offsetY, c.oy) << ctx;
    }
}

// The pixel centre is scaled from window to output, then the offset is taken off and the scale
// divided out. In the resized high-density case, 960.5 * 2 = 1921, less the bar of 640, over the
// scale 2, gives 640.5. Points in the bars are not clamped: they map outside the reference screen,
// as -69.5 does, so callers can get negative coordinates.
TEST(Letterbox, MapsThePointerBackAtAnyWindowSize) {
    // Window pixels map from their centres.
    struct Case {
        const char* what;
        int wx, wy;
        int winW, winH, outW, outH;
        float rx, ry;
    } cases[] = {
        {"reference size", 640, 360, 1280, 720, 1280, 720, 640.5f, 360.5f},
        {"top-left pixel", 0, 0, 1280, 720, 1280, 720, 0.5f, 0.5f},
        {"half size", 100, 50, 640, 360, 640, 360, 201, 101},
        {"wide window: first column of the picture", 320, 0, 1920, 720, 1920, 720, 0.5f, 0.5f},
        {"wide window, last pixel of the picture", 1599, 719, 1920, 720, 1920, 720, 1279.5f, 719.5f},
        {"wide window, in the right bar", 1700, 100, 1920, 720, 1920, 720, 1380.5f, 100.5f},
        {"tall window: bars above and below", 0, 140, 1280, 1000, 1280, 1000, 0.5f, 0.5f},
        {"in the top bar", 640, 70, 1280, 1000, 1280, 1000, 640.5f, -69.5f},
        {"high-density drawable twice the window", 640, 360, 1280, 720, 2560, 1440, 640.5f, 360.5f},
        {"high-density, resized wide", 960, 360, 1920, 720, 3840, 1440, 640.5f, 360.5f},
        {"full-screen 1080p", 960, 540, 1920, 1080, 1920, 1080, 640 + 1 / 3.0f, 360 + 1 / 3.0f},
    };
    for (const Case& c : cases) {
        Vec2 p = Letterbox::PointerToReference(c.wx, c.wy, c.winW, c.winH, c.outW, c.outH);
        EXPECT_NEAR(p.x, c.rx, 1e-3) << c.what;
        EXPECT_NEAR(p.y, c.ry, 1e-3) << c.what;
    }
}

}  // namespace
