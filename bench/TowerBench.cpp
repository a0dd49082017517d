// Speed of the hot paths: start-up to the first main-menu frame, one idle frame of the main menu
// and of the HUD on floor 1 (logic and drawing apart), and one pump of the message bus.
// Run: build/release/tower_bench   (peak memory: see docs/architecture.md)
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/Game.h"
#include "core/EventManager.h"
#include "flow/GameMsgs.h"
#include "core/PanelManager.h"
#include "flow/GameManager.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "save/GameSavePanel.h"

namespace fs = std::filesystem;

// Counts heap allocations, so that a benchmark can report them. The replaced operators pair
// malloc with free; GCC cannot see that through inlining and warns of a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> g_allocs{0};
void* operator new(std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::string TempData() {
    static int n = 0;
    fs::path p = fs::temp_directory_path() / ("tower-bench-" + std::to_string(getpid()) + "-" + std::to_string(++n));
    fs::remove_all(p);
    return p.string();
}

std::unique_ptr<Renderer> Offscreen() {
    Renderer::Options o;
    std::string error;
    auto r = Renderer::Create(o, error);
    if (!r) std::fprintf(stderr, "no renderer: %s\n", error.c_str());
    return r;
}

// Phase 1 as the window has it: the pointer routed through the interface every frame.
struct RoutingHost : FrameHost {
    Game* game = nullptr;
    void PollInput(World& w) override { game->uiInput().Route(w); }
};

struct Session {
    std::string dir = TempData();
    Options options;
    std::unique_ptr<Game> game;
    RoutingHost host;
    Session() {
        options.dataDir = dir;
        Log::SetEcho(false);
        game = std::make_unique<Game>(options);
        std::string error;
        if (!game->Start(error)) std::fprintf(stderr, "start: %s\n", error.c_str());
        host.game = game.get();
        game->world().SetHost(&host);
        game->world().input().pointer = {640, 360};
    }
    ~Session() {
        game.reset();
        fs::remove_all(dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->world().Frame(Game::kFrameTime);
    }
};

void BM_StartupToFirstMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        Resources::Instance().ClearCache();  // every load from the files again
        Session s;
        s.Frames(1);
        auto r = Offscreen();
        r->Draw(s.game->world());
        benchmark::DoNotOptimize(r.get());
    }
}
BENCHMARK(BM_StartupToFirstMenuFrame)->Unit(benchmark::kMillisecond);

// Enters slot 1 and waits until floor 1 is up with the HUD.
void EnterFloor1(Session& s) {
    s.Frames(2);
    GameManager::Instance()->StartEnterGame();
    s.Frames(120);
}

// What one frame of a settled screen costs: its logic, its drawing, the check a window makes
// before drawing an unchanged frame (recorded, compared, not drawn), the question whether
// anything is due (World::NextWake), or the pointer's routing to the interface that a window
// runs before each frame (the pointer resting at the screen's centre). Counts heap allocations too.
enum class FramePart { Logic, Render, UnchangedCheck, Wake, Route };

void BM_Frame(benchmark::State& state, void (*settle)(Session&), FramePart part) {
    Session s;
    settle(s);
    std::unique_ptr<Renderer> r;
    if (part == FramePart::Render || part == FramePart::UnchangedCheck) {
        r = Offscreen();
        r->Draw(s.game->world());  // textures and text are made once, before timing
        r->Draw(s.game->world());
    }
    if (part == FramePart::Route) s.game->world().input().pointer = {Canvas::kWidth / 2, Canvas::kHeight / 2};
    long before = g_allocs;
    for (auto _ : state) {
        switch (part) {
            case FramePart::Logic: s.Frames(1); break;
            case FramePart::Render: r->Draw(s.game->world()); break;
            case FramePart::UnchangedCheck: benchmark::DoNotOptimize(r->DrawIfChanged(s.game->world())); break;
            case FramePart::Wake: benchmark::DoNotOptimize(s.game->world().NextWake()); break;
            case FramePart::Route: s.game->RouteInput(); break;
        }
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(g_allocs - before), benchmark::Counter::kAvgIterations);
}

void MainMenu(Session& s) { s.Frames(10); }

BENCHMARK_CAPTURE(BM_Frame, MainMenuLogic, MainMenu, FramePart::Logic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, MainMenuRender, MainMenu, FramePart::Render)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, HudLogic, EnterFloor1, FramePart::Logic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, HudRender, EnterFloor1, FramePart::Render)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, HudUnchangedCheck, EnterFloor1, FramePart::UnchangedCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, HudWake, EnterFloor1, FramePart::Wake)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, HudRoute, EnterFloor1, FramePart::Route)->Unit(benchmark::kMicrosecond);

struct CountingReceiver {
    int seen = 0;
    void On(BaseMsg&) { ++seen; }
};

void BM_BusPumpOfTen(benchmark::State& state) {
    EventManager::Reset();
    CountingReceiver r;
    EventManager::AddDic("GameLvInfoMsg", EventDelegate::Of<&CountingReceiver::On>(&r));
    long pumpAllocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10; ++i) EventManager::AddMsg(std::make_unique<GameLvInfoMsg>());
        long before = g_allocs;
        state.ResumeTiming();
        EventManager::Update();
        pumpAllocs += g_allocs - before;
    }
    // Freeing the delivered messages is the senders' cost; the pump itself allocates nothing.
    state.counters["allocs/pump"] = benchmark::Counter(static_cast<double>(pumpAllocs), benchmark::Counter::kAvgIterations);
    EventManager::Reset();
}
BENCHMARK(BM_BusPumpOfTen);

}  // namespace

BENCHMARK_MAIN();
