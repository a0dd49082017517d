// Pictures: the frames they own.
#include "platform/Picture.h"

#include <SDL.h>

// Frees each surface AddFrame took over; copying is deleted, so none is freed twice.
Picture::~Picture() {
    for (SDL_Surface* s : frames_) SDL_FreeSurface(s);
}
int Picture::width() const { return frames_.empty() ? 0 : frames_[0]->w; }
int Picture::height() const { return frames_.empty() ? 0 : frames_[0]->h; }
