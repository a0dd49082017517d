// The SDL_Renderer implementation of Renderer: the map through the main camera, then the
// canvases, with every texture (pictures, shapes, texts) made once and kept while it is used.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_blendmode.h>
#include <SDL_rect.h>

#include "platform/Fonts.h"
#include "platform/FrameLayer.h"
#include "platform/Renderer.h"
#include "platform/RichText.h"
#include "platform/UiLayout.h"
#include "platform/WeakRef.h"

struct SDL_Surface;
struct SDL_Texture;
class Behaviour;
class GameObject;
class Picture;
class Text;
class Image;
class Canvas;
class SpriteRenderer;
class TileLayer;
class WorldView;

class SdlRenderer final : public Renderer {
public:
    // Null with `error` set when the window or the offscreen target cannot be made.
    static std::unique_ptr<SdlRenderer> Make(const Options& options, std::string& error);
    ~SdlRenderer() override;

    void Draw(World& world) override;
    bool DrawIfChanged(World& world) override;
    void Invalidate() override { invalid_ = true; }
    void Present() override;
    bool SavePng(const std::string& file, std::string& error) override;
    bool EncodePng(std::string& png, std::string& error) override;
    Vec2 ToReference(int px, int py) const override;
    bool IsWindow() const override { return window_ != nullptr; }
    std::string Name() const override;
    float PixelScale() const override { return out_.s; }
    SDL_Window* Window() const override { return window_; }
    bool HasFont() const override;

    // The offscreen target after Draw (null in a window), for reading pixels back.
    SDL_Surface* OffscreenSurface() const { return surface_; }
    // How often textures were made, and how many are kept: what the caches save.
    struct Stats {
        uint64_t textRenders = 0, shapeRenders = 0, pictureUploads = 0, scaledUploads = 0;
        size_t texts = 0, shapes = 0, pictures = 0;
        // Frames drawn through the composed picture of the last one, and of them those played
        // only where they differed from it.
        uint64_t layered = 0, layeredInPart = 0;
        // Texts whose texture was taken over from a text of the same look that had gone.
        uint64_t textsReused = 0;
    };
    Stats stats() const;
    // Whole frames are drawn through the composed picture of the last one (the default); off,
    // every call is played straight onto the output: the picture a frame has without any cache.
    void SetLayered(bool on) {
        layered_ = on;
        layer_.Forget();
    }

private:
    // The picture last shown: the offscreen surface itself, or a copy read back from the window
    // (the caller frees that one); null with `error` when it cannot be read.
    SDL_Surface* ShownFrame(std::string& error);
    struct OutputXf {
        int w = 0, h = 0;
        float s = 1, ox = 0, oy = 0;  // output = reference * s + offset
    };
    struct Ordered {
        Behaviour* item;
        int order;
        size_t seq;  // tree order breaks ties without a stable sort's scratch memory
        bool text = false;  // among the sprites: a world Text, not a SpriteRenderer
    };
    // A copy already scaled to the size it is drawn at: the software renderer blends a stretched
    // copy several times slower than a one-to-one one.
    struct Scaled {
        int w = 0, h = 0;
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    struct PictureSlot {
        SDL_Texture* texture = nullptr;
        bool made = false, hasAlpha = false;
        Scaled scaled[4];
    };
    struct PictureEntry {
        std::weak_ptr<Picture> picture;
        // Four slots per frame: normal, flash silhouette, and both mirrored (flipping through the
        // software renderer's rotate path would copy the picture every frame).
        std::vector<PictureSlot> slots;
        uint64_t lastUsed = 0;
    };
    struct ShapeKey {
        int w, h, radius4, border4;  // radius and border in quarter output pixels
        uint32_t top, bottom, border;  // RGBA8, tint applied
        bool operator==(const ShapeKey&) const = default;
    };
    struct ShapeKeyHash {
        size_t operator()(const ShapeKey& k) const;
    };
    struct ShapeEntry {
        SDL_Texture* texture = nullptr;
        bool hasAlpha = false;
        int inset = 0;  // pixels from the edges beyond which every pixel is opaque
        uint32_t uniform = 0;  // the one translucent ARGB pixel it is made of, or 0
        uint64_t lastUsed = 0;
    };
    struct TextEntry {
        WeakRef<Text> owner;
        std::string text;
        int px = 0, wrapWidth = 0, outline = 0;  // outline in output pixels
        Color color, shadow;
        float lineSpacing = 0;
        int align = 0;
        bool rich = false;
        SDL_Texture* texture = nullptr;
        int texW = 0, texH = 0, blockW = 0, blockH = 0;  // block: the text without its shadow or outline
        int pad = 0;  // the block's offset in the texture (room for the outline)
        uint64_t lastUsed = 0;
    };

    // World units to the reference screen: a camera, or a world view widget's rect.
    struct Mapping {
        RectF viewport;
        float cellSize = 64;
        Vec2 center;
        Vec3 origin;
        Vec2 ToScreen(Vec3 w) const {
            Vec2 c = viewport.Center();
            return {c.x + (w.x - origin.x - center.x) * cellSize, c.y - (w.y - origin.y - center.y) * cellSize};
        }
    };

    // One drawing call. A frame is recorded as a list of these, then played to SDL; a list equal
    // to the last one played, with no texture made in between, is the same picture.
    struct Cmd {
        enum class Kind : uint8_t { Clear, Clip, Fill, Copy };
        Kind kind = Kind::Clear;
        uint8_t r = 0, g = 0, b = 0, a = 0;  // fill colour, or a copy's colour and alpha modulation
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        bool smooth = false, hasSrc = false, flipV = false;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{0, 0, 0, 0}, dst{0, 0, 0, 0};  // Clip: the clip rectangle; Clear: the output size
        SDL_Rect area{0, 0, 0, 0};  // the pixels a Fill or Copy touches: dst within the clip in force
        bool resampled = false;     // a stretched, rotated or flipped copy: its pixels depend on where it is cut
        bool bands = false;         // a copy of equal columns, stretched only sideways
        uint32_t shade = 0;         // a copy one to one, unmodulated, of a texture of this one translucent pixel
        double angle = 0;
        bool operator==(const Cmd& o) const;
    };

    SdlRenderer() = default;
    // Builds this frame's list in `cmds_` (making the textures it needs); Replay plays it.
    void Record(World& world);
    // Plays the whole list, or (`damage` set) only within those rectangles of the last picture.
    void Replay(const std::vector<SDL_Rect>* damage) const;
    void ReplayWithin(const SDL_Rect& limit, size_t from) const;
    // Where this frame's list differs from the one shown: false when the whole picture must be drawn.
    bool FindDamage();
    // Plays the list into the composed picture (only where it differs from the one it holds) and
    // copies that over the output; false when there is no such picture to draw into.
    bool DrawThroughLayer();
    // Plays the whole list straight onto the output.
    void ReplayWhole();
    // The software output's pixels, when a translucent colour can be blended into them directly.
    SDL_Surface* OutputPixels() const;
    void AddDamage(SDL_Rect r);
    void Shown();
    OutputXf ComputeOutput() const;
    SDL_Rect ToPixels(const RectF& ref) const;
    void SetClip(const SDL_Rect& r);
    // `ui`: inside an interface subtree (a canvas or a rect above), where texts are not world texts.
    void Collect(GameObject& obj, bool ui);
    void DrawWorld(World& world);
    // Tile layers, then sprites, each list in order, through `m`, clipped to `view`.
    void DrawLayers(const Mapping& m, const SDL_Rect& view, const std::vector<Ordered>& tiles, const std::vector<Ordered>& sprites,
                    float alphaScale);
    void DrawWorldView(WorldView& wv, const UiGeom& geom, float alpha, const SDL_Rect& clip);
    void CollectInto(GameObject& obj, std::vector<Ordered>& tiles, std::vector<Ordered>& sprites);
    void DrawNode(GameObject& obj, const UiGeom& geom, float alpha, const SDL_Rect& clip);
    void DrawImage(Image& img, GameObject& obj, const UiGeom& geom, float alpha);
    void DrawShape(Image& img, const UiGeom& geom, const RectF& screen, Color tint, float alpha, float fill);
    void DrawText(Text& txt, const UiGeom& geom, float alpha);
    // A text without a rect, centred on its object's place through `m`; no wrapping.
    void DrawWorldText(Text& txt, const Mapping& m, const SDL_Rect& view, float alpha);
    // The cached texture of `txt` at `px` output pixels (made again only when something it shows
    // changed); null when there is nothing to draw.
    TextEntry* CachedText(Text& txt, int px, int wrapWidth);
    // Whether `e`'s texture is what `txt` looks like at this size.
    static bool Shows(const TextEntry& e, const Text& txt, int px, int wrapWidth, int outline);
    // `e`'s texture put aside for a text of the same look (e keeps none).
    void KeepSpare(TextEntry& e);
    void RenderText(TextEntry& e, const Text& txt);
    // Draws a frame of a picture into `dst` (nearest neighbour): `crop` is a part of the picture,
    // null for all of it.
    void DrawPicture(const std::shared_ptr<Picture>& pic, int frame, bool flash, bool mirror, const SDL_Rect* crop, const SDL_Rect& dst,
                     Color tint, float alpha, double angle = 0, bool flipV = false);
    // The frame in ARGB8888 with the variant applied; the caller frees it.
    static SDL_Surface* VariantSurface(const Picture& pic, size_t frame, bool flash, bool mirror, bool& hasAlpha);
    static void FreeEntry(PictureEntry& e);
    // A copy's colour and alpha modulation; blending only where something is translucent. False when invisible.
    static bool Prepare(Cmd& c, Color tint, float alpha, bool hasAlpha, bool smooth);
    void Copy(Cmd c, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect& dst);
    // Every texture is made here, so a frame knows whether one was made since the last replay.
    SDL_Texture* MakeTexture(SDL_Surface* s);
    // Prepare, then copy.
    void Blit(SDL_Texture* t, const SDL_Rect* src, const SDL_Rect& dst, Color tint, float alpha, bool hasAlpha, bool smooth);
    void FillRect(const SDL_Rect& r, Color c, float alpha);
    void Sweep();

    SDL_Window* window_ = nullptr;
    struct SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool videoInit_ = false;
    bool software_ = false;  // blending is dear: pre-scale pictures and copy opaque parts unblended
    Fonts* fonts_ = nullptr;

    OutputXf out_;
    SDL_Rect screenClip_{0, 0, 0, 0};  // the reference screen in output pixels
    uint64_t frame_ = 0;
    Stats counts_;
    uint64_t made_ = 0;  // textures made so far; one made since the last replay may reuse an address
    uint64_t madeAtReplay_ = 0;
    bool invalid_ = true;
    std::vector<Cmd> cmds_, shown_;
    SDL_Rect clip_{0, 0, 0, 0};  // the clip in force while recording (empty: none)
    // Textures made since the last replay: a call naming one is new, whatever the old list held
    // at that address. Past a handful the whole picture is drawn.
    std::vector<SDL_Texture*> fresh_;
    bool freshOverflow_ = false;
    std::vector<SDL_Rect> damage_;
    size_t appendFrom_ = 0;  // >0: the list is the one shown plus calls from here on
    // Only the software targets keep the last picture between frames (a GPU back buffer does not).
    bool retained_ = false;
    bool presentRects_ = false;  // the window shows only what was redrawn
    bool layered_ = true;
    mutable SDL_Surface* drawPixels_ = nullptr;  // while replaying: the pixels drawn into, when reachable
    FrameLayer layer_;
    uint32_t layerFormat_ = 0;  // the output's own, so blending into the layer rounds as on the output

    std::vector<Ordered> tiles_, sprites_, canvases_;
    std::vector<Ordered> viewTiles_, viewSprites_;  // scratch of the world view widgets
    size_t seq_ = 0;
    std::unordered_map<const Picture*, PictureEntry> pictures_;
    std::unordered_map<ShapeKey, ShapeEntry, ShapeKeyHash> shapes_;
    std::unordered_map<const Text*, TextEntry> texts_;
    // Textures of texts that went or changed, for a text that comes to look the same.
    static constexpr size_t kSpareTexts = 128;
    std::vector<TextEntry> spareTexts_;
    // Scratch of text layout, kept so re-laying text does not start from nothing each time.
    std::vector<TextRun> runs_;
    std::string plain_;
    std::vector<size_t> runStarts_;
    std::vector<LineSpan> lines_;
    std::vector<int> lineWidths_;
};
