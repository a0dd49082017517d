// The hover outline on the map: the cell under a mouse, only while a floor is played and a tap
// there would reach the map; driven through the script runner's hover step and the dump.
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Picture.h"
#include "platform/SpriteRenderer.h"
#include "ui/MapCursor.h"
#include "ui/UiFixture.h"

namespace uitest {
namespace {

json Hover(float x, float y) { return {{"hover", {x, y}}}; }
json Leave() { return {{"hover", nullptr}}; }
json ExpectCursor(json cell) { return {{"expect", {{"cursor", cell}}}}; }

TEST(MapCursorCell, TheCellUnderAPointOfTheMapArea) {
    Camera cam;  // the scene's map camera
    cam.viewport = {256, 64, 768, 640};
    cam.cellSize = 64;
    cam.center = {5.5f, 4.5f};
    struct Case {
        const char* what;
        Vec2 p;
        std::optional<MapCursor::Cell> cell;
    } cases[] = {
        {"top-left pixel", {256.5f, 64.5f}, MapCursor::Cell{0, 9}},
        {"bottom-right pixel", {1023.5f, 703.5f}, MapCursor::Cell{11, 0}},
        {"middle of a cell", {256 + 64 * 2.5f, 64 + 64 * 3.5f}, MapCursor::Cell{2, 6}},
        {"just left of the map", {255.9f, 300}, std::nullopt},
        {"the right edge is outside", {1024, 300}, std::nullopt},
        {"above the map", {500, 63}, std::nullopt},
        {"the bottom edge is outside", {500, 704}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MapCursor::CellUnder(cam, c.p), c.cell) << c.what;
}

class MapCursorTest : public UiTest {
protected:
    // A game already under way: a new one would open with the companion's greeting over the map.
    void StartedGame() { Put("Data1/MainData", R"({"isNew":false,"hp":110,"attack":10,"armor":10,"quitLv":1})"); }
    void EnterGame() {
        StartedGame();
        Start();
        Steps({Frames(1), Click("MainPanel/Start"), Click("GameSavePanel/Content/Enter/Image"), Wait(1.0)});
    }
    MapCursor* cursor() { return game_->world().FindObjectOfType<MapCursor>(); }
};

TEST_F(MapCursorTest, FollowsAMouseOverTheMapOfAFloor) {
    StartedGame();
    Start();
    Steps({Frames(1), Hover(400, 300), ExpectCursor(nullptr)});  // the main menu: no floor
    Steps({Click("MainPanel/Start"), Click("GameSavePanel/Content/Enter/Image"), Hover(400, 300), ExpectCursor(nullptr)});
    Steps({Wait(1.0), ExpectCursor({2, 6})});  // the transition is over: the mouse that waited there shows its cell
    Steps({Hover(700, 400), ExpectCursor({6, 4}), Hover(1023.5f, 703.5f), ExpectCursor({11, 0})});
    Steps({Hover(100, 300), ExpectCursor(nullptr)});  // over the status panel
    Steps({Hover(640, 30), ExpectCursor(nullptr)});   // the floor title above the map
    Steps({Hover(300, 100), ExpectCursor({0, 9}), Leave(), ExpectCursor(nullptr)});

    // What it draws: the outline picture on the cell, above the floor.
    Steps({Hover(400, 300)});
    MapCursor* mc = cursor();
    ASSERT_NE(mc, nullptr);
    GameObject* mark = mc->mark.get();
    ASSERT_NE(mark, nullptr);
    auto* sprite = mark->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->picture.get(), nullptr);
    EXPECT_EQ(sprite->picture.get()->path(), "Art/CellCursor");
    EXPECT_TRUE(mark->activeInHierarchy());
    EXPECT_EQ(mark->Position(), (Vec3{2, 6, 0}));
}

TEST_F(MapCursorTest, HidesWhileMapTapsAreNotAllowedAndComesBackWithoutAMove) {
    EnterGame();
    Steps({Hover(400, 300), ExpectCursor({2, 6})});
    struct Case {
        const char* what;
        std::function<void(bool)> set;  // true: taps blocked
    } cases[] = {
        {"a fight", [&](bool on) { gm()->isBattle = on; }},
        {"taps switched off", [&](bool on) { on ? gm()->NoClick() : gm()->CanClick(); }},
    };
    for (const Case& c : cases) {
        c.set(true);
        EXPECT_EQ(cursor()->WakeAfter(), 0) << c.what << ": an idle window must wake to hide it";
        Frame();
        EXPECT_EQ(cursor()->Shown(), std::nullopt) << c.what;
        EXPECT_EQ(cursor()->WakeAfter(), Behaviour::kNever) << c.what;
        c.set(false);
        EXPECT_EQ(cursor()->WakeAfter(), 0) << c.what;
        Frame();
        EXPECT_EQ(cursor()->Shown(), (MapCursor::Cell{2, 6})) << c.what;
    }
    // A panel over the map takes the taps there: the settings.
    Steps({Click("GamePanel/RPanel/Setting/Image"), Hover(400, 300), ExpectCursor(nullptr)});
}

}  // namespace
}  // namespace uitest
