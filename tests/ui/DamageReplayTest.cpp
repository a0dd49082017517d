// A frame drawn over the last one, only where their drawing calls differ, comes out pixel for
// pixel as the same frame drawn whole, and so does a whole frame drawn through the composed
// picture of the last one: checked at every frame of the demo tour, at the reference size
// (pictures copied one to one) and at a smaller one (every picture stretched).
#include <SDL.h>

#include <cstring>

#include "app/Demo.h"
#include "platform/SdlRenderer.h"
#include "save/FileHandler.h"
#include "save/MainData.h"
#include "ui/UiFixture.h"

namespace uitest {
namespace {

class DamageReplayTest : public UiTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

std::unique_ptr<SdlRenderer> Offscreen(int w, int h) {
    Renderer::Options o;
    o.width = w;
    o.height = h;
    std::string error;
    std::unique_ptr<Renderer> r = Renderer::Create(o, error);
    EXPECT_TRUE(r) << error;
    return std::unique_ptr<SdlRenderer>(dynamic_cast<SdlRenderer*>(r.release()));
}

// The first row where the two surfaces differ, or -1.
int FirstDifferentRow(SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch, static_cast<uint8_t*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0)
            return y;
    return -1;
}

TEST_P(DamageReplayTest, EveryFrameOfTheTourMatchesItsWholeDrawing) {
    MainData seeded = MainData::Fresh();  // as the demo seeds it: the floor watch and the manual
    seeded.stairNum = 1;
    seeded.monsterNum = 1;
    FileHandler(data_.string()).Save(seeded, data_.string(), "Data1", "MainData");
    Start();
    auto [w, h] = GetParam();
    auto partial = Offscreen(w, h), whole = Offscreen(w, h), layered = Offscreen(w, h);
    ASSERT_TRUE(partial && whole && layered);
    whole->SetLayered(false);
    // Every step that runs frames runs them one at a time, each one compared.
    std::vector<json> steps;
    for (const json& s : DemoSteps((base_ / "shots").string(), 0)) {
        if (s.contains("shot")) continue;
        int n = s.contains("frames") ? s["frames"].get<int>() : s.contains("wait") ? static_cast<int>(s["wait"].get<double>() * 60 + 0.5) : 0;
        if (n == 0) steps.push_back(s);
        for (int i = 0; i < n; ++i) steps.push_back(Frames(1));
    }
    int drawn = 0, compared = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        Steps({steps[i]});
        if (partial->DrawIfChanged(game_->world())) ++drawn;
        whole->Draw(game_->world());
        layered->Draw(game_->world());
        ++compared;
        int row = FirstDifferentRow(partial->OffscreenSurface(), whole->OffscreenSurface());
        ASSERT_EQ(row, -1) << "step " << i << " " << steps[i].dump() << ": row " << row << " differs";
        row = FirstDifferentRow(layered->OffscreenSurface(), whole->OffscreenSurface());
        ASSERT_EQ(row, -1) << "step " << i << " " << steps[i].dump() << ": row " << row << " differs through the composed picture";
    }
    // Most whole frames were played only where they changed.
    EXPECT_GT(layered->stats().layeredInPart, static_cast<uint64_t>(compared) / 2);
    // The tour changes the picture often, and leaves it alone often too.
    EXPECT_GT(drawn, 100);
    EXPECT_LT(drawn, compared);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DamageReplayTest, ::testing::Values(std::make_pair(1280, 720), std::make_pair(960, 540)));

}  // namespace
}  // namespace uitest
