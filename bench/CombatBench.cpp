// Speed of combat: one forecast, the refresh of every enemy of a full floor (120 monsters, as
// after each change of the hero's hit points), and one frame in the middle of a battle with every
// effect on screen and every overlay shown (logic, then drawing with the software renderer).
// Run: build/release/tower_bench --benchmark_filter=Combat
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "BenchGame.h"
#include "app/Game.h"
#include "combat/BaseEnemy.h"
#include "combat/BattleManager.h"
#include "combat/DamageForecast.h"
#include "core/PoolManager.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "items/CollPlayer.h"
#include "npcs/SayPanel.h"
#include "core/PanelManager.h"
#include "platform/Renderer.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

void BM_CombatForecast(benchmark::State& state) {
    // A spread of fights: plain, medal, armour-piercing, self-destructing, hopeless, harmless.
    ForecastHero heroes[] = {{1000, 20, 5, false}, {1000, 20, 5, true}, {460, 14, 13, false}, {99999, 300, 200, true}};
    ForecastEnemy enemies[] = {{50, 50, 15, 5},
                               {35, 35, 18, 1, true},
                               {60, 60, 30, 5, false, false, true, 0.1f},
                               {2000, 2000, 200, 80, false, true},
                               {120, 120, 65, 15}};
    size_t i = 0;
    for (auto _ : state) {
        const ForecastHero& h = heroes[i % 4];
        const ForecastEnemy& e = enemies[i % 5];
        ++i;
        benchmark::DoNotOptimize(CalculateForecast(h, e));
    }
}
BENCHMARK(BM_CombatForecast);

// Floor 1 of a content folder of its own: stairs on the bottom row, the hero's row free, and ten
// rows of twelve slimes above it.
struct FullFloor {
    fs::path dir = fs::temp_directory_path() / ("tower-combat-bench-" + std::to_string(getpid()));
    std::unique_ptr<Game> game;

    FullFloor() {
        fs::remove_all(dir);
        const int w = 12, h = 12;
        auto layer = [&](const char* n) {
            return json{{"name", n},   {"type", "tilelayer"}, {"width", w},
                        {"height", h}, {"visible", true},     {"data", json(std::vector<int>(w * h, 0))}};
        };
        auto object = [&](const char* cls, int x, int y) {
            return json{{"name", cls}, {"class", cls}, {"x", x * 64}, {"y", (h - 1 - y) * 64}, {"width", 64}, {"height", 64}};
        };
        json stairs = json::array({object("DownStair", 0, 0), object("UpStair", 11, 0)});
        json enemies = json::array();
        for (int y = 2; y < h; ++y)
            for (int x = 0; x < w; ++x) enemies.push_back(object("GreenSlime", x, y));
        json map = {
            {"width", w},
            {"height", h},
            {"tilewidth", 64},
            {"tileheight", 64},
            {"orientation", "orthogonal"},
            {"layers",
             {layer("groundTile"),
              layer("wallTile"),
              layer("flyTile"),
              {{"name", "stairParent"}, {"type", "objectgroup"}, {"objects", stairs}},
              {{"name", "enemyParent"}, {"type", "objectgroup"}, {"objects", enemies}}}},
            {"properties",
             {{{"name", "roomId"}, {"value", 1}},
              {{"name", "upDoor"}, {"value", "stairParent/UpStair"}},
              {{"name", "downDoor"}, {"value", "stairParent/DownStair"}}}},
            {"tilesets", {{{"firstgid", 1}, {"tiles", {{{"id", 0}, {"properties", {{{"name", "picture"}, {"value", "Art/Wall"}}}}}}}}}}};
        fs::create_directories(dir / "content/Lv");
        std::ofstream(dir / "content/Lv/Lv1.tmj") << map.dump();
        Options options;
        options.dataDir = (dir / "data").string();
        options.contentDirs = {(dir / "content").string()};
        std::string error;
        game = EnterFloorOne(options, error);
        if (!game) {
            std::fprintf(stderr, "start: %s\n", error.c_str());
            return;
        }
        GameManager::Instance()->data.isFirstKillEnemy = false;
        // The floor's one-time hint opens a dialogue; no battle runs under one, so close it.
        PanelManager::Close<SayPanel>();
        Frames(30);
    }
    ~FullFloor() {
        game.reset();
        fs::remove_all(dir);
    }
    void Frames(int n) { RunFrames(*game, n); }
    GameObject* Enemies() {
        SceneDataSetting* d = SceneManager::CurrentData();
        return d ? d->enemyParent.get() : nullptr;
    }
};

void BM_CombatRefreshFullFloor(benchmark::State& state) {
    FullFloor f;
    SceneDataSetting* floor = SceneManager::CurrentData();
    if (!floor || !f.Enemies() || f.Enemies()->ChildCount() != 120) {
        state.SkipWithError("the floor of 120 enemies was not built");
        return;
    }
    for (auto _ : state) floor->UpdateAllEnemyInfo();
    state.counters["enemies"] = static_cast<double>(f.Enemies()->ChildCount());
}
BENCHMARK(BM_CombatRefreshFullFloor)->Unit(benchmark::kMicrosecond);

// Render: every overlay shown (the worst case); RenderQuiet: overlays hidden, as by default;
// RenderWindow: every overlay, drawn as the window draws (only where the frame changed).
enum class Part { Logic, Render, RenderQuiet, RenderWindow };

void BM_CombatBattleFrame(benchmark::State& state, Part part) {
    FullFloor f;
    GameManager* gm = GameManager::Instance();
    GameObject* group = f.Enemies();
    if (!group || group->ChildCount() != 120) {
        state.SkipWithError("the floor of 120 enemies was not built");
        return;
    }
    // Every overlay shown; the opponent beside the hero can neither die nor hurt him, so the
    // battle runs for as long as the measurement.
    if (part != Part::RenderQuiet)
        for (size_t i = 0; i < group->ChildCount(); ++i) group->Child(i)->GetComponent<BaseEnemy>()->OpenData();
    BaseEnemy* foe = group->Child(0)->GetComponent<BaseEnemy>();
    foe->Data().currHp = foe->Data().maxHp = 2000000000;
    foe->Data().attack = 0;
    Player* hero = gm->player.get();
    hero->attack = 12;
    foe->UpdateData();
    BattleManager::Instance()->StartBattle(foe);
    if (!gm->isBattle) {
        state.SkipWithError("the battle did not start");
        return;
    }
    // The longer effects kept on screen all the time, besides the battle's own sparks and numbers.
    Vec3 spot = group->Child(5)->Position();
    auto effects = [&] {
        for (const TemplateRef* t : {&gm->dieEff, &gm->enemyBombEff}) {
            bool shown = false;
            for (auto& w : PoolManager::Instance()->pools[t->asset->name()].list) shown = shown || (w && w->activeSelf());
            if (!shown)
                if (GameObject* o = gm->CreateEff(t->asset, spot))
                    if (auto* c = o->GetComponent<CollPlayer>()) c->damage = 0;
        }
    };
    std::unique_ptr<Renderer> r;
    if (part != Part::Logic) {
        Renderer::Options o;
        std::string error;
        r = Renderer::Create(o, error);
        if (!r) {
            state.SkipWithError(error.c_str());
            return;
        }
        effects();
        f.Frames(1);
        r->Draw(f.game->world());
    }
    for (auto _ : state) {
        if (part == Part::Logic) {
            effects();
            f.Frames(1);
        } else {
            state.PauseTiming();
            effects();
            f.Frames(1);
            state.ResumeTiming();
            if (part == Part::RenderWindow) r->DrawIfChanged(f.game->world());
            else r->Draw(f.game->world());
        }
    }
    state.counters["inBattle"] = gm->isBattle ? 1 : 0;
}
BENCHMARK_CAPTURE(BM_CombatBattleFrame, Logic, Part::Logic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CombatBattleFrame, Render, Part::Render)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CombatBattleFrame, RenderQuiet, Part::RenderQuiet)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CombatBattleFrame, RenderWindow, Part::RenderWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
