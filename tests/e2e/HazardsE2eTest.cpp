// Floor hazards through the real executable on small floors written for the test: a turret's
// range and rate, a bullet throwing the hero back, the cannon's one shot and its fireball, the
// bomb against a bush, rubble and ice, and finished hazards staying gone after loading again.
#include <cmath>

#include "e2e/E2e.h"

namespace e2e {
namespace {

// An object to place, in cells with y counted upwards from the bottom row. Its position among the
// things of the same group becomes the index the checks use for it in the dump and the room data,
// so reordering a test's list changes those numbers.
struct Thing {
    const char* group;
    const char* cls;
    int x, y;
    json props = json::array();
};

// A 12 x 3 floor, every cell walkable; the gate at (0, 0), so the hero arrives on (0, 1).
json HazardFloor(const std::vector<Thing>& things) {
    const int w = 12, h = 3;
    json floor = json::array(), empty = json::array();
    // In a Tiled layer 0 means no tile, and 1 is the first tile of the tileset because firstgid is
    // 1. The layer named wallTile carries the ground here; the other two stay empty.
    for (int i = 0; i < w * h; ++i) {
        floor.push_back(1);
        empty.push_back(0);
    }
    auto layer = [&](const char* name, json data) {
        return json{{"type", "tilelayer"}, {"name", name}, {"width", w}, {"height", h}, {"data", data}, {"visible", true}};
    };
    json layers = json::array({layer("groundTile", empty), layer("wallTile", floor), layer("flyTile", empty)});
    // Collects each group once, in order of first use. stairParent is there from the start because
    // the entrance is needed even when no thing names that group.
    std::vector<std::string> groups = {"stairParent"};
    for (const Thing& t : things)
        if (std::find(groups.begin(), groups.end(), t.group) == groups.end()) groups.push_back(t.group);
    for (const std::string& g : groups) {
        json objs = json::array();
        // The downDoor property below refers to this object by group and name, so the two must
        // agree. For the bottom row of 3 the pixel y is (3 - 1 - 0) * 64 = 128.
        if (g == "stairParent")
            objs.push_back({{"name", "Entrance"}, {"class", "Entrance"}, {"x", 0}, {"y", 2 * 64}, {"width", 64}, {"height", 64}});
        // Tiled measures y downwards in pixels, the tests upwards in cells, hence the flip: a
        // thing at (9, 1) lands at x 576, y 64, and one in the top row, cell y 2, at pixel y 0.
        for (const Thing& t : things)
            if (t.group == g)
                objs.push_back(
                    {{"class", t.cls}, {"x", t.x * 64}, {"y", (h - 1 - t.y) * 64}, {"width", 64}, {"height", 64}, {"properties", t.props}});
        layers.push_back({{"type", "objectgroup"}, {"name", g}, {"objects", objs}});
    }
    // The tileset source is relative to the map file, which is why Play puts floors.tsj beside it.
    return {{"type", "map"},
            {"orientation", "orthogonal"},
            {"width", w},
            {"height", h},
            {"tilewidth", 64},
            {"tileheight", 64},
            {"properties", json::array({{{"name", "roomId"}, {"type", "int"}, {"value", 1}},
                                        {{"name", "downDoor"}, {"type", "string"}, {"value", "stairParent/Entrance"}}})},
            {"tilesets", json::array({{{"firstgid", 1}, {"source", "floors.tsj"}}})},
            {"layers", layers}};
}

json TapCell(int x, int y) { return {{"tapCell", {x, y}}}; }
json Range(double r) { return json::array({{{"name", "r"}, {"type", "float"}, {"value", r}}}); }

// The cell kind of (x, y) in a dump's grid (0 Run, 1 Stop, 2 Fly, 3 Enemy).
int Kind(const json& dump, int x, int y) { return dump["grid"]["type"][static_cast<size_t>(y * dump["grid"]["w"].get<int>() + x)]; }

// A missing object is reported as a failure of its own. Without that, the false returned would
// satisfy the checks that expect an object to be gone.
bool ObjectActive(const json& dump, const std::string& group, int index) {
    for (const json& o : dump["objects"])
        if (o["group"] == group && o["index"] == index) return o["active"];
    ADD_FAILURE() << "no object " << group << "/" << index;
    return false;
}

size_t Count(const json& dump, const std::string& kind) {
    size_t n = 0;
    for (const json& s : dump["shots"]) n += s["kind"] == kind;
    return n;
}

class HazardsE2eTest : public E2eTest {
protected:
    // Writes the floor as Lv1 and a save that starts on it, then runs the steps from inside the
    // game. Members of extra replace or add to the save's defaults, as bombNum 1 does for the bomb
    // test.
    RunResult Play(const std::vector<Thing>& things, const std::vector<json>& steps, json extra = json::object()) {
        fs::path root = base_ / "content";
        Spit(root / "Lv/Lv1.tmj", HazardFloor(things).dump());
        // copy_file makes no directories, so it relies on the Lv folder left by writing the map.
        // Overwriting lets a test call Play more than once.
        fs::copy_file(fs::path(TOWER_CONTENT_DIR) / "Lv/floors.tsj", root / "Lv/floors.tsj", fs::copy_options::overwrite_existing);
        json d = {{"isNew", false}, {"hp", 110}, {"attack", 10}, {"armor", 10}, {"quitLv", 1}};
        d.update(extra);
        Put("Data1/MainData", d.dump());
        return Script(Then(InGame(), steps), {"--content", root.string()});
    }
    // Goes out to the main menu and continues the same save within one run of the executable. It
    // takes no dump of its own, so the callers' dump numbers are not shifted.
    static std::vector<json> Reload() {
        return {Click("GamePanel/RPanel/Setting/Image"),
                Click("SettingPanel/ReMain"),
                Wait(1.0),
                Click("MainPanel/Start"),
                Click("GameSavePanel/Content/Enter/Image"),
                Wait(1.0)};
    }
};

TEST_F(HazardsE2eTest, ATurretFiresEveryTenthOfASecondWhileTheHeroIsNearerThanItsRangeAndNeverFarther) {
    // Turret at (9, 1), range 6; burning ground at (6, 1) stops the bullets, so the hero can stand
    // in range. Distances from the row y = 1: x = 2 is 7, x = 3 exactly 6, x = 4 is 5.
    RunResult r = Play({{"speStopItemParent", "FireTurret", 9, 1}, {"speItemParent", "BurningGround", 6, 1}},
                       {TapCell(2, 1), Wait(1.0), Dump(), Wait(1.0), Dump(), TapCell(3, 1), Wait(1.0), Dump(), Wait(1.0), Dump(),
                        TapCell(4, 1), Wait(1.0), Dump(), Wait(0.5), Dump(), TapCell(2, 1), Wait(2.0), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Dumps 0 and 1 are taken at x 2, dumps 2 and 3 at x 3, dumps 4 and 5 at x 4, and dump 6 after
    // the return. Distance 6 must stay quiet too, so the range comparison is strict.
    for (size_t i : {0u, 1u, 2u, 3u}) {
        json d = r.Dump(i);
        EXPECT_EQ(d["shots"], json::array()) << "dump " << i << ": the hero at distance 7 or 6 draws no fire";
    }
    EXPECT_EQ(r.Dump(2)["hero"]["cell"], json::array({3, 1}));
    for (size_t i : {4u, 5u}) {
        json d = r.Dump(i);
        EXPECT_EQ(d["hero"]["cell"], json::array({4, 1})) << "the ground took every bullet";
        EXPECT_EQ(d["hero"]["hp"], 110);
        std::vector<double> xs;
        for (const json& s : d["shots"]) {
            EXPECT_EQ(s["kind"], "FireBullet");
            EXPECT_NEAR(s["y"].get<double>(), 1.0, 1e-3) << "aimed along the row at the hero";
            // The turret is at x 9 and the hero at x 4, so the bullet flies towards -x. 180 and
            // -180 are the same direction, so the sign is dropped.
            EXPECT_NEAR(std::fabs(s["rotation"].get<double>()), 180.0, 0.01) << "its x axis points at the hero";
            xs.push_back(s["x"]);
        }
        // Bullets live from the turret (x 9) to the ground (x ~6.4): at 6 units a second and one
        // every 0.1 s (the frame quantisation may add a frame) they fly 0.6 to 0.7 apart.
        std::sort(xs.begin(), xs.end());
        // The flight is about 9 - 6.4 = 2.6 units long: 0.6 apart that holds 4 or 5 bullets, 0.7
        // apart 3 or 4.
        ASSERT_GE(xs.size(), 3u) << d["shots"].dump();
        EXPECT_LE(xs.size(), 5u) << d["shots"].dump();
        for (size_t k = 1; k < xs.size(); ++k) {
            EXPECT_GE(xs[k] - xs[k - 1], 0.59) << d["shots"].dump();
            EXPECT_LE(xs[k] - xs[k - 1], 0.71) << d["shots"].dump();
        }
        for (double x : xs) EXPECT_GE(x, 6.2) << "no bullet passes the burning ground";
    }
    json back = r.Dump(6);
    EXPECT_EQ(back["hero"]["cell"], json::array({2, 1}));
    EXPECT_EQ(back["shots"], json::array()) << "out of range again: the turret stops";
    EXPECT_TRUE(ObjectActive(back, "speItemParent", 0)) << "bullets never put the ground out";
}

TEST_F(HazardsE2eTest, ABulletThatReachesTheHeroThrowsHimBackToTheArrivalSpotUnhurtAndTheSameTapIsTakenAgain) {
    // The second tap is followed by a dump with no wait, so the whole path is still there to
    // compare. Thrown back to x 0, the hero is 9 cells from the turret and out of range, and the
    // rest of the 3.5 seconds lets the last bullets end.
    RunResult r = Play({{"speStopItemParent", "FireTurret", 9, 1}}, {TapCell(5, 1), Wait(3.5), Dump(), TapCell(5, 1), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    json hit = r.Dump(0);
    EXPECT_EQ(hit["hero"]["cell"], json::array({0, 1})) << "back on the gate's arrival spot";
    EXPECT_NEAR(hit["hero"]["x"].get<double>(), 0.0, 1e-3);
    EXPECT_NEAR(hit["hero"]["y"].get<double>(), 1.0, 1e-3);
    EXPECT_EQ(hit["hero"]["hp"], 110) << "a bullet costs no hit points";
    EXPECT_EQ(hit["path"], json::array()) << "his walk was stopped";
    EXPECT_EQ(hit["shots"], json::array()) << "spent and missed bullets are all put away";
    EXPECT_EQ(r.Dump(1)["path"], json::parse("[[1,1],[2,1],[3,1],[4,1],[5,1]]")) << "the tap on the same cell is not a repeat";
}

TEST_F(HazardsE2eTest, TheCannonFiresOnceAndItsFireballPutsOutTheGroundAndDiesAtTheFirstTurretAndAllStaysGoneAfterLoading) {
    // Cannon (1, 2) facing +x; burning ground (4, 2); turrets (7, 2) and (10, 2) with range 3, so
    // the hero below the cannon at (1, 1) draws no fire.
    std::vector<json> steps = {TapCell(1, 1)};
    // One dump per frame, so the touch and the shot are timed to within a frame. These are dumps 0
    // to 39.
    for (int i = 0; i < 40; ++i) {
        steps.push_back(Frames(1));
        steps.push_back(Dump());
    }
    // Dump 40 follows the shot, 41 comes after walking away and back beside the cannon, which
    // gives it a chance to fire again, and 42 follows the reload.
    for (const json& s : {Wait(1.0), Dump(), TapCell(3, 1), Wait(1.0), TapCell(1, 1), Wait(1.0), Dump()}) steps.push_back(s);
    for (const json& s : Reload()) steps.push_back(s);
    steps.push_back(Dump());
    RunResult r = Play({{"speStopItemParent", "FireCannon", 1, 2},
                        {"speItemParent", "BurningGround", 4, 2},
                        {"speStopItemParent", "FireTurret", 7, 2, Range(3)},
                        {"speStopItemParent", "FireTurret", 10, 2, Range(3)}},
                       steps);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> d = r.Dumps();
    ASSERT_EQ(d.size(), 43u);
    // The touch frees the cannon's cell at once; the fireball leaves 0.15 s later.
    double touched = -1, fired = -1;
    bool groundOutAfterBall = false;
    size_t mostBalls = 0;
    for (size_t i = 0; i < 40; ++i) {
        if (touched < 0 && Kind(d[i], 1, 2) == 0) touched = d[i]["time"];
        size_t balls = Count(d[i], "BigFireball");
        mostBalls = std::max(mostBalls, balls);
        if (fired < 0 && balls > 0) fired = d[i]["time"];
        if (fired >= 0 && !ObjectActive(d[i], "speItemParent", 0)) groundOutAfterBall = true;
        EXPECT_EQ(Count(d[i], "FireBullet"), 0u) << "no turret has the hero in range";
    }
    ASSERT_GE(touched, 0) << "the hero's touch finished the cannon";
    ASSERT_GE(fired, 0) << "a fireball flew";
    // The delay is 0.15 s, but both moments are read from dumps a frame apart, so the measured gap
    // can come out longer. That is why there is more room above than below.
    EXPECT_GE(fired - touched, 0.14);
    EXPECT_LE(fired - touched, 0.19);
    EXPECT_EQ(mostBalls, 1u);
    EXPECT_TRUE(groundOutAfterBall);

    for (size_t i : {40u, 41u, 42u}) {
        const json& e = d[i];
        EXPECT_EQ(e["shots"], json::array()) << "dump " << i << ": one fireball only, and it is gone";
        EXPECT_FALSE(ObjectActive(e, "speStopItemParent", 0)) << "the cannon hides after firing";
        EXPECT_FALSE(ObjectActive(e, "speItemParent", 0)) << "the ground is out";
        EXPECT_FALSE(ObjectActive(e, "speStopItemParent", 1)) << "the first turret is destroyed";
        EXPECT_TRUE(ObjectActive(e, "speStopItemParent", 2)) << "the fireball vanished at the first turret";
        EXPECT_EQ(Kind(e, 1, 2), 0);
        EXPECT_EQ(Kind(e, 7, 2), 0) << "the destroyed turret's cell is walkable";
        EXPECT_EQ(Kind(e, 10, 2), 1);
    }
    // The room lists follow the order of the things within their group: cannon, first turret,
    // second turret, with true for what is still there.
    EXPECT_EQ(d[42]["room"]["speStopItemData"], json::parse("[false,false,true]"));
    EXPECT_EQ(d[42]["room"]["speItemData"], json::parse("[false]"));
    EXPECT_EQ(d[42]["hero"]["hp"], 110);
}

TEST_F(HazardsE2eTest, ABombBesideABushCutsItItsFallBreaksTheRubbleNextToItTheFarIceShattersAndAllStaysGoneAfterLoading) {
    // The bomb at (2, 1) reaches x 1..3: the bush (3, 1) but not the rubble (4, 1) beside it; the
    // ice (10, 1) is far from both, and the rubble (8, 2) is out of the bush's reach.
    std::vector<json> steps = {Dump(), Click("GamePanel/LPanel/Tools/Bomb/Bg"), Frames(2), TapCell(2, 1), Frames(3), Dump(), Wait(1.5),
                               Dump()};
    // Leaving after the 1.5 s wait gives the bush time to fall and the rubble to break first. Dump
    // 0 is the untouched floor, 1 a few frames after the tap, 2 after the fall and 3 after
    // loading.
    for (const json& s : Reload()) steps.push_back(s);
    steps.push_back(Dump());
    RunResult r = Play({{"speStopItemParent", "Bush", 3, 1},
                        {"speStopItemParent", "Rubble", 4, 1},
                        {"speStopItemParent", "IceBlock", 10, 1},
                        {"speStopItemParent", "Rubble", 8, 2}},
                       steps, {{"bombNum", 1}});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.Dumps().size(), 4u);
    json before = r.Dump(0), used = r.Dump(1), after = r.Dump(2), loaded = r.Dump(3);
    EXPECT_EQ(before["room"]["speStopItemData"], json::parse("[true,true,true,true]"));
    EXPECT_EQ(Kind(before, 3, 1), 1);
    EXPECT_EQ(Kind(before, 10, 1), 1);

    EXPECT_EQ(used["data"]["bombNum"], 0);
    // Bush and ice are already recorded as gone within frames of the tap. The rubble at index 1 is
    // left out here, since it goes by the bush's fall and not by the explosion.
    EXPECT_FALSE(used["room"]["speStopItemData"][0].get<bool>()) << "the explosion cut the bush";
    EXPECT_FALSE(used["room"]["speStopItemData"][2].get<bool>()) << "every ice block of the floor shatters";
    EXPECT_EQ(used["hero"]["cell"], json::array({0, 1})) << "choosing the cell is no walk order";

    // A thing that came back on loading would fail here, with that dump's time in the message.
    for (const json* d : {&after, &loaded}) {
        EXPECT_EQ((*d)["room"]["speStopItemData"], json::parse("[false,false,false,true]")) << (*d)["time"];
        for (int i : {0, 1, 2}) EXPECT_FALSE(ObjectActive(*d, "speStopItemParent", i)) << i << " at " << (*d)["time"];
        EXPECT_TRUE(ObjectActive(*d, "speStopItemParent", 3)) << "the rubble out of the bush's reach stays";
        EXPECT_EQ(Kind(*d, 3, 1), 0);
        EXPECT_EQ(Kind(*d, 4, 1), 0);
        EXPECT_EQ(Kind(*d, 10, 1), 0);
        EXPECT_EQ(Kind(*d, 8, 2), 1);
    }
    EXPECT_EQ(loaded["data"]["bombNum"], 0) << "the spent bomb stays spent";
}

// A settle after the touch waits for the cannon's delayed shot and for its fireball: when it
// returns, the fireball has flown and done its work, and a second settle has nothing to wait for.
TEST_F(HazardsE2eTest, SettleWaitsForTheCannonsDelayedShotAndItsFireball) {
    const json settle = {{"settle", 10}};
    // The first settle has to cover the walk, the delay and the flight, since no fixed wait stands
    // between the tap and the dump.
    RunResult r = Play({{"speStopItemParent", "FireCannon", 1, 2},
                        {"speItemParent", "BurningGround", 4, 2},
                        {"speStopItemParent", "FireTurret", 7, 2, Range(3)}},
                       {TapCell(1, 1), settle, Dump(), settle, Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> d = r.Dumps();
    ASSERT_EQ(d.size(), 2u);
    for (const json& e : d) {
        EXPECT_EQ(Count(e, "BigFireball"), 0u) << "no fireball waiting or in flight";
        EXPECT_FALSE(ObjectActive(e, "speItemParent", 0)) << "the fireball put out the ground";
        EXPECT_FALSE(ObjectActive(e, "speStopItemParent", 1)) << "and destroyed the turret";
    }
    // Had the first settle returned too early, the second would have to wait for the rest and push
    // the two dump times apart.
    EXPECT_LT(d[1]["time"].get<double>() - d[0]["time"].get<double>(), 0.2) << "nothing was left to wait for";
}

}  // namespace
}  // namespace e2e
