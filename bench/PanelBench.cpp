// Drawing a settled screen of floor 1 with a panel open (the manual, the stairs panel, the
// settings, the shop) or the new game's greeting: the whole frame, and the frame a window draws
// while the panel idles (redrawn where it changed since the last one, a pulse or a timer), with
// the frames a window runs per second of idling there ("idleFrames/s": it sleeps until the
// world's next wake, so this is what its idle CPU follows, whatever the machine's load).
// Run: build/release/tower_bench --benchmark_filter=PanelFrame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "BenchGame.h"
#include "app/Game.h"
#include "app/WindowHost.h"
#include "combat/EnemyInfoPanel.h"
#include "core/PanelManager.h"
#include "floors/StairPanel.h"
#include "flow/GameManager.h"
#include "npcs/ShopPanel.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "ui/SettingPanel.h"

namespace fs = std::filesystem;

namespace {

enum class Screen { Greeting, Manual, Stairs, Settings, Shop };
enum class Draw { Whole, Window };

// The frames a window runs in `seconds` of idling, by the window's own sleeping rule.
double IdleFramesPerSecond(World& w, double seconds) {
    double t = 0, planned = 0;
    int quiet = 0, frames = 0;
    while (t < seconds) {
        double step = std::max<double>(Game::kFrameTime, planned);
        w.Frame(static_cast<float>(step));
        t += step;
        ++frames;
        double wake = w.NextWake();
        quiet = wake > Game::kFrameTime ? quiet + 1 : 0;
        planned = WindowHost::IdleFor(wake, quiet, Game::kFrameTime);
    }
    return frames / seconds;
}

void BM_PanelFrame(benchmark::State& state, Screen screen, Draw draw) {
    fs::path dir = fs::temp_directory_path() / ("tower-panel-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    Options options;
    options.dataDir = dir.string();
    std::string error;
    std::unique_ptr<Game> game;
    if (screen == Screen::Greeting) {
        Log::SetEcho(false);
        game = std::make_unique<Game>(options);
        if (game->Start(error)) {
            RunFrames(*game, 2);
            GameManager::Instance()->StartEnterGame();  // a new game: the greeting waits for a tap
            RunFrames(*game, 180);
        } else {
            game.reset();
        }
    } else {
        game = EnterFloorOne(options, error);
    }
    Renderer::Options ro;
    std::unique_ptr<Renderer> r = game ? Renderer::Create(ro, error) : nullptr;
    if (!r) {
        state.SkipWithError(error.c_str());
        return;
    }
    GameManager::Instance()->data.coin = 1000;
    switch (screen) {
        case Screen::Greeting: break;
        case Screen::Manual: PanelManager::Open<EnemyInfoPanel>({}); break;
        case Screen::Stairs: PanelManager::Open<StairPanel>({}); break;
        case Screen::Settings: PanelManager::Open<SettingPanel>({false}); break;
        case Screen::Shop: PanelManager::Open<ShopPanel>({2}); break;
    }
    RunFrames(*game, 90);  // opened and come to rest
    r->Draw(game->world());
    r->Draw(game->world());
    int changed = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RunFrames(*game, 1);
        state.ResumeTiming();
        if (draw == Draw::Whole) r->Draw(game->world());
        else changed += r->DrawIfChanged(game->world()) ? 1 : 0;
        ++frames;
    }
    if (draw == Draw::Window) {
        state.counters["changed"] = frames ? static_cast<double>(changed) / frames : 0;
        game->world().pixelScale = r->PixelScale();  // visible steps are counted in output pixels
        state.counters["idleFrames/s"] = IdleFramesPerSecond(game->world(), 20);
    }
    r.reset();
    game.reset();
    fs::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_PanelFrame, GreetingWhole, Screen::Greeting, Draw::Whole)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PanelFrame, GreetingWindow, Screen::Greeting, Draw::Window)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PanelFrame, ManualWhole, Screen::Manual, Draw::Whole)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PanelFrame, ManualWindow, Screen::Manual, Draw::Window)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PanelFrame, StairsWhole, Screen::Stairs, Draw::Whole)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PanelFrame, StairsWindow, Screen::Stairs, Draw::Window)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PanelFrame, SettingsWhole, Screen::Settings, Draw::Whole)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PanelFrame, SettingsWindow, Screen::Settings, Draw::Window)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PanelFrame, ShopWhole, Screen::Shop, Draw::Whole)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PanelFrame, ShopWindow, Screen::Shop, Draw::Window)->Unit(benchmark::kMicrosecond);

}  // namespace
