// Whole frames drawn through the composed picture of the last one: after any change beneath or
// above that picture (a text, a modulation, a clip, a moving object, a picture's frame, a panel
// and its backdrop opening or closing, pixels lost) the frame is, byte for byte, the frame drawn
// with no composed picture at all; and a panel made again takes over its texts' textures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Picture.h"
#include "platform/SdlRenderer.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace {

Color Rgb(uint32_t v, float a = 1) {
    return {static_cast<float>(v >> 16 & 0xFF) / 255.0f, static_cast<float>(v >> 8 & 0xFF) / 255.0f, static_cast<float>(v & 0xFF) / 255.0f, a};
}

std::unique_ptr<SdlRenderer> Offscreen(bool layered) {
    Renderer::Options o;
    std::string error;
    std::unique_ptr<Renderer> r = Renderer::Create(o, error);
    EXPECT_TRUE(r) << error;
    auto s = std::unique_ptr<SdlRenderer>(dynamic_cast<SdlRenderer*>(r.release()));
    if (s) s->SetLayered(layered);
    return s;
}

GameObject* Node(World& w, GameObject* parent, const char* name, float x, float y, float width, float height) {
    GameObject* o = w.CreateObject(name, parent);
    o->rect = std::make_unique<UiRect>();
    o->rect->anchorMin = o->rect->anchorMax = o->rect->pivot = {0, 0};
    o->rect->pos = {x, y};
    o->rect->size = {width, height};
    return o;
}
Image* Fill(World& w, GameObject* parent, const char* name, float x, float y, float width, float height, Color c) {
    auto* img = Node(w, parent, name, x, y, width, height)->AddComponent<Image>();
    img->color = c;
    return img;
}
Text* AddText(World& w, GameObject* parent, float x, float y, const char* text) {
    auto* t = Node(w, parent, "Text", x, y, 300, 50)->AddComponent<Text>();
    t->text = text;
    t->fontSize = 24;
    return t;
}
GameObject* CanvasRoot(World& w, int order) {
    GameObject* root = w.CreateObject("Canvas");
    root->rect = std::make_unique<UiRect>();
    root->AddComponent<Canvas>()->order = order;
    return root;
}
// A picture of `frames` frames, frame f in colour colours[f] with a transparent corner.
std::shared_ptr<Picture> Frames(const std::vector<uint32_t>& colours) {
    auto p = std::make_shared<Picture>("frames");
    for (uint32_t rgb : colours) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = x < 2 && y < 2 ? 0 : 0xFF000000u | rgb;
        p->AddFrame(s);
    }
    return p;
}

bool Same(SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch, static_cast<uint8_t*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

// A floor with a walking sprite, a HUD over it (a bar, a label, a masked box, a picture), and a
// panel over both behind a dimmed backdrop.
struct Scene {
    World w;
    SpriteRenderer* walker = nullptr;
    Image *bar = nullptr, *picture = nullptr, *backdrop = nullptr;
    Text* label = nullptr;
    GameObject *mask = nullptr, *panel = nullptr, *panelCanvas = nullptr;

    Scene() {
        w.CreateObject("Camera")->AddComponent<Camera>();
        GameObject* hero = w.CreateObject("Walker");
        hero->localPosition = {1, 1, 0};
        walker = hero->AddComponent<SpriteRenderer>();
        walker->picture.asset = Frames({0x30C050, 0xC03050});
        GameObject* hud = CanvasRoot(w, 0);
        bar = Fill(w, hud, "Bar", 0, 600, 1280, 120, Rgb(0x203040));
        label = AddText(w, hud, 40, 620, "第一层");
        mask = Node(w, hud, "Mask", 500, 610, 100, 100);
        mask->AddComponent<Mask>();
        Fill(w, mask, "Inside", -50, -50, 200, 200, Rgb(0xE0C040));
        picture = Fill(w, hud, "Picture", 700, 620, 64, 64, Rgb(0xFFFFFF));
        picture->picture.asset = Frames({0x4060FF, 0xFF6040});
        panelCanvas = CanvasRoot(w, 10);
        backdrop = Fill(w, panelCanvas, "Backdrop", 0, 0, 1280, 720, Rgb(0x000000, 0.7f));
        panel = Node(w, panelCanvas, "Panel", 340, 160, 600, 300);
        Image* frame = panel->AddComponent<Image>();
        frame->color = Rgb(0x2C2648);
        frame->radius = 24;
        frame->border = 6;
        frame->borderColor = Rgb(0xD9A94A);
        AddText(w, panel, 40, 40, "奇幻商店");
    }
};

TEST(FrameLayer, EveryChangeUnderOrOverTheComposedPictureShowsAsInAFrameDrawnWithoutIt) {
    Scene s;
    auto layered = Offscreen(true), plain = Offscreen(false);
    ASSERT_TRUE(layered && plain);
    layered->Draw(s.w);
    plain->Draw(s.w);
    ASSERT_TRUE(Same(layered->OffscreenSurface(), plain->OffscreenSurface())) << "the first frame";
    SDL_Surface* before = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(before);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool showsChange = true;  // the picture differs from the last one
    };
    Text* extra = nullptr;
    const Case cases[] = {
        {"the sprite under the backdrop moves", [&] { s.walker->gameObject()->localPosition.x += 0.25f; }},
        {"the sprite under the backdrop shows another frame", [&] { s.walker->frame = 1; }},
        {"a text under the backdrop says something else", [&] { s.label->text = "第二层"; }},
        {"a bar under the backdrop is recoloured", [&] { s.bar->color = Rgb(0x402030); }},
        {"a bar under the backdrop fades", [&] { s.bar->gameObject()->alpha = 0.5f; }},
        {"a mask's clip grows", [&] { s.mask->rect->size = {140, 100}; }},
        {"a picture shows another frame", [&] { s.picture->frame = 1; }},
        {"the backdrop darkens", [&] { s.backdrop->color = Rgb(0x000000, 0.8f); }},
        {"the panel moves over the backdrop", [&] { s.panel->rect->pos = {360, 170}; }},
        {"the panel closes", [&] { s.panelCanvas->SetActive(false); }},
        {"a text is replaced by another", [&] {
             s.w.Destroy(s.label->gameObject());
             s.w.Frame(1.0f / 60);
             extra = AddText(s.w, s.bar->gameObject()->parent(), 40, 620, "第三层");
         }},
        {"the panel opens again over the still floor", [&] { s.panelCanvas->SetActive(true); }},
        {"the output's pixels are lost", [&] { SDL_FillRect(layered->OffscreenSurface(), nullptr, 0xFFFF00FFu); }, false},
        {"asked to draw all of it again", [&] { layered->Invalidate(); }, false},
    };
    for (const Case& c : cases) {
        std::memcpy(before->pixels, plain->OffscreenSurface()->pixels, static_cast<size_t>(before->pitch) * 720);
        c.change();
        layered->Draw(s.w);
        plain->Draw(s.w);
        EXPECT_TRUE(Same(layered->OffscreenSurface(), plain->OffscreenSurface())) << c.what;
        if (c.showsChange) {
            EXPECT_FALSE(Same(before, plain->OffscreenSurface())) << c.what << ": the change shows";
        }
    }
    ASSERT_TRUE(extra);
    // Drawn through the composed picture, and all but the lost frame and the one asked for only
    // where they changed.
    SdlRenderer::Stats st = layered->stats();
    EXPECT_EQ(st.layered, std::size(cases) + 1);
    EXPECT_GE(st.layeredInPart, std::size(cases) - 2);
    EXPECT_EQ(plain->stats().layered, 0u);
    SDL_FreeSurface(before);
}

// A panel closed and opened again is made of new texts showing what the last ones showed: no text
// is laid out again, and the picture is the one a renderer that never saw them draws.
TEST(FrameLayer, TextsOfAPanelMadeAgainTakeOverTheTexturesOfTheOnesThatWent) {
    World w;
    GameObject* root = CanvasRoot(w, 0);
    auto r = Offscreen(true);
    ASSERT_TRUE(r);
    if (!r->HasFont()) GTEST_SKIP() << "no CJK font";
    auto open = [&] {
        GameObject* p = Node(w, root, "Panel", 100, 100, 600, 300);
        AddText(w, p, 0, 0, "离  开");
        AddText(w, p, 0, 60, "攻击力提升 3 点")->color = Rgb(0xFF4040);
        return p;
    };
    GameObject* panel = open();
    r->Draw(w);
    EXPECT_EQ(r->stats().textRenders, 2u);
    w.Destroy(panel);
    w.Frame(1.0f / 60);
    r->Draw(w);
    panel = open();
    r->Draw(w);
    EXPECT_EQ(r->stats().textRenders, 2u) << "laid out again";
    EXPECT_EQ(r->stats().textsReused, 2u);
    auto fresh = Offscreen(false);
    fresh->Draw(w);
    EXPECT_TRUE(Same(r->OffscreenSurface(), fresh->OffscreenSurface()));
    // Another look is drawn anew, never taken from a text that looked otherwise.
    w.Destroy(panel);
    w.Frame(1.0f / 60);
    r->Draw(w);
    GameObject* other = Node(w, root, "Panel", 100, 100, 600, 300);
    AddText(w, other, 0, 0, "离  开")->color = Rgb(0x40FF40);
    AddText(w, other, 0, 60, "攻击力提升 3 点")->fontSize = 30;
    r->Draw(w);
    EXPECT_EQ(r->stats().textRenders, 4u);
    EXPECT_EQ(r->stats().textsReused, 2u);
    fresh->Draw(w);
    EXPECT_TRUE(Same(r->OffscreenSurface(), fresh->OffscreenSurface()));
}

}  // namespace
