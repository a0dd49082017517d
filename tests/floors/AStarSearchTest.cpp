// The game's search held to the plain one on thousands of generated floors: the same result, the
// same sequence of taken nodes, the same values left on every node, the same log lines.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "floors/AStarLiteral.h"
#include "floors/AStarSearch.h"
#include "platform/Log.h"

namespace {

struct Floor {
    int w = 12, h = 10;
    std::vector<AStarType> types;
    std::vector<int> weights;
};

// Walls, flight-only patches, interaction cells and weights in random proportions; some floors
// get a wall line that cuts them in two, so that goals beyond it are unreachable.
Floor Generate(std::mt19937& rng, int w, int h) {
    Floor f;
    f.w = w;
    f.h = h;
    f.types.assign(static_cast<size_t>(w * h), AStarType::Run);
    f.weights.assign(static_cast<size_t>(w * h), 0);
    auto chance = [&](unsigned percent) { return rng() % 100 < percent; };
    unsigned walls = rng() % 40, fly = rng() % 15, enemy = rng() % 10, weighted = rng() % 30;
    for (size_t i = 0; i < f.types.size(); ++i) {
        if (chance(walls))
            f.types[i] = AStarType::Stop;
        else if (chance(fly))
            f.types[i] = AStarType::Fly;
        else if (chance(enemy))
            f.types[i] = AStarType::Enemy;
        if (chance(weighted)) f.weights[i] = static_cast<int>(rng() % 10);
    }
    if (chance(20)) {
        int cut = static_cast<int>(rng() % static_cast<unsigned>(w));
        for (int y = 0; y < h; ++y) f.types[static_cast<size_t>(y * w + cut)] = AStarType::Stop;
    }
    return f;
}

void Build(const Floor& f, AStarGrid& g) {
    g.Init(f.w, f.h);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            g.SetType(x, y, f.types[static_cast<size_t>(y * f.w + x)]);
            g.SetWeight(x, y, f.weights[static_cast<size_t>(y * f.w + x)]);
        }
}

long CellOf(const AStarGrid& g, const AStarNode* n) { return n ? static_cast<long>(g.Index(n->gridPos.x, n->gridPos.y)) : -1; }

// Runs one search through both and reports the first difference, or "".
std::string Compare(AStarGrid& lg, AStarLiteral& literal, AStarGrid& fg, AStarSearch& fast, bool fly, int sx, int sy, int ex, int ey,
                    size_t& takenTotal) {
    auto lp = literal.SeekPath(lg, fly, sx, sy, ex, ey);
    std::vector<std::string> llog = Log::TakeCaptured();
    auto fp = fast.SeekPath(fg, fly, sx, sy, ex, ey);
    std::vector<std::string> flog = Log::TakeCaptured();
    if (llog != flog) return "log lines differ";
    if (lp.has_value() != fp.has_value()) return "one found a path, the other did not";
    if (lp) {
        if (lp->size() != fp->size()) return "path lengths differ";
        for (size_t i = 0; i < lp->size(); ++i)
            if (CellOf(lg, (*lp)[i]) != CellOf(fg, (*fp)[i])) return "paths differ at step " + std::to_string(i);
        for (size_t i = 0; i < fp->size(); ++i)
            if ((*fp)[i] != fg.GetNode((*fp)[i]->gridPos.x, (*fp)[i]->gridPos.y)) return "path entry is not the grid's node";
    }
    bool searched = !lg.IsBoundle(sx, sy) && !lg.IsBoundle(ex, ey) && lg.IsRun(sx, sy, fly) && lg.IsRun(ex, ey, fly);
    if (searched) {
        if (literal.closeList.size() != fast.Taken().size()) return "numbers of taken nodes differ";
        for (size_t i = 0; i < literal.closeList.size(); ++i)
            if (CellOf(lg, literal.closeList[i]) != static_cast<long>(fast.Taken()[i]))
                return "taken node " + std::to_string(i) + " differs";
        takenTotal += fast.Taken().size();
    }
    for (size_t i = 0; i < lg.Size(); ++i) {
        const AStarNode &a = lg.At(i), &b = fg.At(i);
        if (a.f != b.f || a.g != b.g || a.h != b.h || CellOf(lg, a.parent) != CellOf(fg, b.parent))
            return "node values differ at cell " + std::to_string(i);
    }
    return "";
}

TEST(AStarSearch, MatchesThePlainSearchOnGeneratedFloors) {
    Log::SetEcho(false);
    Log::TakeCaptured();
    std::mt19937 rng(20240611);
    struct Size {
        int w, h, floors;
    };
    size_t searches = 0, found = 0, deadEnds = 0, takenTotal = 0;
    for (Size s : {Size{12, 10, 3000}, Size{20, 20, 1500}, Size{64, 64, 40}, Size{128, 128, 4}, Size{3, 2, 300}}) {
        for (int n = 0; n < s.floors; ++n) {
            Floor floor = Generate(rng, s.w, s.h);
            AStarGrid lg, fg;
            Build(floor, lg);
            Build(floor, fg);
            AStarLiteral literal;
            AStarSearch fast;
            // Several searches per floor, so that values and stamps left by one meet the next.
            for (int k = 0; k < 3; ++k) {
                int sx = static_cast<int>(rng() % static_cast<unsigned>(s.w)), sy = static_cast<int>(rng() % static_cast<unsigned>(s.h));
                int ex = static_cast<int>(rng() % static_cast<unsigned>(s.w)), ey = static_cast<int>(rng() % static_cast<unsigned>(s.h));
                if (rng() % 10 == 0) ex = sx, ey = sy;   // goal = start
                if (rng() % 10 == 0) ex = s.w, ey = -1;  // outside
                if (rng() % 8 == 0) {                    // an interaction cell as the goal
                    lg.SetType(ex, ey, AStarType::Enemy);
                    fg.SetType(ex, ey, AStarType::Enemy);
                }
                if (!lg.IsBoundle(sx, sy)) {  // most starts walkable, as the hero's cell is
                    lg.SetType(sx, sy, AStarType::Run);
                    fg.SetType(sx, sy, AStarType::Run);
                }
                bool fly = rng() % 2 == 0;
                size_t before = takenTotal;
                std::string diff = Compare(lg, literal, fg, fast, fly, sx, sy, ex, ey, takenTotal);
                ASSERT_EQ(diff, "") << s.w << "x" << s.h << " floor " << n << " search " << k << " from " << sx << "," << sy << " to " << ex
                                    << "," << ey << (fly ? " flying" : "");
                ++searches;
                if (takenTotal != before && literal.closeList.back()->gridPos == Vec3i{ex, ey, 0})
                    ++found;
                else if (takenTotal != before)
                    ++deadEnds;
            }
        }
    }
    // The generator must really exercise both outcomes, at scale.
    EXPECT_GT(found, searches / 4);
    EXPECT_GT(deadEnds, searches / 20);
    EXPECT_GT(takenTotal, 100000u);
    Log::SetEcho(true);
}

TEST(AStarSearch, ASearchOnANewGridStartsFromCleanStamps) {
    AStarGrid big, small;
    big.Init(30, 30);
    small.Init(3, 1);
    AStarSearch s;
    ASSERT_TRUE(s.SeekPath(big, false, 0, 0, 29, 29));
    auto p = s.SeekPath(small, false, 0, 0, 2, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->size(), 2u);
    EXPECT_EQ(s.Taken(), (std::vector<uint32_t>{0, 1, 2}));
}

}  // namespace

// Floors where the least open key keeps rising, so that ties the first attempt let go reach the
// front: walls with gaps at alternate ends that force the search back on itself, weighted bands,
// flight-only and interaction cells. The search must still take exactly the plain search's nodes,
// and the generator must really make it start again.
TEST(AStarSearch, MatchesThePlainSearchWhereTheLeastKeyRises) {
    Log::SetEcho(false);
    Log::TakeCaptured();
    std::mt19937 rng(20261225);
    size_t searches = 0, takenTotal = 0, found = 0;
    uint64_t fallbacks = 0;
    for (int n = 0; n < 120; ++n) {
        const int w = 8 + static_cast<int>(rng() % 57), h = 8 + static_cast<int>(rng() % 57);
        Floor floor = Generate(rng, w, h);
        for (AStarType& t : floor.types)  // few scattered walls, so that the detours are long
            if ((t == AStarType::Stop || t == AStarType::Enemy) && rng() % 12 != 0) t = AStarType::Run;
        const int spacing = 2 + static_cast<int>(rng() % 4);
        for (int x = 1; x < w - 1; x += spacing) {
            const bool gapAtTop = (x / spacing) % 2 == 0;
            for (int y = 0; y < h; ++y)
                if (gapAtTop ? y != 0 : y != h - 1) floor.types[static_cast<size_t>(y * w + x)] = AStarType::Stop;
            const int gy = gapAtTop ? 0 : h - 1;
            for (int gx = x - 1; gx <= x + 1; ++gx) floor.types[static_cast<size_t>(gy * w + gx)] = AStarType::Run;
            if (rng() % 3 == 0) floor.types[static_cast<size_t>(gy * w + x)] = AStarType::Fly;
        }
        for (int band = 0; band < 3; ++band) {
            const int y = static_cast<int>(rng() % static_cast<unsigned>(h));
            const int weight = 1 + static_cast<int>(rng() % 9);
            for (int x = 0; x < w; ++x) floor.weights[static_cast<size_t>(y * w + x)] = weight;
        }
        AStarGrid lg, fg;
        Build(floor, lg);
        Build(floor, fg);
        AStarLiteral literal;
        AStarSearch fast;
        for (int k = 0; k < 3; ++k) {
            const int sx = static_cast<int>(rng() % 2), sy = static_cast<int>(rng() % static_cast<unsigned>(h));
            const int ex = w - 1 - static_cast<int>(rng() % 2), ey = static_cast<int>(rng() % static_cast<unsigned>(h));
            lg.SetType(sx, sy, AStarType::Run);
            fg.SetType(sx, sy, AStarType::Run);
            if (rng() % 6 == 0) {
                lg.SetType(ex, ey, AStarType::Enemy);
                fg.SetType(ex, ey, AStarType::Enemy);
            }
            const bool fly = rng() % 2 == 0;
            const size_t before = takenTotal;
            std::string diff = Compare(lg, literal, fg, fast, fly, sx, sy, ex, ey, takenTotal);
            ASSERT_EQ(diff, "") << w << "x" << h << " floor " << n << " search " << k << " from " << sx << "," << sy << " to " << ex << ","
                                << ey << (fly ? " flying" : "");
            ++searches;
            if (takenTotal != before && literal.closeList.back()->gridPos == Vec3i{ex, ey, 0}) ++found;
        }
        fallbacks += fast.Fallbacks();
    }
    EXPECT_GT(fallbacks, searches / 4);
    EXPECT_GT(found, searches / 5);
    EXPECT_GT(takenTotal, 100000u);
    Log::SetEcho(true);
}
