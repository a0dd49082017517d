// Speed of opening the attribute shop on floor 1: from the open request to the end of its first
// drawn frame (logic frame plus offscreen software drawing), then closed and the floor drawn
// again outside the timing, so each opening is drawn over the floor's picture.
// "Warm" opens the same labels each time; "NewLabels" changes the counter every time, so every
// price text is a texture the renderer has not made yet. "laidOut" counts the texts laid out and
// drawn per opening.
// Run: build/release/tower_bench --benchmark_filter=ShopOpen
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchGame.h"
#include "app/Game.h"
#include "core/PanelManager.h"
#include "flow/GameManager.h"
#include "npcs/ShopPanel.h"
#include "platform/SdlRenderer.h"

namespace fs = std::filesystem;

namespace {

// `window`: drawn as the window draws, over the frame shown before (where the open panel's calls
// are only added to the floor's, they are drawn over it).
void BM_ShopOpen(benchmark::State& state, bool newLabels, bool window = false) {
    fs::path dir = fs::temp_directory_path() / ("tower-shop-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    Options options;
    options.dataDir = dir.string();
    std::string error;
    Renderer::Options ro;
    std::unique_ptr<Game> game = EnterFloorOne(options, error);
    std::unique_ptr<Renderer> r = game ? Renderer::Create(ro, error) : nullptr;
    if (!r) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto frames = [&](int n) { RunFrames(*game, n); };
    GameManager* gm = GameManager::Instance();
    gm->data.coin = 1000000;
    r->Draw(game->world());
    auto* sdl = dynamic_cast<SdlRenderer*>(r.get());
    uint64_t laidOut = sdl ? sdl->stats().textRenders : 0, opened = 0;
    for (auto _ : state) {
        if (newLabels) ++gm->data.shop2Buy;
        PanelManager::Open<ShopPanel>({2});
        frames(1);
        if (window) r->DrawIfChanged(game->world());
        else r->Draw(game->world());
        state.PauseTiming();
        PanelManager::Close<ShopPanel>();
        frames(1);
        if (window) r->DrawIfChanged(game->world());
        else r->Draw(game->world());
        ++opened;
        state.ResumeTiming();
    }
    if (sdl && opened) state.counters["laidOut"] = static_cast<double>(sdl->stats().textRenders - laidOut) / static_cast<double>(opened);
    r.reset();
    game.reset();
    fs::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_ShopOpen, Warm, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShopOpen, NewLabels, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShopOpen, WarmWindow, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShopOpen, NewLabelsWindow, true, true)->Unit(benchmark::kMillisecond);

}  // namespace
