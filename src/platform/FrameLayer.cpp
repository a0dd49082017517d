// The composed picture of the last frame: kept, copied back and drawn into.
#include "platform/FrameLayer.h"

#include <SDL.h>

// Keeps one opaque picture in either `pixels_` or `texture_`, never both. On the surface path Keep
// stores the output and Restore copies it back. On the texture path Bind directs drawing into the
// texture, and CopyOut then puts it on the output. `held_` becomes true only once a picture is
// complete, and Release returns everything to empty.
FrameLayer::~FrameLayer() { Release(); }

// Call it before the renderer is destroyed, since SDL frees a renderer's textures along with it.
void FrameLayer::Release() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (pixels_) SDL_FreeSurface(pixels_);
    texture_ = nullptr;
    pixels_ = nullptr;
    owner_ = nullptr;
    w_ = h_ = 0;
    format_ = 0;
    held_ = false;
}

// SDL_LowerBlit does no clipping, so `out` must be at least the size held; check Holds first.
void FrameLayer::Restore(SDL_Surface* out) {
    if (!pixels_ || !out) return;
    SDL_Rect all{0, 0, w_, h_};
    SDL_LowerBlit(pixels_, &all, out, &all);
}

bool FrameLayer::Keep(SDL_Surface* out, const std::vector<SDL_Rect>* rects) {
    uint32_t format = out->format->format;
    if (texture_ || !pixels_ || w_ != out->w || h_ != out->h || format_ != format) {
        Release();
        pixels_ = SDL_CreateRGBSurfaceWithFormat(0, out->w, out->h, 32, format);
        if (!pixels_) return false;
        SDL_SetSurfaceBlendMode(pixels_, SDL_BLENDMODE_NONE);
        w_ = out->w;
        h_ = out->h;
        format_ = format;
        rects = nullptr;  // nothing held yet: all of it
    }
    SDL_BlendMode mode;
    SDL_GetSurfaceBlendMode(out, &mode);
    // The source's blend mode governs a blit, so it is off during the copy and put back
    // afterwards.
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
    SDL_Rect all{0, 0, w_, h_};
    if (!rects) {
        SDL_LowerBlit(out, &all, pixels_, &all);
    } else {
        for (SDL_Rect r : *rects) {
            SDL_Rect in;
            // Clipped by hand for the same unclipped blit: at width 100, a rect at x 90 and 20
            // wide copies only 10 columns.
            if (SDL_IntersectRect(&r, &all, &in)) SDL_LowerBlit(out, &in, pixels_, &in);
        }
    }
    SDL_SetSurfaceBlendMode(out, mode);
    held_ = true;
    return true;
}

bool FrameLayer::Bind(SDL_Renderer* renderer, int w, int h, uint32_t format) {
    if (pixels_ || !texture_ || owner_ != renderer || w_ != w || h_ != h || format_ != format) {
        Release();
        if (!SDL_RenderTargetSupported(renderer)) return false;
        texture_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!texture_) return false;
        // Copied over the output whole: nothing of what lay there shows through.
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        owner_ = renderer;
        w_ = w;
        h_ = h;
        format_ = format;
    }
    held_ = false;  // until the list is played into it
    if (SDL_SetRenderTarget(renderer, texture_) != 0) {
        Release();
        return false;
    }
    return true;
}

void FrameLayer::CopyOut(SDL_Renderer* renderer) {
    SDL_SetRenderTarget(renderer, nullptr);
    // A clip left on the output would cut the full copy short.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, texture_, nullptr, nullptr);
    SDL_RenderFlush(renderer);
    held_ = true;
}
