// The translucent colour blend against SDL's own software blit of the same colour: every colour
// level over every level beneath at every alpha, on both surface formats the renderer draws into.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/Shade.h"

namespace {

uint32_t& At(SDL_Surface* s, int x, int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x]; }

// Row y of the picture beneath: every level in every channel along x, each channel in another order.
uint32_t Beneath(int x, int y) {
    uint32_t v = static_cast<uint32_t>(x);
    return (v ^ static_cast<uint32_t>(y & 0x80)) << 24 | v << 16 | (255 - v) << 8 | (v * 7 & 0xFF);
}

// The colour blended over row y at alpha a: its level in every channel is y.
uint32_t Colour(uint32_t a, int y) {
    uint32_t v = static_cast<uint32_t>(y);
    return a << 24 | v << 16 | (v ^ 0x5A) << 8 | (255 - v);
}

class ShadeTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ShadeTest, RoundsAsSdlsBlitOfTheSameColour) {
    const uint32_t format = GetParam();
    // Only the colour channels show on an XRGB surface; its fourth byte is left to SDL.
    const uint32_t shown = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, format);
    SDL_Surface* blit = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, format);
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, format);
    SDL_Surface* colour = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(ours && blit && copy && colour);
    // The renderer's own way: a texture copied one to one by the software renderer.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(copy);
    ASSERT_TRUE(renderer) << SDL_GetError();
    SDL_SetSurfaceBlendMode(colour, SDL_BLENDMODE_BLEND);
    long wrong = 0;
    for (uint32_t a = 0; a < 256; ++a) {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                At(ours, x, y) = At(blit, x, y) = At(copy, x, y) = Beneath(x, y);
                At(colour, x, y) = Colour(a, y);
            }
        for (int y = 0; y < 256; ++y) ASSERT_TRUE(shade::Fill(ours, SDL_Rect{0, y, 256, 1}, Colour(a, y)));
        ASSERT_EQ(SDL_BlitSurface(colour, nullptr, blit, nullptr), 0) << SDL_GetError();
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, colour);
        ASSERT_TRUE(t) << SDL_GetError();
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, t, nullptr, nullptr);
        SDL_RenderFlush(renderer);
        SDL_DestroyTexture(t);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                uint32_t here = At(ours, x, y) & shown;
                if ((here != (At(blit, x, y) & shown) || here != (At(copy, x, y) & shown)) && ++wrong <= 5)
                    ADD_FAILURE() << std::hex << "alpha " << a << ": " << Colour(a, y) << " over " << Beneath(x, y) << " is "
                                  << At(blit, x, y) << " blitted, " << At(copy, x, y) << " copied by the renderer, " << At(ours, x, y)
                                  << " here";
            }
    }
    EXPECT_EQ(wrong, 0);
    SDL_DestroyRenderer(renderer);
    for (SDL_Surface* s : {ours, blit, copy, colour}) SDL_FreeSurface(s);
}

INSTANTIATE_TEST_SUITE_P(Formats, ShadeTest, ::testing::Values(uint32_t{SDL_PIXELFORMAT_ARGB8888}, uint32_t{SDL_PIXELFORMAT_RGB888}));

// Only inside the rectangle, only where it fits, only on the formats it rounds like SDL for.
TEST(Shade, TouchesOnlyItsRectangleAndRefusesWhatItCannotMatch) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(s);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) At(s, x, y) = 0xFFFFFFFFu;
    ASSERT_TRUE(shade::Fill(s, SDL_Rect{3, 2, 9, 5}, 0x80000000u));  // odd widths: the four-at-a-time loop and its tail
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 3 && x < 12 && y >= 2 && y < 7;
            EXPECT_EQ(At(s, x, y), inside ? shade::Over(0x80000000u, 0xFFFFFFFFu) : 0xFFFFFFFFu) << x << "," << y;
        }
    EXPECT_NE(shade::Over(0x80000000u, 0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_FALSE(shade::Fill(s, SDL_Rect{15, 0, 6, 1}, 0x80000000u)) << "past the right edge";
    EXPECT_FALSE(shade::Fill(s, SDL_Rect{-1, 0, 2, 1}, 0x80000000u)) << "before the left edge";
    EXPECT_FALSE(shade::Fill(s, SDL_Rect{0, 9, 1, 2}, 0x80000000u)) << "past the bottom";
    EXPECT_EQ(At(s, 19, 0), 0xFFFFFFFFu);
    EXPECT_EQ(At(s, 0, 9), 0xFFFFFFFFu);
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_TRUE(other);
    EXPECT_FALSE(shade::Fill(other, SDL_Rect{0, 0, 4, 4}, 0x80000000u));
    EXPECT_FALSE(shade::Supports(SDL_PIXELFORMAT_RGB565));
    SDL_FreeSurface(s);
    SDL_FreeSurface(other);
}

}  // namespace
