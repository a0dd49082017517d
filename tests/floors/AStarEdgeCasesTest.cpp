// The pathfinder's rules on small hand-made grids: refusals with and without the dead-end line,
// goals on interaction cells, the neighbour order's tie-breaking, weights and flight. Every case
// runs through each search the game has.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "floors/AStarGrid.h"
#include "floors/AStarLiteral.h"
#include "floors/AStarSearch.h"
#include "platform/Log.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;
using Search = std::function<std::optional<std::vector<AStarNode*>>(AStarGrid&, bool, int, int, int, int)>;

// One row of the test parameter: a label and a factory. Tests see a search only through the Search
// signature, so another implementation can join by adding a row to the instantiation at the end.
struct Searcher {
    const char* name;
    std::function<Search()> make;  // a fresh search object per test
};

// The label becomes the suffix of the test's name, so it must be unique and made of letters,
// digits or underscores, as GoogleTest demands.
std::string Name(const testing::TestParamInfo<Searcher>& info) { return info.param.name; }

class AStarEdgeCases : public testing::TestWithParam<Searcher> {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Throws away lines captured before this test, so that the first log check sees only its
        // own search.
        Log::TakeCaptured();
        search_ = GetParam().make();
    }
    void TearDown() override { Log::SetEcho(true); }

    // The default size makes x 0 to 11 and y 0 to 9 valid; the refusal cases step just past these
    // limits.
    AStarGrid Empty(int w = 12, int h = 10) {
        AStarGrid g;
        g.Init(w, h);
        return g;
    }
    // The path as cells, or nullopt; `log` receives the lines the search wrote.
    std::optional<Cells> Path(AStarGrid& g, int sx, int sy, int ex, int ey, bool hasFly = false) {
        auto p = search_(g, hasFly, sx, sy, ex, ey);
        // Taken before the early return, because the refused searches are the ones whose log
        // matters. Each call replaces log_, so log() speaks of the latest search only.
        log_ = Log::TakeCaptured();
        if (!p) return std::nullopt;
        Cells out;
        // The nodes are turned into plain coordinates at once, so the expectations do not depend
        // on node pointers. The start cell is not part of a path; the goal is its last entry.
        for (const AStarNode* n : *p) out.emplace_back(n->gridPos.x, n->gridPos.y);
        return out;
    }
    const std::vector<std::string>& log() const { return log_; }

    Search search_;
    std::vector<std::string> log_;
};

// A start that is also the goal gives no empty path: the search runs until nothing is left to
// explore and reports a dead end. The parent pointers it leaves in the grid show how far it came.
TEST_P(AStarEdgeCases, GoalOnItsOwnStartExploresEverythingAndReportsADeadEnd) {
    AStarGrid g = Empty(5, 4);
    g.SetType(2, 0, AStarType::Stop);
    g.SetType(2, 1, AStarType::Stop);
    g.SetType(2, 2, AStarType::Stop);
    g.SetType(2, 3, AStarType::Stop);  // the right half is cut off
    EXPECT_EQ(Path(g, 0, 0, 0, 0), std::nullopt);
    EXPECT_EQ(log(), std::vector<std::string>{"死路"});
    // Every cell of the left half was reached and none of the right half.
    for (int y = 0; y < 4; ++y) {
        // The start (0,0) is skipped, as a search leaves its start without a parent.
        for (int x = 0; x < 2; ++x)
            if (x || y) {
                EXPECT_NE(g.GetNode(x, y)->parent, nullptr) << x << "," << y;
            }
        for (int x = 3; x < 5; ++x) EXPECT_EQ(g.GetNode(x, y)->parent, nullptr) << x << "," << y;
    }
}

// An end that cannot be used is refused before any search, and silence in the log is what tells
// this from a dead end. Flight is off throughout, so a Fly cell counts as closed here.
TEST_P(AStarEdgeCases, UnwalkableOrOutsideEndsAreRefusedWithoutALogLine) {
    AStarGrid g = Empty();
    g.SetType(5, 5, AStarType::Stop);
    g.SetType(6, 6, AStarType::Fly);
    g.SetType(7, 7, AStarType::Stop);
    struct Case {
        const char* what;
        int sx, sy, ex, ey;
    };
    for (const Case& c : {Case{"goal Stop", 0, 0, 5, 5}, Case{"goal Fly without flight", 0, 0, 6, 6}, Case{"start Stop", 7, 7, 0, 0},
                          Case{"start Fly without flight", 6, 6, 0, 0}, Case{"goal left of the grid", 0, 0, -1, 0},
                          Case{"goal below the grid", 0, 0, 0, -1}, Case{"goal right of the grid", 0, 0, 12, 0},
                          Case{"goal above the grid", 0, 0, 0, 10}, Case{"start outside", 12, 9, 0, 0}}) {
        EXPECT_EQ(Path(g, c.sx, c.sy, c.ex, c.ey), std::nullopt) << c.what;
        EXPECT_TRUE(log().empty()) << c.what;
    }
    // A grid without cells has no valid position, so even (0,0) lies outside.
    AStarGrid none;  // before any Init
    EXPECT_EQ(Path(none, 0, 0, 0, 0), std::nullopt);
    EXPECT_TRUE(log().empty());
}

TEST_P(AStarEdgeCases, AnEnemyGoalIsReachedButAnEnemyIsNeverPassed) {
    AStarGrid g = Empty();
    g.SetType(1, 0, AStarType::Enemy);
    EXPECT_EQ(Path(g, 0, 0, 1, 0), (Cells{{1, 0}}));
    // A corridor closed by an enemy that is not the goal is a dead end.
    AStarGrid c = Empty(4, 1);
    c.SetType(2, 0, AStarType::Enemy);
    EXPECT_EQ(Path(c, 0, 0, 3, 0), std::nullopt);
    EXPECT_EQ(log(), std::vector<std::string>{"死路"});
}

TEST_P(AStarEdgeCases, PathsFollowTheNeighbourOrderWeightsAndWalls) {
    struct Case {
        const char* what;
        int w, h;
        std::vector<std::pair<int, int>> stops, enemies;
        std::vector<std::pair<std::pair<int, int>, int>> weights;
        int sx, sy, ex, ey;
        Cells path;
    };
    // The weighted cases set a detour against the direct way. Straight through costs 2 steps plus
    // weight 5, that is 7. The detours of 4 and 6 steps are cheaper and win; with the wall made
    // taller the shortest detour has 8 steps, so the weighted cell is crossed. On the empty floor
    // several routes have 5 steps, and only the neighbour order decides for going up first.
    const std::vector<Case> cases = {
        {"empty floor", 12, 10, {}, {}, {}, 0, 0, 3, 2, {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}},
        {"around an enemy that is not the goal", 12, 10, {}, {{2, 0}}, {}, 0, 0, 4, 0, {{1, 0}, {1, 1}, {2, 1}, {3, 1}, {3, 0}, {4, 0}}},
        {"around a weighted cell", 12, 10, {}, {}, {{{1, 0}, 5}}, 0, 0, 2, 0, {{0, 1}, {1, 1}, {2, 1}, {2, 0}}},
        {"the long way round a weighted cell",
         12,
         12,
         {{6, 6}, {6, 4}},
         {},
         {{{6, 5}, 5}},
         5,
         5,
         7,
         5,
         {{5, 6}, {5, 7}, {6, 7}, {7, 7}, {7, 6}, {7, 5}}},
        {"over the weighted cell when the way round is longer",
         12,
         12,
         {{6, 6}, {6, 4}, {6, 7}, {6, 3}},
         {},
         {{{6, 5}, 5}},
         5,
         5,
         7,
         5,
         {{6, 5}, {7, 5}}},
    };
    for (const Case& c : cases) {
        // A new grid for each case keeps walls and weights from leaking into the next one.
        AStarGrid g = Empty(c.w, c.h);
        for (auto [x, y] : c.stops) g.SetType(x, y, AStarType::Stop);
        for (auto [x, y] : c.enemies) g.SetType(x, y, AStarType::Enemy);
        for (auto [cell, wt] : c.weights) g.SetWeight(cell.first, cell.second, wt);
        std::optional<Cells> p = Path(g, c.sx, c.sy, c.ex, c.ey);
        ASSERT_TRUE(p) << c.what;
        EXPECT_EQ(*p, c.path) << c.what;
        EXPECT_TRUE(log().empty()) << c.what;
        // The path's length is the goal's step count, and each entry's parent is the entry before.
        const AStarNode* goal = g.GetNode(c.ex, c.ey);
        // g counts steps and leaves weights out: in the last case the goal has g 2 although the
        // path crosses a cell of weight 5. A weight raises only the f of its own cell.
        EXPECT_EQ(goal->g, static_cast<float>(p->size())) << c.what;
        EXPECT_EQ(goal->f, goal->g + static_cast<float>(goal->weight)) << c.what;
    }
}

// Flight is an argument of the search and not a property of the grid, so one grid serves all four
// calls. This also requires each search to cope with the node values its predecessor left behind.
TEST_P(AStarEdgeCases, FlightOpensFlyCellsAtTheNextSearchWithoutRebuilding) {
    AStarGrid g = Empty(5, 3);
    for (int y = 0; y < 3; ++y) g.SetType(2, y, AStarType::Fly);  // a chasm across the floor
    // Both ends are walkable, so this search starts and fails at the chasm, with a log line; the
    // last call below has its goal in the chasm and is refused silently.
    EXPECT_EQ(Path(g, 0, 1, 4, 1, false), std::nullopt);
    EXPECT_EQ(log(), std::vector<std::string>{"死路"});
    EXPECT_EQ(Path(g, 0, 1, 4, 1, true), (Cells{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(Path(g, 0, 1, 2, 1, true), (Cells{{1, 1}, {2, 1}}));
    EXPECT_EQ(Path(g, 0, 1, 2, 1, false), std::nullopt);
    EXPECT_TRUE(log().empty()) << "a Fly goal without flight is refused before searching";
}

TEST_P(AStarEdgeCases, NodesKeepWhatTheirFirstFindingGaveThem) {
    // From (1,1) on an empty 3 x 3 floor towards (2,2): (1,2) is found first, from the start; its
    // values are never improved afterwards.
    AStarGrid g = Empty(3, 3);
    ASSERT_TRUE(Path(g, 1, 1, 2, 2));
    const AStarNode* n = g.GetNode(1, 2);
    EXPECT_EQ(n->parent, g.GetNode(1, 1));
    // One step from the start and one step short of the goal give g 1, h 1 and f 2.
    EXPECT_EQ(n->g, 1.0f);
    EXPECT_EQ(n->h, 1.0f);
    EXPECT_EQ(n->f, 2.0f);
    EXPECT_EQ(g.GetNode(1, 1)->parent, nullptr);
    // The start keeps f 0 although the goal is two steps away; it gets no estimate of its own.
    EXPECT_EQ(g.GetNode(1, 1)->f, 0.0f);
}

// Both searches face the same expected paths and node values, so a change in tie-breaking in just
// one of them fails its tests.
INSTANTIATE_TEST_SUITE_P(Searches, AStarEdgeCases,
                         testing::Values(Searcher{"Literal",
                                                  [] {
                                                      // The lambda holds the search by shared pointer
                                                      // because std::function must be copyable; copies
                                                      // share one search object, which lives as long as
                                                      // the last of them.
                                                      auto s = std::make_shared<AStarLiteral>();
                                                      return Search([s](AStarGrid& g, bool fly, int a, int b, int c, int d) {
                                                          return s->SeekPath(g, fly, a, b, c, d);
                                                      });
                                                  }},
                                         Searcher{"Fast",
                                                  [] {
                                                      auto s = std::make_shared<AStarSearch>();
                                                      return Search([s](AStarGrid& g, bool fly, int a, int b, int c, int d) {
                                                          return s->SeekPath(g, fly, a, b, c, d);
                                                      });
                                                  }}),
                         Name);

}  // namespace
