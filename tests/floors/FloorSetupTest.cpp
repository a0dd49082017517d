// The obstacle grid, object re-marking and the restore of a floor's saved object state, on tiny
// floors written for the test.
#include <gtest/gtest.h>

#include "floors/FloorFixture.h"
#include "floors/ObstacleManager.h"
#include "items/BaseItem.h"
#include "items/BaseSpeItem.h"

namespace {

using testkit::MapObject;
using testkit::TestMap;

// Floor 5, 4 x 3: (0,2) has a ground and a fly tile, (1,1) a wall tile only, (2,0) a ground
// tile; a flight-area key at (3,2), an attack gem on the fly cell (0,2), the down staircase
// at (0,0) and the up staircase at (3,0).
TestMap GridMap() {
    // Rows are written top first while cells count y from the bottom: with h = 3, row r is y = 2 -
    // r. The first ground row therefore marks (0,2) and the last one (2,0).
    TestMap m;
    m.roomId = 5;
    m.ground = {"#...", "....", "..#."};
    m.fly = {"#...", "....", "...."};
    m.wall = {"....", ".#..", "...."};
    // Order matters here: saved state is matched to pickups by index within the group, so Key is
    // entry 0 and Gem entry 1 of itemData.
    m.objects = {{"itemParent", "YellowKey", "Key", 3, 2, {{{"name", "isFlyArea"}, {"value", true}}}},
                 {"itemParent", "AttackGem", "Gem", 0, 2},
                 {"stairParent", "DownStair", "DownStair", 0, 0},
                 {"stairParent", "UpStair", "UpStair", 3, 0}};
    return m;
}

class FloorGrid : public testkit::FloorTest {};

// Checks the final grid after every stage of marking has run. Later stages override earlier ones,
// so each case names the cell where a particular rule has the last word.
TEST_F(FloorGrid, TileLayersThenObjectsGroupByGroupThenStaircaseWeights) {
    WriteMap(GridMap());
    StartQuiet();
    EnterFloor(5);
    ASSERT_EQ(CurrentRoom(), 5);
    ASSERT_EQ(AStar::Instance()->mapW, 4);
    ASSERT_EQ(AStar::Instance()->mapH, 3);
    struct Case {
        int x, y;
        AStarType type;
        int weight;
        const char* why;
    };
    // Type and weight are checked together because they are set by separate rules: a staircase
    // keeps its cell at Run and only raises the weight to 5, while a ground tile changes the type
    // and leaves the weight at 0. The gem's cell (0,2) also carries a ground and a fly tile, so
    // Run there shows that the pickup is applied after the tiles.
    const Case cases[] = {
        {1, 1, AStarType::Run, 0, "a wall tile alone stays walkable"},
        {2, 0, AStarType::Stop, 0, "a ground tile blocks"},
        {3, 2, AStarType::Fly, 5, "a pickup in a flight area: flight only, avoided"},
        {0, 2, AStarType::Run, 5, "a pickup on a fly cell marks it walkable and avoided"},
        {0, 0, AStarType::Run, 5, "the down staircase is avoided"},
        {3, 0, AStarType::Run, 5, "the up staircase is avoided"},
        {2, 1, AStarType::Run, 0, "an empty cell"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypeAt(c.x, c.y), c.type) << c.why;
        EXPECT_EQ(WeightAt(c.x, c.y), c.weight) << c.why;
    }
    // The hero came up: he stands at the down staircase's arrival spot.
    EXPECT_EQ(HeroPos(), (Vec3{0, 1, 0}));
    EXPECT_TRUE(hero()->gameObject()->activeSelf());
}

// The counterpart of the previous test on the same map: with the gem hidden, nothing covers the
// tile marking of (0,2), and the result of ground and fly together becomes visible.
TEST_F(FloorGrid, GroundAndFlyOnOneCellEndFlyAndAnInactivePickupLeavesTheTileKind) {
    WriteMap(GridMap());
    // The record must be on disk before the floor is entered, since the restore reads it then. The
    // second entry, false, belongs to Gem and hides it, while Key stays.
    WriteData("Data1/Room5", {{"itemData", {true, false}}});
    StartQuiet();
    EnterFloor(5);
    ASSERT_EQ(CurrentRoom(), 5);
    EXPECT_FALSE(Object("itemParent/Gem")->activeSelf());
    EXPECT_EQ(TypeAt(0, 2), AStarType::Fly);
    // The avoidance weight of 5 comes from the pickup, not from the tiles, so it is absent along
    // with the gem.
    EXPECT_EQ(WeightAt(0, 2), 0);
    EXPECT_TRUE(Object("itemParent/Key")->activeSelf());
}

// A preview builds a second floor object while the real floor is still in play. The grid and the
// floor service are shared through Instance(), so the test records them before the preview and
// compares them afterwards.
TEST_F(FloorGrid, TheFloorCopyOfThePreviewLeavesTheGridAndTheServicesAlone) {
    WriteMap(GridMap());
    TestMap other;
    other.roomId = 6;
    // Every cell of floor 6 has a ground tile. If the copy marked the shared grid, walkable cells
    // such as (2,1) would turn into Stop and the comparison would fail.
    other.ground = {"####", "####", "####"};
    other.objects = {{"stairParent", "DownStair", "DownStair", 1, 1}};
    other.upDoor = "";
    WriteMap(other);
    StartQuiet();
    EnterFloor(5);
    std::vector<AStarType> before;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) before.push_back(TypeAt(x, y));
    SceneManager* floorService = SceneManager::Instance();
    gm()->LoadMapPre(6);
    // The copy needs frames to run its own set-up. Checking right after LoadMapPre would miss a
    // change to the grid made in a later frame.
    Step(4);
    GameObject* copy = gm()->mapObj.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<SceneManager>(), nullptr) << "the copy's second service removed itself";
    EXPECT_NE(copy->GetComponent<SceneDataSetting>(), nullptr) << "but the copy itself stays";
    EXPECT_EQ(SceneManager::Instance(), floorService);
    EXPECT_EQ(CurrentRoom(), 5);
    std::vector<AStarType> after;
    // Read with the same loops as before the preview, row by row from y = 0, so equal indexes in
    // the two lists mean the same cell.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) after.push_back(TypeAt(x, y));
    EXPECT_EQ(before, after);
    EXPECT_EQ(AStar::Instance()->mapW, 4);
    // The copy's fly layer is hidden too, and its room record was read (a first visit: all there).
    EXPECT_TRUE(copy->Find("Obstacle"));
    // Floor 6 has a staircase but no pickups, so its freshly built list is empty.
    EXPECT_EQ(copy->GetComponent<SceneDataSetting>()->data.itemData.size(), 0u);
}

// A wide object with three markers: at (1,1), (6,1) outside a 4-wide grid, and (0,1).
class FloorMarks : public testkit::FloorTest {
protected:
    // The base SetUp runs first because the templates are written under the content root it
    // prepares. Templates and map must both exist before EnterFloor builds the objects from them.
    void SetUp() override {
        FloorTest::SetUp();
        // Marker positions are offsets from the object. Wide stands at (1,1), so the offsets 0, 5
        // and -1 give x = 1, 6 and 0. The outside marker sits between two valid ones on purpose,
        // which shows whether marking skips it or stops at it.
        WriteContent(
            "Templates/Wide",
            {{"name", "Wide"},
             {"children",
              {{{"name", "Pos"},
                {"children",
                 {{{"name", "0"}, {"pos", {0, 0, 0}}}, {{"name", "1"}, {"pos", {5, 0, 0}}}, {{"name", "2"}, {"pos", {-1, 0, 0}}}}}}}}});
        // Here the outside marker comes first: the object stands at (3,2), so offset -9 gives x =
        // -6 and offset 0 gives the object's own cell.
        WriteContent(
            "Templates/OffGrid",
            {{"name", "OffGrid"},
             {"children", {{{"name", "Pos"}, {"children", {{{"name", "0"}, {"pos", {-9, 0, 0}}}, {{"name", "1"}, {"pos", {0, 0, 0}}}}}}}}});
        TestMap m;
        m.roomId = 5;
        m.objects = {
            {"npcParent", "Wide", "Wide", 1, 1}, {"npcParent", "OffGrid", "Off", 3, 2}, {"stairParent", "DownStair", "DownStair", 0, 0}};
        m.upDoor = "";
        WriteMap(m);
        StartQuiet();
        EnterFloor(5);
    }
};

// Relies on the marking done when the floor was entered. That pass skips an outside marker and
// goes on to the next one, unlike the re-marking through SetAStar tested below.
TEST_F(FloorMarks, GroupMarkingIgnoresOutsideMarkersOneByOne) {
    EXPECT_EQ(TypeAt(1, 1), AStarType::Enemy);
    EXPECT_EQ(TypeAt(0, 1), AStarType::Enemy) << "the marker after an outside one is still marked";
    EXPECT_EQ(TypeAt(3, 2), AStarType::Enemy);
}

// SetAStar walks the markers in order and ends at the first one outside the grid. For Wide, (1,1)
// becomes Fly, x = 6 ends the walk, and (0,1) keeps the Enemy mark from floor entry. Code that
// re-marks an object therefore depends on the order of its markers.
TEST_F(FloorMarks, ReMarkingStopsAtTheFirstMarkerOutsideTheGrid) {
    SceneManager::Instance()->SetAStar(Object("npcParent/Wide"), AStarType::Fly, 0);
    EXPECT_EQ(TypeAt(1, 1), AStarType::Fly);
    EXPECT_EQ(TypeAt(0, 1), AStarType::Enemy) << "markers after the outside one are left";
    SceneManager::Instance()->SetAStar(Object("npcParent/Off"), AStarType::Run, 0);
    EXPECT_EQ(TypeAt(3, 2), AStarType::Enemy) << "a first marker outside the grid changes nothing";
}

// ---- restore ----

class FloorRestore : public testkit::FloorTest {
protected:
    // Three pickups in one row whose order fixes their saved indexes: A is 0, B is 1 and C is 2.
    // The tests below write and read itemData by these positions, so a new pickup has to be
    // appended to keep them valid.
    static TestMap Items() {
        TestMap m;
        m.roomId = 5;
        m.objects = {{"itemParent", "YellowKey", "A", 1, 1},
                     {"itemParent", "Coin", "B", 2, 1},
                     {"itemParent", "BlueKey", "C", 3, 1},
                     {"stairParent", "DownStair", "DownStair", 0, 0}};
        // The map has no up staircase, and an empty name leaves the property out of the map
        // altogether.
        m.upDoor = "";
        return m;
    }
};

// No record is written for the floor, so the restore builds the lists from the children it finds:
// three pickups give three true entries, and groups without children give empty lists.
TEST_F(FloorRestore, FirstVisitListsEveryChildAsPresent) {
    WriteMap(Items());
    StartQuiet();
    EnterFloor(5);
    ASSERT_NE(Room(), nullptr);
    EXPECT_EQ(Room()->data.itemData, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(Room()->data.doorData.empty()) << "an empty group lists nothing";
    EXPECT_TRUE(Room()->data.enemyData.empty());
    EXPECT_TRUE(Room()->data.speItemData.empty()) << "a floor without hazard groups restores without error";
    for (const char* o : {"itemParent/A", "itemParent/B", "itemParent/C"}) EXPECT_TRUE(Object(o)->activeSelf()) << o;
}

TEST_F(FloorRestore, ASavedListHidesByIndexAndAShortListLeavesTheRestAsAuthored) {
    WriteMap(Items());
    // Two entries for three pickups: index 0 hides A, index 1 keeps B, and C has no entry, so it
    // stays active as the map made it.
    WriteData("Data1/Room5", {{"itemData", {false, true}}});
    StartQuiet();
    EnterFloor(5);
    EXPECT_FALSE(Object("itemParent/A")->activeSelf());
    EXPECT_TRUE(Object("itemParent/B")->activeSelf());
    EXPECT_TRUE(Object("itemParent/C")->activeSelf());
    EXPECT_EQ(Room()->data.itemData.size(), 2u) << "entries beyond a saved list are never created";
}

// The length of a saved list is bounded by the number of children in the matching group, so the
// size of a record cannot decide how many entries the floor keeps.
TEST_F(FloorRestore, HugeListsInARoomRecordAreCutToTheFloorsGroupsWithOneLogLineEach) {
    WriteMap(Items());
    {
        // A hostile record: a million pickups and a million enemies on a floor of three pickups.
        std::string items = "[false", enemies = "[{}";
        // Each string already holds its first entry, so starting at 1 gives exactly one million.
        // The closing brackets are added when the file is written.
        for (int i = 1; i < 1000000; ++i) {
            items += ",false";
            enemies += ",{}";
        }
        std::filesystem::create_directories(data_ / "Data1");
        // The stream is a temporary that closes at the end of this statement, so the complete file
        // is on disk before the floor is entered.
        std::ofstream(data_ / "Data1/Room5") << "{\"enemyData\":" << enemies << "],\"itemData\":" << items << "]}";
    }
    StartQuiet();
    EnterFloor(5);
    ASSERT_EQ(CurrentRoom(), 5);
    // The first three entries survive the cut, and all are false. The enemy list shrinks to
    // nothing because the floor has no enemies.
    EXPECT_EQ(Room()->data.itemData, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(Room()->data.enemyData.empty());
    std::vector<std::string> log = Log::TakeCaptured();
    size_t lines = 0;
    // Adds one for each line holding both texts, so unrelated log lines do not disturb the count.
    // A message per surplus entry would give nearly two million instead of 2.
    for (const std::string& l : log) lines += l.find("Room5: ") != std::string::npos && l.find("多余的已忽略") != std::string::npos;
    EXPECT_EQ(lines, 2u) << "one line for the pickups, one for the enemies";
    EXPECT_FALSE(Object("itemParent/A")->activeSelf());
}

// A save made before a pickup and a hazard were appended to the floor: taking them grows the
// record, so they stay gone on the next visit instead of coming back every time.
TEST_F(FloorRestore, PickupsAndHazardsAppendedAfterASaveAreRecordedWhenTaken) {
    TestMap m = Items();
    m.objects.push_back({"speStopItemParent", "IceBlock", "I1", 1, 2});
    m.objects.push_back({"speStopItemParent", "IceBlock", "I2", 2, 2});
    WriteMap(m);
    // Both lists are one entry short of the map: C at index 2 and I2 at index 1 have no saved
    // state and so appear as authored.
    WriteData("Data1/Room5", {{"itemData", {false, true}}, {"speStopItemData", {true}}});
    StartQuiet();
    EnterFloor(5);
    ASSERT_EQ(CurrentRoom(), 5);
    ASSERT_TRUE(Object("itemParent/C")->activeSelf());
    // Stepping on C takes it by contact. The list must grow from two entries to three before index
    // 2 can be set to false, and the existing entries must keep their values.
    HeroTo(3, 1);
    EXPECT_EQ(Room()->data.itemData, (std::vector<bool>{false, true, false}));
    Object("speStopItemParent/I2")->GetComponent<BaseSpeItem>()->FinishSpeItem(false);
    EXPECT_EQ(Room()->data.speStopItemData, (std::vector<bool>{true, false}));
    // The changes so far are in the room's data in memory. Saving writes them out, so that
    // entering the same floor again restores from the grown lists.
    Room()->Save();
    EnterFloor(5);
    struct Expect {
        const char* object;
        bool shown;
    };
    for (Expect e : {Expect{"itemParent/A", false}, {"itemParent/B", true}, {"itemParent/C", false},
                     {"speStopItemParent/I1", true}, {"speStopItemParent/I2", false}})
        EXPECT_EQ(Object(e.object)->activeSelf(), e.shown) << e.object;
}

// A save made before pickups and hazards were appended to the floor: the appended ones, once
// taken, are in the record and stay gone on the next visit.
TEST_F(FloorRestore, APickupOrHazardAppendedAfterTheSaveIsRecordedWhenTaken) {
    TestMap m = Items();
    m.objects.push_back({"speItemParent", "BurningGround", "Old", 1, 2});
    m.objects.push_back({"speItemParent", "BurningGround", "New", 2, 2});
    // The extra row goes on top. Object cells count y from the bottom, so the pickups and
    // staircase stay where they were.
    m.h = 4;
    WriteMap(m);
    TestMap one;
    // This map keeps the default room id 1 and the default door names, so it needs both
    // staircases. It exists to give the hero somewhere to go between the two visits to floor 5.
    one.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, {"stairParent", "UpStair", "UpStair", 3, 0}};
    WriteMap(one);
    // Saved when the floor had two pickups and one hazard, the first pickup taken.
    WriteData("Data1/Room5", {{"itemData", {false, true}}, {"speItemData", {true}}});
    StartQuiet();
    EnterFloor(5);
    ASSERT_EQ(CurrentRoom(), 5);
    ASSERT_TRUE(Object("itemParent/C")->activeSelf());
    ASSERT_TRUE(Object("speItemParent/New")->activeSelf());
    Object("itemParent/C")->GetComponent<BaseItem>()->Collect();
    Object("speItemParent/New")->GetComponent<BaseSpeItem>()->FinishSpeItem(false);
    // A was taken before the save and stays false, B still stands and stays true, and the new
    // third entry records C.
    EXPECT_EQ(Room()->data.itemData, (std::vector<bool>{false, true, false})) << "grown with the untaken pickups standing";
    EXPECT_EQ(Room()->data.speItemData, (std::vector<bool>{true, false}));
    // The next visit restores from the grown lists.
    EnterFloor(1);
    EnterFloor(5);
    ASSERT_EQ(CurrentRoom(), 5);
    EXPECT_FALSE(Object("itemParent/A")->activeSelf());
    EXPECT_TRUE(Object("itemParent/B")->activeSelf());
    EXPECT_FALSE(Object("itemParent/C")->activeSelf()) << "the appended pickup does not come back";
    EXPECT_TRUE(Object("speItemParent/Old")->activeSelf());
    EXPECT_FALSE(Object("speItemParent/New")->activeSelf()) << "the appended hazard does not come back";
}

// Floor 61: two treasures and the award staircase back.
class TreasureRoom : public testkit::FloorTest {
protected:
    // Floor 61 names the award staircase as its down door and has no up door. Floor 7 needs both
    // staircases because leaving through the award staircase brings the hero to its up staircase.
    void SetUp() override {
        FloorTest::SetUp();
        TestMap m;
        m.roomId = 61;
        m.w = 5;
        m.objects = {{"itemParent", "ItemFly", "Fly", 1, 2},
                     {"itemParent", "ItemMaxSpeed", "Speed", 3, 2},
                     {"stairParent", "AwardStair", "AwardStair", 2, 0}};
        m.upDoor = "";
        m.downDoor = "stairParent/AwardStair";
        WriteMap(m);
        TestMap seven;
        seven.roomId = 7;
        seven.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, {"stairParent", "UpStair", "UpStair", 3, 0}};
        WriteMap(seven);
        StartQuiet();
    }
};

TEST_F(TreasureRoom, NoWayOutUntilATreasureIsTakenThenEverythingGoesAndTheWayBackOpens) {
    // Floor 7 is entered first so that the treasure room has a floor to remember: the number is
    // kept in oriLv and is where the award staircase leads.
    EnterFloor(7);
    EnterFloor(61);
    ASSERT_EQ(CurrentRoom(), 61);
    EXPECT_EQ(gm()->data.oriLv, 7);
    EXPECT_FALSE(Object("stairParent/AwardStair")->activeSelf());
    EXPECT_TRUE(Object("itemParent/Fly")->activeSelf());
    PanelManager::Close("SayPanel");
    HeroTo(1, 2);
    EXPECT_FALSE(Object("itemParent/Fly")->activeSelf());
    EXPECT_FALSE(Object("itemParent/Speed")->activeSelf()) << "a treasure takes the others with it";
    EXPECT_TRUE(gm()->data.has61Item);
    EXPECT_TRUE(Object("stairParent/AwardStair")->activeSelf());
    // Speed is hidden but still recorded as true, so the record alone would show it again on the
    // next visit. The has61Item flag is what keeps it hidden.
    EXPECT_EQ(Room()->data.itemData, (std::vector<bool>{false, true})) << "only the taken one is recorded";
    // Later visits: everything hidden and the staircase shown, from has61Item.
    EnterFloor(7);
    EnterFloor(61);
    EXPECT_FALSE(Object("itemParent/Speed")->activeSelf());
    EXPECT_TRUE(Object("stairParent/AwardStair")->activeSelf());
}

TEST_F(TreasureRoom, TheAwardStaircaseLeadsBackToTheFloorBeforeAndOffersTheTreasuresAgain) {
    EnterFloor(7);
    EnterFloor(61);
    PanelManager::Close("SayPanel");
    HeroTo(1, 2);
    ASSERT_TRUE(gm()->data.has61Item);
    HeroTo(2, 0);
    // Stepping on the staircase clears the flag at once, before the transition has run, which is
    // why this is checked ahead of FinishTransition.
    EXPECT_FALSE(gm()->data.has61Item);
    EXPECT_TRUE(PanelManager::IsOpen("ChooseLvBlack"));
    FinishTransition();
    EXPECT_EQ(CurrentRoom(), 7);
    // The award staircase goes down: the hero arrives at floor 7's up staircase.
    EXPECT_EQ(HeroPos(), (Vec3{3, 1, 0}));
}

}  // namespace

namespace {

// Floor set-up's per-floor rules on test floors 27 and 61.
class FloorSetUpRules : public testkit::FloorTest {
protected:
    // Both floors share one plain layout with two staircases, so any difference seen in the tests
    // comes from the rules tied to the floor number and the game's flags.
    void SetUp() override {
        FloorTest::SetUp();
        for (int n : {27, 61}) {
            TestMap m;
            m.roomId = n;
            m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, {"stairParent", "UpStair", "UpStair", 3, 0}};
            WriteMap(m);
        }
        StartQuiet();
    }
    // Follows the panel, its name object and the text component, checking each for null. If one is
    // missing, the caller gets a failed comparison with the expected name instead of a crash.
    std::string Speaker() {
        BasePanel* say = PanelManager::Get("SayPanel");
        GameObject* name = say && say->item ? say->item->Find("Bg/Name") : nullptr;
        Text* t = name ? name->GetComponent<Text>() : nullptr;
        return t ? t->text : "";
    }
};

TEST_F(FloorSetUpRules, Floor27HasItsUpStaircaseOnlyAfterThePrincessEpisode) {
    gm()->data.isEnterPrincess = false;
    EnterFloor(27);
    EXPECT_FALSE(Object("stairParent/UpStair")->activeSelf());
    // Only this flag changes between the two entries. The floor is entered again because set-up
    // decides on the staircase at entry.
    gm()->data.overPrincess = true;
    EnterFloor(27);
    EXPECT_TRUE(Object("stairParent/UpStair")->activeSelf());
}

TEST_F(FloorSetUpRules, TheTreasureRoomGreetsOnEveryEntry) {
    for (int visit = 0; visit < 2; ++visit) {
        EnterFloor(61);
        EXPECT_TRUE(PanelManager::IsOpen("SayPanel")) << "visit " << visit;
        EXPECT_EQ(Speaker(), "龙宝");
        PanelManager::Close("SayPanel");
        EnterFloor(27);
        // Closed after floor 27 as well, so the panel found open on the second visit must have
        // been opened by entering floor 61 again.
        PanelManager::Close("SayPanel");
    }
}

}  // namespace
