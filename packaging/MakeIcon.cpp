// Build-time helper: renders the menu emblem (content/Art/Logo.txt) as a square PNG icon for the
// desktop entry. Usage: tower_icon LOGO.txt SIZE OUT.png (SIZE a multiple of the emblem's width).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/PixelArt.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tower_icon LOGO.txt SIZE OUT.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    SDL_Surface* art = in ? LoadPixelArt(text.str(), error) : nullptr;
    if (!art) {
        std::fprintf(stderr, "tower_icon: %s: %s\n", argv[1], in ? error.c_str() : "cannot be read");
        return 1;
    }
    const int size = std::atoi(argv[2]);
    if (size <= 0 || art->w != art->h || size % art->w != 0) {
        std::fprintf(stderr, "tower_icon: %d is no multiple of the %dx%d emblem\n", size, art->w, art->h);
        SDL_FreeSurface(art);
        return 1;
    }
    // Whole-number scaling with nearest pixels keeps the pixel art crisp.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_NONE);
    SDL_Rect to{0, 0, size, size};
    bool ok = icon && SDL_BlitScaled(art, nullptr, icon, &to) == 0 && IMG_SavePNG(icon, argv[3]) == 0;
    if (!ok) std::fprintf(stderr, "tower_icon: %s: %s\n", argv[3], SDL_GetError());
    SDL_FreeSurface(icon);
    SDL_FreeSurface(art);
    return ok ? 0 : 1;
}
