// Speed of the save-slot panel with many slots: opening it (every record read, every row made),
// opening it again once the slots' files are older than a second (records kept from the last
// opening), and one "New" (one row more, nothing re-read). Goals: open < 50 ms, New < 5 ms at
// 1,000 slots. Run: build/release/tower_bench --benchmark_filter=Slot
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Game.h"
#include "core/PanelManager.h"
#include "flow/GameManager.h"
#include "platform/Instantiate.h"
#include "platform/JsonFields.h"
#include "platform/World.h"
#include "platform/Log.h"
#include "save/GameSavePanel.h"
#include "save/MainData.h"
#include "save/SaveManager.h"
#include "save/SlotSummary.h"
#include "save/SlotSummaryCache.h"

namespace fs = std::filesystem;

namespace {

// A data directory with `n` slots, each holding a full saved game.
std::string SlotDirectory(int n) {
    static int made = 0;
    fs::path dir = fs::temp_directory_path() / ("tower-slotbench-" + std::to_string(getpid()) + "-" + std::to_string(++made));
    fs::remove_all(dir);
    MainData d = MainData::Fresh();
    d.coin = 123;
    d.playTimer = 3725;
    const std::string text = ToJson(d).dump();
    for (int i = 1; i <= n; ++i) {
        fs::create_directories(dir / ("Data" + std::to_string(i)));
        std::ofstream(dir / ("Data" + std::to_string(i)) / "MainData") << text;
    }
    return dir.string();
}

struct SlotSession {
    std::string dir;
    std::unique_ptr<Game> game;
    explicit SlotSession(int slots) : dir(SlotDirectory(slots)) {
        Options options;
        options.dataDir = dir;
        Log::SetEcho(false);
        game = std::make_unique<Game>(options);
        std::string error;
        if (!game->Start(error)) std::fprintf(stderr, "start: %s\n", error.c_str());
        game->world().Frame(Game::kFrameTime);
    }
    ~SlotSession() {
        game.reset();
        fs::remove_all(dir);
    }
};

void BM_SlotPanelOpen(benchmark::State& state) {
    SlotSession s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PanelManager::Open<GameSavePanel>({false});
        state.PauseTiming();
        auto* panel = dynamic_cast<GameSavePanel*>(PanelManager::Get("GameSavePanel"));
        if (!panel || panel->slots.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("rows missing");
        PanelManager::Close("GameSavePanel");
        s.game->world().Frame(Game::kFrameTime);  // the closed panel goes at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SlotPanelOpen)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The slots saved a while ago, as when the list is opened in a later session or a second time:
// only the first opening reads the records.
void BM_SlotPanelReopen(benchmark::State& state) {
    SlotSession s(static_cast<int>(state.range(0)));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    for (auto _ : state) {
        PanelManager::Open<GameSavePanel>({false});
        state.PauseTiming();
        auto* panel = dynamic_cast<GameSavePanel*>(PanelManager::Get("GameSavePanel"));
        if (!panel || panel->slots.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("rows missing");
        state.counters["recordsRead"] = static_cast<double>(SlotSummaryCache::Shared().ReadsLast());  // 0 after the first
        PanelManager::Close("GameSavePanel");
        s.game->world().Frame(Game::kFrameTime);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SlotPanelReopen)->Arg(1000)->Unit(benchmark::kMillisecond);

// The rows alone: 1,000 copies of the panel's row template.
void BM_SlotRowsCopied(benchmark::State& state) {
    SlotSession s(1);
    PanelManager::Open<GameSavePanel>({false});
    auto* panel = dynamic_cast<GameSavePanel*>(PanelManager::Get("GameSavePanel"));
    if (!panel || !panel->slot) return state.SkipWithError("no row template");
    World& world = s.game->world();
    for (auto _ : state) {
        GameObject* holder = world.CreateObject("Holder", nullptr);
        holder->SetActive(false);
        benchmark::DoNotOptimize(CloneMany(world, *panel->slot, holder, static_cast<size_t>(state.range(0))));
        state.PauseTiming();
        world.Destroy(holder);
        world.Frame(Game::kFrameTime);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SlotRowsCopied)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SlotPanelNew(benchmark::State& state) {
    SlotSession s(static_cast<int>(state.range(0)));
    PanelManager::Open<GameSavePanel>({false});
    auto* panel = dynamic_cast<GameSavePanel*>(PanelManager::Get("GameSavePanel"));
    if (!panel) return state.SkipWithError("no panel");
    for (auto _ : state) {
        panel->NewButton();
        state.PauseTiming();
        // Back to the starting count, so every iteration measures New at the same size.
        fs::remove_all(fs::path(s.dir) / ("Data" + std::to_string(panel->slots.size())));
        PanelManager::Close("GameSavePanel");
        s.game->world().Frame(Game::kFrameTime);
        PanelManager::Open<GameSavePanel>({false});
        panel = dynamic_cast<GameSavePanel*>(PanelManager::Get("GameSavePanel"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SlotPanelNew)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// The reading part of opening the panel alone: every slot's record read and parsed.
void BM_SlotRecordsRead(benchmark::State& state) {
    SlotSession s(static_cast<int>(state.range(0)));
    SaveManager* sm = SaveManager::Instance();
    for (auto _ : state)
        for (int32_t n : sm->SlotNumbers()) benchmark::DoNotOptimize(sm->Load<MainData>("Data" + std::to_string(n), "MainData"));
}
BENCHMARK(BM_SlotRecordsRead)->Arg(1000)->Unit(benchmark::kMillisecond);

// What the panel reads: each slot's shown members only.
void BM_SlotSummariesRead(benchmark::State& state) {
    SlotSession s(static_cast<int>(state.range(0)));
    SaveManager* sm = SaveManager::Instance();
    for (auto _ : state)
        for (int32_t n : sm->SlotNumbers()) benchmark::DoNotOptimize(SlotSummary::Read(*sm, "Data" + std::to_string(n)));
}
BENCHMARK(BM_SlotSummariesRead)->Arg(1000)->Unit(benchmark::kMillisecond);
}  // namespace
