// Drawing a frame with SDL_Renderer: world layer, interface layer, and the texture caches that
// keep a steady frame free of per-pixel work and of heap allocation. The walk over the frame
// records drawing calls (SetClip, FillRect, Copy) instead of making them, so a window can leave
// an unchanged frame undrawn; nothing in the walk calls SDL's drawing functions directly.
#include "platform/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Fonts.h"
#include "platform/GameObject.h"
#include "platform/Letterbox.h"
#include "platform/RendererChoice.h"
#include "platform/Resources.h"
#include "platform/SdlRendererDraw.h"
#include "platform/Shade.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/WorldView.h"

using namespace sdl_draw;

namespace {

// Turns a world into a list of drawing calls and plays as little of it as it can onto a window or
// an offscreen surface. Make picks the backend and so the path later frames take. Draw and
// DrawIfChanged call Record, which fills cmds_; FindDamage compares that with shown_, Replay plays
// it whole, in damaged rectangles or from the first added call, and Shown makes it the new
// reference. Present follows them and reads damage_, where empty means the whole picture. Cached
// textures are stamped with frame_, and Sweep frees those long unused.
int SoftwareDriver() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::string(info.name) == "software") return i;
    }
    return -1;
}

// An OpenGL renderer whose driver names a software rasteriser.
bool OnSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0) return false;
    // glGetString answers only while a context is current, so without one the question stays open
    // and the renderer counts as a real device.
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER
    return name && RendererChoice::IsSoftwareRasteriser(reinterpret_cast<const char*>(name));
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(const Options& options, std::string& error) { return SdlRenderer::Make(options, error); }

// Mixes the fields in one after another, so their order matters and a width and height swapped
// normally hash apart. The signed fields pass through uint32_t so a negative value is not widened
// with set upper bits.
size_t SdlRenderer::ShapeKeyHash::operator()(const ShapeKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (uint64_t v : {uint64_t(uint32_t(k.w)), uint64_t(uint32_t(k.h)), uint64_t(uint32_t(k.radius4)), uint64_t(uint32_t(k.border4)),
                       uint64_t(k.top), uint64_t(k.bottom), uint64_t(k.border)})
        h = (h ^ v) * 1099511628211ull;
    return static_cast<size_t>(h);
}

// An early return destroys `r`, whose destructor frees what was made up to then. Each handle
// therefore goes into `r` as soon as it exists, and a caller sees either a working renderer or
// null with `error` filled.
std::unique_ptr<SdlRenderer> SdlRenderer::Make(const Options& o, std::string& error) {
    if (o.width <= 0 || o.height <= 0 || o.width > 16384 || o.height > 16384) {
        error = "bad output size " + std::to_string(o.width) + "x" + std::to_string(o.height);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->fonts_ = &Fonts::Instance();
    if (o.window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no display: ") + SDL_GetError();
            return nullptr;
        }
        // Set only after success, so the destructor gives back just the subsystem that was really
        // taken.
        r->videoInit_ = true;
        // The software renderer draws into the window's own pixels; left on, SDL would put an
        // OpenGL context between them and the screen, dear to set up and to keep.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        Uint32 flags = SDL_WINDOW_RESIZABLE | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        int w = o.width, h = o.height;
        SDL_DisplayMode desktop;
        // Made at the desktop size straight away: some drivers keep the first back buffer size
        // when a window is made small and then switched to full screen.
        if (o.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) w = desktop.w, h = desktop.h;
        r->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!r->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        using Backend = Options::Backend;
        // Auto tries a graphics device only where there may be one, and gives it up again below if
        // OpenGL turns out to run on a software rasteriser. An explicit Accelerated keeps such a
        // renderer. Whichever way this block leaves renderer_ null, SDL's own software renderer is
        // tried next.
        if (o.backend == Backend::Accelerated || (o.backend == Backend::Auto && RendererChoice::MayHaveGraphicsDevice())) {
            r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
            // A driver that cannot wait for the vertical blank may still draw, so the request is
            // repeated without that flag.
            if (!r->renderer_ && o.vsync) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED);
            if (r->renderer_ && o.backend == Backend::Auto && OnSoftwareOpenGl(r->renderer_)) {
                SDL_DestroyRenderer(r->renderer_);
                r->renderer_ = nullptr;
            }
        }
        // By index: a renderer named in SDL_RENDER_DRIVER would otherwise come back.
        if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, SoftwareDriver(), SDL_RENDERER_SOFTWARE);
        if (!r->renderer_) {
            error = std::string("cannot draw into the window: ") + SDL_GetError();
            return nullptr;
        }
        SDL_SetWindowMinimumSize(r->window_, 320, 180);
    } else {
        // The software renderer draws straight into this surface, so ShownFrame can hand it out
        // without reading anything back.
        r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (r->surface_) r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
        if (!r->renderer_) {
            error = std::string("cannot make the offscreen target: ") + SDL_GetError();
            return nullptr;
        }
    }
    SDL_RendererInfo info;
    // A renderer that gives no information is treated as software. The flag decides whether the
    // output is taken to keep its pixels between frames (retained_), whether parts of a window can
    // be sent alone (presentRects_), and whether DrawPicture caches stretched copies.
    r->software_ = SDL_GetRendererInfo(r->renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    r->retained_ = r->software_;
    r->presentRects_ = r->software_ && r->window_;
    // The layer uses the pixel format of the output it is copied to: the offscreen surface's, or
    // for a software window the window's own.
    r->layerFormat_ = r->surface_ ? r->surface_->format->format : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888);
    if (r->window_ && r->software_) r->layerFormat_ = SDL_GetWindowPixelFormat(r->window_);
    r->out_ = r->ComputeOutput();
    return r;
}

// Textures belong to the renderer and must go before it; the renderer in turn draws into the
// window or the surface, so those go after it. The video subsystem comes last.
SdlRenderer::~SdlRenderer() {
    layer_.Release();
    for (auto& [p, e] : pictures_) FreeEntry(e);
    for (auto& [k, e] : shapes_) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : texts_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (TextEntry& e : spareTexts_) SDL_DestroyTexture(e.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlRenderer::HasFont() const { return fonts_->Available(); }

std::string SdlRenderer::Name() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

// Joins the running counters with the present sizes of the caches, so the first three figures can
// fall again after Sweep while the others do not come from there.
SdlRenderer::Stats SdlRenderer::stats() const {
    Stats s = counts_;
    s.texts = texts_.size();
    s.shapes = shapes_.size();
    s.pictures = pictures_.size();
    return s;
}

SdlRenderer::OutputXf SdlRenderer::ComputeOutput() const {
    OutputXf o;
    // An output that cannot be measured, or is empty, counts as one pixel, so the letterbox is
    // never fitted to a zero size.
    if (SDL_GetRendererOutputSize(renderer_, &o.w, &o.h) != 0 || o.w <= 0 || o.h <= 0) o.w = o.h = 1;
    Letterbox b = Letterbox::Fit(o.w, o.h);
    o.s = b.scale;
    o.ox = b.offsetX;
    o.oy = b.offsetY;
    return o;
}

Vec2 SdlRenderer::ToReference(int px, int py) const {
    OutputXf o = ComputeOutput();
    int ww = o.w, wh = o.h;
    // Pointer positions come in window units, which on a high-density screen differ from output
    // pixels, so both sizes are passed on. Offscreen the two are the same.
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    return Letterbox::PointerToReference(px, py, ww, wh, o.w, o.h);
}

// Edges are rounded, not sizes, so rectangles that touch in the reference screen still touch.
SDL_Rect SdlRenderer::ToPixels(const RectF& r) const {
    // With scale 1 and no offset, spans 0 to 10.4 and 10.4 to 20.8 get the edges 0, 10 and 21, so
    // the widths are 10 and 11 with no gap. Rounding each width instead would give 10 twice and
    // leave the last column bare.
    int x0 = Round(out_.ox + r.x * out_.s), y0 = Round(out_.oy + r.y * out_.s);
    int x1 = Round(out_.ox + (r.x + r.w) * out_.s), y1 = Round(out_.oy + (r.y + r.h) * out_.s);
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---- the recorded calls ----------------------------------------------------------------------

bool SdlRenderer::Cmd::operator==(const Cmd& o) const {
    // `area` is part of the comparison because it depends on the clip: when only a clip moves, the
    // calls under it differ through their areas and get redrawn. `resampled` can be left out,
    // since Copy derives it from the other values and the texture's size. Textures compare by
    // address, which is why FindDamage also looks at fresh_.
    auto same = [](const SDL_Rect& p, const SDL_Rect& q) { return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h; };
    return kind == o.kind && r == o.r && g == o.g && b == o.b && a == o.a && blend == o.blend && smooth == o.smooth && hasSrc == o.hasSrc &&
           flipV == o.flipV && texture == o.texture && same(src, o.src) && same(dst, o.dst) && same(area, o.area) && angle == o.angle;
}

void SdlRenderer::SetClip(const SDL_Rect& r) {
    Cmd c;
    c.kind = Cmd::Kind::Clip;
    c.dst = r;
    cmds_.push_back(c);
    // Kept beside the recorded call, because Copy and FillRect need the clip in force to work out
    // their areas while recording.
    clip_ = r;
}

namespace {
// What a call drawing into `dst` touches under `clip` (SDL takes an empty clip for none).
SDL_Rect Touched(const SDL_Rect& dst, const SDL_Rect& clip, const SDL_Rect& output) {
    SDL_Rect in{0, 0, 0, 0}, out{0, 0, 0, 0};
    // With an empty clip the result is the part inside the output, not nothing.
    if (SDL_IntersectRect(&dst, &output, &in) && !Empty(clip)) SDL_IntersectRect(&in, &clip, &out);
    else out = in;
    return out;
}

// A copy turned by `angle` degrees about its centre covers the box around the turned rectangle.
SDL_Rect Turned(const SDL_Rect& dst, double angle) {
    if (angle == 0) return dst;
    double a = angle * 3.14159265358979323846 / 180.0, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    // The half sizes are projected on both axes: a 40 by 20 copy turned by 90 degrees has half
    // extents of about 10 and 20, so its box is about 20 by 40. The extra pixel on each side
    // covers rounding at the edges.
    double hw = dst.w * 0.5, hh = dst.h * 0.5, cx = dst.x + hw, cy = dst.y + hh;
    double ex = hw * c + hh * s, ey = hw * s + hh * c;
    int x0 = static_cast<int>(std::floor(cx - ex)) - 1, y0 = static_cast<int>(std::floor(cy - ey)) - 1;
    int x1 = static_cast<int>(std::ceil(cx + ex)) + 1, y1 = static_cast<int>(std::ceil(cy + ey)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// False means the call would be invisible and must not be recorded. Blending is switched off only
// when both the texture and the tint are opaque, which spares reading the pixels beneath.
bool SdlRenderer::Prepare(Cmd& c, Color tint, float alpha, bool hasAlpha, bool smooth) {
    uint8_t a = Color::Byte(tint.a * alpha);
    if (a == 0) return false;
    c.r = Color::Byte(tint.r);
    c.g = Color::Byte(tint.g);
    c.b = Color::Byte(tint.b);
    c.a = a;
    c.blend = hasAlpha || a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    c.smooth = smooth;
    return true;
}

// `angle`, `flipV` and the tint must already be set in `c`, since the area and the resampling flag
// are worked out from them here. A copy that touches nothing under the present clip is dropped, so
// it can cause no damage later.
void SdlRenderer::Copy(Cmd c, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect& dst) {
    c.kind = Cmd::Kind::Copy;
    c.texture = t;
    c.hasSrc = src != nullptr;
    if (src) c.src = *src;
    c.dst = dst;
    SDL_Rect output{0, 0, out_.w, out_.h};
    c.area = Touched(Turned(dst, c.angle), clip_, output);
    if (Empty(c.area)) return;
    int tw = 0, th = 0;
    if (!src) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    // True when the pixels do not map one to one: turned, flipped, or of another size than the
    // source. FindDamage uses it to keep such a copy from being cut. Without a source rectangle
    // the whole texture is the source, hence the query above.
    c.resampled = c.angle != 0 || c.flipV || (src ? src->w != dst.w || src->h != dst.h : tw != dst.w || th != dst.h);
    cmds_.push_back(c);
}

void SdlRenderer::Blit(SDL_Texture* t, const SDL_Rect* src, const SDL_Rect& dst, Color tint, float alpha, bool hasAlpha, bool smooth) {
    Cmd c;
    if (!Empty(dst) && Prepare(c, tint, alpha, hasAlpha, smooth)) Copy(c, t, src, dst);
}

void SdlRenderer::FillRect(const SDL_Rect& r, Color c, float alpha) {
    uint8_t a = Color::Byte(c.a * alpha);
    if (a == 0 || Empty(r)) return;
    Cmd f;
    f.kind = Cmd::Kind::Fill;
    f.r = c.R8();
    f.g = c.G8();
    f.b = c.B8();
    f.a = a;
    f.blend = a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    f.dst = r;
    SDL_Rect output{0, 0, out_.w, out_.h};
    // Cut by the clip like a copy's area, so damage from this fill never reaches past what it
    // really painted.
    f.area = Touched(r, clip_, output);
    if (Empty(f.area)) return;
    cmds_.push_back(f);
}

SDL_Texture* SdlRenderer::MakeTexture(SDL_Surface* s) {
    ++made_;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    // SDL may give a new texture the address of one just destroyed, and the call would then look
    // equal to the old one. fresh_ lists what was made since the last shown frame so FindDamage
    // can tell. Past 64 entries the list is abandoned and the flag forces a whole redraw instead
    // of long searches.
    if (t && !freshOverflow_) {
        if (fresh_.size() < 64) fresh_.push_back(t);
        else freshOverflow_ = true;
    }
    return t;
}

SDL_Surface* SdlRenderer::OutputPixels() const {
    // Null sends the callers down the SDL path: for an accelerated window, for a surface whose
    // size no longer matches out_ during a resize, and for a pixel format that shade cannot write.
    SDL_Surface* s = surface_ ? surface_ : window_ && software_ ? SDL_GetWindowSurface(window_) : nullptr;
    return s && s->w == out_.w && s->h == out_.h && shade::Supports(s->format->format) ? s : nullptr;
}

void SdlRenderer::Replay(const std::vector<SDL_Rect>* damage) const {
    // While a render target is bound, drawing goes to that texture, so writing into the output's
    // pixels would put the shade in the wrong picture.
    drawPixels_ = SDL_GetRenderTarget(renderer_) ? nullptr : OutputPixels();
    // Added calls are played once over the full output, not per rectangle; `damage` then only
    // tells others which parts changed.
    if (damage && appendFrom_ > 0) {
        ReplayWithin({0, 0, out_.w, out_.h}, appendFrom_);
    } else if (damage) {
        for (const SDL_Rect& r : *damage) ReplayWithin(r, 0);
    } else {
        ReplayWithin({0, 0, out_.w, out_.h}, 0);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // SDL batches calls, so without the flush the pixels might not be there yet when the layer or
    // the window surface is read.
    SDL_RenderFlush(renderer_);
}

// Every call of the list, cut to `limit`: the pixels inside come out as a whole replay would
// make them, because each call's own pixels do not depend on where it is cut (a resampled copy
// is never cut: the damage grows to hold it whole). From `from` on: the calls before it are
// the picture shown, so only the rest is played over it, under the clip they left in force.
void SdlRenderer::ReplayWithin(const SDL_Rect& limit, size_t from) const {
    SDL_Rect output{0, 0, out_.w, out_.h};
    bool whole = limit.x == 0 && limit.y == 0 && limit.w == out_.w && limit.h == out_.h;
    bool hidden = false;  // the clip in force lies outside the limit
    SDL_Rect cut = limit;  // the clip in force within the limit
    auto clipTo = [&](const SDL_Rect& r) {
        if (whole) {
            SDL_RenderSetClipRect(renderer_, &r);
            return;
        }
        // SDL takes an empty clip for no clip, so the output stands in for it here. If nothing of
        // the clip lies in the limit, setting the empty intersection would lift the clip
        // altogether; `hidden` skips the calls instead.
        hidden = !SDL_IntersectRect(Empty(r) ? &output : &r, &limit, &cut);
        if (!hidden) SDL_RenderSetClipRect(renderer_, &cut);
    };
    if (from > 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        // Searches backwards for the last clip set among the calls not replayed, because the added
        // ones were recorded under it. If there is none, drawing stays unclipped.
        for (size_t i = from; i-- > 0;)
            if (cmds_[i].kind == Cmd::Kind::Clip) {
                SDL_RenderSetClipRect(renderer_, &cmds_[i].dst);
                break;
            }
    }
    for (size_t i = from; i < cmds_.size(); ++i) {
        const Cmd& c = cmds_[i];
        // Clip calls are still read, since only one of them can end the hidden stretch.
        if (hidden && c.kind != Cmd::Kind::Clip) continue;
        // A call that touches nothing inside the limit leaves it as it is.
        if (!whole && (c.kind == Cmd::Kind::Fill || c.kind == Cmd::Kind::Copy) && !SDL_HasIntersection(&c.area, &limit)) continue;
        switch (c.kind) {
            case Cmd::Kind::Clear:
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                if (whole) {
                    SDL_RenderSetClipRect(renderer_, nullptr);
                    SDL_RenderClear(renderer_);
                } else {
                    // Calls that come before the first recorded clip must stay inside the limit
                    // too, so the clip is narrowed here and not lifted as in a whole replay.
                    SDL_RenderSetClipRect(renderer_, &limit);
                    SDL_RenderFillRect(renderer_, &limit);
                }
                break;
            case Cmd::Kind::Clip: clipTo(c.dst); break;
            case Cmd::Kind::Fill:
                SDL_SetRenderDrawBlendMode(renderer_, c.blend);
                SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                SDL_RenderFillRect(renderer_, &c.dst);
                break;
            case Cmd::Kind::Copy:
                if (c.shade && drawPixels_) {
                    // `area` already holds the clip, so cutting it by the limit is all that a
                    // direct write into the pixels needs; SDL's clip has no hold on it. If
                    // shade::Fill declines, the texture is copied as usual.
                    SDL_Rect part = c.area;
                    if (!whole && !SDL_IntersectRect(&c.area, &limit, &part)) break;
                    SDL_RenderFlush(renderer_);  // what SDL holds back lies beneath
                    if (shade::Fill(drawPixels_, part, c.shade)) break;
                }
                SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(c.texture, c.a);
                SDL_SetTextureBlendMode(c.texture, c.blend);
                SDL_SetTextureScaleMode(c.texture, c.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
                if (c.bands && !whole) {
                    SDL_Rect part;
                    if (!SDL_IntersectRect(&c.area, &cut, &part)) break;
                    // Rows are taken one to one: for a copy placed at y 100 whose visible part
                    // starts at 130, reading starts 30 rows into the source. The columns are not
                    // adjusted, which suits only a source whose rows are uniform across.
                    SDL_Rect src{c.src.x, c.src.y + (part.y - c.dst.y), c.src.w, part.h};
                    SDL_RenderCopy(renderer_, c.texture, &src, &part);
                } else if (c.angle == 0 && !c.flipV)
                    SDL_RenderCopy(renderer_, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst);
                else  // rare; copies in software
                    SDL_RenderCopyEx(renderer_, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst, c.angle, nullptr,
                                     c.flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
                break;
        }
    }
}

void SdlRenderer::AddDamage(SDL_Rect r) {
    if (Empty(r)) return;
    // Overlapping rectangles become one, so no pixel is drawn twice and the list stays short.
    for (size_t i = 0; i < damage_.size();) {
        if (SDL_HasIntersection(&damage_[i], &r)) {
            SDL_UnionRect(&damage_[i], &r, &r);
            damage_[i] = damage_.back();
            damage_.pop_back();
            // The union may now touch rectangles already passed over, so the search starts again.
            // This keeps the rectangles in the list from overlapping.
            i = 0;
        } else {
            ++i;
        }
    }
    // Beyond eight separate rectangles the list becomes one bounding box, which costs some extra
    // pixels but saves walking all calls once per rectangle.
    if (damage_.size() >= 8) {
        for (const SDL_Rect& d : damage_) SDL_UnionRect(&d, &r, &r);
        damage_.clear();
    }
    damage_.push_back(r);
}

// True means the picture last shown can be brought up to date from damage_, which may be empty;
// false means it must be drawn whole. The picture being drawn over has to be the one shown_
// describes, so callers ask only when the output or the layer still holds it.
bool SdlRenderer::FindDamage() {
    damage_.clear();
    appendFrom_ = 0;
    // The first call is the clear, whose rectangle is the output size, so a resize ends here.
    // Equal lists are not required, but the same starting picture is.
    if (invalid_ || freshOverflow_ || shown_.empty() || cmds_.empty() || !(cmds_[0] == shown_[0])) return false;
    auto isFresh = [&](const Cmd& c) { return c.texture && std::find(fresh_.begin(), fresh_.end(), c.texture) != fresh_.end(); };
    auto same = [&](const Cmd& a, const Cmd& b) { return a == b && !isFresh(a); };
    size_t n = cmds_.size(), m = shown_.size();
    size_t head = 0;
    while (head < n && head < m && same(cmds_[head], shown_[head])) ++head;
    // Calls only added after the picture shown (a panel opening over a still screen): they are
    // drawn over it, however much they cover.
    if (head == m && n > m) {
        // Replay starts at this index. The copies need no growing here, because the added calls
        // are played uncut over the full output.
        appendFrom_ = m;
        for (size_t i = m; i < n; ++i) AddDamage(cmds_[i].area);
        return true;
    }
    size_t tail = 0;
    while (tail < n - head && tail < m - head && same(cmds_[n - 1 - tail], shown_[m - 1 - tail])) ++tail;
    // A call either list has and the other lacks at its place: its pixels are to be drawn again.
    // Lists of one length are matched call by call, so two small changes stay two small rectangles.
    if (n == m) {
        // If the shown calls are A B C D and the new ones A X C D, only the areas of X and B are
        // added: X has to appear, and what B covered has to be uncovered. With an insertion the
        // lengths differ, and the whole stretch between the common head and tail is taken from
        // both lists.
        for (size_t i = head; i < n - tail; ++i)
            if (!same(cmds_[i], shown_[i])) {
                AddDamage(cmds_[i].area);
                AddDamage(shown_[i].area);
            }
    } else {
        for (size_t i = head; i < n - tail; ++i) AddDamage(cmds_[i].area);
        for (size_t i = head; i < m - tail; ++i) AddDamage(shown_[i].area);
    }
    // Resampled copies are drawn whole or not at all.
    for (bool grown = true; grown;) {
        // Growing one rectangle can make it cut into another copy, so the passes go on until none
        // changes anything. They end because the damaged region only grows and stays within the
        // output.
        grown = false;
        for (const Cmd& c : cmds_) {
            if (!c.resampled) continue;
            for (const SDL_Rect& d : damage_) {
                SDL_Rect both;
                if (SDL_IntersectRect(&c.area, &d, &both) && !SDL_RectEquals(&both, &c.area)) {
                    // AddDamage rearranges damage_, so the loop over it must be left at once; the
                    // next pass looks at the new list.
                    AddDamage(c.area);
                    grown = true;
                    break;
                }
            }
        }
    }
    return true;
}

// Call this only once the output matches cmds_. From then on those calls are the reference for the
// next frame, and textures made so far no longer count as fresh.
void SdlRenderer::Shown() {
    madeAtReplay_ = made_;
    invalid_ = false;
    fresh_.clear();
    freshOverflow_ = false;
    // Swapped and not copied, so both lists keep their storage; Record clears the older one before
    // filling it.
    std::swap(cmds_, shown_);
}

// ---- the frame -------------------------------------------------------------------------------

void SdlRenderer::ReplayWhole() {
    // The empty list also tells Present to send the whole window.
    damage_.clear();
    appendFrom_ = 0;
    Replay(nullptr);
}

// Brings the kept layer up to date and leaves the complete picture on the output. False means that
// nothing was put there and the caller must draw it directly, either because layers are off or
// because the target could not be bound.
bool SdlRenderer::DrawThroughLayer() {
    if (!layered_) return false;
    bool held = layer_.Holds(out_.w, out_.h);
    bool inPart = false;
    if (SDL_Surface* out = OutputPixels()) {
        // FindDamage measures against shown_, so it counts only while the layer still holds that
        // picture at this size.
        inPart = held && FindDamage();
        // The lines below write to the pixels directly, so anything SDL still holds back must land
        // first and not on top of them.
        SDL_RenderFlush(renderer_);
        if (inPart) {
            // The output may have lost its old picture, so it is put back before the damaged parts
            // are drawn over it. Keep then stores only those parts, or everything after a whole
            // replay.
            layer_.Restore(out);
            if (!damage_.empty()) Replay(&damage_);
            layer_.Keep(out, &damage_);
        } else {
            ReplayWhole();
            layer_.Keep(out, nullptr);
        }
    } else {
        // Without reachable pixels the layer is a render target: the calls are replayed into it
        // and the result is copied out. An empty damage list skips the replay, but the copy is
        // still made.
        if (!layer_.Bind(renderer_, out_.w, out_.h, layerFormat_)) return false;
        inPart = held && FindDamage();
        if (!inPart) ReplayWhole();
        else if (!damage_.empty()) Replay(&damage_);
        layer_.CopyOut(renderer_);
    }
    // The whole output was written: a window sends all of it.
    damage_.clear();
    appendFrom_ = 0;
    ++counts_.layered;
    if (inPart) ++counts_.layeredInPart;
    return true;
}

// Draws whether or not anything changed. A frame that goes to the output directly makes the layer
// stale, so it is forgotten before a later frame could build on it.
void SdlRenderer::Draw(World& world) {
    Record(world);
    if (!DrawThroughLayer()) {
        layer_.Forget();
        ReplayWhole();
    }
    Shown();
}

// Returns false when nothing was drawn because the picture on the output already matches the
// world. The calls are recorded in either case, so the caches are stamped and swept even for a
// still screen.
bool SdlRenderer::DrawIfChanged(World& world) {
    Record(world);
    // Equal lists are not enough: a texture made since the last replay may sit at the address of
    // an old one, so the count of textures made has to be unchanged too.
    if (!invalid_ && made_ == madeAtReplay_ && cmds_ == shown_) {
        fresh_.clear();
        return false;
    }
    if (retained_) {
        // The output keeps its picture: it is drawn over where the frame changed, which leaves
        // the layer behind.
        layer_.Forget();
        if (FindDamage()) {
            // The lists differ but no visible pixel does, for instance when a clip changed with
            // nothing drawn under it. The new list still becomes the reference.
            if (damage_.empty()) {
                Shown();
                return false;
            }
            Replay(&damage_);
        } else {
            ReplayWhole();
        }
    } else if (!DrawThroughLayer()) {
        ReplayWhole();
    }
    Shown();
    return true;
}

// Does the walk over the world without drawing. The order of the calls is the painter's order: the
// clear, the camera's world, then the canvases from the lowest order up.
void SdlRenderer::Record(World& world) {
    ++frame_;
    // Measured again each frame so that a resized window takes effect, and before anything else
    // because ToPixels and the areas depend on it.
    out_ = ComputeOutput();
    screenClip_ = ToPixels({0, 0, Canvas::kWidth, Canvas::kHeight});
    cmds_.clear();
    // Empty means that no clip is set, which is the state a replay begins in after the clear.
    clip_ = {0, 0, 0, 0};
    Cmd clear;
    clear.dst = clear.area = {0, 0, out_.w, out_.h};
    cmds_.push_back(clear);

    tiles_.clear();
    sprites_.clear();
    canvases_.clear();
    seq_ = 0;
    for (size_t i = 0; i < world.RootCount(); ++i)
        if (GameObject* r = world.Root(i); r->activeInHierarchy()) Collect(*r, false);
    // std::sort does not keep equal items in order, so the running number from the walk settles
    // ties: of two sprites with the same order, the one met later is drawn on top.
    auto byOrder = [](const Ordered& a, const Ordered& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; };
    std::sort(tiles_.begin(), tiles_.end(), byOrder);
    std::sort(sprites_.begin(), sprites_.end(), byOrder);
    std::sort(canvases_.begin(), canvases_.end(), byOrder);

    if (!Empty(screenClip_)) {
        DrawWorld(world);
        SetClip(screenClip_);
        for (const Ordered& c : canvases_) {
            GameObject& obj = *c.item->gameObject();
            float alpha = obj.WorldAlpha();
            if (alpha > 0) DrawNode(obj, UiRootGeom(obj), alpha, screenClip_);
        }
    }
    // Runs after the walk, so the pictures this frame uses already carry its number and outlive
    // the replay to come.
    Sweep();
}

// Walks active objects only and files their enabled behaviours by kind. `ui` passes down the tree
// and turns true at an object with a rect or a canvas; below that, text is left to DrawNode and
// not listed among the world's sprites.
void SdlRenderer::Collect(GameObject& obj, bool ui) {
    ui = ui || obj.rect != nullptr;
    for (size_t i = 0; i < obj.BehaviourCount(); ++i) {
        Behaviour* b = obj.BehaviourAt(i);
        if (!b->enabled() || b->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<TileLayer*>(b)) tiles_.push_back({t, t->order, seq_++});
        else if (auto* s = dynamic_cast<SpriteRenderer*>(b)) sprites_.push_back({s, s->order, seq_++});
        else if (auto* c = dynamic_cast<Canvas*>(b)) {
            canvases_.push_back({c, c->order, seq_++});
            ui = true;
        }
    }
    // A second look, so a canvas listed after a text on the same object still makes it interface text.
    if (!ui)
        for (size_t i = 0; i < obj.BehaviourCount(); ++i)
            if (auto* t = dynamic_cast<Text*>(obj.BehaviourAt(i)); t && t->enabled() && !t->IsDestroyed())
                sprites_.push_back({t, t->order, seq_++, true});
    for (size_t i = 0; i < obj.ChildCount(); ++i)
        if (GameObject* c = obj.Child(i); c->activeInHierarchy()) Collect(*c, ui);
}

void SdlRenderer::DrawWorld(World& world) {
    Camera* cam = Camera::Main();
    // The camera list is shared by every world; one from another world says nothing about this one.
    if (!cam || &cam->gameObject()->world() != &world || !cam->IsActiveAndEnabled()) return;
    SDL_Rect view;
    SDL_Rect vp = ToPixels(cam->viewport);
    // A viewport wholly outside the letterboxed screen leaves nothing to draw, not even the
    // background.
    if (!SDL_IntersectRect(&vp, &screenClip_, &view)) return;
    SetClip(view);
    FillRect(view, cam->background, 1);
    // The view also cuts the layers, so nothing from the world spills past the camera's viewport
    // into the rest of the screen.
    DrawLayers({cam->viewport, cam->cellSize, cam->center, {}}, view, tiles_, sprites_, 1);
}

// Draws all tile layers first and the sprites and world texts over them; `order` therefore ranks
// items only within each of the two lists. `view` is the clip already in force, used here to skip
// items early. The camera and the world view widget share this code through their own mapping.
void SdlRenderer::DrawLayers(const Mapping& m, const SDL_Rect& view, const std::vector<Ordered>& tiles, const std::vector<Ordered>& sprites,
                             float alphaScale) {
    auto cellRect = [&](float left, float top, float right, float bottom) {
        Vec2 a = m.ToScreen({left, top, 0}), b = m.ToScreen({right, bottom, 0});
        return ToPixels({a.x, a.y, b.x - a.x, b.y - a.y});
    };
    for (const Ordered& o : tiles) {
        auto* layer = static_cast<TileLayer*>(o.item);
        if (layer->hidden) continue;
        const auto& pics = layer->Loaded();
        Vec3 p = layer->gameObject()->Position();
        float alpha = layer->gameObject()->WorldAlpha() * alphaScale;
        if (alpha <= 0) continue;
        for (int y = 0; y < layer->height; ++y)
            for (int x = 0; x < layer->width; ++x) {
                int v = layer->TileAt(x, y);
                // Tile values count from 1: a 3 shows pics[2]. Zero and negative values are empty
                // cells, and a value past the loaded pictures or with no picture behind it is
                // skipped too.
                if (v <= 0 || static_cast<size_t>(v) > pics.size() || !pics[static_cast<size_t>(v - 1)]) continue;
                // A cell is centred on whole coordinates: with the layer at 0, column 2 runs from
                // 1.5 to 2.5. Row 0 is the lowest, so the upper edge is bottom + 1.
                float left = p.x + static_cast<float>(x) - 0.5f, bottom = p.y + static_cast<float>(y) - 0.5f;
                SDL_Rect dst = cellRect(left, bottom + 1, left + 1, bottom), seen;
                if (!SDL_IntersectRect(&dst, &view, &seen)) continue;
                DrawPicture(pics[static_cast<size_t>(v - 1)], 0, false, false, nullptr, dst, Color{}, alpha);
            }
    }
    for (const Ordered& o : sprites) {
        if (o.text) {
            // The flag set by Collect is what makes this cast valid, as texts and sprite renderers
            // share one list.
            auto* txt = static_cast<Text*>(o.item);
            float alpha = txt->gameObject()->WorldAlpha() * alphaScale;
            if (alpha > 0) DrawWorldText(*txt, m, view, alpha);
            continue;
        }
        auto* sr = static_cast<SpriteRenderer*>(o.item);
        if (!sr->picture.asset || sr->picture.asset->FrameCount() == 0) continue;
        GameObject& obj = *sr->gameObject();
        float alpha = obj.WorldAlpha() * alphaScale;
        if (alpha <= 0) continue;
        Vec3 pos = obj.Position(), sc = obj.WorldScale();
        // Only the magnitude of the scale sets the size; its sign is passed to DrawPicture as a
        // mirror or a flip.
        float w = sr->size.x * std::fabs(sc.x) * m.cellSize, h = sr->size.y * std::fabs(sc.y) * m.cellSize;
        Vec2 c = m.ToScreen(pos);
        SDL_Rect dst = ToPixels({c.x - w * 0.5f, c.y - h * 0.5f, w, h}), seen;
        if (!SDL_IntersectRect(&dst, &view, &seen)) continue;
        const Material* mat = sr->material.get();
        bool flash = mat && mat->mode == Material::Mode::Flash;
        // A flash takes its colour from the material, but keeps the sprite's own alpha as a
        // factor, so a sprite that is fading out flashes just as faintly.
        Color tint = flash ? Color{mat->tint.r, mat->tint.g, mat->tint.b, mat->tint.a * sr->color.a} : sr->color;
        // Mirroring in x picks a prepared variant of the picture, while a flip in y and a rotation
        // are left to SDL. The angle is negated because SDL turns clockwise for positive degrees.
        DrawPicture(sr->picture.asset, sr->frame, flash, sc.x < 0, nullptr, dst, tint, alpha, -obj.WorldRotation(), sc.y < 0);
    }
}

// The counterpart of Collect for a world view: it takes tile layers and sprites only, so texts and
// canvases in the subtree do not appear there. seq_ simply runs on, as only its order matters.
void SdlRenderer::CollectInto(GameObject& obj, std::vector<Ordered>& tiles, std::vector<Ordered>& sprites) {
    for (size_t i = 0; i < obj.BehaviourCount(); ++i) {
        Behaviour* b = obj.BehaviourAt(i);
        if (!b->enabled() || b->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<TileLayer*>(b)) tiles.push_back({t, t->order, seq_++});
        else if (auto* s = dynamic_cast<SpriteRenderer*>(b)) sprites.push_back({s, s->order, seq_++});
    }
    for (size_t i = 0; i < obj.ChildCount(); ++i)
        if (GameObject* c = obj.Child(i); c->activeInHierarchy()) CollectInto(*c, tiles, sprites);
}

// A world subtree drawn into a widget's rect; the subtree's own alpha and the widget's multiply.
void SdlRenderer::DrawWorldView(WorldView& wv, const UiGeom& geom, float alpha, const SDL_Rect& clip) {
    RectF rect = geom.Screen();
    SDL_Rect self = ToPixels(rect), view;
    if (!SDL_IntersectRect(&self, &clip, &view)) return;
    // Painted before the target is looked at, so a view with no target or an inactive one still
    // shows its background.
    FillRect(view, wv.background, alpha);
    GameObject* target = wv.target.get();
    if (!target || !target->activeInHierarchy()) return;
    // One pair of scratch lists is enough, because drawing these layers never leads into another
    // world view.
    viewTiles_.clear();
    viewSprites_.clear();
    CollectInto(*target, viewTiles_, viewSprites_);
    auto byOrder = [](const Ordered& a, const Ordered& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; };
    std::sort(viewTiles_.begin(), viewTiles_.end(), byOrder);
    std::sort(viewSprites_.begin(), viewSprites_.end(), byOrder);
    SetClip(view);
    DrawLayers({rect, wv.CellSize(rect), wv.center, target->Position()}, view, viewTiles_, viewSprites_, alpha);
    // The widget's later behaviours and its children rely on the clip they were given, so it is
    // put back.
    SetClip(clip);
}

// Draws an object's own behaviours in their listed order, then its children over them. `alpha`
// already includes this object's own, and `clip` must be the clip in force; it is in force again
// on return.
void SdlRenderer::DrawNode(GameObject& obj, const UiGeom& geomIn, float alpha, const SDL_Rect& clip) {
    UiGeom geom = geomIn;
    Mask* mask = nullptr;
    LayoutGroup* layout = nullptr;
    Button* button = nullptr;
    // A pass of its own, because the button's scale must be known before the first image is drawn,
    // wherever the button stands in the list.
    for (size_t i = 0; i < obj.BehaviourCount(); ++i) {
        Behaviour* b = obj.BehaviourAt(i);
        if (!b->enabled() || b->IsDestroyed()) continue;
        if (auto* bt = dynamic_cast<Button*>(b)) button = bt;
        else if (auto* m = dynamic_cast<Mask*>(b)) mask = m;
        else if (auto* l = dynamic_cast<LayoutGroup*>(b)) layout = l;
    }
    // A held button shrinks with its label about its centre.
    if (button && button->interactable && button->pressed && button->hovered && button->pressedScale != 1) {
        Vec2 c = geom.Screen().Center();
        float k = button->pressedScale;
        // Scaling the offset from the centre as well keeps the centre fixed: with the centre at
        // 100 and a factor of 0.9, an edge at 50 moves to 55. Children take their geometry from
        // this one and shrink along.
        geom.xf = {geom.xf.sx * k, geom.xf.sy * k, c.x + (geom.xf.tx - c.x) * k, c.y + (geom.xf.ty - c.y) * k};
    }
    for (size_t i = 0; i < obj.BehaviourCount(); ++i) {
        Behaviour* b = obj.BehaviourAt(i);
        if (!b->enabled() || b->IsDestroyed()) continue;
        if (auto* img = dynamic_cast<Image*>(b)) DrawImage(*img, obj, geom, alpha);
        else if (auto* txt = dynamic_cast<Text*>(b)) DrawText(*txt, geom, alpha);
        else if (auto* wv = dynamic_cast<WorldView*>(b)) DrawWorldView(*wv, geom, alpha, clip);
    }
    if (obj.ChildCount() == 0) return;
    // The layout places the children, so it has to run before their geometry is read below.
    if (layout) layout->Apply();
    SDL_Rect inner = clip;
    if (mask) {
        SDL_Rect self = ToPixels(geom.Screen());
        if (!SDL_IntersectRect(&self, &clip, &inner)) return;  // everything below is clipped away
        // Set after the object's own behaviours were drawn, so a mask cuts its children but not
        // its own image.
        SetClip(inner);
    }
    for (size_t i = 0; i < obj.ChildCount(); ++i) {
        GameObject* c = obj.Child(i);
        // A child with a canvas is passed over, as Collect lists canvases by themselves; drawing
        // it here would show it twice and at the wrong order.
        if (!c->activeInHierarchy() || c->alpha <= 0 || c->GetComponent<Canvas>()) continue;
        DrawNode(*c, UiChildGeom(*c, geom), alpha * c->alpha, inner);
    }
    if (mask) SetClip(clip);
}

void SdlRenderer::DrawImage(Image& img, GameObject& obj, const UiGeom& geom, float alpha) {
    Color tint{1, 1, 1, 1};
    if (auto* b = obj.GetComponent<Button>(); b && b->enabled()) tint = b->CurrentTint();
    float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (fill <= 0) return;
    RectF screen = geom.Screen();
    const std::shared_ptr<Picture>& pic = img.picture.asset;
    // An image without a usable picture is still visible as a plain shape, with the same tint,
    // alpha and fill.
    if (!pic || pic->FrameCount() == 0) {
        DrawShape(img, geom, screen, tint, alpha, fill);
        return;
    }
    Color c = Mul(img.color, tint);
    float pw = static_cast<float>(pic->width()), ph = static_cast<float>(pic->height());
    if (img.preserveAspect && pw > 0 && ph > 0 && screen.w > 0 && screen.h > 0) {
        // The smaller ratio makes the whole picture fit: 100 by 50 in a box of 80 by 80 gives 0.8,
        // so 80 by 40, moved down by 20 to stand in the middle.
        float k = std::min(screen.w / pw, screen.h / ph);
        RectF fit{0, 0, pw * k, ph * k};
        fit.x = screen.x + (screen.w - fit.w) * 0.5f;
        fit.y = screen.y + (screen.h - fit.h) * 0.5f;
        screen = fit;
    }
    SDL_Rect src{0, 0, pic->width(), pic->height()};
    if (fill < 1) {
        // Source and target are cut by the same share, so the picture is uncovered from the left
        // and not squeezed: at 0.25 a picture 200 wide shows its first 50 columns in a quarter of
        // the width. At least one column is kept, as an empty source would draw nothing.
        src.w = std::max(1, Round(static_cast<float>(src.w) * fill));
        screen.w *= fill;
    }
    DrawPicture(pic, img.frame, false, false, fill < 1 ? &src : nullptr, ToPixels(screen), c, alpha);
}

void SdlRenderer::FreeEntry(PictureEntry& e) {
    for (PictureSlot& slot : e.slots) {
        if (slot.texture) SDL_DestroyTexture(slot.texture);
        for (Scaled& sc : slot.scaled)
            if (sc.texture) SDL_DestroyTexture(sc.texture);
    }
    e.slots.clear();
}

// Returns a surface the caller must free, or null with `hasAlpha` untouched. The pixels are
// changed in place. `hasAlpha` turns true at the first pixel that is not opaque, and lets Prepare
// switch blending off for solid pictures.
SDL_Surface* SdlRenderer::VariantSurface(const Picture& pic, size_t frame, bool flash, bool mirror, bool& hasAlpha) {
    SDL_Surface* s = ToArgb(pic.Frame(frame));
    if (!s) return nullptr;
    hasAlpha = false;
    for (int y = 0; y < s->h; ++y) {
        uint32_t* row = Row(s, y);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) < 255) hasAlpha = true;
            if (flash) row[x] |= 0x00FFFFFF;  // keep the outline, lose the colours
        }
        if (mirror) std::reverse(row, row + s->w);
    }
    return s;
}

// Looks up or makes the texture for this frame and variant, swaps in a stretched copy where that
// saves work, and records one call. Textures are made here during the walk, so a steady frame only
// finds them again.
void SdlRenderer::DrawPicture(const std::shared_ptr<Picture>& pic, int frame, bool flash, bool mirror, const SDL_Rect* crop, const SDL_Rect& dst,
                              Color tint, float alpha, double angle, bool flipV) {
    size_t n = pic->FrameCount();
    if (n == 0 || Empty(dst) || Color::Byte(tint.a * alpha) == 0) return;
    // A negative frame shows the first one, and one past the end wraps: frame 5 of 4 is frame 1.
    size_t f = static_cast<size_t>(frame < 0 ? 0 : frame) % n;
    // The key is a bare address and does not keep the picture alive; the weak pointer in the entry
    // shows whether it still belongs to the same picture.
    auto [it, made] = pictures_.try_emplace(pic.get());
    PictureEntry& e = it->second;
    // Same address, but the picture that had it is gone: this is another one.
    if (!made && e.picture.expired()) {
        FreeEntry(e);
        made = true;
    }
    if (made) {
        e.picture = pic;
        e.slots.assign(n * 4, PictureSlot{});
    }
    e.lastUsed = frame_;
    // Four variants per frame: plain, flash, mirrored and both. Frame 2 with flash and mirror is
    // slot 2 * 4 + 1 + 2 = 11.
    PictureSlot& slot = e.slots[f * 4 + (flash ? 1 : 0) + (mirror ? 2 : 0)];
    if (!slot.made) {
        // Marked before the attempt, so a picture that cannot be uploaded is not tried again every
        // frame.
        slot.made = true;
        if (SDL_Surface* s = VariantSurface(*pic, f, flash, mirror, slot.hasAlpha)) {
            slot.texture = MakeTexture(s);
            SDL_FreeSurface(s);
            ++counts_.pictureUploads;
        }
    }
    if (!slot.texture) return;
    SDL_Texture* t = slot.texture;
    bool plain = angle == 0 && !flipV;
    // Stretching on every replay is costly in software, so the result is kept as a texture of the
    // exact target size. Cropped, turned and flipped copies are left out, because the cached copy
    // holds the whole upright picture.
    if (software_ && plain && !crop && (dst.w != pic->width() || dst.h != pic->height()) && dst.w <= kMaxTexture && dst.h <= kMaxTexture) {
        Scaled* use = nullptr;
        for (Scaled& sc : slot.scaled)
            if (sc.texture && sc.w == dst.w && sc.h == dst.h) use = &sc;
        if (!use)  // a free slot, or one left unused for a while (sizes a tween went through)
            for (Scaled& sc : slot.scaled)
                if (!sc.texture || frame_ - sc.lastUsed > 30) {
                    if (sc.texture) SDL_DestroyTexture(sc.texture);
                    sc = Scaled{};
                    bool ignored = false;
                    SDL_Surface* base = VariantSurface(*pic, f, flash, mirror, ignored);
                    SDL_Surface* big = base ? SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
                    if (big) {
                        // Copies the alpha as it is; blending would mix the picture into the empty
                        // target instead.
                        SDL_SetSurfaceBlendMode(base, SDL_BLENDMODE_NONE);
                        // The same nearest-neighbour stretch the software renderer would do each frame.
                        if (SDL_BlitScaled(base, nullptr, big, nullptr) == 0) sc.texture = MakeTexture(big);
                        SDL_FreeSurface(big);
                    }
                    if (base) SDL_FreeSurface(base);
                    if (sc.texture) {
                        sc.w = dst.w;
                        sc.h = dst.h;
                        use = &sc;
                        ++counts_.scaledUploads;
                    }
                    break;
                }
        if (use) {
            use->lastUsed = frame_;
            t = use->texture;
        }
    }
    Cmd c;
    if (!Prepare(c, tint, alpha, slot.hasAlpha, false)) return;
    c.angle = angle;
    c.flipV = flipV;
    Copy(c, t, crop, dst);
}

// ---- text ------------------------------------------------------------------------------------

void SdlRenderer::Sweep() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        TextEntry& e = it->second;
        if (!e.owner || frame_ - e.lastUsed > kTextKeepFrames) {
            // A text gone with its panel may come back with the panel.
            if (!e.owner) KeepSpare(e);
            // Whatever texture KeepSpare leaves in the entry is destroyed here; an entry dropped
            // for age alone is never offered as a spare.
            if (e.texture) SDL_DestroyTexture(e.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    // The rest changes slowly; looking every 60 frames is plenty.
    if (frame_ % 60 != 0) return;
    for (size_t i = 0; i < spareTexts_.size();) {
        if (frame_ - spareTexts_[i].lastUsed > kTextKeepFrames) {
            SDL_DestroyTexture(spareTexts_[i].texture);
            // The last entry fills the gap, and the index stays put because that entry has not
            // been looked at yet.
            spareTexts_[i] = std::move(spareTexts_.back());
            spareTexts_.pop_back();
        } else {
            ++i;
        }
    }
    for (auto it = shapes_.begin(); it != shapes_.end();) {
        if (frame_ - it->second.lastUsed > kShapeKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = shapes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        PictureEntry& e = it->second;
        // A picture that no longer exists goes at once, whatever its age, since nothing can ask
        // for its textures again.
        if (e.picture.expired() || frame_ - e.lastUsed > kPictureKeepFrames) {
            FreeEntry(e);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Belongs after a draw, whose damage_ it reads. An empty list means the whole output was written,
// so it goes straight to the full present, as it does when sending the parts fails.
void SdlRenderer::Present() {
    if (!window_) return;
    // The software renderer's picture is the window's own pixels: only the redrawn parts need
    // sending to the screen.
    if (presentRects_ && !damage_.empty() &&
        SDL_UpdateWindowSurfaceRects(window_, damage_.data(), static_cast<int>(damage_.size())) == 0)
        return;
    SDL_RenderPresent(renderer_);
}

// Offscreen this is the renderer's own surface and must not be freed; with a window it is a new
// copy that the caller frees. The callers tell the two apart by window_. Null comes with `error`
// set.
SDL_Surface* SdlRenderer::ShownFrame(std::string& error) {
    if (!window_) return surface_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        if (shot) SDL_FreeSurface(shot);
        return nullptr;
    }
    return shot;
}

bool SdlRenderer::EncodePng(std::string& png, std::string& error) {
    SDL_Surface* shot = ShownFrame(error);
    if (!shot) return false;
    // Room for the picture stored without any compression, plus the format's own overhead: a
    // PNG is never larger than that.
    const size_t raw = static_cast<size_t>(shot->w) * 4u * static_cast<size_t>(shot->h);
    png.assign(raw + raw / 64 + static_cast<size_t>(shot->h) + (64u << 10), '\0');
    SDL_RWops* rw = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    // The 0 keeps the stream open after the save, because its position is then read as the length
    // of the PNG.
    bool ok = rw && IMG_SavePNG_RW(shot, rw, 0) == 0;
    if (ok) {
        Sint64 end = SDL_RWtell(rw);
        ok = end > 0;
        // Shrinking leaves the string's storage where it is, so the stream, closed further down,
        // still points at valid memory.
        if (ok) png.resize(static_cast<size_t>(end));
    }
    if (!ok) {
        error = std::string("cannot encode the PNG: ") + IMG_GetError();
        png.clear();
    }
    if (rw) SDL_RWclose(rw);
    if (window_) SDL_FreeSurface(shot);
    return ok;
}

// Writes the same picture as EncodePng, but straight to a file, with the file's name leading the
// error text.
bool SdlRenderer::SavePng(const std::string& file, std::string& error) {
    SDL_Surface* shot = ShownFrame(error);
    if (!shot) return false;
    bool ok = IMG_SavePNG(shot, file.c_str()) == 0;
    if (!ok) error = file + ": " + IMG_GetError();
    if (window_) SDL_FreeSurface(shot);
    return ok;
}
