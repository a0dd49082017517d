// The monster kinds of floors 41-60 through the real executable, each on a small floor of the
// test's own: every kind is fought at the forecast it shows, with the flag it is known by; the
// floor-50 boss talks first; the demon king of floor 60 stands over a chasm on three cells, talks,
// fights, speaks his last words and opens the ending.
#include "e2e/E2e.h"
#include "floors/FloorFixture.h"

namespace e2e {
namespace {

using testkit::TestMap;

class TowerTopE2eTest : public E2eTest {
protected:
    static json Tap(int x, int y) { return {{"tapCell", {x, y}}}; }
    static json Key(const char* k) { return {{"key", k}}; }
    static std::vector<json> Talk(int n) {
        std::vector<json> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(Key("Space"));
            out.push_back({{"settle", 5}});
        }
        return out;
    }
    void Hero(int floor, int hp, int attack, int armor) {
        Put("Data1/MainData", json{{"isNew", false}, {"isFirstOpenDoor", false}, {"isFirstKillEnemy", false}, {"quitLv", floor},
                                   {"hp", hp}, {"attack", attack}, {"armor", armor}}
                                  .dump());
        Put("Game/GameData", json{{"isJumpDamageNum", true}}.dump());
    }
    // D . M . U on the bottom row: the hero arrives above the down staircase.
    void Floor(int floor, const char* kind) {
        TestMap m;
        m.roomId = floor;
        m.w = 5;
        m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0},
                     {"stairParent", "UpStair", "UpStair", 4, 0},
                     {"enemyParent", kind, kind, 2, 1}};
        Spit(base_ / "content/Lv" / ("Lv" + std::to_string(floor) + ".tmj"), m.Json().dump());
    }
    RunResult Run(const json& steps) { return Script(steps, {"--content", (base_ / "content").string()}); }
    static bool Open(const json& dump, const char* panel) {
        const json& p = dump["panels"];
        return std::find(p.begin(), p.end(), panel) != p.end();
    }
};

TEST_F(TowerTopE2eTest, EveryKindOfTheTopFightsAtItsForecastWithItsFlag) {
    enum Flag { None, Pierce, First, Bomb, Magic };
    const struct {
        const char* kind;
        const char* name;
        Flag flag;
        int floor, hp, attack, armor;
    } cases[] = {
        {"SoulReaper", "噬魂者", Pierce, 41, 4000, 260, 265}, {"RedKnight", "赤焰骑士", None, 42, 4000, 260, 265},
        {"LavaSlime", "熔岩史莱姆", Bomb, 43, 4000, 260, 265}, {"Mimic", "宝箱怪", Magic, 44, 4000, 260, 265},
        {"DemonGeneral", "魔将", None, 51, 6000, 330, 335},   {"ArchMage", "大魔导师", First, 52, 6000, 330, 335},
        {"Lich", "巫妖", Pierce, 53, 6000, 330, 335},         {"DemonEye", "爆裂魔眼", Bomb, 54, 6000, 330, 335},
    };
    // One floor per kind: a floor's record keeps its dead monster for the next run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Floor(c.floor, c.kind);
        Hero(c.floor, c.hp, c.attack, c.armor);
        RunResult r = Run(Then(InGame(), {Dump(), Tap(2, 1), {{"settle", 20}}, Dump()}));
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.Dumps().size(), 2u);
        json before = r.Dump(0), after = r.Dump(1);
        ASSERT_EQ(before["floor"], c.floor);
        ASSERT_EQ(before["enemies"].size(), 1u);
        const json& e = before["enemies"][0];
        EXPECT_EQ(e["name"], std::string(c.name));
        EXPECT_EQ(e["currHp"], e["maxHp"]);
        EXPECT_EQ(e["isNoArmor"], c.flag == Pierce);
        EXPECT_EQ(e["isForAttack"], c.flag == First);
        EXPECT_EQ(e["isBomb"], c.flag == Bomb);
        if (c.flag == Bomb) {
            EXPECT_GT(e["bombHp"].get<double>(), 0.0);
        }
        const std::string forecast = e["forecast"]["attackPlayerNum"];
        ASSERT_NE(forecast, "???") << "affordable for a hero of the block's strength";
        EXPECT_GT(std::stoi(forecast), 0) << "and not harmless";

        EXPECT_EQ(after["enemies"][0]["isDie"], true);
        EXPECT_EQ(after["hero"]["hp"], c.hp - std::stoi(forecast)) << "the fight costs its forecast";
    }
}

TEST_F(TowerTopE2eTest, TheMirrorDemonOfFloorFiftyTalksFirstAndHisLastLineStartsTheFight) {
    Floor(50, "MirrorDemon");
    // The reference hero at the boss of floor 50: he must pay between half and nine tenths.
    Hero(50, 2875, 313, 296);
    json steps = Then(InGame(), {Dump(), Tap(2, 1), {{"settle", 5}}, Dump()});
    steps = Then(steps, Talk(3));
    steps = Then(steps, {Dump()});
    steps = Then(steps, Talk(1));
    steps = Then(steps, {{{"settle", 20}}, Dump()});
    RunResult r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.Dumps().size(), 4u);
    json before = r.Dump(0), talk = r.Dump(1), last = r.Dump(2), after = r.Dump(3);
    const std::string forecast = before["enemies"][0]["forecast"]["attackPlayerNum"];
    ASSERT_NE(forecast, "???");
    EXPECT_GT(std::stoi(forecast), 2875 / 2) << "the block's exam";
    EXPECT_LT(std::stoi(forecast), 2875 * 9 / 10) << "tight, never impossible";

    EXPECT_EQ(talk["dialog"], (json{{"name", "幻镜魔"}, {"text", "欢迎来到第五十层。能带着满身的伤走到这里，魔王大人一定很满意"}}));
    EXPECT_EQ(talk["hero"]["hp"], 2875) << "nothing is fought while he talks";
    EXPECT_EQ(last["dialog"]["name"], "幻镜魔");
    EXPECT_NE(last["dialog"]["text"].get<std::string>().find("打碎吾这面镜子"), std::string::npos) << last["dialog"];
    EXPECT_EQ(last["enemies"][0]["isDie"], false);

    EXPECT_EQ(after["dialog"], nullptr);
    EXPECT_EQ(after["enemies"][0]["isDie"], true) << "the dialogue's end starts the fight";
    EXPECT_EQ(after["hero"]["hp"], 2875 - std::stoi(forecast));
}

TEST_F(TowerTopE2eTest, TheDemonKingOverHisChasmTalksFightsSpeaksHisLastWordsAndTheEndingOpens) {
    // Floor 60, 5 x 3: the king on the top row's middle with a chasm cell under each wing; the hero
    // arrives at (0, 1) and is led below the king's middle cell.
    TestMap m;
    m.roomId = 60;
    m.w = 5;
    m.upDoor = "";
    m.ground = {".#.#."};
    m.fly = {".#.#."};
    m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, {"enemyParent", "DemonKing60", "DemonKing60", 2, 2}};
    Spit(base_ / "content/Lv/Lv60.tmj", m.Json().dump());
    // The reference hero as the walkthrough brings him to the king.
    const int hp = 4516;
    Hero(60, hp, 454, 407);
    json steps = Then(InGame(), {Dump(), Tap(2, 2), {{"settle", 5}}, Dump()});
    steps = Then(steps, Talk(5));
    steps = Then(steps, {{{"settle", 20}}, Dump()});
    steps = Then(steps, Talk(3));
    steps = Then(steps, {Dump()});
    steps = Then(steps, Talk(1));
    steps = Then(steps, {Dump()});
    RunResult r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.Dumps().size(), 5u);
    json before = r.Dump(0), talk = r.Dump(1), words = r.Dump(2), lastWord = r.Dump(3), ending = r.Dump(4);

    ASSERT_EQ(before["enemies"].size(), 1u);
    EXPECT_EQ(before["enemies"][0]["name"], "魔王");
    const std::string forecast = before["enemies"][0]["forecast"]["attackPlayerNum"];
    ASSERT_NE(forecast, "???") << "the final exam can be passed by a hero of the top's strength";
    EXPECT_GT(std::stoi(forecast), hp / 2) << "and it is an exam";
    EXPECT_LT(std::stoi(forecast), hp * 9 / 10) << "that the reference hero passes with a margin";
    EXPECT_EQ(before["data"]["isClear"], false);

    EXPECT_EQ(talk["dialog"]["name"], "魔王");
    EXPECT_NE(talk["dialog"]["text"].get<std::string>().find("六十层等你"), std::string::npos) << "he keeps the first floor's promise";
    EXPECT_EQ(talk["hero"]["cell"], json({2, 1})) << "beside his middle cell, the only one on firm ground";
    EXPECT_EQ(talk["hero"]["hp"], hp);

    EXPECT_EQ(words["enemies"][0]["isDie"], true) << "his lines before the fight are over and the fight is fought";
    EXPECT_EQ(words["hero"]["hp"], hp - std::stoi(forecast)) << "at its forecast";
    EXPECT_EQ(words["dialog"]["name"], "魔王") << "his last words follow";
    EXPECT_FALSE(Open(words, "EndingPanel"));

    EXPECT_NE(lastWord["dialog"]["text"].get<std::string>().find("惊喜"), std::string::npos) << lastWord["dialog"];
    EXPECT_FALSE(Open(lastWord, "EndingPanel")) << "the ending waits for his last line";
    EXPECT_TRUE(Open(ending, "EndingPanel")) << ending["panels"].dump();
    EXPECT_EQ(ending["data"]["isClear"], true);
}

}  // namespace
}  // namespace e2e
