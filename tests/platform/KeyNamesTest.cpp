// The names the window gives the keys the game reads.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "platform/KeyNames.h"

namespace {

// Letters are named in upper case although their SDL key codes are the lower-case ones, Return and
// the keypad's Enter stay distinct, and an unknown key gives the empty string. Code that compares
// names depends on these exact spellings.
TEST(KeyNames, TheKeysTheGameReads) {
    struct Case {
        SDL_Keycode code;
        const char* name;
    } cases[] = {
        {SDLK_UP, "Up"},
        {SDLK_DOWN, "Down"},
        {SDLK_LEFT, "Left"},
        {SDLK_RIGHT, "Right"},
        {SDLK_w, "W"},
        {SDLK_a, "A"},
        {SDLK_s, "S"},
        {SDLK_d, "D"},
        {SDLK_SPACE, "Space"},
        {SDLK_RETURN, "Return"},
        {SDLK_KP_ENTER, "Keypad Enter"},
        {SDLK_ESCAPE, "Escape"},
        {SDLK_BACKSPACE, "Backspace"},
        {SDLK_z, "Z"},
        {SDLK_F1, "F1"},
        {SDLK_1, "1"},
        {SDLK_UNKNOWN, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyNames::Of(c.code), c.name) << c.code;
}

}  // namespace
