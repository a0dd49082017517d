// The renderer's text: lines laid out, wrapped and outlined once into a cached texture, drawn
// in the interface and in the world.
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

// The look is compared by value, with sizes already in output pixels, so a change of output scale
// shows up through `px`, `wrapWidth` or `outline`. A new Text property that alters the pixels has
// to be compared here and also copied in KeepSpare and RenderText, or a stale texture would be
// taken for a match.
bool SdlRenderer::Shows(const TextEntry& e, const Text& txt, int px, int wrapWidth, int outline) {
    return e.text == txt.text && e.px == px && e.wrapWidth == wrapWidth && e.outline == outline && e.color == txt.color &&
           e.shadow == txt.shadow && e.lineSpacing == txt.lineSpacing && e.align == static_cast<int>(txt.align) && e.rich == txt.richText;
}

// Ownership of the texture moves to the spare list, and `e` is left with its string moved out, so
// the caller must refill `e` before comparing it again. The owner is not carried over: a spare
// belongs to no text.
void SdlRenderer::KeepSpare(TextEntry& e) {
    if (!e.texture) return;
    if (spareTexts_.size() >= kSpareTexts) {  // the one put aside first goes
        auto oldest = std::min_element(spareTexts_.begin(), spareTexts_.end(),
                                       [](const TextEntry& a, const TextEntry& b) { return a.lastUsed < b.lastUsed; });
        SDL_DestroyTexture(oldest->texture);
        *oldest = std::move(spareTexts_.back());
        spareTexts_.pop_back();
    }
    TextEntry& k = spareTexts_.emplace_back();
    k.text = std::move(e.text);
    k.px = e.px;
    k.wrapWidth = e.wrapWidth;
    k.outline = e.outline;
    k.color = e.color;
    k.shadow = e.shadow;
    k.lineSpacing = e.lineSpacing;
    k.align = e.align;
    k.rich = e.rich;
    k.texture = e.texture;
    k.texW = e.texW;
    k.texH = e.texH;
    k.blockW = e.blockW;
    k.blockH = e.blockH;
    k.pad = e.pad;
    // Eviction picks the smallest value, so a spare's age counts from this moment and not from
    // when it was last drawn.
    k.lastUsed = frame_;  // put aside now
    // One holder per texture: RenderText destroys whatever `e` still points to, which would pull
    // the texture from under the spare.
    e.texture = nullptr;
}

// Looks first at the text's own entry, then among the spares, and renders only when neither
// matches. A failed render leaves its entry with the look recorded and no texture, so the same
// text is not tried again each frame; it gives null until its look changes or the entry goes.
SdlRenderer::TextEntry* SdlRenderer::CachedText(Text& txt, int px, int wrapWidth) {
    if (txt.text.empty() || !fonts_->Available()) return nullptr;
    auto [it, made] = texts_.try_emplace(&txt);
    TextEntry& e = it->second;
    if (!made && e.owner.get() != &txt) {  // a new Text where a destroyed one lived
        KeepSpare(e);
        e = TextEntry{};
        made = true;
    }
    if (made) e.owner = &txt;
    // The outline is drawn in the shadow's colour, so without a visible shadow there is none. A
    // wanted outline never vanishes by rounding: 1 at scale 0.4 rounds to 0 and is raised to 1.
    int outline = txt.shadow.a > 0 && txt.outline > 0 ? std::clamp(Round(txt.outline * out_.s), 1, 16) : 0;
    if (made || !Shows(e, txt, px, wrapWidth, outline)) {
        // A panel opened again is made of new texts showing what the last one showed: their
        // textures are taken over rather than laid out and drawn again.
        auto spare = std::find_if(spareTexts_.begin(), spareTexts_.end(),
                                  [&](const TextEntry& k) { return Shows(k, txt, px, wrapWidth, outline); });
        if (spare != spareTexts_.end()) {
            // The match is taken out of the list before KeepSpare runs, since that call may evict
            // a spare or grow the vector, leaving `spare` dangling.
            TextEntry got = std::move(*spare);
            *spare = std::move(spareTexts_.back());
            spareTexts_.pop_back();
            KeepSpare(e);
            // The spare has no owner, so the move would wipe this entry's and make the next call
            // treat it as a destroyed text's.
            WeakRef<Text> owner = e.owner;
            e = std::move(got);
            e.owner = owner;
            ++counts_.textsReused;
        } else {
            KeepSpare(e);
            e.px = px;
            e.wrapWidth = wrapWidth;
            e.outline = outline;
            RenderText(e, txt);
        }
    }
    e.lastUsed = frame_;
    return e.texture ? &e : nullptr;
}

void SdlRenderer::DrawText(Text& txt, const UiGeom& geom, float alpha) {
    float s = out_.s;
    int px = std::max(1, Round(static_cast<float>(txt.fontSize) * s));
    // Size and wrapping come from the unscaled layout; the node's scale is applied only to `dst`,
    // so a growing pop-up keeps one texture.
    int wrapWidth = txt.wrap ? std::max(1, Round(geom.layout.w * s)) : 0;
    TextEntry* found = CachedText(txt, px, wrapWidth);
    if (!found) return;
    const TextEntry& e = *found;
    float lw = geom.layout.w * s, lh = geom.layout.h * s;
    float bw = static_cast<float>(e.blockW), bh = static_cast<float>(e.blockH);
    // Offsets are in output pixels and go negative when the block is larger than its rect: a width
    // of 100 with a block of 140, centred, gives -20, spilling equally on both sides.
    float offX = txt.align == Text::Align::Left ? 0 : txt.align == Text::Align::Center ? (lw - bw) * 0.5f : lw - bw;
    float offY = txt.valign == Text::VAlign::Top ? 0 : txt.valign == Text::VAlign::Middle ? (lh - bh) * 0.5f : lh - bh;
    // Dividing by `s` returns to reference units, which the transform works in. Taking off `pad`
    // aligns the letters themselves, with the outline reaching outside.
    Vec2 p = geom.xf.Apply(Vec2{geom.layout.x + (offX - static_cast<float>(e.pad)) / s, geom.layout.y + (offY - static_cast<float>(e.pad)) / s});
    SDL_Rect dst{Round(out_.ox + p.x * s), Round(out_.oy + p.y * s), Round(static_cast<float>(e.texW) * geom.xf.sx),
                 Round(static_cast<float>(e.texH) * geom.xf.sy)};
    Blit(e.texture, nullptr, dst, Color{}, alpha, true, dst.w != e.texW || dst.h != e.texH);
}

// The font size is in reference pixels whatever the cell size; the object's scale stretches the
// cached texture (a pulse or pop must not make a texture per size it passes through).
void SdlRenderer::DrawWorldText(Text& txt, const Mapping& m, const SDL_Rect& view, float alpha) {
    TextEntry* found = CachedText(txt, std::max(1, Round(static_cast<float>(txt.fontSize) * out_.s)), 0);
    if (!found) return;
    const TextEntry& e = *found;
    GameObject& obj = *txt.gameObject();
    Vec3 sc = obj.WorldScale();
    // A negative scale only sizes the text; it is not mirrored.
    float kx = std::fabs(sc.x), ky = std::fabs(sc.y);
    Vec2 c = m.ToScreen(obj.Position());
    float cx = out_.ox + c.x * out_.s, cy = out_.oy + c.y * out_.s;
    // Centred on the block and its outline, leaving out the drop shadow: a block of 100 with pad 2
    // and shadow 3 has a texture 107 wide but is centred as 104.
    float bw = static_cast<float>(e.blockW + 2 * e.pad) * kx, bh = static_cast<float>(e.blockH + 2 * e.pad) * ky;
    SDL_Rect dst{Round(cx - bw * 0.5f), Round(cy - bh * 0.5f), Round(static_cast<float>(e.texW) * kx), Round(static_cast<float>(e.texH) * ky)},
        seen;
    // Tested after the lookup, so a text out of view still counts as used and keeps its texture.
    if (!SDL_IntersectRect(&dst, &view, &seen)) return;
    Blit(e.texture, nullptr, dst, Color{}, alpha, true, dst.w != e.texW || dst.h != e.texH);
}

// The caller sets `px`, `wrapWidth` and `outline` beforehand; the rest of the look is recorded
// here before anything can fail.
void SdlRenderer::RenderText(TextEntry& e, const Text& txt) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    e.text = txt.text;
    e.color = txt.color;
    e.shadow = txt.shadow;
    e.lineSpacing = txt.lineSpacing;
    e.align = static_cast<int>(txt.align);
    e.rich = txt.richText;
    e.texW = e.texH = e.blockW = e.blockH = e.pad = 0;
    ++counts_.textRenders;

    int px = e.px, wrapWidth = e.wrapWidth;
    TTF_Font* font = fonts_->Get(px);
    if (!font) return;
    if (txt.richText) {
        ParseRichText(txt.text, txt.color, runs_);
    } else {
        runs_.resize(1);
        runs_[0].text = txt.text;
        runs_[0].color = txt.color;
    }
    plain_.clear();
    runStarts_.clear();
    for (const TextRun& r : runs_) {
        // Byte offsets into the joined text: lines are broken across run borders, then cut back
        // into runs below.
        runStarts_.push_back(plain_.size());
        plain_ += r.text;
    }
    BreakLines(plain_, wrapWidth, [font](uint32_t cp) { return Advance(font, cp); }, lines_);
    lineWidths_.assign(lines_.size(), 0);

    struct Piece {
        SDL_Surface* surface;
        int x, y;
        Color color;
    };
    std::vector<Piece> pieces;
    std::string seg;
    int step = std::max(1, Round(static_cast<float>(px) * txt.lineSpacing));
    int fontH = TTF_FontHeight(font);
    int blockW = 0;
    // Centre and right alignment need the widest line, known only once every line is measured.
    for (int pass = 0; pass < 2; ++pass) {  // widths first, then pieces placed by alignment
        for (size_t li = 0; li < lines_.size(); ++li) {
            const LineSpan& line = lines_[li];
            int& lineW = lineWidths_[li];
            int x = 0;
            if (pass == 1) x = txt.align == Text::Align::Left ? 0 : txt.align == Text::Align::Center ? (blockW - lineW) / 2 : blockW - lineW;
            for (size_t r = 0; r < runs_.size(); ++r) {
                size_t rs = runStarts_[r], re = rs + runs_[r].text.size();
                size_t b = std::max(line.begin, rs), en = std::min(line.end, re);
                if (b >= en) continue;
                seg.assign(plain_, b, en - b);
                int w = 0;
                if (TTF_SizeUTF8(font, seg.c_str(), &w, nullptr) != 0) continue;
                // A fully transparent run draws nothing but still advances `x`. Glyphs are
                // rendered white because Composite reads only their alpha and applies the run's
                // colour itself.
                if (pass == 1 && runs_[r].color.a > 0)
                    if (SDL_Surface* g = TTF_RenderUTF8_Blended(font, seg.c_str(), SDL_Color{255, 255, 255, 255})) {
                        SDL_Surface* argb = g->format->format == SDL_PIXELFORMAT_ARGB8888 ? g : ToArgb(g);
                        if (argb != g) SDL_FreeSurface(g);
                        if (argb) pieces.push_back({argb, x, static_cast<int>(li) * step, runs_[r].color});
                    }
                x += w;
            }
            if (pass == 0) {
                lineW = x;
                blockW = std::max(blockW, x);
            }
        }
    }
    // Three lines with a step of 24 and a font height of 28 make 2 * 24 + 28 = 76.
    int blockH = lines_.empty() ? 0 : static_cast<int>(lines_.size() - 1) * step + fontH;
    int off = txt.shadow.a > 0 ? std::max(1, px / 14) : 0;
    int ring = e.outline;
    if (blockW > 0 && blockH > 0 && !pieces.empty()) {
        // Room for the outline on both sides, but for the shadow only right and below. Composite
        // skips pixels past the size limit.
        int tw = std::min(blockW + off + 2 * ring, kMaxTexture), th = std::min(blockH + off + 2 * ring, kMaxTexture);
        if (SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_ARGB8888)) {
            Color sh = txt.shadow;
            sh.a *= txt.color.a;  // fades with its text
            // All shadows, then all outlines, then all letters, so no piece's shadow or outline
            // covers a neighbour's letters.
            if (off > 0)
                for (const Piece& p : pieces) Composite(surf, p.surface, p.x + ring + off, p.y + ring + off, sh);
            if (ring > 0)
                for (const Piece& p : pieces)
                    if (SDL_Surface* grown = Dilate(p.surface, ring)) {
                        // The grown surface already has `ring` extra pixels on each side, so it
                        // goes at `p.x` where the letters go at `p.x + ring`.
                        Composite(surf, grown, p.x, p.y, sh);
                        SDL_FreeSurface(grown);
                    }
            for (const Piece& p : pieces) Composite(surf, p.surface, p.x + ring, p.y + ring, p.color);
            e.texture = MakeTexture(surf);
            SDL_FreeSurface(surf);
            if (e.texture) {
                e.texW = tw;
                e.texH = th;
                e.blockW = blockW;
                e.blockH = blockH;
                e.pad = ring;
            }
        }
    }
    for (const Piece& p : pieces) SDL_FreeSurface(p.surface);
}

// ---- caches and output -----------------------------------------------------------------------
