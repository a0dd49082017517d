// Palette-indexed text pictures (content/Art/*.txt) turned into 32-bit RGBA SDL surfaces.
//
// Format:
//   # a comment line (only before the "----" line)
//   palette: .=transparent K=#1a1020 W=#f0e8d8 r=#c8303080
//   palette: more entries may follow on further palette lines
//   scale: 4                       optional, 1..16: each pixel becomes a scale x scale block
//   ----                           ends the header; picture rows follow
//   ..KKKK..
//   .KWWWWK.
//   ====                           optional: starts the next animation frame
//   ..KKKK..
//
// A palette entry is one character, "=", and a colour: #RRGGBB, #RRGGBBAA or "transparent".
// The character may be any printable ASCII other than space, "#" and "=". In the picture each
// character is one pixel; every row of every frame has the same width, every frame the same
// height. Trailing spaces and carriage returns are dropped and blank lines are skipped.
#pragma once
#include <string>
#include <vector>

struct SDL_Surface;

// Builds the first frame of a picture as a new SDL_PIXELFORMAT_RGBA32 surface (the caller frees
// it with SDL_FreeSurface). On failure returns nullptr and sets error to one line naming the
// place, e.g. "frame 1, row 3, column 5 (line 12): unknown character 'Z' (not in the palette)".
SDL_Surface* LoadPixelArt(const std::string& text, std::string& error);

// Builds every frame of a picture, in file order. On failure returns an empty list (nothing to
// free) and sets error as above.
std::vector<SDL_Surface*> LoadPixelArtFrames(const std::string& text, std::string& error);
