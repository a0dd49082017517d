// The monster behaviour and the battle service inside the real scene, on a test floor: the
// overlay, damage and death, coin drops, the explosion's damage, the after-battle lines, and the
// battle's rounds, skip mode and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include <fstream>

#include "BuildPaths.h"
#include "combat/BaseEnemy.h"
#include "combat/BattleManager.h"
#include "core/PoolManager.h"
#include "floors/FloorFixture.h"
#include "hero/BattleSeam.h"
#include "items/CollPlayer.h"
#include "items/DropCoin.h"
#include "npcs/SayPanel.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/Widgets.h"
#include "ui/SettingPanel.h"

namespace {

using nlohmann::json;
using testkit::TestMap;

// Anything a test writes to saves, templates or the configuration has to be in place before Enter,
// which starts the game and loads the floor. Enemy() looks the slime up by its path on every call,
// so after TearDown and SetUp a pointer taken earlier must be fetched again.
class EnemyTest : public testkit::FloorTest {
protected:
    // One slime at (2, 1), the hero beside it at (1, 1) with 100 HP, attack 10, armour 10.
    void Enter(const json& props = json::array()) {
        // The props are field values stored on the floor object, such as "data.dropCoin" or
        // "isMagic", and reach the slime when the floor is built.
        TestMap m;
        m.w = 5;
        m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0},
                     {"stairParent", "UpStair", "UpStair", 4, 0},
                     {"enemyParent", "GreenSlime", "GreenSlime", 2, 1, props}};
        WriteMap(m);
        // A template with a name and nothing else, so that dropped coins can be counted by name
        // without any behaviour of their own.
        WriteContent("Templates/TestCoin", json{{"name", "TestCoin"}});
        StartQuiet();
        EnterFloor(1);
        hero()->hp = 100;
        hero()->attack = 10;
        hero()->armor = 10;
        HeroTo(1, 1);
        // The hero's figures were written straight into his fields after the floor was built, so
        // the forecast has to be worked out again with them. Most of the numbers expected below
        // rest on this call.
        Enemy()->UpdateData();
    }
    // Null when the floor has no such object. Overlay and OverlayColor use the result unchecked,
    // so they need the slime to exist.
    BaseEnemy* Enemy() {
        GameObject* o = Object("enemyParent/GreenSlime");
        return o ? o->GetComponent<BaseEnemy>() : nullptr;
    }
    std::string Overlay(const char* path) {
        GameObject* o = Enemy()->info.get()->Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    Color OverlayColor(const char* path) { return Enemy()->info.get()->Find(path)->GetComponent<Text>()->color; }
    // Active instances of a pooled template.
    size_t Shown(const std::string& name) {
        auto& pools = PoolManager::Instance()->pools;
        // Searches with find, because indexing would add an empty pool under the name. A template
        // that was never spawned counts as 0, and references to destroyed objects are passed over.
        auto it = pools.find(name);
        size_t n = 0;
        if (it != pools.end())
            for (auto& w : it->second.list)
                if (w && w->activeSelf()) ++n;
        return n;
    }
    // An empty string stands for no open dialog as well as for a dialog without its name line.
    std::string Dialog() {
        SayPanel* say = PanelManager::Get<SayPanel>();
        GameObject* name = say && say->item ? say->item->Find("Bg/Name") : nullptr;
        return name ? name->GetComponent<Text>()->text : "";
    }
};

TEST_F(EnemyTest, TheOverlayShowsTheForecastAndTheHitPoints) {
    // The coins come from the floor object, so the shipped slime's own purse does not matter here.
    Enter(json::array({json{{"name", "data.dropCoin"}, {"value", 2}}}));
    BaseEnemy* e = Enemy();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->info.get()->activeSelf()) << "hidden until switched on";
    // The slime has 35 hit points, attack 18 and armour 1. The hero's blow is 10 - 1 = 9, so he
    // needs ceil(35 / 9) = 4, while the slime lands 4 x 8 = 32. The critical value is ceil(35 / 3)
    // - 9 + 10 + 1 = 14.
    EXPECT_EQ(Overlay("AttackHp/Num"), "32");
    EXPECT_EQ(Overlay("DamageNum/Num"), "14");
    EXPECT_EQ(Overlay("Damage/Num"), "18");
    EXPECT_EQ(Overlay("Armor/Num"), "1");
    EXPECT_EQ(Overlay("Coin/Num"), "2");
    EXPECT_EQ(Overlay("Name"), "绿史莱姆");
    EXPECT_EQ(Overlay("HpBg/Num"), "35");
    // The total of 32 is above zero but below the hero's 100 hit points, which gives the middle
    // danger colour.
    Color affordable = OverlayColor("AttackHp/Num");
    EXPECT_GT(affordable.g, 0.5f);
    EXPECT_LT(affordable.b, 0.5f) << "yellow";

    e->OpenData();
    EXPECT_TRUE(e->info.get()->activeSelf());
    InFrame([&] { e->ChangeHp(-14); });
    EXPECT_EQ(e->Data().currHp, 21);
    EXPECT_EQ(Overlay("HpBg/Num"), "21");
    GameObject* fill = e->info.get()->Find("HpBg/Fill");
    EXPECT_FLOAT_EQ(fill->localScale.x, 21.0f / 35.0f);
    EXPECT_LT(fill->localPosition.x, 0) << "the bar shrinks towards its left end";
    // ceil(21 / 9) = 3 blows of 8 make 24, so ChangeHp must renew the forecast as well as the bar.
    EXPECT_EQ(Overlay("AttackHp/Num"), "24") << "refreshed after the hit: 3 blows left to fell it";
    e->CloseData();
    EXPECT_FALSE(e->info.get()->activeSelf());

    // A stronger hero: harmless (white, "无伤"); a hopeless one: red.
    hero()->armor = 30;
    // Armour 30 stops the slime's 18 completely, so the total falls to 0.
    e->UpdateData();
    EXPECT_EQ(Overlay("AttackHp/Num"), "0");
    EXPECT_EQ(Overlay("DamageNum/Num"), "无伤");
    Color white = OverlayColor("AttackHp/Num");
    EXPECT_FLOAT_EQ(white.b, 1);
    hero()->armor = 10;
    hero()->hp = 16;
    // The slime still has 21 hit points and a total of 24, which the hero's 16 cannot cover.
    e->UpdateData();
    Color red = OverlayColor("AttackHp/Num");
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(red.g, 0.5f);
}

TEST_F(EnemyTest, DeathFreesTheCellHidesTheEnemySavesAndDropsCoins) {
    Enter(json::array({json{{"name", "data.dropCoin"}, {"value", 3}}, json{{"name", "isMagic"}, {"value", true}}}));
    // The manager normally points at its own coin; the bare one replaces it before the kill, since
    // the drop happens inside ChangeHp.
    gm()->dropCoin.asset = Resources::Instance().LoadTemplate("Templates/TestCoin");
    gm()->data.hasYZXZ = true;
    BaseEnemy* e = Enemy();
    EXPECT_EQ(TypeAt(2, 1), AStarType::Enemy);
    // The hit far exceeds the slime's 35 hit points. Everything checked next has to be done by the
    // time this one frame ends: the freed cell, the hidden object, the coins and both saves.
    InFrame([&] { e->ChangeHp(-100); });
    EXPECT_TRUE(e->Data().isDie);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_EQ(TypeAt(2, 1), AStarType::Run);
    EXPECT_EQ(Shown("TestCoin"), 4u) << "3 coins and one for the medal";
    EXPECT_GE(Shown("DieEff"), 1u);
    json room = ReadData("Data1/Room1");
    ASSERT_TRUE(room["enemyData"].is_array());
    EXPECT_EQ(room["enemyData"][0]["isDie"], true);
    EXPECT_TRUE(HasData("Data1/MainData"));

    // Dead: nothing changes, no number is shown.
    size_t numbers = Shown("DamageNum");
    int32_t hp = e->Data().currHp;
    // The record outlives the hidden object and can still be called, so a late hit on it must
    // leave the count alone and spawn no number.
    InFrame([&] { e->ChangeHp(-5); });
    EXPECT_EQ(e->Data().currHp, hp);
    EXPECT_EQ(Shown("DamageNum"), numbers);
}

TEST_F(EnemyTest, TheCriticalValueShowsBesideTheTotalUntilTheSettingsSwitchItOff) {
    Enter();
    GameObject* critical = Enemy()->info.get()->Find("DamageNum");
    ASSERT_NE(critical, nullptr);
    EXPECT_TRUE(gm()->gameData.isShowCritical);
    EXPECT_TRUE(critical->activeSelf()) << "shown by default";
    EXPECT_EQ(Overlay("DamageNum/Num"), "14");

    InFrame([] { PanelManager::Open<SettingPanel>({false}); });
    // Gives the panel time to appear before its children are looked up.
    Step(2);
    SettingPanel* panel = PanelManager::Get<SettingPanel>();
    ASSERT_TRUE(panel && panel->item);
    GameObject* on = panel->item->Find("ShowCritical/On");
    GameObject* off = panel->item->Find("ShowCritical/Off");
    ASSERT_TRUE(on && off);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    struct Flip {
        GameObject* press;
        bool shown;
        const char* notice;
    } flips[] = {{on, false, "关闭了<color=red> 临界显示 </color>"}, {off, true, "打开了<color=#5AFF00> 临界显示 </color>"}};
    // The order of the flips matters: On is visible while the display is enabled, and pressing it
    // disables the display and brings up Off, which the second flip presses.
    for (const Flip& f : flips) {
        SCOPED_TRACE(f.notice);
        InFrame([&] { f.press->GetComponent<Button>()->Click(); });
        EXPECT_EQ(gm()->gameData.isShowCritical, f.shown);
        // No UpdateData is called here, so the click itself has to reach the overlays already on
        // the floor.
        EXPECT_EQ(critical->activeSelf(), f.shown) << "the floor's overlays follow at once";
        EXPECT_EQ(on->activeSelf(), f.shown);
        EXPECT_EQ(off->activeSelf(), !f.shown);
        EXPECT_EQ(LastNotice(), f.notice);
    }
    // The battle-skip switch beside it is untouched.
    EXPECT_FALSE(gm()->gameData.isJumpDamageNum);
}

// A drop larger than the flying cap comes as a few coins that carry it all; a small one is one
// coin per coin, each worth the authored value, even when the pool hands out a coin that carried
// a large share before.
TEST_F(EnemyTest, AHugeDropFliesAsAFewCoinsThatAddUpToIt) {
    // At most eight coins fly. The amount is divided by eight and the remainder spread one each:
    // 10 gives two coins of 2 and six of 1. The medal's extra coin joins before the split, so 8
    // becomes 9; at the 32-bit maximum it adds nothing, and 2147483647 splits into seven coins of
    // 268435456 and one of 268435455. Zero and negative amounts spawn none.
    struct Case {
        int32_t dropCoin;
        bool medal;
        std::vector<int32_t> values;  // sorted, largest first
    } cases[] = {{1, false, {1}},
                 {5, true, {1, 1, 1, 1, 1, 1}},
                 {8, false, {1, 1, 1, 1, 1, 1, 1, 1}},
                 {8, true, {2, 1, 1, 1, 1, 1, 1, 1}},
                 {10, false, {2, 2, 1, 1, 1, 1, 1, 1}},
                 {100000, false, {12500, 12500, 12500, 12500, 12500, 12500, 12500, 12500}},
                 {std::numeric_limits<int32_t>::max(), true,
                  {268435456, 268435456, 268435456, 268435456, 268435456, 268435456, 268435456, 268435455}},
                 {0, false, {}},
                 {-5, true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropCoin);
        // One world for all cases: the pool keeps the coins of the earlier, larger drops.
        if (!GameManager::Exists()) Enter(json::array({json{{"name", "isMagic"}, {"value", true}}}));
        else HeroTo(1, 1);
        gm()->dropCoin.asset = Resources::Instance().LoadTemplate("Templates/DropCoin");
        gm()->data.hasYZXZ = c.medal;
        BaseEnemy* e = Enemy();
        // The previous case left the slime dead and hidden. A fresh record and SetActive(true)
        // bring it back, and one hit point lets a change of -1 kill it again.
        e->Data() = EnemyData{};
        e->Data().currHp = 1;
        e->Data().dropCoin = c.dropCoin;
        e->gameObject()->SetActive(true);
        InFrame([&] { e->ChangeHp(-1); });
        ASSERT_TRUE(e->Data().isDie);
        std::vector<int32_t> values;
        for (const WeakRef<GameObject>& w : PoolManager::Instance()->pools.at("DropCoin").list)
            if (GameObject* o = w.get(); o && o->activeSelf()) {
                values.push_back(o->GetComponent<DropCoin>()->value);
                // Hiding a counted coin frees it for reuse and keeps it out of the next case's
                // count.
                o->SetActive(false);
            }
        // Sorting through reverse iterators puts the largest first, so the order of the pool has
        // no effect on the comparison.
        std::sort(values.rbegin(), values.rend());
        EXPECT_EQ(values, c.values);
    }
}

TEST_F(EnemyTest, ASavedRecordShowsItsPictureOrElseTheKindsOwn) {
    struct Case {
        const char* saved;
        const char* shown;
        const char* why;
    };
    const Case cases[] = {
        {"Art/RedSlime", "Art/RedSlime", "the saved picture is loaded again"},
        {"Art/NoSuchPicture", "Art/GreenSlime", "an unknown path"},
        {"Templates/GreenSlime", "Art/GreenSlime", "a path to something that is not a picture"},
        {"", "Art/GreenSlime", "a record that names none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The saved room has to exist before Enter, because the slime takes its record while the
        // floor is being built.
        WriteData("Data1/Room1",
                  {{"enemyData", json::array({json{{"myName", "旧史莱姆"}, {"Icon", c.saved}, {"currHp", 20}, {"maxHp", 35}}})}});
        Enter();
        BaseEnemy* e = Enemy();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Data().myName, "旧史莱姆") << "the saved record is the one in use";
        EXPECT_EQ(e->Data().currHp, 20);
        // Both sides load through the same resource cache, so comparing the pointers is enough to
        // tell that it is the same picture.
        EXPECT_EQ(e->Data().Icon.asset, Resources::Instance().LoadPicture(c.shown));
        EXPECT_EQ(e->Data().Icon.path, c.shown) << "saved again under a path that loads";
        // Each case needs a new game, since the record is read when the floor is entered. The loop
        // therefore ends the world and prepares another.
        TearDown();
        SetUp();
    }
}

// The explosion the pool shows now, if any.
static GameObject* ShownBlast() {
    // Indexing creates an empty pool when no explosion was spawned, and the result is then null.
    // With several active explosions the last in the list is returned.
    GameObject* blast = nullptr;
    for (auto& w : PoolManager::Instance()->pools["EnemyBombEff"].list)
        if (w && w->activeSelf()) blast = w.get();
    return blast;
}

// The share is taken from the hero's hit points at the moment of death, which is why the 90 set
// after Enter counts: 0.25 x 90 = 22.5, floored to 22 and then negated. Flooring the negative
// value instead would give -23.
TEST_F(EnemyTest, ASelfDestructingEnemyExplodesForItsShareOfTheHerosHitPoints) {
    Enter(json::array({json{{"name", "isBomb"}, {"value", true}}, json{{"name", "bombHp"}, {"value", 0.25}}}));
    BaseEnemy* e = Enemy();
    hero()->hp = 90;
    InFrame([&] { e->ChangeHp(-100); });
    GameObject* blast = ShownBlast();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->Position(), e->gameObject()->Position());
    EXPECT_EQ(blast->GetComponent<CollPlayer>()->damage, -22) << "floor(0.25 x 90)";
    Step(2);  // the blast's trigger touches the hero beside the enemy
    EXPECT_EQ(hero()->hp, 90 - 22);
    Step(2);
    EXPECT_EQ(hero()->hp, 90 - 22) << "once per blast";
}

// The lowest integer has no positive counterpart in 32 bits, so negating it gives the same value
// again, and that is what the blast carries.
TEST_F(EnemyTest, AnAbsurdBlastShareWrapsInsteadOfOverflowing) {
    // 3e38 x 90 is infinite in single precision, which converts to the lowest integer.
    Enter(json::array({json{{"name", "isBomb"}, {"value", true}}, json{{"name", "bombHp"}, {"value", 3e38}}}));
    BaseEnemy* e = Enemy();
    hero()->hp = 90;
    InFrame([&] { e->ChangeHp(-100); });
    GameObject* blast = ShownBlast();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->GetComponent<CollPlayer>()->damage, std::numeric_limits<int32_t>::min());
}

// DieSay looks at isOneMK before the first-kill hint and shows one dialog per call. Each call uses
// up its own flag, so the second reaches the hint and the third finds nothing left to say.
TEST_F(EnemyTest, TheDemonKingSpeaksOnceThenTheFirstKillHintOnce) {
    Enter(json::array({json{{"name", "isOneMK"}, {"value", true}}}));
    BaseEnemy* e = Enemy();
    InFrame([&] { e->DieSay(); });
    StepSeconds(0.1f);
    EXPECT_EQ(Dialog(), "一层魔王");
    EXPECT_FALSE(e->isOneMK);
    EXPECT_TRUE(gm()->data.isFirstKillEnemy) << "the demon king's duel is not the first kill";
    // The first dialog must be gone before the next call, or the name read afterwards could still
    // belong to it.
    PanelManager::Close("SayPanel");
    StepSeconds(0.5f);
    InFrame([&] { e->DieSay(); });
    StepSeconds(0.1f);
    EXPECT_EQ(Dialog(), "龙宝");
    EXPECT_FALSE(gm()->data.isFirstKillEnemy);
    PanelManager::Close("SayPanel");
    StepSeconds(0.5f);
    InFrame([&] { e->DieSay(); });
    StepSeconds(0.1f);
    EXPECT_EQ(PanelManager::Get<SayPanel>(), nullptr);
}

// A fight abandoned (the game leaving for the main menu) ends at once where it stands: the blows
// struck stay, no further blow or after-battle line comes, and a new fight can start.
TEST_F(EnemyTest, AnAbandonedBattleEndsWhereItStands) {
    Enter();
    // Switches off the first-kill hint, which would otherwise open a dialog after the fight and
    // disturb what is checked here.
    gm()->data.isFirstKillEnemy = false;
    BaseEnemy* e = Enemy();
    InFrame([&] { BattleSeam::StartBattle(e->gameObject()); });
    // The slime's blow at the start leaves the hero 92, and the hero's at 0.6 s leaves the slime
    // 35 - 9 = 26.
    StepSeconds(0.6f);
    ASSERT_EQ(hero()->hp, 92);
    ASSERT_EQ(e->Data().currHp, 26);
    InFrame([&] { BattleManager::Instance()->Abandon(); });
    EXPECT_FALSE(gm()->isBattle);
    EXPECT_FALSE(BattleManager::Instance()->Running());
    // Long enough for five more blows at 0.6 s each, had the routine kept running.
    StepSeconds(3.0f);
    EXPECT_EQ(hero()->hp, 92) << "no further blow";
    EXPECT_EQ(e->Data().currHp, 26);
    EXPECT_FALSE(e->Data().isDie);
    EXPECT_EQ(PanelManager::Get<SayPanel>(), nullptr) << "no after-battle line";
    EXPECT_FALSE(gm()->isBattle) << "the abandoned routine does not clear or set anything later";

    // The next fight runs in full: 3 more blows of the slime cost 24.
    InFrame([&] { BattleSeam::StartBattle(e->gameObject()); });
    EXPECT_TRUE(gm()->isBattle);
    // The slime's remaining 26 hit points take ceil(26 / 9) = 3 hero blows. With the slime first
    // that makes six blows, the last one 3.0 s after the start.
    StepSeconds(4.0f);
    EXPECT_TRUE(e->Data().isDie);
    EXPECT_EQ(hero()->hp, 92 - 24);
    StepSeconds(1.0f);
    EXPECT_FALSE(gm()->isBattle);
}

// The first blow falls in the frame that starts the battle, and the sides then take turns. The
// slime's 4 blows of 8 bring the hero from 100 to 68, and the hero's 4 blows of 9 cover the
// slime's 35.
TEST_F(EnemyTest, ABattleAlternatesBlowsEveryPointSixSeconds) {
    Enter();
    gm()->data.isFirstKillEnemy = false;
    BaseEnemy* e = Enemy();
    InFrame([&] { BattleSeam::StartBattle(e->gameObject()); });
    EXPECT_TRUE(gm()->isBattle);
    EXPECT_TRUE(BattleManager::Instance()->Running());
    EXPECT_EQ(hero()->hp, 92) << "the enemy strikes first";
    EXPECT_EQ(e->Data().currHp, 35);
    // Were a second routine to start, its opening blow would take the hero down to 84.
    InFrame([&] { BattleSeam::StartBattle(e->gameObject()); });
    EXPECT_EQ(hero()->hp, 92) << "a second start while one runs is ignored";
    StepSeconds(0.6f);
    EXPECT_EQ(e->Data().currHp, 26);
    // 8 blows: the last, the hero's 4th, lands at 4.2 s; the battle ends 0.6 s later.
    StepSeconds(3.6f);
    EXPECT_TRUE(e->Data().isDie);
    EXPECT_EQ(hero()->hp, 68);
    EXPECT_TRUE(gm()->isBattle);
    // A little more than the 0.6 s pause, so rounding to whole frames cannot leave the end of the
    // battle one frame away.
    StepSeconds(0.62f);
    EXPECT_FALSE(gm()->isBattle);
    EXPECT_FALSE(BattleManager::Instance()->Running());
}

TEST_F(EnemyTest, TheMedalStrikesFirstAndTheSkipSettingEndsAtOnce) {
    Enter();
    gm()->data.isFirstKillEnemy = false;
    gm()->data.hasYZXZ = true;
    gm()->gameData.isJumpDamageNum = true;
    BaseEnemy* e = Enemy();
    // The medal was set directly in the data, so the stored forecast has to be renewed: the slime
    // now loses its first blow and lands 3 x 8 = 24.
    e->UpdateData();
    EXPECT_EQ(e->Data().attackPlayerNum, "24");
    InFrame([&] { BattleSeam::StartBattle(e->gameObject()); });
    EXPECT_EQ(hero()->hp, 76);
    EXPECT_TRUE(e->Data().isDie);
    // The whole loss and the kill fall in the starting frame, but the battle flag stays up for a
    // short while after it.
    EXPECT_TRUE(gm()->isBattle);
    StepSeconds(0.17f);
    EXPECT_FALSE(gm()->isBattle);
}

TEST_F(EnemyTest, ABattleTakesExactlyTheForecastWhoeverStrikesFirst) {
    // The slime (44 HP, 18 attack) against the hero (10 attack, 10 armour): 4 hero blows; with
    // the first blow the hero takes 3 of its 8-point blows, without it 4.
    struct Case {
        const char* what;
        bool medal, alwaysFirst, skip;
        const char* forecast;
        int32_t hpAfter;
    } cases[] = {
        {"the medal strikes first", true, false, false, "24", 76},
        {"an always-first monster beats the medal", true, true, false, "32", 68},
        {"an always-first monster beats the medal, skipped", true, true, true, "32", 68},
        {"no medal, an always-first monster", false, true, false, "32", 68},
        {"no medal", false, false, false, "32", 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(json::array({json{{"name", "isForAttack"}, {"value", c.alwaysFirst}}}));
        gm()->data.isFirstKillEnemy = false;
        gm()->data.hasYZXZ = c.medal;
        gm()->gameData.isJumpDamageNum = c.skip;
        BaseEnemy* e = Enemy();
        e->UpdateData();
        EXPECT_EQ(e->Data().attackPlayerNum, c.forecast);
        const int32_t before = hero()->hp;
        InFrame([&] { BattleSeam::StartBattle(e->gameObject()); });
        // A skipped fight takes its full loss in the starting frame, so there is no first blow to
        // look at separately. Otherwise the hero is down to 92 already, unless the medal gave him
        // the opening strike.
        if (!c.skip) {
            EXPECT_EQ(hero()->hp, c.medal && !c.alwaysFirst ? before : before - 8) << "the first blow";
        }
        // Eight alternating blows and the closing pause take 4.8 s, so five seconds cover the
        // slowest case.
        StepSeconds(5.0f);
        EXPECT_TRUE(e->Data().isDie);
        EXPECT_FALSE(gm()->isBattle);
        EXPECT_EQ(hero()->hp, c.hpAfter) << "the battle takes what the forecast said";
        // Compares the real loss with the forecast's own text, so the battle and the forecast
        // cannot drift apart even if the figures change.
        EXPECT_EQ(std::to_string(before - hero()->hp), c.forecast);
        TearDown();
        SetUp();
    }
}

// Each of the four blows does the full 18 when it pierces, 72 in all, and 18 - 10 = 8 when it
// meets armour, 32 in all. The hero's 100 hit points cover both, so every case is fought to its
// end.
TEST_F(EnemyTest, TheMagicShieldMakesArmourPiercingBlowsMeetTheHerosArmour) {
    // The slime strikes 18 against armour 10; it strikes 4 times before the hero's 4th blow.
    struct Case {
        const char* what;
        bool isNoArmor;
        int shield;
        const char* forecast;
        int32_t hpAfter;
    } cases[] = {
        {"piercing blows without the shield", true, 0, "72", 28},
        {"piercing blows against the shield", true, 1, "32", 68},
        {"ordinary blows, no shield", false, 0, "32", 68},
        {"ordinary blows, the shield changes nothing", false, 1, "32", 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(json::array({json{{"name", "isNoArmor"}, {"value", c.isNoArmor}}}));
        gm()->data.isFirstKillEnemy = false;
        BaseEnemy* e = Enemy();
        // The count changes through the manager rather than by writing the field, and no
        // UpdateData follows, so this call has to renew the forecasts on the floor itself.
        InFrame([&] { gm()->ChangeItemMagicShieldNum(c.shield); });
        EXPECT_EQ(e->Data().attackPlayerNum, c.forecast) << "the overlay follows the shield at once";
        InFrame([&] { BattleSeam::StartBattle(e->gameObject()); });
        StepSeconds(5.0f);
        EXPECT_TRUE(e->Data().isDie);
        EXPECT_EQ(hero()->hp, c.hpAfter) << "the battle takes what the forecast said";
        TearDown();
        SetUp();
    }
}

// Hit points from a hostile save sit at the 32-bit limits: a change stops there and the number
// shown is the change that really happened; a skipped fight against a monster at the lowest
// count still fells it.
TEST_F(EnemyTest, HitPointsAtThe32BitLimitsSaturate) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    Enter();
    // Reads the visible damage numbers and hides them, so every call returns what appeared since
    // the one before. A pool not yet created gives an empty list.
    auto shownNumbers = [&] {
        std::vector<std::string> out;
        auto& pools = PoolManager::Instance()->pools;
        auto pool = pools.find(gm()->damageNum.asset->name());
        if (pool == pools.end()) return out;
        for (const WeakRef<GameObject>& w : pool->second.list)
            if (GameObject* o = w.get(); o && o->activeSelf()) {
                out.push_back(o->Find("Num")->GetComponent<Text>()->text);
                o->SetActive(false);
            }
        return out;
    };
    struct Case {
        // The text shown is the count after less the count before: from one below the maximum a
        // huge gain shows "1", and from three above the minimum a huge loss shows "-3".
        int32_t hp, amount, after;
        const char* shown;
    } cases[] = {{kMax, 100, kMax, "0"}, {kMax - 1, kMax, kMax, "1"}, {kMin, -5, kMin, "0"}, {kMin + 3, kMin, kMin, "-3"}, {50, -20, 30, "-20"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hp) + " + " + std::to_string(c.amount));
        (void)shownNumbers();
        hero()->hp = c.hp;
        InFrame([&] { hero()->ChangeHp(c.amount); });
        EXPECT_EQ(hero()->hp, c.after);
        EXPECT_EQ(shownNumbers(), std::vector<std::string>{c.shown});
    }

    hero()->hp = 100;
    gm()->data.isFirstKillEnemy = false;
    gm()->gameData.isJumpDamageNum = true;
    BaseEnemy* e = Enemy();
    // The record is set to the lowest count without being marked dead. One more blow of 9 would
    // wrap to a large positive count, so the kill depends on the subtraction stopping at the
    // limit.
    e->Data().currHp = kMin;
    e->isBomb = true;  // its blast would take the lowest count once more
    e->UpdateData();
    InFrame([&] { BattleSeam::StartBattle(e->gameObject()); });
    EXPECT_TRUE(e->Data().isDie);
    StepSeconds(0.5f);
    EXPECT_FALSE(gm()->isBattle);
}

// One floor serves all cases because a refusal leaves hero and slime untouched. With attack 1
// against armour 1 the hero does nothing, so the slime's ceil(100 / 8) = 13 blows total 104, more
// than his 100. With armour 30 the total is 0, and it is the two blows of 0 that refuse the fight.
TEST_F(EnemyTest, RefusedFightsChangeNothing) {
    struct Case {
        const char* what;
        int32_t hp, attack, armor;
    } cases[] = {
        {"the total equals his hit points", 32, 10, 10},  // a = 8: 4 blows cost 32
        {"he cannot hurt it", 100, 1, 10},
        {"neither can hurt the other", 100, 1, 30},
    };
    Enter();
    BaseEnemy* e = Enemy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero()->hp = c.hp;
        hero()->attack = c.attack;
        hero()->armor = c.armor;
        // The refusal is decided from the stored forecast, which has to match the figures just
        // given to the hero.
        e->UpdateData();
        InFrame([&] { BattleSeam::StartBattle(e->gameObject()); });
        EXPECT_FALSE(gm()->isBattle);
        EXPECT_EQ(hero()->hp, c.hp);
        EXPECT_EQ(e->Data().currHp, 35);
        EXPECT_EQ(LastNotice(), "危险敌人，<color=red>无法攻击</color>");
    }
}

TEST_F(EnemyTest, AnObjectWithoutAnEnemyIsLoggedNotFought) {
    Enter();
    // Empties the log, so the message found below can only come from this start.
    Log::TakeCaptured();
    GameObject* stair = Object("stairParent/UpStair");
    InFrame([&] { BattleSeam::StartBattle(stair); });
    EXPECT_FALSE(gm()->isBattle);
    EXPECT_TRUE(testkit::Contains(Log::TakeCaptured(), "战斗对象没有敌人：UpStair"));
}

TEST_F(EnemyTest, ReducedEffectsDropTheLightTheMaterialAndTheHitSparks) {
    // A lit kind: the slime with a light child and a flash material of its own.
    json lit = json::parse(std::ifstream(std::string(TOWER_CONTENT_DIR) + "/Templates/GreenSlime.json"), nullptr, false);
    ASSERT_TRUE(lit.is_object());
    lit["children"].push_back({{"name", "Light 2D"}});
    lit["children"][0]["components"][0]["material"] = "Material/HurtMat";
    WriteContent("Templates/GreenSlime", lit);
    // The template may already be cached from an earlier load; clearing the cache makes the floor
    // use the copy just written. The configuration must likewise be set before Enter creates the
    // slime.
    Resources::Instance().ClearCache();
    GameManager::Configure({.isApk = true});
    Enter();
    BaseEnemy* e = Enemy();
    EXPECT_FALSE(e->gameObject()->Find("Light 2D")->activeSelf());
    SpriteRenderer* ani = e->gameObject()->Find("Ani")->GetComponent<SpriteRenderer>();
    // The template asked for HurtMat, so finding the manager's plain material here shows that it
    // was replaced while the slime was set up.
    EXPECT_EQ(ani->material.asset, gm()->oriMat.asset);
    EXPECT_EQ(e->oriMat, gm()->oriMat.asset);
    gm()->data.isFirstKillEnemy = false;
    InFrame([&] { BattleSeam::StartBattle(e->gameObject()); });
    EXPECT_TRUE(gm()->isBattle);
    EXPECT_EQ(Shown("HurtEff"), 0u) << "no spark on a blow";
    // The slime's opening blow on the hero produces this one number in the starting frame.
    EXPECT_EQ(Shown("DamageNum"), 1u) << "the number still shows";
}

// WakeAfter tells the window loop how long it may sleep. A running cooldown has to report its
// remaining time, or a quiet loop could sleep past its end; an idle enemy answers kNever and
// leaves the loop free.
TEST_F(EnemyTest, OnlyTheBombCooldownKeepsAnEnemyAwake) {
    Enter();
    BaseEnemy* e = Enemy();
    EXPECT_EQ(e->WakeAfter(), Behaviour::kNever);
    // Starts the cooldown by hand at its full length, which the next check shows to be 0.1 s.
    e->beBombTimer = e->beBombStopTimer;
    EXPECT_FLOAT_EQ(static_cast<float>(e->WakeAfter()), 0.1f);
    // Slightly longer than the cooldown, so it has run out whatever the rounding to frames.
    StepSeconds(0.12f);
    EXPECT_LE(e->beBombTimer, 0);
    EXPECT_EQ(e->WakeAfter(), Behaviour::kNever);
}

}  // namespace

namespace {

// The difference is taken in 32 bits first and cut at zero afterwards. The order shows in
// 2147483647 - (-1), which wraps to -2147483648 and so counts as no blow, although the attack is
// the highest possible.
TEST(BattleBlowTest, OneBlowIsAttackLessArmourNeverBelowZero) {
    struct C {
        int32_t damage, armor, want;
    } cases[] = {{20, 5, 15},
                 {5, 5, 0},
                 {5, 20, 0},
                 {0, 0, 0},
                 {-3, 0, 0},
                 {2147483647, -1, 0},  // wraps to the most negative value: no blow
                 {2147483647, 0, 2147483647}};
    for (const C& c : cases) EXPECT_EQ(BattleManager::CalculateDamage(c.damage, c.armor), c.want) << c.damage << " - " << c.armor;
}

}  // namespace
