// One translucent colour blended over a rectangle of 32-bit pixels, rounding exactly as SDL's
// software blit of an ARGB8888 picture with that colour in every pixel: a panel's dimmed backdrop
// without SDL's per-pixel general path, which costs ten times as much over the whole screen.
#pragma once
#include <cstdint>

struct SDL_Rect;
struct SDL_Surface;

namespace shade {

// The pixel `dst` (ARGB8888 or XRGB8888) with `src` (ARGB8888) blended over it.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    uint32_t a = src >> 24;
    if (a == 0) return dst;
    if (a == 255) return src;
    uint32_t keep = 255 - a;
    // Each channel: the colour's share and the share of what lies beneath, each rounded down
    // on its own; the alpha channel as a colour of 255.
    uint32_t lit = (((src & 0x00FF00FFu) * a) >> 8 & 0x00FF00FFu) | (((((src >> 8) & 0xFFu) | 0x00FF0000u) * a) & 0xFF00FF00u);
    uint32_t dim = (((dst & 0x00FF00FFu) * keep) >> 8 & 0x00FF00FFu) | (((dst >> 8) & 0x00FF00FFu) * keep & 0xFF00FF00u);
    return lit + dim;
}

// Blends `argb` over `r` of `dst` (which must lie inside it); false when the surface is not of
// a format this rounds like SDL for (then nothing is drawn).
bool Fill(SDL_Surface* dst, const SDL_Rect& r, uint32_t argb);

// Whether SDL's blit onto surfaces of this pixel format rounds as `Over` does.
bool Supports(uint32_t pixelFormat);

}  // namespace shade
