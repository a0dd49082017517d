// The pathfinding service: grid life cycle, cell queries at and beyond the edges, flight read
// through the game's flag at every test, and the dead-end line in the log.
#include <gtest/gtest.h>

#include "core/SceneFixture.h"
#include "floors/AStar.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace {

// Keeps the log readable by assertion: echo is off during a test, and SetUp drains the capture, so
// a test that compares all captured lines sees only its own. The world is a member, so gtest
// builds a new one before SetUp and destroys it after TearDown.
class AStarService : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::TakeCaptured();
    }
    void TearDown() override { Log::SetEcho(true); }
    World world_;
};

TEST_F(AStarService, GridLifeCycleAndCellsAtTheEdges) {
    AStar* a = AStar::Instance();
    EXPECT_EQ(a->mapW, 0);
    EXPECT_TRUE(a->IsBoundle(0, 0)) << "no grid before Init";
    EXPECT_EQ(a->GetNode(0, 0), nullptr);
    EXPECT_EQ(a->SeekPath(0, 0, 0, 0), std::nullopt);
    a->SetType(0, 0, AStarType::Stop);  // ignored, nothing to crash on

    a->Init(12, 10);
    EXPECT_EQ(a->mapW, 12);
    EXPECT_EQ(a->mapH, 10);
    struct Edge {
        int x, y;
        bool outside;
    };
    // On a 12 by 10 grid the valid cells are x 0 to 11 and y 0 to 9, so 12 and 10 are the first
    // values past each far edge and -1 the first before each near one.
    for (Edge e : {Edge{0, 0, false}, Edge{11, 9, false}, Edge{12, 0, true}, Edge{0, 10, true}, Edge{-1, 5, true}, Edge{5, -1, true}}) {
        EXPECT_EQ(a->IsBoundle(e.x, e.y), e.outside) << e.x << "," << e.y;
        EXPECT_EQ(a->GetNode(e.x, e.y) == nullptr, e.outside) << e.x << "," << e.y;
        EXPECT_EQ(a->IsRun(e.x, e.y), !e.outside) << e.x << "," << e.y;
        // The setters run on outside cells too and must ignore them. IsEnemyFinal gets the same
        // cell as both cell and goal, so it is true exactly where the Enemy mark was stored.
        a->SetType(e.x, e.y, AStarType::Enemy);
        a->SetWeight(e.x, e.y, 5);
        EXPECT_EQ(a->IsEnemyFinal(e.x, e.y, e.x, e.y), !e.outside) << e.x << "," << e.y;
    }
    AStarNode* n = a->GetNode(11, 9);
    EXPECT_EQ(n->gridPos, (Vec3i{11, 9, 0}));
    EXPECT_EQ(n->type, AStarType::Enemy);
    EXPECT_EQ(n->weight, 5);
    EXPECT_FALSE(a->IsEnemyFinal(11, 9, 10, 9)) << "an enemy cell is final only as the goal";
    a->SetType(3, 3, AStarType::Stop);
    EXPECT_FALSE(a->IsRun(3, 3));

    a->Init(4, 3);  // a new floor starts from fresh cells
    EXPECT_EQ(a->GetNode(3, 2)->type, AStarType::Run);
    EXPECT_EQ(a->GetNode(3, 2)->weight, 0);
    EXPECT_EQ(a->GetNode(4, 0), nullptr);

    a->ClearAllData();
    EXPECT_EQ(a->mapW, 0);
    EXPECT_EQ(a->mapH, 0);
    EXPECT_TRUE(a->IsBoundle(0, 0));
    EXPECT_EQ(a->GetNode(0, 0), nullptr);
    EXPECT_EQ(a->SeekPath(0, 0, 1, 0), std::nullopt);
    // Covers the whole test: searches refused for lack of a grid return no path and also write no
    // dead-end line.
    EXPECT_TRUE(Log::TakeCaptured().empty());
}

TEST_F(AStarService, FlightIsAskedForAtEveryTest) {
    AStar* a = AStar::Instance();
    // A one-row corridor: the flight cell at (1,0) is the sole way from (0,0) to (2,0), so the
    // flag alone decides whether a path exists.
    a->Init(3, 1);
    a->SetType(1, 0, AStarType::Fly);
    EXPECT_FALSE(a->IsRun(1, 0)) << "no flag handed in: no flight";
    bool flying = false;
    // The lambda captures the local by reference, so changing the variable later changes the
    // answers without handing in the flag again.
    a->hasFly = [&] { return flying; };
    EXPECT_FALSE(a->IsRun(1, 0));
    EXPECT_EQ(a->SeekPath(0, 0, 2, 0), std::nullopt);
    EXPECT_EQ(Log::TakeCaptured(), std::vector<std::string>{"死路"});
    flying = true;
    EXPECT_TRUE(a->IsRun(1, 0));
    auto p = a->SeekPath(0, 0, 2, 0);
    ASSERT_TRUE(p);
    // The start cell is not part of a path: going from (0,0) to (2,0) yields (1,0) and (2,0).
    ASSERT_EQ(p->size(), 2u);
    EXPECT_EQ((*p)[0], a->GetNode(1, 0)) << "the path refers to the grid's own nodes";
    EXPECT_EQ((*p)[1], a->GetNode(2, 0));
}

class AStarInScene : public testkit::SceneTest {};

TEST_F(AStarInScene, TheMainSceneCarriesTheServiceWiredToTheGamesFlightFlag) {
    Start();
    AStar* a = AStar::Instance();
    EXPECT_EQ(a->gameObject()->name, "Services");
    a->Init(2, 1);
    a->SetType(1, 0, AStarType::Fly);
    // The flag is changed after the grid is built and marked, so the second answer can differ only
    // if the service reads the game's data at the query.
    gm()->data.hasFly = false;
    EXPECT_FALSE(a->IsRun(1, 0));
    gm()->data.hasFly = true;
    EXPECT_TRUE(a->IsRun(1, 0));
}

}  // namespace
