// The take-back ring on floor 20: the memory of one state and of a full ring of 20, and the time
// of one take-back, from the key to the floor rebuilt from the restored records (the records
// written to the slot, the floor built, its state restored, the hero placed).
// Run: build/release/tower_bench --benchmark_filter=Undo
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchGame.h"
#include "app/Game.h"
#include "flow/GameManager.h"

namespace fs = std::filesystem;

namespace {

struct OnFloor20 {
    fs::path dir;
    std::unique_ptr<Game> game;
    std::string error;

    OnFloor20(const char* name) : dir(fs::temp_directory_path() / (std::string(name) + std::to_string(getpid()))) {
        fs::remove_all(dir);
        Options options;
        options.dataDir = dir.string();
        game = EnterFloorOne(options, error);
        if (!game) return;
        GameManager* gm = GameManager::Instance();
        GameObject* hero = gm->player->gameObject();
        // Floor 19 first, so a floor change down has a record to keep.
        for (int floor : {19, 20}) {
            hero->SetActive(false);
            gm->CreateLv(floor);
            for (int n = 0; !hero->activeSelf() && n < 10; ++n) RunFrames(*game, 1);
        }
    }
    ~OnFloor20() {
        game.reset();
        fs::remove_all(dir);
    }
};

void BM_UndoRingMemory(benchmark::State& state) {
    OnFloor20 f("tower-undo-memory-bench-");
    if (!f.game) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    GameManager* gm = GameManager::Instance();
    for (auto _ : state) {
        gm->undo.Clear();
        // Half fights (one floor's record), half floor changes (two).
        for (size_t i = 0; i < UndoRing::kCapacity; ++i) {
            if (i % 2) gm->KeepUndo(UndoKind::FloorChange, 19);
            else gm->KeepUndo(UndoKind::Battle);
        }
        benchmark::DoNotOptimize(gm->undo.Bytes());
    }
    const UndoState* newest = gm->undo.Newest();
    state.counters["states"] = static_cast<double>(gm->undo.Size());
    state.counters["ringBytes"] = static_cast<double>(gm->undo.Bytes());
    state.counters["bytesPerState"] = static_cast<double>(gm->undo.Bytes()) / static_cast<double>(gm->undo.Size());
    state.counters["floorChangeStateBytes"] = newest ? static_cast<double>(newest->Bytes()) : 0;
}
BENCHMARK(BM_UndoRingMemory)->Unit(benchmark::kMicrosecond);

void BM_UndoRestore(benchmark::State& state) {
    OnFloor20 f("tower-undo-restore-bench-");
    if (!f.game) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    GameManager* gm = GameManager::Instance();
    GameObject* hero = gm->player->gameObject();
    int framesUsed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gm->KeepUndo(UndoKind::Battle);
        // The notices of earlier rounds fade out of the way first.
        RunFrames(*f.game, 1);
        state.ResumeTiming();
        gm->Undo();
        int n = 0;
        while ((!hero->activeSelf() || gm->IsBuildingLv()) && n < 10) {
            RunFrames(*f.game, 1);
            ++n;
        }
        framesUsed += n;
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(framesUsed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UndoRestore)->Unit(benchmark::kMillisecond);

}  // namespace
