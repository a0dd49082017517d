// The translucent colour blend of a rectangle, written for the compiler to vectorise.
#include "platform/Shade.h"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace shade {

bool Supports(uint32_t f) { return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888; }

bool Fill(SDL_Surface* dst, const SDL_Rect& r, uint32_t argb) {
    if (!dst || !Supports(dst->format->format) || r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > dst->w || r.y + r.h > dst->h)
        return false;
    uint32_t a = argb >> 24;
    if (a == 0) return true;
    // What the colour adds is the same in every pixel: only the share kept of the pixel beneath varies.
    uint32_t lit = Over(argb, 0);
    uint32_t keep = 255 - a;
    bool locked = SDL_MUSTLOCK(dst);
    if (locked && SDL_LockSurface(dst) != 0) return false;
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + y * dst->pitch) + r.x;
        if (a == 255) {
            for (int x = 0; x < r.w; ++x) row[x] = argb;
            continue;
        }
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time; each channel sits in a 16-bit lane of its own, so one 16-bit
        // multiply per lane gives the same products as the pixel at a time below.
        const __m128i lo = _mm_set1_epi32(0x00FF00FF), hi = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
        const __m128i k = _mm_set1_epi16(static_cast<short>(keep)), add = _mm_set1_epi32(static_cast<int>(lit));
        for (; x + 4 <= r.w; x += 4) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            __m128i rb = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(d, lo), k), 8);
            __m128i ga = _mm_and_si128(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(d, 8), lo), k), hi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_add_epi32(add, _mm_or_si128(rb, ga)));
        }
#endif
        for (; x < r.w; ++x) {
            uint32_t d = row[x];
            row[x] = lit + ((((d & 0x00FF00FFu) * keep) >> 8 & 0x00FF00FFu) | (((d >> 8) & 0x00FF00FFu) * keep & 0xFF00FF00u));
        }
    }
    if (locked) SDL_UnlockSurface(dst);
    return true;
}

}  // namespace shade
