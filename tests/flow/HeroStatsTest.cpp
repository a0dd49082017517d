// The hero's keys, coins, attributes and tools through the game manager: counts, the exact
// notices, one-time tips, ownership flags, the bus messages, and the play-time clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "core/PanelManager.h"
#include "core/SceneFixture.h"
#include "floors/SceneManager.h"
#include "ui/GamePanel.h"

namespace {

using testkit::Tap;
using Texts = std::vector<std::string>;

// Runs the same operations through the game manager in a live scene. An operation changes the hero
// or the record at once and queues its messages; Pump delivers them to the two taps, and Take
// hands over what arrived and empties the tap. That is why each case can expect an exact number of
// messages.
class FlowHeroStats : public testkit::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Start();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the hero without checking for null.
        ASSERT_NE(hero(), nullptr);
        // The taps do not exist yet during this step, so messages it delivers are not counted in a
        // test.
        Step();
        // After the fixture's bus reset, or the subscriptions would be gone.
        base = std::make_unique<Tap<GameBaseInfoMsg>>();
        tools = std::make_unique<Tap<UIItemNumMsg>>();
    }
    // Undoes SetUp in reverse: the subscriptions go before the scene they were made in.
    void TearDown() override {
        base.reset();
        tools.reset();
        SceneTest::TearDown();
    }
    // Delivers what the operations queued.
    void Pump() { EventManager::Update(); }
    // A reference to the live record, so tests can set counts directly without causing a notice or
    // a message.
    MainData& d() { return gm()->data; }

    std::unique_ptr<Tap<GameBaseInfoMsg>> base;
    std::unique_ptr<Tap<UIItemNumMsg>> tools;
};

// ---- keys ----

TEST_F(FlowHeroStats, ReKeySpendsOneKeyOfAKnownColourWhenThereIsOne) {
    struct Case {
        const char* color;
        int held;
        bool spent;
        int left;
    };
    // The last row checks that an unknown colour is refused and does not fall back to another
    // counter. Its 4 keys are stored as yellow, and they must still be 4 afterwards.
    const Case cases[] = {{"黄", 0, false, 0}, {"黄", 2, true, 1},    {"红", 1, true, 0},
                          {"蓝", 3, true, 2},  {"蓝", -1, false, -1}, {"绿", 4, false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.color) + " " + std::to_string(c.held));
        // An alias for one of the three counters, with yellow as the fallback for the unknown
        // colour. The case value is therefore written only after all three are set to zero.
        int32_t& count = std::string(c.color) == "红" ? d().redKey : std::string(c.color) == "蓝" ? d().blueKey : d().yellowKey;
        d().redKey = d().blueKey = d().yellowKey = 0;
        count = c.held;
        size_t notices = Notices().size();
        EXPECT_EQ(gm()->ReKey(c.color), c.spent);
        EXPECT_EQ(count, c.left);
        EXPECT_EQ(Notices().size(), notices) << "a spend announces nothing";
        Pump();
        std::vector<GameBaseInfoMsg> got = base->Take();
        ASSERT_EQ(got.size(), 1u) << "the status bar is refreshed in every case";
        EXPECT_EQ(got[0].redKey, d().redKey);
        EXPECT_EQ(got[0].blueKey, d().blueKey);
        EXPECT_EQ(got[0].yellowKey, d().yellowKey);
    }
}

TEST_F(FlowHeroStats, AddKeyChangesTheCountAndAnnouncesGainsExactly) {
    struct Case {
        const char* color;
        int amount;
        const char* notice;  // null: no notice
        // All three counts are listed, so a gain booked under the wrong colour fails even when the
        // notice is right.
        int red, blue, yellow;
    };
    const Case cases[] = {
        {"红", 1, "增加了<color=red>1 红钥匙 </color>", 1, 0, 0},
        {"蓝", 2, "增加了<color=#00FFF9>2 蓝钥匙 </color>", 0, 2, 0},
        {"黄", 3, "增加了<color=yellow> 3 黄钥匙 </color>", 0, 0, 3},
        {"黄", -1, nullptr, 0, 0, -1},
        {"红", 0, nullptr, 0, 0, 0},
        {"绿", 2, "增加了", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.color) + " " + std::to_string(c.amount));
        d().redKey = d().blueKey = d().yellowKey = 0;
        Texts before = Notices();
        gm()->AddKey(c.color, c.amount);
        EXPECT_EQ(d().redKey, c.red);
        EXPECT_EQ(d().blueKey, c.blue);
        EXPECT_EQ(d().yellowKey, c.yellow);
        Texts after = Notices();
        if (c.notice) {
            // The list of notices holds at most six. Once it is full a new one leaves the size
            // unchanged, and only the last entry shows that it was added.
            ASSERT_EQ(after.size(), std::min<size_t>(before.size() + 1, 6));
            EXPECT_EQ(after.back(), c.notice);
        } else {
            EXPECT_EQ(after, before);
        }
        Pump();
        std::vector<GameBaseInfoMsg> got = base->Take();
        // One status message in every row, also for the loss, the zero and the unknown colour.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].redKey, c.red);
        EXPECT_EQ(got[0].blueKey, c.blue);
        EXPECT_EQ(got[0].yellowKey, c.yellow);
    }
}

TEST_F(FlowHeroStats, FirstKeyTipIsUsedUpByTheFirstGainOnly) {
    ASSERT_TRUE(d().isFirstGetKey);
    gm()->AddKey("黄", -1);
    gm()->AddKey("红", 0);
    EXPECT_TRUE(d().isFirstGetKey) << "spending or refreshing is no gain";
    gm()->AddKey("红", 1);
    EXPECT_FALSE(d().isFirstGetKey);
    gm()->AddKey("红", 1);
    EXPECT_FALSE(d().isFirstGetKey);
    // Exactly two entries: the loss and the zero announced nothing, and the tip itself does not
    // appear among the notices.
    EXPECT_EQ(Notices(), (Texts{"增加了<color=red>1 红钥匙 </color>", "增加了<color=red>1 红钥匙 </color>"}));

    // The flag is set again by hand, so the unknown colour meets an unused tip.
    d().isFirstGetKey = true;
    gm()->AddKey("绿", 1);
    EXPECT_FALSE(d().isFirstGetKey) << "an unknown colour still counts as a gain";
}

// ---- attributes and coins ----

TEST_F(FlowHeroStats, AttributeAndCoinChangesAnnounceOnlyGains) {
    using Op = void (GameManager::*)(int);
    struct Case {
        const char* what;
        Op op;
        int amount;
        const char* notice;
    };
    const Case cases[] = {
        {"attack", &GameManager::ChangeAttack, 5, "提升了<color=red> 5 </color>攻击力"},
        {"attack", &GameManager::ChangeAttack, 0, nullptr},
        {"attack", &GameManager::ChangeAttack, -4, nullptr},
        {"armor", &GameManager::ChangeArmor, 7, "提升了<color=#00FFEF> 7 </color>防御力"},
        {"armor", &GameManager::ChangeArmor, -2, nullptr},
        {"coin", &GameManager::ChangeCoin, 25, "增加了<color=yellow> 25 </color>金币"},
        {"coin", &GameManager::ChangeCoin, -10, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.amount));
        // Every case starts from attack 10, armour 10 and 30 coins, so the results do not build
        // up: attack +5 gives 15, armour -2 gives 8, coins -10 gives 20.
        hero()->attack = 10;
        hero()->armor = 10;
        d().coin = 30;
        d().attack = d().armor = 0;  // the live values are the hero's
        Texts before = Notices();
        (gm()->*c.op)(c.amount);
        std::string w = c.what;
        // Each operation must change its own value and leave the other two alone, so all three are
        // checked every time.
        EXPECT_EQ(hero()->attack, w == "attack" ? 10 + c.amount : 10);
        EXPECT_EQ(hero()->armor, w == "armor" ? 10 + c.amount : 10);
        EXPECT_EQ(d().coin, w == "coin" ? 30 + c.amount : 30);
        if (c.notice)
            EXPECT_EQ(LastNotice(), c.notice);
        else
            EXPECT_EQ(Notices(), before);
        Pump();
        std::vector<GameBaseInfoMsg> got = base->Take();
        ASSERT_EQ(got.size(), 1u);
        // The record's attack and armour are 0 here, so a message filled from the record instead
        // of the hero would not match.
        EXPECT_EQ(got[0].attack, hero()->attack);
        EXPECT_EQ(got[0].armor, hero()->armor);
        EXPECT_EQ(got[0].coin, d().coin);
    }
}

TEST_F(FlowHeroStats, StatusMessageTakesHitPointsAttackArmourFromTheHeroAndTheRestFromTheRecord) {
    // Every value is different, and the record's own hit points, attack and armour differ from the
    // hero's, so a field taken from the wrong place shows up.
    hero()->hp = 999;
    hero()->attack = 88;
    hero()->armor = 77;
    d().hp = 1;
    d().attack = 2;
    d().armor = 3;
    d().coin = 44;
    d().redKey = 5;
    d().blueKey = 6;
    d().yellowKey = 7;
    gm()->UpdateBaseUI();
    EXPECT_TRUE(base->Take().empty()) << "queued, not delivered in the call";
    Pump();
    std::vector<GameBaseInfoMsg> got = base->Take();
    ASSERT_EQ(got.size(), 1u);
    const GameBaseInfoMsg& m = got[0];
    EXPECT_EQ(std::vector<int>({m.hp, m.attack, m.armor, m.coin, m.redKey, m.blueKey, m.yellowKey}),
              std::vector<int>({999, 88, 77, 44, 5, 6, 7}));
}

// ---- tools ----

struct ToolCase {
    // The name as the notice shows it. The tests build the expected text from it, so it has to
    // match the game's wording exactly.
    const char* name;
    void (GameManager::*op)(int);
    int32_t MainData::*count;
    UIItemType type;
};
// One row for each of the eleven tools, tying the manager's method to the member it changes and
// the kind it reports. The broadcast test also uses the row's position to give every tool a count
// of its own.
const ToolCase kTools[] = {
    {"传送卷轴", &GameManager::ChangeItemTransfer, &MainData::transferNum, UIItemType::Transfer},
    {"楼层怀表", &GameManager::ChangeItemStair, &MainData::stairNum, UIItemType::Stair},
    {"炸弹", &GameManager::ChangeItemBomb, &MainData::bombNum, UIItemType::Bomb},
    {"飞翔", &GameManager::ChangeItemFly, &MainData::flyNum, UIItemType::Fly},
    {"速鞋", &GameManager::ChangeItemMaxSpeed, &MainData::maxSpeed, UIItemType::MaxSpeed},
    {"双倍金币", &GameManager::ChangeItemDoubleCoin, &MainData::doubleCoin, UIItemType::DoubleCoin},
    {"怪物手册", &GameManager::ChangeItemMonsterNum, &MainData::monsterNum, UIItemType::Monster},
    {"勇者勋章", &GameManager::ChangeItemYZXZNum, &MainData::yzxzNum, UIItemType::YZXZ},
    {"魔法剑", &GameManager::ChangeItemMagicSwordNum, &MainData::magicSword, UIItemType::MagicSword},
    {"魔法盾", &GameManager::ChangeItemMagicShieldNum, &MainData::magicShield, UIItemType::MagicShield},
    {"仙中瓶", &GameManager::ChangeItemBollteNum, &MainData::bollteNum, UIItemType::Bollte},
};

TEST_F(FlowHeroStats, EachToolChangesItsCountAnnouncesGainsAndTellsTheToolBar) {
    for (const ToolCase& t : kTools) {
        SCOPED_TRACE(t.name);
        d().*t.count = 1;
        (gm()->*t.op)(3);
        EXPECT_EQ(d().*t.count, 4);
        // The notice gives the gain, x3, while the count has gone from 1 to 4.
        EXPECT_EQ(LastNotice(), std::string("获取了<color=yellow> ") + t.name + " </color> x3");
        Texts before = Notices();
        (gm()->*t.op)(-1);
        EXPECT_EQ(d().*t.count, 3);
        EXPECT_EQ(Notices(), before) << "spending announces nothing";
        // Delivered only after both calls, yet the messages say 4 and then 3. Each one carries the
        // count from the moment it was queued, not from the moment of delivery.
        Pump();
        std::vector<UIItemNumMsg> got = tools->Take();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].type, t.type);
        EXPECT_EQ(got[0].num, 4);
        EXPECT_EQ(got[1].type, t.type);
        EXPECT_EQ(got[1].num, 3);
        EXPECT_TRUE(base->Take().empty()) << "tools do not refresh the status bar";
    }
}

TEST_F(FlowHeroStats, FirstBombAndTransferTipsAreUsedUpByTheFirstGainOnly) {
    struct Case {
        void (GameManager::*op)(int);
        bool MainData::*flag;
    };
    for (Case c :
         {Case{&GameManager::ChangeItemBomb, &MainData::isFirstBomb}, Case{&GameManager::ChangeItemTransfer, &MainData::isFirstTransfer}}) {
        // The loss and the zero must leave the tip unused. The first gain of 1 only makes up for
        // the loss, but it still uses up the tip, because the amount counts and not the number
        // held.
        ASSERT_TRUE(d().*c.flag);
        (gm()->*c.op)(-1);
        (gm()->*c.op)(0);
        EXPECT_TRUE(d().*c.flag);
        (gm()->*c.op)(1);
        EXPECT_FALSE(d().*c.flag);
        (gm()->*c.op)(1);
        EXPECT_FALSE(d().*c.flag);
    }
}

TEST_F(FlowHeroStats, OwnershipFlagsFollowAPositiveCountAndAreNeverCleared) {
    struct Case {
        void (GameManager::*op)(int);
        int32_t MainData::*count;
        bool MainData::*flag;
        UIItemType type;
    };
    for (Case c : {Case{&GameManager::ChangeItemFly, &MainData::flyNum, &MainData::hasFly, UIItemType::Fly},
                   Case{&GameManager::ChangeItemYZXZNum, &MainData::yzxzNum, &MainData::hasYZXZ, UIItemType::YZXZ}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        d().*c.count = 0;
        d().*c.flag = false;
        (gm()->*c.op)(0);
        EXPECT_FALSE(d().*c.flag) << "a count of 0 owns nothing";

        // Set directly, so the flag is still false with two held. The call with 0 then sets it
        // from the count alone, without a notice.
        d().*c.count = 2;
        Texts before = Notices();
        (gm()->*c.op)(0);
        EXPECT_TRUE(d().*c.flag) << "a refresh with a positive count sets the flag";
        EXPECT_EQ(Notices(), before);
        (gm()->*c.op)(-2);
        EXPECT_EQ(d().*c.count, 0);
        EXPECT_TRUE(d().*c.flag);
        Pump();
        std::vector<UIItemNumMsg> got = tools->Take();
        // One message per call, in call order: 0, then 2, then 0 again after the loss. The calls
        // with an amount of 0 report too.
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[1].num, 2);
        EXPECT_EQ(got[1].type, c.type);
        EXPECT_EQ(got[2].num, 0);
    }
}

TEST_F(FlowHeroStats, OpeningTheStatusBarBroadcastsEveryToolCountWithoutNotices) {
    // The tools get the counts 1 to 11 in row order, so a message pairing a kind with another
    // tool's count matches no row.
    for (size_t i = 0; i < std::size(kTools); ++i) d().*kTools[i].count = static_cast<int32_t>(i) + 1;
    Texts before = Notices();
    PanelManager::Open<GamePanel>({});
    ASSERT_TRUE(PanelManager::IsOpen("GamePanel"));
    EXPECT_EQ(Notices(), before);
    Pump();
    Pump();  // eleven messages span two pumps
    std::vector<UIItemNumMsg> got = tools->Take();
    // The exact total, together with the search below, means that each tool is reported once. The
    // search accepts the messages in whatever order they come.
    EXPECT_EQ(got.size(), std::size(kTools));
    for (size_t i = 0; i < std::size(kTools); ++i) {
        SCOPED_TRACE(kTools[i].name);
        bool seen = false;
        for (const UIItemNumMsg& m : got) seen = seen || (m.type == kTools[i].type && m.num == static_cast<int>(i) + 1);
        EXPECT_TRUE(seen);
    }
}

// ---- the play-time clock ----

TEST_F(FlowHeroStats, ClockRunsOnlyWithAFloorAndRoundsHalvesToEven) {
    d().timer = 0;
    d().playTimer = 0;
    StepSeconds(1.0f);
    EXPECT_EQ(d().timer, 0.0f) << "no floor, no clock";

    // The floor's scene service drives the clock; a frame of half a second lands on the halves.
    w().CreateObject("Floor")->AddComponent<SceneManager>();
    // The value before the frame and the whole seconds expected after it. With half a second
    // added, 2.5 gives 2 and 3.5 gives 4, 0.5 gives 0 and 1.5 gives 2: halves go to the even
    // neighbour. 10.75 is no half and rounds up to 11.
    struct Case {
        float before;
        int64_t played;
    };
    for (Case c : {Case{2.0f, 2}, Case{3.0f, 4}, Case{0.0f, 0}, Case{1.0f, 2}, Case{10.25f, 11}}) {
        SCOPED_TRACE(c.before);
        d().timer = c.before;
        w().Frame(0.5f);
        EXPECT_FLOAT_EQ(d().timer, c.before + 0.5f);
        EXPECT_EQ(d().playTimer, c.played);
    }

    // Scaled game time is what counts.
    d().timer = 0;
    // At half speed a frame of one second adds only 0.5 to the timer.
    w().timeScale = 0.5f;
    w().Frame(1.0f);
    w().timeScale = 1;
    EXPECT_FLOAT_EQ(d().timer, 0.5f);
}

TEST_F(FlowHeroStats, ChangeTimerSplitsSecondsIntoHoursMinutesSeconds) {
    struct Case {
        int64_t seconds;
        Vec3 hms;
        const char* text;
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5. The values 59, 3600 and 86399 sit at the edges where a unit
    // rolls over. Hours do not wrap into days: 90061 is 25 * 3600 + 61, which gives 25 hours, 1
    // minute and 1 second.
    const Case cases[] = {
        {3725, {1, 2, 5}, "1 时 2 分 5 秒"}, {0, {0, 0, 0}, "0 时 0 分 0 秒"},           {59, {0, 0, 59}, "0 时 0 分 59 秒"},
        {3600, {1, 0, 0}, "1 时 0 分 0 秒"}, {86399, {23, 59, 59}, "23 时 59 分 59 秒"}, {90061, {25, 1, 1}, "25 时 1 分 1 秒"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The three parts come back in one vector as hours, minutes and seconds, and the text must
        // show the same numbers without leading zeros.
        EXPECT_EQ(GameManager::ChangeTimer(c.seconds), c.hms);
        EXPECT_EQ(GameManager::TimerText(c.seconds), c.text);
    }
}

}  // namespace
