// Battles through the real executable on a small floor of the test's own: the hero's loss is the
// forecast, the dead monster is saved with the floor and stays dead (after a floor change and in
// a new process), a dangerous monster is refused, the skip setting settles a fight at once, and
// nothing gets through while a battle runs.
#include <cmath>

#include "e2e/E2e.h"
#include "floors/FloorFixture.h"

namespace e2e {
namespace {

using testkit::MapObject;
using testkit::TestMap;

const char* const kDanger = "危险敌人，<color=red>无法攻击</color>";

class BattleE2eTest : public E2eTest {
protected:
    void SetUp() override {
        E2eTest::SetUp();
        // Floor 1, top row first:   . B . . s .     B: a brute (attack 500), s: a second slime
        //                           . . . S . .     S: the slime fought first
        //                           D . . . . U
        TestMap m;
        m.roomId = 1;
        m.w = 6;
        m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0},
                     {"stairParent", "UpStair", "UpStair", 5, 0},
                     {"enemyParent", "GreenSlime", "GreenSlime", 3, 1},
                     {"enemyParent", "GreenSlime", "Brute", 1, 2, json::array({json{{"name", "data.attack"}, {"value", 500}}})},
                     {"enemyParent", "GreenSlime", "GreenSlime", 4, 2}};
        Spit(base_ / "content/Lv/Lv1.tmj", m.Json().dump());
        TestMap up;
        up.roomId = 2;
        up.w = 6;
        up.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, {"stairParent", "UpStair", "UpStair", 5, 0}};
        Spit(base_ / "content/Lv/Lv2.tmj", up.Json().dump());
        // Past the greeting; 100 HP, attack 10, armour 10. Against the slime (35 HP, 18/1):
        // it hits for 8, he hits for 9, 4 blows each, the enemy first: he loses 32.
        Put("Data1/MainData", json{{"isNew", false}, {"isFirstOpenDoor", false}, {"hp", 100}, {"attack", 10}, {"armor", 10}}.dump());
    }
    // The shipped coin, but resting `rest` seconds before homing: time to act while it is out.
    void SlowCoins(double rest) {
        json t = json::parse(Slurp(fs::path(TOWER_CONTENT_DIR) / "Templates/DropCoin.json"));
        for (json& c : t["components"])
            if (c["type"] == "DropCoin") {
                c["stopMinTimer"] = static_cast<int>(rest * 10);
                c["stopMaxTimer"] = static_cast<int>(rest * 10) + 1;
            }
        Spit(base_ / "content/Templates/DropCoin.json", t.dump());
    }
    // The coins' total in a dump: the hero's and those on their way.
    static int CoinsOut(const json& d) {
        int n = 0;
        for (const json& c : d["coins"]) n += c["value"].get<int>();
        return n;
    }
    static double Dist(const json& coin, const json& hero) {
        return std::hypot(coin["x"].get<double>() - hero["x"].get<double>(), coin["y"].get<double>() - hero["y"].get<double>());
    }
    RunResult Run(const json& steps) { return Script(steps, {"--content", (base_ / "content").string()}); }
    static json Tap(int x, int y) { return {{"tapCell", {x, y}}}; }
    static json Key(const char* k) { return {{"key", k}}; }
    // The two lines of the first-kill hint, dismissed.
    static std::vector<json> DismissHint() { return {Wait(0.7), Key("Space"), Wait(0.7), Key("Space"), Wait(0.8)}; }
};

TEST_F(BattleE2eTest, TheHeroLosesTheForecastAndTheDeadSlimeStaysDead) {
    json steps = Then(InGame(), {Dump(), Tap(3, 1), Wait(1.0), Dump(),
                                 // During the battle: a tap, a key and a panel button do nothing.
                                 Tap(0, 2), Key("Up"), Click("GamePanel/RPanel/Setting/Image"), Frames(2), Dump(), Wait(5.0), Dump()});
    for (const json& s : DismissHint()) steps.push_back(s);
    steps = Then(steps, {Dump(), Tap(5, 0), Wait(2.5), Tap(0, 0), Wait(2.5), Dump(),
                         // The second slime: the hint was given once and for all.
                         Tap(4, 2), Wait(6.0), Dump()});
    RunResult r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    json start = r.Dump(0), fighting = r.Dump(1), blocked = r.Dump(2), won = r.Dump(3), hint = r.Dump(4), back = r.Dump(5),
         second = r.Dump(6);

    ASSERT_EQ(start["enemies"].size(), 3u);
    json slime = start["enemies"][0];
    EXPECT_EQ(slime["name"], "绿史莱姆");
    EXPECT_EQ(slime["cell"], json({3, 1}));
    EXPECT_EQ(slime["isDie"], false);
    EXPECT_EQ(slime["forecast"], (json{{"attackPlayerNum", "32"},
                                       {"attackPlayerBombOriNum", 0},
                                       {"damageNum", 14},
                                       {"towDamageNum", 4},
                                       {"towDamage", 8},
                                       {"attackMyNum", 36},
                                       {"critical", "14"}}));
    EXPECT_EQ(start["enemies"][1]["attack"], 500) << "a floor property overrides the template";
    EXPECT_EQ(start["grid"]["type"][3 + 1 * 6], 3) << "the slime's cell is an enemy cell";

    EXPECT_EQ(fighting["isBattle"], true);
    EXPECT_EQ(fighting["hero"]["cell"], json({2, 1}));
    EXPECT_LT(fighting["hero"]["hp"].get<int>(), 100);
    EXPECT_TRUE(fighting["sounds"].is_array() && std::count(fighting["sounds"].begin(), fighting["sounds"].end(), "beHurtClip") >= 1)
        << fighting["sounds"];

    EXPECT_EQ(blocked["isBattle"], true);
    EXPECT_EQ(blocked["hero"]["cell"], json({2, 1}));
    EXPECT_EQ(blocked["path"], json::array());
    EXPECT_EQ(blocked["panels"], fighting["panels"]) << "no panel opens during a battle";

    EXPECT_EQ(start["data"]["coin"], 0);
    EXPECT_EQ(fighting["data"]["coin"], 0) << "no coin before the death";
    EXPECT_EQ(fighting["coins"], json::array());
    EXPECT_EQ(won["isBattle"], false);
    EXPECT_EQ(won["hero"]["hp"], 100 - 32);
    EXPECT_EQ(won["data"]["coin"], slime["dropCoin"]) << "the slime's coins reached the hero";
    EXPECT_EQ(won["coins"], json::array());
    EXPECT_EQ(won["enemies"][0]["isDie"], true);
    EXPECT_LE(won["enemies"][0]["currHp"].get<int>(), 0);
    EXPECT_EQ(won["grid"]["type"][3 + 1 * 6], 0) << "the cell is free again";
    EXPECT_EQ(won["dialog"], (json{{"name", "龙宝"}, {"text", "勇者大人，和敌人打架需要漫长的攻击等待"}}));
    EXPECT_EQ(hint["dialog"], nullptr);

    EXPECT_EQ(back["floor"], 1);
    EXPECT_EQ(back["enemies"][0]["isDie"], true);
    EXPECT_EQ(back["hero"]["hp"], 68);
    for (const json& o : back["objects"])
        if (o["group"] == "enemyParent" && o["index"] == 0) {
            EXPECT_EQ(o["active"], false);
        }
    EXPECT_EQ(back["grid"]["type"][3 + 1 * 6], 0);
    // The second slime costs 32 again (68 HP: 9 blows to fell him, still 4 to fell it).
    EXPECT_EQ(back["enemies"][2]["forecast"]["attackPlayerNum"], "32");
    EXPECT_EQ(back["data"]["coin"], slime["dropCoin"]);
    EXPECT_EQ(second["hero"]["hp"], 36);
    EXPECT_EQ(second["data"]["coin"], 2 * slime["dropCoin"].get<int>());
    EXPECT_EQ(second["enemies"][2]["isDie"], true);
    EXPECT_EQ(second["dialog"], nullptr) << "the first-kill hint comes once";

    json room = GetJson("Data1/Room1");
    ASSERT_TRUE(room["enemyData"].is_array());
    ASSERT_EQ(room["enemyData"].size(), 3u);
    EXPECT_EQ(room["enemyData"][0]["isDie"], true);
    EXPECT_EQ(room["enemyData"][1]["isDie"], false);
    EXPECT_EQ(room["enemyData"][2]["isDie"], true);
    EXPECT_EQ(GetJson("Data1/MainData")["hp"], 36);
    EXPECT_EQ(GetJson("Data1/MainData")["coin"], 2 * slime["dropCoin"].get<int>()) << "saved when the last coin landed";

    // A new process reads the same: both slimes gone, the brute still there.
    RunResult again = Run(Then(InGame(), {Dump()}));
    ASSERT_EQ(again.status, 0) << again.err;
    json d = again.LastDump();
    EXPECT_EQ(d["data"]["coin"], 2 * slime["dropCoin"].get<int>());
    EXPECT_EQ(d["enemies"][0]["isDie"], true);
    EXPECT_EQ(d["enemies"][1]["isDie"], false);
    EXPECT_EQ(d["enemies"][2]["isDie"], true);
    for (const json& o : d["objects"])
        if (o["group"] == "enemyParent") {
            EXPECT_EQ(o["active"], o["index"] == 1) << o;
        }
}

TEST_F(BattleE2eTest, ADangerousMonsterIsRefusedAndNothingChanges) {
    RunResult r = Run(Then(InGame(), {Dump(), Tap(1, 2), Wait(1.0), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json before = r.Dump(0), after = r.Dump(1);
    EXPECT_EQ(before["enemies"][1]["forecast"]["attackPlayerNum"], "490") << "one blow of 490 fells him";
    EXPECT_EQ(after["isBattle"], false);
    EXPECT_EQ(after["notices"], json::array({kDanger}));
    EXPECT_EQ(after["hero"]["hp"], 100);
    EXPECT_EQ(after["enemies"][1], before["enemies"][1]);
    EXPECT_EQ(after["dialog"], nullptr);
    EXPECT_FALSE(Has("Data1/Room1")) << "nothing was saved";
    EXPECT_EQ(GetJson("Data1/MainData")["hp"], 100);
}

TEST_F(BattleE2eTest, TheSkipSettingSettlesTheFightAtOnce) {
    Put("Game/GameData", json{{"isJumpDamageNum", true}}.dump());
    RunResult r = Run(Then(InGame(), {Tap(3, 1), Wait(1.0), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json d = r.LastDump();
    EXPECT_EQ(d["isBattle"], false) << "0.4 s of walking and 0.15 s of battle";
    EXPECT_EQ(d["hero"]["hp"], 68);
    EXPECT_EQ(d["enemies"][0]["isDie"], true);
    EXPECT_EQ(d["dialog"]["name"], "龙宝");
    EXPECT_EQ(GetJson("Data1/Room1")["enemyData"][0]["isDie"], true);
}

TEST_F(BattleE2eTest, ASelfDestructingSlimeStrikesOnceAndItsBlastTakesATenth) {
    TestMap m;
    m.roomId = 1;
    m.w = 6;
    m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0},
                 {"stairParent", "UpStair", "UpStair", 5, 0},
                 {"enemyParent", "GreenSlime", "Frog", 3, 1, json::array({json{{"name", "isBomb"}, {"value", true}}})}};
    Spit(base_ / "content/Lv/Lv1.tmj", m.Json().dump());
    RunResult r = Run(Then(InGame(), {Dump(), Tap(3, 1), Wait(1.5), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json before = r.Dump(0), after = r.Dump(1);
    // One blow of 8, then a tenth of the 92 left: 8 + 9.
    EXPECT_EQ(before["enemies"][0]["forecast"]["attackPlayerNum"], "17");
    EXPECT_EQ(before["enemies"][0]["forecast"]["attackPlayerBombOriNum"], 8);
    EXPECT_EQ(after["isBattle"], false);
    EXPECT_EQ(after["enemies"][0]["isDie"], true);
    EXPECT_EQ(after["enemies"][0]["currHp"], 0) << "it dies of its own blast, not of the hero's blows";
    EXPECT_EQ(after["hero"]["hp"], 100 - 17);
    EXPECT_NE(std::find(after["sounds"].begin(), after["sounds"].end(), "bombClip"), after["sounds"].end()) << after["sounds"];
}

// Every coin of a kill is paid, once: they burst from the monster's cell, rest, home in on the
// hero and land; the hero's count rises by the drop (one more from a magic monster when he holds
// the medal) and the new count is saved, so a new process reads it with the monster still dead.
TEST_F(BattleE2eTest, TheCoinsOfAKillScatterHomeAndArePaidExactly) {
    struct Case {
        const char* name;
        int dropCoin;
        bool isMagic, medal;
        int paid;
    } cases[] = {{"plain", 3, false, false, 3},
                 {"magic with the medal", 3, true, true, 4},
                 {"magic without the medal", 3, true, false, 3},
                 {"plain with the medal", 2, false, true, 2},
                 {"no coins", 0, false, false, 0},
                 // A hostile record's huge purse flies as eight coins that carry it all.
                 {"more coins than fly", 10, true, true, 11},
                 {"a huge purse", 100000, false, false, 100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        TestMap m;
        m.roomId = 1;
        m.w = 6;
        m.objects = {
            {"stairParent", "DownStair", "DownStair", 0, 0},
            {"stairParent", "UpStair", "UpStair", 5, 0},
            {"enemyParent", "GreenSlime", "GreenSlime", 3, 1,
             json::array({json{{"name", "data.dropCoin"}, {"value", c.dropCoin}}, json{{"name", "isMagic"}, {"value", c.isMagic}}})}};
        Spit(base_ / "content/Lv/Lv1.tmj", m.Json().dump());
        Put("Data1/MainData", json{{"isNew", false},
                                   {"isFirstOpenDoor", false},
                                   {"isFirstKillEnemy", false},
                                   {"hp", 100},
                                   {"attack", 10},
                                   {"armor", 10},
                                   {"coin", 7},
                                   {"hasYZXZ", c.medal}}
                                  .dump());
        json steps = Then(InGame(), {Dump(), Tap(3, 1)});
        for (int i = 0; i < 80; ++i) steps = Then(steps, {Wait(0.1), Dump()});
        RunResult r = Run(steps);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<json> d = r.Dumps();
        ASSERT_EQ(d.size(), 81u);
        json before = d.front(), after = d.back();
        const int forecast = std::stoi(before["enemies"][0]["forecast"]["attackPlayerNum"].get<std::string>());
        EXPECT_GT(forecast, 0);

        size_t most = 0;
        bool sawBurst = false, sawHoming = false;
        for (size_t i = 1; i < d.size(); ++i) {
            const json& now = d[i];
            const int coin = now["data"]["coin"].get<int>();
            if (!now["enemies"][0]["isDie"].get<bool>()) {
                EXPECT_EQ(coin, 7) << "time " << now["time"];
                EXPECT_EQ(now["coins"], json::array());
                continue;
            }
            // From the death on, none is lost and none paid twice.
            EXPECT_EQ(coin - 7 + CoinsOut(now), c.paid) << "time " << now["time"] << " " << now["coins"];
            most = std::max(most, now["coins"].size());
            for (const json& k : now["coins"]) {
                if (k["phase"] == "burst") {
                    sawBurst = true;
                    EXPECT_LE(std::hypot(k["x"].get<double>() - 3, k["y"].get<double>() - 1), 1.0) << "it bursts from the monster's cell";
                }
            }
            // Homing: a tenth later one has landed or the nearest is nearer the hero.
            auto nearest = [](const json& at) {
                double best = 1e9;
                for (const json& k : at["coins"])
                    if (k["phase"] == "homing") best = std::min(best, Dist(k, at["hero"]));
                return best;
            };
            if (nearest(now) < 1e9) {
                sawHoming = true;
                if (i + 1 < d.size() && d[i + 1]["coins"].size() >= now["coins"].size()) {
                    EXPECT_LT(nearest(d[i + 1]), nearest(now)) << "time " << now["time"] << " " << now["coins"];
                }
            }
        }
        EXPECT_EQ(most, static_cast<size_t>(std::min(c.paid, 8))) << "all of them scattered";
        EXPECT_EQ(sawBurst, c.paid > 0);
        EXPECT_EQ(sawHoming, c.paid > 0);

        EXPECT_EQ(after["isBattle"], false);
        EXPECT_EQ(after["hero"]["hp"], 100 - forecast);
        EXPECT_EQ(after["enemies"][0]["isDie"], true);
        EXPECT_EQ(after["coins"], json::array());
        EXPECT_EQ(after["data"]["coin"], 7 + c.paid);
        EXPECT_EQ(GetJson("Data1/Room1")["enemyData"][0]["isDie"], true);
        EXPECT_EQ(GetJson("Data1/MainData")["coin"], 7 + c.paid);

        RunResult again = Run(Then(InGame(), {Dump()}));
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.LastDump()["enemies"][0]["isDie"], true);
        EXPECT_EQ(again.LastDump()["data"]["coin"], 7 + c.paid);
        EXPECT_EQ(again.LastDump()["hero"]["hp"], 100 - forecast);
    }
}

// Coins still on their way follow the hero wherever he walks; leaving the floor (stairs or the
// main menu) pays at once those not yet landed, and the save made on leaving holds them.
TEST_F(BattleE2eTest, CoinsStillOutFollowTheHeroAndAreNotLostWhenHeLeaves) {
    SlowCoins(1.5);
    TestMap m;
    m.roomId = 1;
    m.w = 6;
    m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0},
                 {"stairParent", "UpStair", "UpStair", 5, 0},
                 {"enemyParent", "GreenSlime", "GreenSlime", 3, 1, json::array({json{{"name", "data.dropCoin"}, {"value", 5}}})}};
    Spit(base_ / "content/Lv/Lv1.tmj", m.Json().dump());
    auto fresh = [&] {
        fs::remove_all(data_);
        Put("Data1/MainData",
            json{{"isNew", false}, {"isFirstOpenDoor", false}, {"isFirstKillEnemy", false}, {"hp", 100}, {"attack", 10}, {"armor", 10}}
                .dump());
        Put("Game/GameData", json{{"isJumpDamageNum", true}}.dump());
    };

    {
        SCOPED_TRACE("he walks away");
        fresh();
        // The fight is settled at once; the coins rest 1.5 s, while he walks to the far corner.
        RunResult r = Run(Then(InGame(), {Tap(3, 1), Wait(1.0), Dump(), Tap(0, 2), Wait(1.5), Dump(), Wait(2.0), Dump()}));
        ASSERT_EQ(r.status, 0) << r.err;
        json out = r.Dump(0), walked = r.Dump(1), landed = r.Dump(2);
        EXPECT_EQ(out["isBattle"], false);
        EXPECT_EQ(out["coins"].size(), 5u);
        EXPECT_EQ(out["data"]["coin"], 0);
        EXPECT_EQ(walked["hero"]["cell"], json({0, 2}));
        EXPECT_EQ(walked["data"]["coin"].get<int>() + CoinsOut(walked), 5);
        EXPECT_EQ(landed["coins"], json::array());
        EXPECT_EQ(landed["data"]["coin"], 5) << "they found him at his new place";
        EXPECT_EQ(GetJson("Data1/MainData")["coin"], 5);
    }
    {
        SCOPED_TRACE("he takes the stairs");
        fresh();
        RunResult r = Run(Then(InGame(), {Tap(3, 1), Wait(1.0), Dump(), Tap(5, 0), Wait(3.0), Dump()}));
        ASSERT_EQ(r.status, 0) << r.err;
        json out = r.Dump(0), up = r.Dump(1);
        EXPECT_EQ(out["coins"].size(), 5u);
        EXPECT_EQ(up["floor"], 2);
        EXPECT_EQ(up["coins"], json::array());
        EXPECT_EQ(up["data"]["coin"], 5);
        EXPECT_EQ(std::count(up["notices"].begin(), up["notices"].end(), "增加了<color=yellow> 5 </color>金币"), 1) << up["notices"];
        EXPECT_EQ(GetJson("Data1/MainData")["coin"], 5) << "in the save made on leaving";
        EXPECT_EQ(GetJson("Data1/Room1")["enemyData"][0]["isDie"], true);
    }
    {
        SCOPED_TRACE("he goes back to the main menu");
        fresh();
        RunResult r = Run(Then(InGame(), {Tap(3, 1), Wait(1.0), Dump(), Click("GamePanel/RPanel/Setting/Image"), Wait(0.5),
                                          Click("SettingPanel/ReMain"), Wait(3.0), Dump()}));
        ASSERT_EQ(r.status, 0) << r.err;
        json out = r.Dump(0), menu = r.Dump(1);
        EXPECT_EQ(out["coins"].size(), 5u);
        EXPECT_EQ(menu["floor"], nullptr);
        EXPECT_EQ(menu["coins"], json::array());
        EXPECT_EQ(menu["data"]["coin"], 5);
        EXPECT_EQ(GetJson("Data1/MainData")["coin"], 5);
    }
}

// Leaving for the main menu while the hero walks to a monster: the walk stops, no fight starts
// during the fade, and the main menu opens and takes clicks. Whatever moment the settings are
// opened at, he never fights the slime and the menu never stays black.
TEST_F(BattleE2eTest, LeavingForTheMenuWhileWalkingToAMonsterStartsNoFight) {
    for (double delay : {0.0, 0.05, 0.1, 0.15, 0.2, 0.25}) {
        SCOPED_TRACE(delay);
        TearDown();
        SetUp();
        // The slime at (3, 1) is two cells from where he arrives, (0, 1), and 0.4 s away on foot.
        RunResult r = Run(Then(InGame(), {Tap(3, 1), Wait(delay), Click("GamePanel/RPanel/Setting/Image"), Click("SettingPanel/ReMain"),
                                          Wait(2.0), Dump(), Click("MainPanel/Start"), Frames(2), Dump()}));
        ASSERT_EQ(r.status, 0) << r.err;
        json menu = r.Dump(0), slots = r.Dump(1);
        EXPECT_EQ(menu["floor"], nullptr);
        EXPECT_EQ(menu["isBattle"], false);
        EXPECT_NE(std::find(menu["panels"].begin(), menu["panels"].end(), "MainPanel"), menu["panels"].end()) << menu["panels"];
        EXPECT_EQ(std::find(menu["panels"].begin(), menu["panels"].end(), "ChooseLvBlack"), menu["panels"].end()) << menu["panels"];
        EXPECT_NE(std::find(slots["panels"].begin(), slots["panels"].end(), "GameSavePanel"), slots["panels"].end())
            << "the menu takes clicks: " << slots["panels"];
        EXPECT_EQ(GetJson("Data1/Room1")["enemyData"][0]["isDie"], false) << "no fight during the fade";
        EXPECT_EQ(GetJson("Data1/MainData")["hp"], 100);
    }
}

}  // namespace
}  // namespace e2e
