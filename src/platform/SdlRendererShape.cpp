// The renderer's shapes: rounded and outlined rectangles, drawn once per size into a cached texture.
#include "platform/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Fonts.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/SdlRendererDraw.h"
#include "platform/Widgets.h"

using namespace sdl_draw;

void SdlRenderer::DrawShape(Image& img, const UiGeom& geom, const RectF& screenIn, Color tint, float alpha, float fill) {
    Color top = Mul(img.color, tint);
    bool gradient = img.color2.a > 0;
    Color bottom = gradient ? Mul(img.color2, tint) : top;
    bool border = img.border > 0 && img.borderColor.a > 0;
    bool square = img.radius <= 0 && !border;
    RectF screen = screenIn;
    screen.w *= fill;
    SDL_Rect dst = ToPixels(screen);
    if (Empty(dst)) return;
    bool unscaled = geom.xf.sx == 1 && geom.xf.sy == 1;
    // The software renderer blends a filled rectangle slower than a copy of the same pixels,
    // and a stretched copy slower still: there, a large steady translucent area gets a texture of its own size.
    bool translucent = Color::Byte(top.a) < 255 || Color::Byte(bottom.a) < 255;
    bool ownSize = software_ && translucent && unscaled && Color::Byte(alpha) == 255 && dst.w * dst.h >= 64 * 64;
    if (square && !gradient && !ownSize) {
        FillRect(dst, top, alpha);
        return;
    }
    float s = out_.s;
    // Keyed by the unscaled size, so a node that scales (a pop-up growing in) reuses one texture.
    SDL_Rect whole = ToPixels(screenIn);
    ShapeKey key{};
    key.w = unscaled ? whole.w : Round(geom.layout.w * s);
    key.h = unscaled ? whole.h : Round(geom.layout.h * s);
    bool plainGradient = square && !ownSize;
    if (plainGradient) key.w = 4;  // every column is the same: a narrow strip stretched sideways
    key.w = std::clamp(key.w, 1, kMaxTexture);
    key.h = std::clamp(key.h, 1, kMaxTexture);
    key.radius4 = Round(std::max(0.0f, img.radius) * s * 4);
    key.border4 = border ? Round(img.border * s * 4) : 0;
    key.top = Pack(top);
    key.bottom = Pack(bottom);
    key.border = border ? Pack(Mul(img.borderColor, tint)) : 0;

    auto [it, made] = shapes_.try_emplace(key);
    ShapeEntry& e = it->second;
    if (made) {
        SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surf) {
            float r = static_cast<float>(key.radius4) / 4, b = static_cast<float>(key.border4) / 4;
            float w = static_cast<float>(key.w), h = static_cast<float>(key.h);
            Color c0 = Unpack(key.top), c1 = Unpack(key.bottom), bc = Unpack(key.border);
            bool anyAlpha = false;
            int inset = 0;
            auto translucent = [&](int x, int y) {
                anyAlpha = true;
                inset = std::max(inset, std::min(std::min(x, y), std::min(key.w - 1 - x, key.h - 1 - y)) + 1);
            };
            for (int y = 0; y < key.h; ++y) {
                float t = key.h > 1 ? (static_cast<float>(y) + 0.5f) / h : 0;
                Color f{c0.r + (c1.r - c0.r) * t, c0.g + (c1.g - c0.g) * t, c0.b + (c1.b - c0.b) * t, c0.a + (c1.a - c0.a) * t};
                uint32_t* row = Row(surf, y);
                for (int x = 0; x < key.w; ++x) {
                    float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    float outer = plainGradient ? 1 : RoundRectCoverage(px, py, 0, 0, w, h, r);
                    float in = b > 0 ? RoundRectCoverage(px, py, b, b, w - b, h - b, std::max(0.0f, r - b)) : outer;
                    float ring = std::max(0.0f, outer - in);
                    float a = f.a * in + bc.a * ring;
                    if (a <= 0) {
                        row[x] = 0;
                        translucent(x, y);
                        continue;
                    }
                    auto ch = [&](float fc, float bcc) { return (fc * f.a * in + bcc * bc.a * ring) / a; };
                    row[x] = Argb(ch(f.r, bc.r), ch(f.g, bc.g), ch(f.b, bc.b), a);
                    if ((row[x] >> 24) < 255) translucent(x, y);
                }
            }
            e.texture = MakeTexture(surf);
            e.hasAlpha = anyAlpha;
            e.inset = inset;
            // One translucent colour throughout (a backdrop): blended without SDL's general path.
            uint32_t first = Row(surf, 0)[0], texFormat = 0;
            bool uniform = anyAlpha && (first >> 24) > 0 && e.texture && SDL_QueryTexture(e.texture, &texFormat, nullptr, nullptr, nullptr) == 0 &&
                           texFormat == SDL_PIXELFORMAT_ARGB8888;
            for (int y = 0; uniform && y < key.h; ++y) {
                const uint32_t* row = Row(surf, y);
                for (int x = 0; x < key.w; ++x) uniform = uniform && row[x] == first;
            }
            e.uniform = uniform ? first : 0;
            SDL_FreeSurface(surf);
            ++counts_.shapeRenders;
        }
        if (!e.texture) {
            shapes_.erase(it);
            FillRect(dst, top, alpha);
            return;
        }
    }
    e.lastUsed = frame_;
    SDL_Rect src{0, 0, key.w, key.h};
    // Unscaled, the crop is exactly what is shown, so the copy stays one to one.
    if (fill < 1 && !plainGradient) src.w = unscaled ? std::min(key.w, dst.w) : std::max(1, Round(static_cast<float>(key.w) * fill));
    bool exact = src.w == dst.w && src.h == dst.h;
    int k = e.inset;
    Cmd mods;
    if (software_ && e.hasAlpha && exact && src.w == key.w && 2 * k < key.w && 2 * k < key.h && Color::Byte(alpha) == 255 &&
        Prepare(mods, Color{}, alpha, false, false)) {
        // Blend only the rim (corners, translucent border); the opaque middle is a plain copy.
        int w = key.w, h = key.h;
        const SDL_Rect parts[5][2] = {{{0, 0, w, k}, {dst.x, dst.y, w, k}},
                                      {{0, h - k, w, k}, {dst.x, dst.y + h - k, w, k}},
                                      {{0, k, k, h - 2 * k}, {dst.x, dst.y + k, k, h - 2 * k}},
                                      {{w - k, k, k, h - 2 * k}, {dst.x + w - k, dst.y + k, k, h - 2 * k}},
                                      {{k, k, w - 2 * k, h - 2 * k}, {dst.x + k, dst.y + k, w - 2 * k, h - 2 * k}}};
        mods.blend = SDL_BLENDMODE_BLEND;
        for (int i = 0; i < 4; ++i)
            if (!Empty(parts[i][1])) Copy(mods, e.texture, &parts[i][0], parts[i][1]);
        mods.blend = SDL_BLENDMODE_NONE;
        Copy(mods, e.texture, &parts[4][0], parts[4][1]);
        return;
    }
    size_t before = cmds_.size();
    Blit(e.texture, &src, dst, Color{}, alpha, e.hasAlpha, !exact && !plainGradient);
    if (e.uniform && exact && cmds_.size() > before) {
        Cmd& c = cmds_.back();
        if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 && c.blend == SDL_BLENDMODE_BLEND && !c.resampled) c.shade = e.uniform;
    }
    // A strip of equal columns stretched only sideways gives every pixel its row's colour:
    // replayed in part, it is cut here, row for row, rather than by SDL's stretch.
    if (plainGradient && src.h == dst.h && cmds_.size() > before && !cmds_.back().flipV && cmds_.back().angle == 0) {
        cmds_.back().resampled = false;
        cmds_.back().bands = true;
    }
}

// ---- pictures --------------------------------------------------------------------------------
