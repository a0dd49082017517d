// Speed of one floor change: from the transition's dark moment (the current floor saved and
// destroyed, the next one requested) to the end of the new floor's set-up (grid, restored state,
// object marks, hero placed), over the frames that carry it. Alternates the shipped floors 1 and 2.
// Run: build/release/tower_bench --benchmark_filter=FloorChange
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

void BM_FloorChange(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("tower-floor-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    Options options;
    options.dataDir = dir.string();
    Log::SetEcho(false);
    auto game = std::make_unique<Game>(options);
    std::string error;
    if (!game->Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) game->world().Frame(Game::kFrameTime);
    };
    frames(2);
    GameManager* gm = GameManager::Instance();
    gm->data.isNew = false;  // no greeting: the dialogue panel is not part of a floor change
    gm->data.isFirstOpenDoor = false;
    gm->StartEnterGame();
    frames(120);
    GameObject* hero = gm->player->gameObject();
    int floor = 1, framesUsed = 0;
    for (auto _ : state) {
        floor = floor == 1 ? 2 : 1;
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
BENCHMARK(BM_FloorChange)->Unit(benchmark::kMillisecond);

}  // namespace
