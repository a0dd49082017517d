// The bosses of floors 30 and 40 through the real executable, each on a small floor of the test's
// own: tapped, the boss speaks his lines first, and the last line starts the fight, which costs
// the forecast shown before it.
#include "e2e/E2e.h"
#include "floors/FloorFixture.h"

namespace e2e {
namespace {

using testkit::TestMap;

class BossE2eTest : public E2eTest {
protected:
    static json Tap(int x, int y) { return {{"tapCell", {x, y}}}; }
    static std::vector<json> Talk(int n) {
        std::vector<json> out;
        for (int i = 0; i < n; ++i) {
            out.push_back({{"tapScreen", {640, 160}}});
            out.push_back(Wait(0.7));
        }
        return out;
    }
};

TEST_F(BossE2eTest, EachBossTalksFirstAndHisLastLineStartsTheFightAtItsForecast) {
    const struct {
        const char* kind;
        int floor;
        const char* name;
        const char* firstLine;
        int hp, attack, armor;
    } cases[] = {
        {"CurseWitch", 30, "诅咒魔女", "呵呵，替公主挡下了诅咒，居然还能爬到第三十层", 3000, 150, 155},
        // The reference route's hero as he reaches the sword saint (content/README.md, floor 40).
        {"SwordSaint", 40, "剑圣", "我在第四十层等了上百年，你是第一个站到我面前的人", 2389, 259, 248},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // D . B . U on the bottom row: the hero arrives above the down staircase.
        TestMap m;
        m.roomId = c.floor;
        m.w = 5;
        m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0},
                     {"stairParent", "UpStair", "UpStair", 4, 0},
                     {"enemyParent", c.kind, c.kind, 2, 1}};
        Spit(base_ / "content/Lv" / ("Lv" + std::to_string(c.floor) + ".tmj"), m.Json().dump());
        Put("Data1/MainData", json{{"isNew", false}, {"isFirstOpenDoor", false}, {"quitLv", c.floor}, {"hp", c.hp},
                                   {"attack", c.attack}, {"armor", c.armor}}
                                  .dump());
        Put("Game/GameData", json{{"isJumpDamageNum", true}}.dump());
        json steps = Then(InGame(), {Dump(), Tap(2, 1), Wait(1.0), Dump()});
        steps = Then(steps, Talk(3));
        steps = Then(steps, {Dump()});
        steps = Then(steps, Talk(1));
        steps = Then(steps, {Wait(0.5), Dump()});
        RunResult r = Script(steps, {"--content", (base_ / "content").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.Dumps().size(), 4u);
        json before = r.Dump(0), talk = r.Dump(1), last = r.Dump(2), after = r.Dump(3);
        ASSERT_EQ(before["floor"], c.floor);
        ASSERT_EQ(before["enemies"].size(), 1u);
        const std::string forecast = before["enemies"][0]["forecast"]["attackPlayerNum"];
        ASSERT_NE(forecast, "???") << "the fight is affordable for a hero of the block's strength";
        EXPECT_GT(std::stoi(forecast), c.hp / 2) << "and it is the block's exam";

        EXPECT_EQ(talk["dialog"], (json{{"name", c.name}, {"text", c.firstLine}}));
        EXPECT_EQ(talk["hero"]["hp"], c.hp) << "nothing is fought while he talks";
        EXPECT_EQ(last["dialog"]["name"], c.name);
        EXPECT_EQ(last["enemies"][0]["isDie"], false);

        EXPECT_TRUE(after["dialog"].is_null() || after["dialog"]["name"] != c.name) << "his dialogue is over";
        EXPECT_EQ(after["enemies"][0]["isDie"], true) << "the dialogue's end starts the fight";
        EXPECT_EQ(after["hero"]["hp"], c.hp - std::stoi(forecast));
    }
}

}  // namespace
}  // namespace e2e
