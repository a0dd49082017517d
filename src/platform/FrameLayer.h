// The picture of the last frame drawn, kept opaque at the output's size: a whole frame is then
// that picture copied in one piece, with only the calls that changed played over it. Software
// targets keep it as pixels beside the output; a renderer on a graphics card as a texture it
// draws into.
#pragma once
#include <cstdint>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

class FrameLayer {
public:
    FrameLayer() = default;
    FrameLayer(const FrameLayer&) = delete;
    FrameLayer& operator=(const FrameLayer&) = delete;
    ~FrameLayer();

    // True when it holds the picture of the list last shown, at this output size.
    bool Holds(int w, int h) const { return held_ && w_ == w && h_ == h; }
    // The picture it holds is no longer the one shown (it was drawn elsewhere, or lost).
    void Forget() { held_ = false; }
    void Release();

    // Pixels beside a software output. Copies the picture held over all of `out`.
    void Restore(SDL_Surface* out);
    // Takes `out`'s pixels within `rects` (all of them when null) as the picture held; false
    // (holding nothing) when the copy cannot be made.
    bool Keep(SDL_Surface* out, const std::vector<SDL_Rect>* rects);

    // A texture the renderer draws into. Makes `renderer` draw into it, made (again) at w x h in
    // `format` when it has another size; false when the renderer cannot draw into a texture.
    bool Bind(SDL_Renderer* renderer, int w, int h, uint32_t format);
    // Back to the output, and the texture copied over all of it, unblended: it now holds the
    // list just played.
    void CopyOut(SDL_Renderer* renderer);

private:
    SDL_Surface* pixels_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    int w_ = 0, h_ = 0;
    uint32_t format_ = 0;
    bool held_ = false;
};
