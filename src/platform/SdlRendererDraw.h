// What the renderer's drawing files share: the cache lifetimes and the pixel helpers of the
// shape and text drawing. Only the SdlRenderer*.cpp files include this.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdint>

#include "platform/Renderer.h"

namespace sdl_draw {

inline constexpr int kMaxTexture = 4096;
// Textures are kept this many frames after their last use: long enough for a panel that is
// closed and opened again, short enough that the sizes a tween went through do not pile up.
inline constexpr uint64_t kShapeKeepFrames = 300;
inline constexpr uint64_t kTextKeepFrames = 600;
inline constexpr uint64_t kPictureKeepFrames = 3600;

inline int Round(float v) { return static_cast<int>(std::lround(v)); }

inline Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

inline uint32_t Pack(const Color& c) {
    return static_cast<uint32_t>(c.R8()) << 24 | static_cast<uint32_t>(c.G8()) << 16 | static_cast<uint32_t>(c.B8()) << 8 | c.A8();
}

inline Color Unpack(uint32_t v) {
    return {static_cast<float>(v >> 24 & 0xFF) / 255.0f, static_cast<float>(v >> 16 & 0xFF) / 255.0f,
            static_cast<float>(v >> 8 & 0xFF) / 255.0f, static_cast<float>(v & 0xFF) / 255.0f};
}

inline uint32_t Argb(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<uint32_t>(Color::Byte(v)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

inline uint32_t* Row(SDL_Surface* s, int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch); }

// Coverage of the pixel centred at (px, py) by a rounded rectangle, from its signed distance:
// a one-pixel ramp across the edge antialiases the corners.
inline float RoundRectCoverage(float px, float py, float x0, float y0, float x1, float y1, float r) {
    if (x1 <= x0 || y1 <= y0) return 0;
    float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    r = std::min(r, std::min(hx, hy));
    float qx = std::fabs(px - (x0 + hx)) - (hx - r), qy = std::fabs(py - (y0 + hy)) - (hy - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// `src` (a glyph surface whose alpha is coverage) drawn over `dst` in colour `c`; both ARGB8888
// with straight alpha, so the edges of glyphs over transparent pixels stay their true colour.
inline void Composite(SDL_Surface* dst, SDL_Surface* src, int dx, int dy, const Color& c) {
    if (c.a <= 0) return;
    for (int y = 0; y < src->h; ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= dst->h) continue;
        const uint32_t* sp = Row(src, y);
        uint32_t* dp = Row(dst, ty);
        for (int x = 0; x < src->w; ++x) {
            int tx = dx + x;
            uint32_t sa8 = sp[x] >> 24;
            if (sa8 == 0 || tx < 0 || tx >= dst->w) continue;
            float sa = static_cast<float>(sa8) / 255.0f * c.a;
            uint32_t d = dp[tx];
            float da = static_cast<float>(d >> 24) / 255.0f;
            float keep = da * (1 - sa);
            float oa = sa + keep;
            auto ch = [&](float cs, int shift) { return (cs * sa + static_cast<float>(d >> shift & 0xFF) / 255.0f * keep) / oa; };
            dp[tx] = Argb(ch(c.r, 16), ch(c.g, 8), ch(c.b, 0), oa);
        }
    }
}

// A glyph surface grown by `r` pixels on every side, each pixel's coverage the most within a disc
// of radius `r` about it: the shape of an outline. Null when it cannot be made.
inline SDL_Surface* Dilate(SDL_Surface* src, int r) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, src->w + 2 * r, src->h + 2 * r, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    for (int y = 0; y < out->h; ++y) {
        uint32_t* dp = Row(out, y);
        for (int x = 0; x < out->w; ++x) {
            uint32_t best = 0;
            for (int dy = -r; dy <= r && best < 255; ++dy) {
                int sy = y - r + dy;
                if (sy < 0 || sy >= src->h) continue;
                const uint32_t* sp = Row(src, sy);
                for (int dx = -r; dx <= r; ++dx) {
                    int sx = x - r + dx;
                    if (sx < 0 || sx >= src->w || dx * dx + dy * dy > r * r + r) continue;
                    best = std::max(best, sp[sx] >> 24);
                }
            }
            dp[x] = best << 24 | 0xFFFFFF;
        }
    }
    return out;
}

inline int Advance(TTF_Font* font, uint32_t cp) {
    int minx, maxx, miny, maxy, adv = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) return 0;
    return adv;
}

inline SDL_Surface* ToArgb(SDL_Surface* s) { return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0); }

inline bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

}  // namespace sdl_draw
