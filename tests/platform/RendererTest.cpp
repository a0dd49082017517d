// The offscreen renderer, checked by the colours of the pixels it draws: interface layout and
// clipping, output scaling, text, shapes, the map layer through the camera, and the caches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Fonts.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SdlRenderer.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF,
                   kYellow = 0xFFFF00, kMagenta = 0xFF00FF;

// Splits 0xRRGGBB into channels from 0 to 1. 0x808080 becomes 128 / 255 per channel, which
// converts back to exactly 0x80 when drawn unblended.
Color Rgb(uint32_t v, float a = 1) {
    return {static_cast<float>(v >> 16 & 0xFF) / 255.0f, static_cast<float>(v >> 8 & 0xFF) / 255.0f, static_cast<float>(v & 0xFF) / 255.0f, a};
}

std::unique_ptr<SdlRenderer> Offscreen(int w, int h) {
    Renderer::Options o;
    o.width = w;
    o.height = h;
    std::string error;
    std::unique_ptr<Renderer> r = Renderer::Create(o, error);
    // This EXPECT does not end the test, so a failed creation passes null on to the caller, which
    // is why the tests ASSERT the result before using it.
    EXPECT_TRUE(r) << error;
    EXPECT_FALSE(r && r->IsWindow());
    // Ownership moves from the interface pointer to one of the concrete type, which the tests need
    // for OffscreenSurface, stats and DrawIfChanged.
    return std::unique_ptr<SdlRenderer>(dynamic_cast<SdlRenderer*>(r.release()));
}

// 0xRRGGBB of a pixel.
uint32_t Px(SDL_Surface* s, int x, int y) {
    // A coordinate off the surface gives a colour that no probe expects, so it shows up as a
    // failed comparison instead of a read outside the pixels.
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0xDEAD00;
    // Assumes four bytes per pixel. The channel order is left to SDL_GetRGB, so the same reader
    // serves the renderer's surface and a PNG loaded back from disk.
    uint32_t v = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
    uint8_t r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}
int R(uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
int G(uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
int B(uint32_t c) { return static_cast<int>(c & 0xFF); }

// Colours are compared as text so that a failure prints six hex digits rather than a decimal
// number. The buffer holds those six and the terminator.
std::string Hex(uint32_t c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", c);
    return buf;
}

// A picture whose pixels come from `at(x, y)` as 0xRRGGBBAA.
std::shared_ptr<Picture> MakePicture(const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& at) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The value is split by hand and packed again by SDL_MapRGBA, so callers can write
            // 0xRRGGBBAA without knowing the surface's layout.
            uint32_t c = at(x, y);
            *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4) =
                SDL_MapRGBA(s->format, c >> 24 & 0xFF, c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
        }
    auto p = std::make_shared<Picture>(name);
    // The surface is handed to the picture and not freed here.
    p->AddFrame(s);
    return p;
}
std::shared_ptr<Picture> Solid(uint32_t rgb) {
    // Shifts the colour up one byte and appends full alpha: 0x00FF00 becomes 0x00FF00FF.
    return MakePicture("solid", 2, 2, [rgb](int, int) { return rgb << 8 | 0xFF; });
}
// Left half red, right half blue, the top-left quarter of the left half transparent.
std::shared_ptr<Picture> Halves() {
    // The clear corner is 2 x 2 of the 8 x 8 pixels. Being on one side only, it shows mirroring as
    // well as transparency: drawn 64 pixels wide, it covers 16 pixels at the left, or at the right
    // when flipped.
    return MakePicture("halves", 8, 8, [](int x, int y) -> uint32_t {
        if (x < 2 && y < 2) return 0;
        return x < 4 ? 0xFF0000FF : 0x0000FFFF;
    });
}

// An interface node placed from the top-left corner of its parent.
GameObject* Node(World& w, GameObject* parent, const char* name, float x, float y, float width, float height) {
    GameObject* o = w.CreateObject(name, parent);
    o->rect = std::make_unique<UiRect>();
    // With both anchors and the pivot at the corner, pos is a plain offset from the parent's
    // top-left and size a plain width and height, so the numbers in the tests can be read as
    // screen coordinates.
    o->rect->anchorMin = o->rect->anchorMax = o->rect->pivot = {0, 0};
    o->rect->pos = {x, y};
    o->rect->size = {width, height};
    return o;
}
// An Image without a picture is drawn as a flat rectangle of its colour, which gives the probes
// exact values to compare.
Image* Fill(World& w, GameObject* parent, const char* name, float x, float y, float width, float height, uint32_t rgb) {
    auto* img = Node(w, parent, name, x, y, width, height)->AddComponent<Image>();
    img->color = Rgb(rgb);
    return img;
}
GameObject* CanvasRoot(World& w, int order = 0) {
    GameObject* root = w.CreateObject("Canvas");
    root->rect = std::make_unique<UiRect>();
    root->AddComponent<Canvas>()->order = order;
    return root;
}

struct Probe {
    const char* what;
    int x, y;
    uint32_t rgb;
};
// Checks each probe without stopping, so one run lists all the wrong pixels. The context tells
// apart the passes of a test that loops over several output sizes.
void ExpectPixels(SDL_Surface* s, const std::vector<Probe>& probes, const std::string& context = "") {
    for (const Probe& p : probes)
        EXPECT_EQ(Hex(Px(s, p.x, p.y)), Hex(p.rgb)) << context << p.what << " at " << p.x << "," << p.y;
}

TEST(Renderer, InterfaceLayoutOrderOpacityAndMasks) {
    World w;
    GameObject* root = CanvasRoot(w);
    Fill(w, root, "Red", 100, 50, 200, 100, kRed);
    Fill(w, root, "Blue", 250, 50, 100, 100, kBlue);  // a later sibling draws above
    GameObject* faded = Node(w, root, "Faded", 100, 300, 100, 100);
    faded->alpha = 0.5f;
    // The parent's 0.5 and its own 0.5 multiply to 0.25. White at a quarter over black is 63.75
    // per channel, rounded to 64, which is the 0x404040 probed below.
    Fill(w, faded, "Inner", 0, 0, 100, 100, kWhite)->gameObject()->alpha = 0.5f;
    GameObject* hidden = Node(w, root, "Hidden", 300, 300, 100, 100);
    Fill(w, hidden, "Child", 0, 0, 100, 100, kWhite);
    hidden->SetActive(false);
    GameObject* mask = Node(w, root, "Mask", 600, 100, 100, 100);
    mask->AddComponent<Mask>();
    // Placed at -100, -100 inside the mask, this would cover 500 to 800 across and 0 to 300 down
    // without clipping. The masked-off probes all lie in that area but outside the mask's own 600
    // to 700 by 100 to 200.
    Fill(w, mask, "Big", -100, -100, 300, 300, kGreen);
    Fill(w, root, "After", 750, 120, 40, 40, kYellow);  // outside the mask's clip again
    Image* off = Fill(w, root, "Disabled", 900, 300, 50, 50, kWhite);
    off->SetEnabled(false);

    auto r = Offscreen(1280, 720);
    ASSERT_TRUE(r);
    r->Draw(w);
    // Through the PNG a screenshot command writes.
    fs::path file = fs::path(testing::TempDir()) / "tower-renderer-ui.png";
    std::string error;
    // Reading the saved file back checks the written picture as well as the drawing itself.
    ASSERT_TRUE(r->SavePng(file.string(), error)) << error;
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    ASSERT_TRUE(shot) << IMG_GetError();
    ASSERT_EQ(shot->w, 1280);
    ASSERT_EQ(shot->h, 720);
    // Probes sit on both sides of the edges because rectangles are half-open: red starts at 100,
    // 50, and its last row is 149, so 99, 49 and 150 must still be black.
    ExpectPixels(shot, {
                           {"red top-left corner", 100, 50, kRed},
                           {"left of red", 99, 50, kBlack},
                           {"above red", 100, 49, kBlack},
                           {"red bottom row", 249, 149, kRed},
                           {"below red", 100, 150, kBlack},
                           {"blue over red", 275, 100, kBlue},
                           {"right of blue", 350, 100, kBlack},
                           {"alpha multiplies down the tree", 150, 350, 0x404040},
                           {"inactive subtree", 350, 350, kBlack},
                           {"inside the mask", 650, 150, kGreen},
                           {"masked off left", 550, 150, kBlack},
                           {"masked off below", 650, 250, kBlack},
                           {"masked off above", 650, 50, kBlack},
                           {"clip restored after the mask", 770, 140, kYellow},
                           {"disabled image", 920, 320, kBlack},
                       });
    SDL_FreeSurface(shot);
    std::error_code ec;
    // The error_code form does not throw if the file cannot be removed, so clean-up cannot fail a
    // test that has already made its checks.
    fs::remove(file, ec);
}

TEST(Renderer, CanvasesDrawInOrder) {
    World w;
    // The higher order is created first, so drawing in creation order would put blue over red and
    // fail the first probe.
    GameObject* top = CanvasRoot(w, 5);
    Fill(w, top, "Top", 0, 0, 100, 100, kRed);
    GameObject* bottom = CanvasRoot(w, 1);
    Fill(w, bottom, "Bottom", 50, 0, 100, 100, kBlue);
    GameObject* nested = w.CreateObject("Nested", bottom);
    nested->rect = std::make_unique<UiRect>();
    // The nested canvas sits under one of order 1, yet its own 9 must count. The probe at 95, 50
    // lies inside all three rectangles, and green there means it rose above the red canvas of
    // order 5 as well.
    nested->AddComponent<Canvas>()->order = 9;
    Fill(w, nested, "Overlay", 90, 0, 20, 100, kGreen);

    auto r = Offscreen(1280, 720);
    ASSERT_TRUE(r);
    r->Draw(w);
    ExpectPixels(r->OffscreenSurface(), {{"higher order above", 75, 50, kRed}, {"lower order", 120, 50, kBlue}, {"nested canvas by its own order", 95, 50, kGreen}});
}

// The reference screen fills the output as far as it can keep its shape, centred, bars black.
TEST(Renderer, ScalesTheReferenceScreenIntoTheOutput) {
    struct Case {
        int w, h;
        float s, ox, oy;
    };
    // The scale is the smaller of w / 1280 and h / 720, and the offsets are half of what is left
    // over. For 1280 x 1000 that is a scale of 1 and (1000 - 720) / 2 = 140 above and below; for
    // 1920 x 720 it is (1920 - 1280) / 2 = 320 at each side.
    for (const Case& c : {Case{1280, 720, 1, 0, 0}, Case{640, 360, 0.5f, 0, 0}, Case{1280, 1000, 1, 0, 140}, Case{1920, 720, 1, 320, 0},
                          Case{2560, 1440, 2, 0, 0}}) {
        std::string ctx = std::to_string(c.w) + "x" + std::to_string(c.h) + ": ";
        World w;
        GameObject* root = CanvasRoot(w);
        GameObject* back = Node(w, root, "Back", 0, 0, 0, 0);
        // Anchors at opposite corners with a size of zero stretch the node over its whole parent,
        // so grey marks the full extent of the reference screen.
        back->rect->anchorMax = {1, 1};
        back->AddComponent<Image>()->color = Rgb(0x808080);
        Fill(w, root, "Red", 100, 50, 200, 100, kRed);
        Fill(w, root, "Spill", -50, 600, 100, 200, kGreen);  // reaches past the reference screen

        auto r = Offscreen(c.w, c.h);
        ASSERT_TRUE(r);
        r->Draw(w);
        // Turns a reference point into an output pixel by scale and offset. At half size, 100, 50
        // becomes 50, 25; with bars of 140 it becomes 100, 190.
        auto at = [&](float x, float y) { return std::pair<int, int>{static_cast<int>(c.ox + x * c.s), static_cast<int>(c.oy + y * c.s)}; };
        auto [x0, y0] = at(100, 50);
        auto [x1, y1] = at(300, 150);
        auto [sx, sy] = at(10, 700);
        std::vector<Probe> probes = {
            {"red corner", x0, y0, kRed},      {"left of red", x0 - 1, y0, 0x808080}, {"red far corner", x1 - 1, y1 - 1, kRed},
            {"past red", x1, y1 - 1, 0x808080}, {"spill inside", sx, sy, kGreen},
        };
        // Five pixels into the bar is still within the green rectangle's unclipped reach, since it
        // runs to 800 in reference units. Black here shows that the drawing was cut at the
        // reference screen.
        if (c.oy > 0) probes.push_back({"bar below, spill not drawn", sx, static_cast<int>(c.oy + 720 * c.s) + 5, kBlack});
        if (c.oy > 0) probes.push_back({"bar above", x0, static_cast<int>(c.oy) - 1, kBlack});
        // The green rectangle starts at -50, so without clipping it would cover this pixel, five
        // to the left of the reference screen.
        if (c.ox > 0) probes.push_back({"bar left, spill not drawn", static_cast<int>(c.ox) - 5, sy, kBlack});
        ExpectPixels(r->OffscreenSurface(), probes, ctx);

        for (Vec2 ref : {Vec2{0, 0}, Vec2{100, 50}, Vec2{640, 360}, Vec2{1279, 719}}) {
            // The pixel is cut to a whole number before it is mapped back, so up to one output
            // pixel is lost, or 1 / s reference units. At half size 1279 becomes 639.5, then 639,
            // and returns near 1278.
            Vec2 back = r->ToReference(static_cast<int>(c.ox + ref.x * c.s), static_cast<int>(c.oy + ref.y * c.s));
            EXPECT_NEAR(back.x, ref.x, 1 / c.s) << ctx;
            EXPECT_NEAR(back.y, ref.y, 1 / c.s) << ctx;
        }
    }
}

// What Measure finds. The minimums start very high and the maximums at -1, so the first lit pixel
// replaces them. With no ink they keep those values, so the tests check count before they trust
// the edges.
struct Ink {
    int count = 0, outside = 0, minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1, bands = 0;
};
// Lit pixels inside and outside a reference rectangle (output at reference size), and how many
// separate horizontal bands (text lines) they form.
Ink Measure(SDL_Surface* s, int rx, int ry, int rw, int rh, const std::function<bool(uint32_t)>& counts = nullptr) {
    Ink ink;
    bool prevRow = false;
    for (int y = 0; y < s->h; ++y) {
        bool row = false;
        for (int x = 0; x < s->w; ++x) {
            uint32_t c = Px(s, x, y);
            if (c == kBlack) continue;
            bool inside = x >= rx && x < rx + rw && y >= ry && y < ry + rh;
            // Pixels outside are counted before the colour filter is asked, so outside covers
            // anything that is not black, whatever colour the caller is looking for.
            if (!inside) {
                ++ink.outside;
                continue;
            }
            if (counts && !counts(c)) continue;
            ++ink.count;
            row = true;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        }
        // A band begins where a row with ink follows one without: empty, ink, ink, empty, ink
        // makes two. Only rows with counted pixels inside the rectangle matter, so stray ink
        // elsewhere adds no line.
        if (row && !prevRow) ++ink.bands;
        prevRow = row;
    }
    return ink;
}

Text* AddText(World& w, GameObject* parent, float x, float y, float width, float height, std::string text, int size) {
    auto* t = Node(w, parent, "Text", x, y, width, height)->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    return t;
}

TEST(Renderer, DrawsRichTextInsideItsRect) {
    World w;
    GameObject* root = CanvasRoot(w);
    Text* t = AddText(w, root, 200, 300, 400, 100, "获取了<color=yellow> 炸弹 </color> x3", 32);
    t->align = Text::Align::Center;
    t->shadow = Rgb(kBlue);
    auto r = Offscreen(1280, 720);
    ASSERT_TRUE(r);
    // Checked first because without a font no text is drawn, and each later count would fail
    // without naming the cause.
    ASSERT_TRUE(r->HasFont()) << "the CJK font (fonts-wqy-microhei) is part of the set-up";
    r->Draw(w);
    SDL_Surface* s = r->OffscreenSurface();
    // The rectangle covers columns 200 to 599 and rows 300 to 399. The margins below are therefore
    // minX - 200 on the left and 599 - maxX on the right.
    Ink all = Measure(s, 200, 300, 400, 100);
    EXPECT_GT(all.count, 300);
    EXPECT_EQ(all.outside, 0);
    EXPECT_EQ(all.bands, 1);
    // Centred both ways: the margins left and right (and above and below) match within a glyph's slack.
    EXPECT_NEAR(all.minX - 200, 600 - 1 - all.maxX, 12);
    EXPECT_NEAR(all.minY - 300, 400 - 1 - all.maxY, 12);
    // The thresholds leave out most antialiased edge pixels, whose colours are mixed with the
    // background or shadow, so each count stands for the solid part of its colour.
    Ink yellow = Measure(s, 200, 300, 400, 100, [](uint32_t c) { return R(c) > 220 && G(c) > 220 && B(c) < 60; });
    Ink white = Measure(s, 200, 300, 400, 100, [](uint32_t c) { return R(c) > 220 && G(c) > 220 && B(c) > 220; });
    Ink shadow = Measure(s, 200, 300, 400, 100, [](uint32_t c) { return B(c) > 200 && R(c) < 40 && G(c) < 40; });
    EXPECT_GT(yellow.count, 40);
    EXPECT_GT(white.count, 60);
    EXPECT_GT(shadow.count, 20);
    // The coloured word sits between the white ones.
    EXPECT_GT(yellow.minX, white.minX);
    EXPECT_LT(yellow.maxX, white.maxX);

    // Plain text shows the mark-up as written, so more ink and no yellow.
    t->richText = false;
    // The surface pointer from the first draw is read again here. The whole screen is measured
    // because the longer text, with its tags spelled out, may run past the rectangle.
    r->Draw(w);
    EXPECT_EQ(Measure(s, 0, 0, 1280, 720, [](uint32_t c) { return R(c) > 220 && G(c) > 220 && B(c) < 60; }).count, 0);
    EXPECT_GT(Measure(s, 0, 0, 1280, 720).count, all.count);
}

TEST(Renderer, WrapsAndBreaksLines) {
    // A 24-pixel Chinese glyph is about 24 wide, so a width of 130 holds five. Eighteen glyphs
    // then need four lines, and the ten after the explicit break need two, which with the short
    // first line makes three.
    const struct {
        const char* name;
        std::string text;
        bool wrap;
        int lines;
    } cases[] = {
        {"wrapped at the rect width", "勇者获得了一把黄钥匙可以打开黄色的门", true, 4},
        {"one line when wrapping is off", "勇者获得了一把黄钥匙", false, 1},
        {"explicit breaks", "第一行\n第二行\n勇者", false, 3},
        {"explicit and wrapped", "短\n勇者获得了一把黄钥匙", true, 3},
    };
    auto r = Offscreen(1280, 720);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->HasFont());
    for (auto& c : cases) {
        World w;
        Text* t = AddText(w, CanvasRoot(w), 100, 100, 130, 400, c.text, 24);
        t->wrap = c.wrap;
        t->valign = Text::VAlign::Top;
        r->Draw(w);
        // An unwrapped line may run past its 130 pixels, so there the measured area reaches to the
        // right edge of the screen, 100 + 1180 = 1280. Ink to the left, above or below still
        // counts as outside.
        Ink ink = Measure(r->OffscreenSurface(), 100, 100, c.wrap ? 130 : 1180, 400);
        EXPECT_EQ(ink.bands, c.lines) << c.name;
        EXPECT_EQ(ink.outside, 0) << c.name;
        EXPECT_LT(ink.minY, 100 + 12) << c.name << ": top aligned";
    }
}

TEST(Renderer, TextIsRenderedOnlyWhenItChanges) {
    World w;
    GameObject* root = CanvasRoot(w);
    Text* a = AddText(w, root, 0, 0, 300, 50, "第一", 24);
    AddText(w, root, 0, 100, 300, 50, "第二", 24);
    auto r = Offscreen(1280, 720);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->HasFont());
    r->Draw(w);
    // One texture for each of the two texts. From here on textRenders is a running total, while
    // texts is the number of entries held at the moment.
    EXPECT_EQ(r->stats().textRenders, 2u);
    r->Draw(w);
    a->gameObject()->rect->pos = {10, 10};  // moving does not change the picture of the text
    r->Draw(w);
    EXPECT_EQ(r->stats().textRenders, 2u);
    a->text = "改了";
    r->Draw(w);
    EXPECT_EQ(r->stats().textRenders, 3u);
    // Colour is part of the rendered texture, so a recoloured text costs a new render although its
    // characters are the same.
    a->color = Rgb(kRed);
    r->Draw(w);
    EXPECT_EQ(r->stats().textRenders, 4u);
    EXPECT_EQ(r->stats().texts, 2u);

    w.Destroy(a->gameObject());
    // The frame runs between Destroy and the new Text so that the old one is gone before its
    // replacement is created.
    w.Frame(1.0f / 60);
    // A new Text may take the freed address; it must get its own texture, not the old one.
    Text* fresh = AddText(w, root, 0, 0, 300, 50, "改了", 24);
    fresh->color = Rgb(kGreen);
    r->Draw(w);
    // Still two: the destroyed text's entry has been dropped and the new one added. The new text
    // has the same characters as the old but is green, so the pixel check below would catch the
    // old red texture being reused.
    EXPECT_EQ(r->stats().texts, 2u);
    EXPECT_EQ(r->stats().textRenders, 5u);
    Ink green = Measure(r->OffscreenSurface(), 0, 0, 300, 50, [](uint32_t c) { return G(c) > 200 && R(c) < 60; });
    EXPECT_GT(green.count, 20);
    w.Destroy(fresh->gameObject());
    w.Frame(1.0f / 60);
    r->Draw(w);
    // Nothing new was added this time, so the count falls to the one text that remains.
    EXPECT_EQ(r->stats().texts, 1u);
}

// A window draws a frame only when its picture would differ from the one shown; every change of
// what is drawn counts, and a skipped frame leaves the shown pixels alone.
TEST(Renderer, DrawsOnlyFramesThatDiffer) {
    World w;
    GameObject* root = CanvasRoot(w);
    Image* box = Fill(w, root, "Box", 100, 100, 50, 50, kRed);
    Text* label = AddText(w, root, 0, 300, 300, 50, "一", 24);
    // The two frames differ in that the first is opaque green and the second clear, so changing
    // only the frame number changes what is seen.
    auto two = MakePicture("two", 2, 2, [](int, int) { return 0x00FF00FFu; });
    two->AddFrame(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA8888));  // transparent
    Image* pic = Fill(w, root, "Pic", 400, 100, 40, 40, kWhite);
    pic->picture.asset = two;
    auto r = Offscreen(1280, 720);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->DrawIfChanged(w)) << "the first frame";
    // Asked twice, to show that a skipped frame leaves the renderer ready to skip the next one
    // too.
    EXPECT_FALSE(r->DrawIfChanged(w));
    EXPECT_FALSE(r->DrawIfChanged(w));

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes build on each other in this order: the box has to be hidden before it can be
    // shown again. The last one alters nothing in the world and relies on Invalidate alone to
    // force a frame.
    const Case cases[] = {
        {"moved a pixel",
         [&] {
             box->gameObject()->rect->pos = {101, 100};
         }},
        {"recoloured", [&] { box->color = Rgb(kBlue); }},
        {"faded", [&] { box->gameObject()->alpha = 0.5f; }},
        {"resized",
         [&] {
             box->gameObject()->rect->size = {60, 50};
         }},
        {"new text", [&] { label->text = "二"; }},
        {"text colour", [&] { label->color = Rgb(kRed); }},
        {"picture frame", [&] { pic->frame = 1; }},
        {"hidden", [&] { box->gameObject()->SetActive(false); }},
        {"shown again", [&] { box->gameObject()->SetActive(true); }},
        {"asked to", [&] { r->Invalidate(); }},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(r->DrawIfChanged(w)) << c.what;
        // Comparing again after each change shows that the new picture became the reference, so
        // one change costs one frame.
        EXPECT_FALSE(r->DrawIfChanged(w)) << c.what << ", then unchanged";
    }
    // Restores the box's position, size, opacity and colour in one go, so the pixel checks that
    // follow can use known values.
    box->gameObject()->rect->pos = {100, 100};
    box->gameObject()->rect->size = {50, 50};
    box->gameObject()->alpha = 1;
    box->color = Rgb(kRed);
    ASSERT_TRUE(r->DrawIfChanged(w));
    ExpectPixels(r->OffscreenSurface(), {{"box", 110, 110, kRed}});
    // Pixels drawn behind its back stay: an unchanged frame is not drawn again.
    SDL_FillRect(r->OffscreenSurface(), nullptr, SDL_MapRGB(r->OffscreenSurface()->format, 0, 0, 255));
    // The fill went straight to the surface, which the comparison does not look at. The renderer
    // compares what it would draw, so blue must survive this call.
    EXPECT_FALSE(r->DrawIfChanged(w));
    ExpectPixels(r->OffscreenSurface(), {{"not redrawn", 110, 110, kBlue}});
    r->Draw(w);  // always draws
    ExpectPixels(r->OffscreenSurface(), {{"drawn", 110, 110, kRed}, {"background", 5, 5, kBlack}});
}

TEST(Renderer, ShapesButtonsAndFills) {
    World w;
    GameObject* root = CanvasRoot(w);
    Image* round = Fill(w, root, "Round", 100, 100, 200, 100, kRed);
    round->color2 = Rgb(kGreen);
    round->radius = 20;
    round->border = 4;
    round->borderColor = Rgb(kBlue);
    Image* grad = Fill(w, root, "Gradient", 100, 300, 100, 100, kWhite);
    grad->color2 = Rgb(kBlack);
    Image* pressed = Fill(w, root, "Pressed", 400, 100, 100, 100, kWhite);
    auto* button = pressed->gameObject()->AddComponent<Button>();
    // Both states are set at once, and the pressed look is the one expected: a tint of 0xC7 and a
    // slight shrink about the centre.
    button->pressed = button->hovered = true;
    Fill(w, pressed->gameObject(), "Label", 0, 0, 10, 10, kGreen);  // shrinks with its button
    // One red and one blue pixel side by side, twice as wide as high, so the cropped and fitted
    // images below show which part of the picture landed where.
    auto halves = MakePicture("lr", 2, 1, [](int x, int) { return x == 0 ? 0xFF0000FFu : 0x0000FFFFu; });
    Image* cropped = Fill(w, root, "Cropped", 600, 100, 200, 100, kWhite);
    cropped->picture.asset = halves;
    // Half of the 200-pixel width is drawn, 600 to 700, and it must be the picture's left half,
    // not the whole picture squeezed. Squeezed, blue would start at 650, so the red probe at 690
    // tells the two apart.
    cropped->fillAmount = 0.5f;
    Image* fitted = Fill(w, root, "Fitted", 600, 300, 100, 100, kWhite);
    fitted->picture.asset = halves;
    // Keeping the 2 to 1 shape inside 100 x 100 gives 100 x 50, centred at rows 325 to 375. Row
    // 320 must therefore stay empty.
    fitted->preserveAspect = true;
    Image* tinted = Fill(w, root, "Tinted", 800, 300, 100, 100, 0x808080);
    tinted->picture.asset = Solid(kWhite);
    Image* bar = Fill(w, root, "Bar", 900, 100, 200, 20, kMagenta);
    // A quarter of 200 is 50, so the bar ends at 950, between the probes at 940 and 960. No
    // picture is set, so the fill amount must work on a plain colour too.
    bar->fillAmount = 0.25f;

    auto r = Offscreen(1280, 720);
    ASSERT_TRUE(r);
    r->Draw(w);
    SDL_Surface* s = r->OffscreenSurface();
    // The button pair pins down the shrink: its corner at 401, 101 is already uncovered, while the
    // label, which starts at the shrunken corner, has reached 403, 103.
    ExpectPixels(s, {
                        {"outside the rounded corner", 101, 101, kBlack},
                        {"left border", 101, 150, kBlue},
                        {"pressed tint", 450, 150, 0xC7C7C7},
                        {"pressed shrinks about the centre", 401, 101, kBlack},
                        {"pressed label moves with it", 403, 103, kGreen},
                        {"fill shows the left of the picture", 690, 150, kRed},
                        {"fill hides the right", 710, 150, kBlack},
                        {"fitted leaves the band above empty", 650, 320, kBlack},
                        {"fitted left half", 620, 350, kRed},
                        {"fitted right half", 680, 350, kBlue},
                        {"picture tinted", 850, 350, 0x808080},
                        {"bar filled part", 940, 110, kMagenta},
                        {"bar empty part", 960, 110, kBlack},
                    });
    // With a 4-pixel border, the inside of the rounded rectangle runs from 104 to 196. Rows 106
    // and 194 lie just within it and 150 halfway, where red and green meet at about 127 each.
    uint32_t top = Px(s, 200, 106), middle = Px(s, 200, 150), bottom = Px(s, 200, 194);
    EXPECT_GT(R(top), 200);
    EXPECT_LT(G(top), 40);
    EXPECT_NEAR(R(middle), 127, 8);
    EXPECT_NEAR(G(middle), 127, 8);
    EXPECT_EQ(B(middle), 0);
    EXPECT_GT(G(bottom), 200);
    EXPECT_LT(R(bottom), 40);
    uint32_t gtop = Px(s, 150, 300), gmid = Px(s, 150, 350), gbottom = Px(s, 150, 399);
    EXPECT_GT(R(gtop), 245);
    EXPECT_NEAR(R(gmid), 128, 6);
    EXPECT_LT(R(gbottom), 10);
    // The corner is antialiased: some pixels there are only partly covered by the border.
    int partial = 0;
    // Looks for blue mixed with black only. Low red and green are required so that pixels where
    // the border blends into the fill are not counted.
    for (int y = 100; y < 120; ++y)
        for (int x = 100; x < 120; ++x)
            if (uint32_t c = Px(s, x, y); B(c) > 30 && B(c) < 220 && R(c) < 30 && G(c) < 30) ++partial;
    EXPECT_GT(partial, 5);

    uint64_t shapes = r->stats().shapeRenders;
    EXPECT_EQ(shapes, 2u);  // the rounded rect and the gradient; flat fills need no texture
    r->Draw(w);
    r->Draw(w);
    // Two more draws of the same shapes must reuse the textures already made.
    EXPECT_EQ(r->stats().shapeRenders, shapes);
}

// Map cells and sprites through the camera (5.5, 4.5 at the centre of the 768 x 640 viewport at
// 256, 40; 64 pixels a cell): world (x, y) is screen (640 + (x - 5.5) * 64, 360 - (y - 4.5) * 64).
class WorldLayer : public testing::Test {
protected:
    // Writes three one-colour PNGs and makes their folder the only resource root, so that tile
    // layers can name them, for example as Test/Blue. A failed write ends the set-up and the test
    // body is not run.
    void SetUp() override {
        // One folder per test and process: ctest runs the tests of this suite side by side.
        root_ = fs::path(testing::TempDir()) /
                ("tower-renderer-content-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "Test");
        for (auto [name, rgb] : {std::pair{"Blue", kBlue}, {"Green", kGreen}, {"White", kWhite}}) {
            auto pic = Solid(rgb);
            ASSERT_EQ(IMG_SavePNG(pic->Frame(0), (root_ / "Test" / (std::string(name) + ".png")).string().c_str()), 0);
        }
        Resources::Instance().SetRoots({root_});
    }
    void TearDown() override {
        // The resource roots are shared by the whole process, so they are cleared before the
        // folder disappears.
        Resources::Instance().SetRoots({});
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Builds a layer of two cells by one. In cells, 0 leaves a cell empty and a higher number
    // picks from pictures counting from 1: "1,2" shows the first picture, then the second. Decode
    // runs last, when the size and the text are in place.
    TileLayer* Layer(World& w, const char* name, int order, std::vector<std::string> pictures, std::string cells) {
        auto* l = w.CreateObject(name)->AddComponent<TileLayer>();
        l->width = 2;
        l->height = 1;
        l->order = order;
        l->pictures = std::move(pictures);
        l->cells = std::move(cells);
        l->Decode();
        return l;
    }
    // Adds a sprite with its picture set directly, not looked up by name. It is drawn one cell in
    // size, centred on x, y: at 3, 2 the centre is screen 480, 520, and the sprite covers 448 to
    // 512 by 488 to 552.
    SpriteRenderer* Sprite(World& w, const char* name, float x, float y, std::shared_ptr<Picture> pic, int order = 0) {
        GameObject* o = w.CreateObject(name);
        o->localPosition = {x, y, 0};
        auto* s = o->AddComponent<SpriteRenderer>();
        s->picture.asset = std::move(pic);
        s->order = order;
        return s;
    }
    fs::path root_;
};

TEST_F(WorldLayer, TilesSpritesMaterialsAndTheViewport) {
    World w;
    auto* cam = w.CreateObject("Camera")->AddComponent<Camera>();
    ASSERT_EQ(Camera::Main(), cam);
    // Created above the ground but ordered after it.
    Layer(w, "Top", -50, {"Test/White"}, "0,1");
    // Cell 0,0 covers screen 256 to 320 by 616 to 680, so 319, 679 is its last pixel and row 614
    // lies just above. The top layer leaves this cell empty and covers the next one, so the green
    // tile is not seen.
    Layer(w, "Ground", -100, {"Test/Blue", "Test/Green"}, "1,2");
    // Its order of 0 would put it above both other layers, so if hidden were ignored the blue
    // probes would turn white.
    Layer(w, "Hidden", 0, {"Test/White"}, "1,1")->hidden = true;
    Sprite(w, "Hero", 3, 2, Halves());
    // A negative x scale mirrors the picture about its centre: blue moves to the left and the
    // clear corner to the right, at 624 to 640.
    Sprite(w, "Mirror", 5, 2, Halves())->gameObject()->localScale = {-1, 1, 1};
    auto flash = std::make_shared<Material>();
    // Flash replaces the picture's colours with the tint but keeps its alpha, so both halves turn
    // yellow and the clear corner still shows the background.
    flash->mode = Material::Mode::Flash;
    flash->tint = Rgb(kYellow);
    Sprite(w, "Hurt", 7, 2, Halves())->material.asset = flash;
    // Added before the lower-order sprite at the same place, so the order must decide and not the
    // order of creation. The next pair has equal orders, and there the later one wins.
    Sprite(w, "High", 9, 2, Solid(kWhite), 5);
    Sprite(w, "Low", 9, 2, Solid(kGreen), 0);
    Sprite(w, "TieFirst", 9, 4, Solid(kRed), 1);
    Sprite(w, "TieSecond", 9, 4, Solid(kBlue), 1);
    // The centre falls at 640 - 5.75 * 64 = 272, so the sprite spans 240 to 304 while the viewport
    // begins at 256. The probe at 250 is inside the sprite but outside the viewport, and must be
    // black.
    Sprite(w, "Edge", -0.25f, 2, Solid(kGreen));
    Sprite(w, "Faded", 3, 6, Solid(kWhite))->color = Rgb(kWhite, 0.5f);
    GameObject* ui = CanvasRoot(w);
    Fill(w, ui, "Over", 500, 520, 10, 10, kMagenta);

    auto r = Offscreen(1280, 720);
    ASSERT_TRUE(r);
    r->Draw(w);
    Color bg = cam->background;
    uint32_t back = static_cast<uint32_t>(bg.R8()) << 16 | static_cast<uint32_t>(bg.G8()) << 8 | bg.B8();
    ExpectPixels(r->OffscreenSurface(), {
                                            {"background", 640, 100, back},
                                            {"cell 0,0", 260, 620, kBlue},
                                            {"cell 0,0 bottom-right", 319, 679, kBlue},
                                            {"cell 1,0 under the top layer", 330, 620, kWhite},
                                            {"above the cells", 300, 614, back},
                                            {"sprite left half", 470, 530, kRed},
                                            {"sprite right half", 500, 530, kBlue},
                                            {"sprite transparent corner", 452, 492, back},
                                            {"mirrored left half", 590, 530, kBlue},
                                            {"mirrored right half", 630, 530, kRed},
                                            {"mirrored transparent corner", 636, 492, back},
                                            {"flash red part", 720, 530, kYellow},
                                            {"flash blue part", 760, 530, kYellow},
                                            {"flash keeps transparency", 708, 492, back},
                                            {"higher order above", 864, 520, kWhite},
                                            {"same order: later in the tree above", 864, 392, kBlue},
                                            {"sprite inside the viewport", 260, 520, kGreen},
                                            {"sprite clipped at the viewport", 250, 520, kBlack},
                                            {"interface above the map", 505, 525, kMagenta},
                                        });
    uint32_t faded = Px(r->OffscreenSurface(), 480, 264);  // world (3, 6): white at half over the background
    // White at half opacity over the background is the average of the two, with 2 allowed for
    // rounding.
    EXPECT_NEAR(R(faded), (255 + bg.R8()) / 2, 2);
}

// A camera of another world says nothing about this one.
TEST_F(WorldLayer, IgnoresACameraOfAnotherWorld) {
    World other;
    // This camera exists and is enabled, so a renderer that took any camera it found would draw
    // the map of the other world.
    other.CreateObject("Camera")->AddComponent<Camera>();
    World w;
    Layer(w, "Ground", 0, {"Test/Blue", "Test/Green"}, "1,2");
    auto r = Offscreen(1280, 720);
    ASSERT_TRUE(r);
    r->Draw(w);
    // Black instead of blue or the camera's background colour: with no camera of its own, this
    // world's map viewport is not drawn at all.
    EXPECT_EQ(Hex(Px(r->OffscreenSurface(), 260, 620)), Hex(kBlack));
    EXPECT_EQ(Hex(Px(r->OffscreenSurface(), 640, 100)), Hex(kBlack));
}

// A text on an object without a rect is drawn centred on its world place through the camera,
// among the sprites by order, only while it and the map are shown.
TEST_F(WorldLayer, WorldTextsFollowTheCameraAndTheirObjects) {
    World w;
    auto* cam = w.CreateObject("Camera")->AddComponent<Camera>();
    Sprite(w, "Under", 3, 2, Solid(kBlue), 0);
    Sprite(w, "Over", 7, 2, Solid(kBlue), 9);
    // Creates a text on an object that gets no rect, which is what makes it a world text. The
    // optional parent lets a test place it below a faded object or an interface node.
    auto worldText = [&](const char* name, float x, float y, uint32_t rgb, int order, GameObject* parent = nullptr) {
        GameObject* o = w.CreateObject(name, parent);
        o->SetPosition({x, y, 0});
        auto* t = o->AddComponent<Text>();
        t->text = "88";
        t->fontSize = 40;
        t->color = Rgb(rgb);
        t->order = order;
        return t;
    };
    Text* shown = worldText("Shown", 3, 2, kRed, 5);       // screen (480, 520), over the blue sprite
    Text* behind = worldText("Behind", 7, 2, kGreen, 5);   // under a sprite of a higher order
    // Each text that must not show is green and, but for the covered one, stands on an empty spot.
    // A single green pixel anywhere then reveals that one of the conditions was ignored.
    worldText("Inactive", 5, 6, kGreen, 5)->gameObject()->SetActive(false);
    worldText("Disabled", 6, 6, kGreen, 5)->SetEnabled(false);
    GameObject* faded = w.CreateObject("Faded");
    faded->alpha = 0;
    worldText("FadedChild", 7, 6, kGreen, 5, faded);
    GameObject* ui = Node(w, nullptr, "Rect", 0, 0, 100, 100);  // an interface node: no world text below it
    worldText("UnderARect", 8, 6, kGreen, 5, ui);

    auto r = Offscreen(1280, 720);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->HasFont());
    auto red = [](uint32_t c) { return R(c) > 200 && G(c) < 60 && B(c) < 60; };
    auto green = [](uint32_t c) { return G(c) > 200 && R(c) < 60 && B(c) < 60; };
    r->Draw(w);
    SDL_Surface* s = r->OffscreenSurface();
    // A window of 128 pixels centred on 480, 520, where world 3, 2 lands. It is wider than the
    // blue sprite beneath, so text that spills over the sprite's edge is still counted.
    Ink ink = Measure(s, 416, 456, 128, 128, red);
    EXPECT_GT(ink.count, 60);
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 480, 4);
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 520, 8);
    EXPECT_LT(ink.maxY - ink.minY, 40);  // drawn at 40 reference pixels, not scaled by the cell
    // The count over the whole screen equals the one in the window, so no red pixel lies anywhere
    // else.
    EXPECT_EQ(Measure(s, 0, 0, 1280, 720, red).count, ink.count) << "one red text only";
    EXPECT_EQ(Measure(s, 0, 0, 1280, 720, green).count, 0) << "hidden, faded, covered and interface texts";

    // The camera maps it: moving the view one cell right moves the text one cell left.
    cam->center = {6.5f, 4.5f};
    r->Draw(w);
    Ink moved = Measure(s, 0, 0, 1280, 720, red);
    // One cell is 64 pixels. The top edge must not move, since only the camera's x was changed.
    EXPECT_NEAR(moved.minX, ink.minX - 64, 1);
    EXPECT_NEAR(moved.minY, ink.minY, 1);
    cam->center = {5.5f, 4.5f};

    // The object's scale stretches it about its centre; its place moves it.
    shown->gameObject()->localScale = {2, 2, 1};
    r->Draw(w);
    Ink big = Measure(s, 0, 0, 1280, 720, red);
    // The width doubles up to 4 pixels of slack for edges softened by scaling, while the centre
    // stays at 480.
    EXPECT_NEAR(big.maxX - big.minX, 2 * (ink.maxX - ink.minX), 4);
    EXPECT_NEAR((big.minX + big.maxX) / 2.0, 480, 4);
    shown->gameObject()->localScale = {1, 1, 1};
    behind->order = 10;
    r->Draw(w);
    // Raised from 5 to 10, the text passes the sprite's order of 9. World 7, 2 is screen 736, 520,
    // the middle of this window.
    EXPECT_GT(Measure(s, 672, 456, 128, 128, green).count, 60) << "a higher order draws above the sprite";

    // Without a shown map no world text is drawn.
    cam->SetEnabled(false);
    r->Draw(w);
    EXPECT_EQ(Measure(s, 0, 0, 1280, 720, red).count, 0);
    cam->SetEnabled(true);

    // A steady frame makes no texture and records the same list.
    uint64_t renders = r->stats().textRenders;
    // The render count was read before this draw, the first since the map was switched back on.
    // Equal counts below mean that the textures survived while their texts were not shown.
    r->Draw(w);
    EXPECT_FALSE(r->DrawIfChanged(w));
    EXPECT_EQ(r->stats().textRenders, renders);
    shown->gameObject()->SetPosition({3, 2.5f, 0});
    // Half a cell up is 32 pixels on the screen, so the recorded list differs although the texture
    // is the same.
    EXPECT_TRUE(r->DrawIfChanged(w)) << "a rising number is a new frame";
    EXPECT_EQ(r->stats().textRenders, renders) << "moving does not make the text again";
}

// An outline rings the glyphs in the shadow colour on every side; the drop shadow only falls
// right and down.
TEST_F(WorldLayer, OutlinedTextIsRingedOnEverySide) {
    World w;
    w.CreateObject("Camera")->AddComponent<Camera>();
    GameObject* o = w.CreateObject("Num");
    o->SetPosition({5.5f, 4.5f, 0});  // screen centre (640, 360)
    auto* t = o->AddComponent<Text>();
    t->text = "50";
    t->fontSize = 30;
    t->color = Rgb(kRed);
    // The same colour serves the drop shadow and the outline, so yellow pixels measure whichever
    // of the two is in use.
    t->shadow = Rgb(kYellow);
    auto r = Offscreen(1280, 720);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->HasFont());
    auto red = [](uint32_t c) { return R(c) > 200 && G(c) < 60 && B(c) < 60; };
    auto yellow = [](uint32_t c) { return R(c) > 200 && G(c) > 200 && B(c) < 60; };
    r->Draw(w);
    Ink glyphs = Measure(r->OffscreenSurface(), 0, 0, 1280, 720, red);
    Ink shadow = Measure(r->OffscreenSurface(), 0, 0, 1280, 720, yellow);
    // An ASSERT because the edges compared below are only starting values if no glyph was drawn.
    ASSERT_GT(glyphs.count, 40);
    EXPECT_GE(shadow.minX, glyphs.minX) << "a drop shadow alone does not reach left";
    t->outline = 3;
    r->Draw(w);
    Ink ringed = Measure(r->OffscreenSurface(), 0, 0, 1280, 720, red);
    Ink ring = Measure(r->OffscreenSurface(), 0, 0, 1280, 720, yellow);
    // The ring enlarges the texture on all sides, so the glyphs must be placed with that in mind
    // to stay where they were without it.
    EXPECT_NEAR((ringed.minX + ringed.maxX) / 2.0, (glyphs.minX + glyphs.maxX) / 2.0, 1) << "the outline keeps the text centred";
    EXPECT_NEAR(ringed.minY, glyphs.minY, 1);
    // An outline of 3 must reach 3 pixels beyond the glyphs at the left and the top, the two sides
    // a drop shadow leaves bare.
    EXPECT_NEAR(ring.minX, glyphs.minX - 3, 1);
    EXPECT_NEAR(ring.minY, glyphs.minY - 3, 1);
    EXPECT_GT(ring.count, shadow.count);
    t->shadow.a = 0;  // no shadow colour, no outline
    r->Draw(w);
    EXPECT_EQ(Measure(r->OffscreenSurface(), 0, 0, 1280, 720, yellow).count, 0);
}

TEST(Fonts, MissingFontMeansNoTextAndOneLogLine) {
    Log::SetEcho(false);
    // Empties lines left by earlier tests, so that the single line expected below can only come
    // from this font.
    Log::TakeCaptured();
    Fonts none("/nonexistent/font.ttc", 0);
    EXPECT_FALSE(none.Available());
    EXPECT_EQ(none.Get(20), nullptr);
    // A second size and a second Available call check that the failure is remembered and not
    // reported again.
    EXPECT_EQ(none.Get(32), nullptr);
    EXPECT_FALSE(none.Available());
    std::vector<std::string> lines = Log::TakeCaptured();
    // Echo is switched back on before the ASSERT, which would otherwise leave the function with
    // echo off for later tests.
    Log::SetEcho(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/nonexistent/font.ttc"), std::string::npos) << lines[0];
}

TEST(Fonts, FindsAFontWithChineseGlyphs) {
    std::string file;
    int index = -1;
    // Locate fills in both the file and the index of the face in it, which a font collection needs
    // because it holds several.
    ASSERT_TRUE(Fonts::Locate(file, index)) << "the CJK font (fonts-wqy-microhei) is part of the set-up";
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
    Fonts fonts(file, index);
    ASSERT_TRUE(fonts.Available());
    TTF_Font* small = fonts.Get(16);
    TTF_Font* big = fonts.Get(40);
    ASSERT_TRUE(small && big);
    EXPECT_EQ(fonts.Get(16), small);  // kept, not opened again
    EXPECT_GT(TTF_FontHeight(big), TTF_FontHeight(small));
    // Looping over a string literal also visits its terminating zero, which is no glyph and is let
    // through by c == 0.
    for (char32_t c : U"获取炸弹防御力删除失败") EXPECT_TRUE(c == 0 || TTF_GlyphIsProvided32(small, c)) << static_cast<uint32_t>(c);
}

}  // namespace
