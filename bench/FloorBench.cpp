// Speed of one floor change: from the transition's dark moment (the current floor saved and
// destroyed, the next one requested) to the end of the new floor's set-up (grid, restored state,
// object marks, hero placed), over the frames that carry it. Alternates two shipped floors: 1 and 2,
// and 39 and 40 (a floor of the middle tower, with more objects and a boss).
// Run: build/release/tower_bench --benchmark_filter=FloorChange
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchGame.h"
#include "app/Game.h"
#include "flow/GameManager.h"

namespace fs = std::filesystem;

namespace {

void BM_FloorChange(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("tower-floor-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    Options options;
    options.dataDir = dir.string();
    std::string error;
    std::unique_ptr<Game> game = EnterFloorOne(options, error);
    if (!game) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto frames = [&](int n) { RunFrames(*game, n); };
    GameManager* gm = GameManager::Instance();
    GameObject* hero = gm->player->gameObject();
    const int a = static_cast<int>(state.range(0)), b = static_cast<int>(state.range(1));
    int floor = a, framesUsed = 0;
    for (auto _ : state) {
        floor = floor == a ? b : a;
        // What the transition does while the screen is dark.
        hero->SetActive(false);
        gm->CreateLv(floor);
        int n = 0;
        while (!hero->activeSelf() && n < 10) {
            frames(1);
            ++n;
        }
        framesUsed += n;
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(framesUsed), benchmark::Counter::kAvgIterations);
    game.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_FloorChange)->Args({1, 2})->Args({39, 40})->Unit(benchmark::kMillisecond);

}  // namespace
