// Speed of one tap's search, plain and as the game runs it: a 12 x 10 floor (N = 12) and N x N
// grids with about 20 % walls (N = 64, 128), and a winding 64 x 64 floor, always from one corner
// to the far one.
// Run: build/release/tower_bench --benchmark_filter=SeekPath
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <type_traits>

#include "floors/AStarGrid.h"
#include "floors/AStarLiteral.h"
#include "floors/AStarSearch.h"

namespace {

// The same grid for every run of a size: walls from a fixed seed, with a carved staircase-shaped
// corridor so the far corner is always reachable.
AStarGrid Floor(int n) {
    int w = n, h = n == 12 ? 10 : n;
    AStarGrid g;
    g.Init(w, h);
    std::mt19937 rng(1234u + static_cast<unsigned>(n));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rng() % 100 < 20) g.SetType(x, y, AStarType::Stop);
    int x = 0, y = 0;
    while (x < w - 1 || y < h - 1) {
        g.SetType(x, y, AStarType::Run);
        if (((x + y) % 2 == 0 && x < w - 1) || y == h - 1)
            ++x;
        else
            ++y;
    }
    g.SetType(x, y, AStarType::Run);
    return g;
}

// A winding N x N floor: walls every third column with gaps at alternate ends, so that the search
// must turn back again and again and its least open key keeps rising.
AStarGrid Winding(int n) {
    AStarGrid g;
    g.Init(n, n);
    for (int x = 2; x < n - 1; x += 3)
        for (int y = 0; y < n; ++y)
            if ((x / 3) % 2 == 0 ? y != n - 1 : y != 0) g.SetType(x, y, AStarType::Stop);
    return g;
}

// The game's search must take the very nodes the plain one takes; a bench of a wrong search
// measures nothing.
bool SameAsPlain(AStarGrid g) {
    AStarGrid plainGrid = g;
    AStarLiteral plain;
    AStarSearch fast;
    auto a = plain.SeekPath(plainGrid, false, 0, 0, g.Width() - 1, g.Height() - 1);
    auto b = fast.SeekPath(g, false, 0, 0, g.Width() - 1, g.Height() - 1);
    if (a.has_value() != b.has_value() || plain.closeList.size() != fast.Taken().size()) return false;
    for (size_t i = 0; i < fast.Taken().size(); ++i)
        if (plainGrid.Index(plain.closeList[i]->gridPos.x, plain.closeList[i]->gridPos.y) != fast.Taken()[i]) return false;
    return true;
}

size_t TakenOf(const AStarLiteral& s) { return s.closeList.size(); }
size_t TakenOf(const AStarSearch& s) { return s.Taken().size(); }

template <class Search, AStarGrid (*Make)(int) = Floor>
void Run(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    AStarGrid g = Make(n);
    if (!SameAsPlain(g)) {
        state.SkipWithError("the search differs from the plain one");
        return;
    }
    Search s;
    size_t steps = 0;
    for (auto _ : state) {
        auto p = s.SeekPath(g, false, 0, 0, g.Width() - 1, g.Height() - 1);
        if (!p)
            state.SkipWithError("no path");
        else
            steps = p->size();
        state.counters["taken"] = static_cast<double>(TakenOf(s));
        if constexpr (std::is_same_v<Search, AStarSearch>) state.counters["fallbacks"] = static_cast<double>(s.Fallbacks());
        benchmark::DoNotOptimize(p);
    }
    state.counters["steps"] = static_cast<double>(steps);
}

void BM_SeekPathLiteral(benchmark::State& state) { Run<AStarLiteral>(state); }
void BM_SeekPath(benchmark::State& state) { Run<AStarSearch>(state); }
void BM_SeekPathWindingLiteral(benchmark::State& state) { Run<AStarLiteral, Winding>(state); }
void BM_SeekPathWinding(benchmark::State& state) { Run<AStarSearch, Winding>(state); }

}  // namespace

BENCHMARK(BM_SeekPathLiteral)->Arg(12)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekPath)->Arg(12)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekPathWindingLiteral)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekPathWinding)->Arg(64)->Unit(benchmark::kMicrosecond);
