// Key names: the keys the game reads are named here, so an SDL renaming cannot break them.
#include "platform/KeyNames.h"

#include <SDL_keyboard.h>

std::string KeyNames::Of(int32_t code) {
    switch (code) {
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_SPACE: return "Space";
        case SDLK_RETURN: return "Return";
        case SDLK_KP_ENTER: return "Keypad Enter";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_BACKSPACE: return "Backspace";
        default: break;
    }
    if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 'a' + 'A'));
    return SDL_GetKeyName(code);
}
