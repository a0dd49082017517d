// The hero's ledger on a bare record and three integers: no scene, no services, no bus. Each
// operation's numbers and the exact list of effects it returns, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <string>

#include "flow/HeroLedger.h"

namespace {

using L = HeroLedger;
using Effects = HeroLedger::Effects;

// Each test gets a new fixture, so no count or used-up tip carries over to the next. Within one
// test, the ledger works on this record and these three integers by address: a test may write them
// directly between calls, and the next call must see the new values.
class Ledger : public testing::Test {
protected:
    MainData data = MainData::Fresh();
    int32_t hp = 100, attack = 10, armor = 10;
    // Members are initialised in declaration order, so the ledger has to stay below the record and
    // the three integers whose addresses it takes.
    HeroLedger ledger{data, {&hp, &attack, &armor}};
};

TEST_F(Ledger, KeysSpendAndGainWithTheirNoticesAndTheFirstKeyTipOnce) {
    // A fresh record holds no yellow key, so the spend is refused. The second call shows that a
    // refused spend still asks for a status bar refresh, and for nothing else.
    EXPECT_EQ(ledger.ReKey("黄").spent, false);
    EXPECT_EQ(ledger.ReKey("黄").effects, (Effects{L::StatusBar{}}));

    const L::Say tip{"龙宝", {"1|勇者大人，拥有对应钥匙后，可以打开对应颜色的门哦", "1|就是我前面这扇门，我已经等不了，快快快"}};
    // Effects compare in order as well as in content: the notice comes first, the tip next, the
    // refresh last. This is the first gain in the test, so it uses up the tip, and the red gain
    // below returns none.
    EXPECT_EQ(ledger.AddKey("黄", 2), (Effects{L::Notice{"增加了<color=yellow> 2 黄钥匙 </color>"}, tip, L::StatusBar{}}));
    EXPECT_EQ(ledger.AddKey("红", 1), (Effects{L::Notice{"增加了<color=red>1 红钥匙 </color>"}, L::StatusBar{}}));
    // A loss is not held at zero: blue goes from 0 to -1 without a notice. The -1 is used again
    // below.
    EXPECT_EQ(ledger.AddKey("蓝", -1), (Effects{L::StatusBar{}}));
    // An unknown colour with a positive amount gives only the bare start of the notice, and no
    // counter moves.
    EXPECT_EQ(ledger.AddKey("绿", 3), (Effects{L::Notice{"增加了"}, L::StatusBar{}}));
    EXPECT_EQ(std::vector<int>({data.yellowKey, data.redKey, data.blueKey}), std::vector<int>({2, 1, -1}));

    // Spending takes one key, from 2 to 1, and returns no notice, unlike a gain.
    HeroLedger::Spend s = ledger.ReKey("黄");
    EXPECT_TRUE(s.spent);
    EXPECT_EQ(s.effects, (Effects{L::StatusBar{}}));
    EXPECT_EQ(data.yellowKey, 1);
    EXPECT_FALSE(ledger.ReKey("蓝").spent) << "a negative count is no key";
    EXPECT_FALSE(ledger.ReKey("绿").spent);
}

// The calls add up across the test: attack 10 + 5 + 0 = 15, armour 10 + 7 - 3 = 14, coins 0 + 25 -
// 30 = -5. Coins may go below zero just as keys may.
TEST_F(Ledger, AttributesAndCoinsChangeTheHeroAndTheRecordAndAnnounceGains) {
    EXPECT_EQ(ledger.ChangeAttack(5), (Effects{L::StatusBar{}, L::Notice{"提升了<color=red> 5 </color>攻击力"}, L::Forecasts{}}));
    // Zero is no gain, so the notice is left out, but the forecasts are still asked for. Callers
    // can use a change of 0 as a plain refresh.
    EXPECT_EQ(ledger.ChangeAttack(0), (Effects{L::StatusBar{}, L::Forecasts{}}));
    EXPECT_EQ(ledger.ChangeArmor(7), (Effects{L::StatusBar{}, L::Notice{"提升了<color=#00FFEF> 7 </color>防御力"}, L::Forecasts{}}));
    EXPECT_EQ(ledger.ChangeArmor(-3), (Effects{L::StatusBar{}, L::Forecasts{}}));
    EXPECT_EQ(ledger.ChangeCoin(25), (Effects{L::StatusBar{}, L::Notice{"增加了<color=yellow> 25 </color>金币"}}));
    EXPECT_EQ(ledger.ChangeCoin(-30), (Effects{L::StatusBar{}})) << "coins never touch the forecasts";
    EXPECT_EQ(std::vector<int>({attack, armor, data.coin}), std::vector<int>({15, 14, -5}));
    EXPECT_EQ(data.attack, MainData::Fresh().attack) << "the live values are the hero's, not the record's";
}

// With an empty hero argument the ledger has no integers to write to. The call still returns three
// effects, as many as the same gain with a hero, and the status message reports 0 for hit points,
// attack and armour.
TEST_F(Ledger, WithoutAHeroAttributesAreDroppedButStillRefresh) {
    // This second ledger shares the fixture's record but not its integers, so attack and armour
    // staying at 10 proves that the changes went nowhere.
    HeroLedger bare(data, {});
    EXPECT_EQ(bare.ChangeAttack(5).size(), 3u);
    bare.ChangeArmor(5);
    EXPECT_EQ(attack, 10);
    EXPECT_EQ(armor, 10);
    GameBaseInfoMsg m = bare.StatusMessage();
    EXPECT_EQ(std::vector<int>({m.hp, m.attack, m.armor}), std::vector<int>({0, 0, 0}));
}

TEST_F(Ledger, StatusMessageReadsTheHeroAndTheRecord) {
    // The values are set after the ledger was built, so they reach the message only if the ledger
    // reads through its pointers at the time of the call. All seven differ, so two swapped fields
    // would show.
    hp = 999, attack = 88, armor = 77;
    data.coin = 44, data.redKey = 5, data.blueKey = 6, data.yellowKey = 7;
    // The record has hit points, attack and armour of its own. Setting them to 1 makes a message
    // that reads the wrong source fail.
    data.hp = data.attack = data.armor = 1;
    GameBaseInfoMsg m = ledger.StatusMessage();
    EXPECT_EQ(std::vector<int>({m.hp, m.attack, m.armor, m.coin, m.redKey, m.blueKey, m.yellowKey}),
              std::vector<int>({999, 88, 77, 44, 5, 6, 7}));
    EXPECT_EQ(m.proName, "GameBaseInfoMsg");
}

TEST_F(Ledger, ToolsAnnounceGainsTellTheToolBarAndGiveTheirTipsOnce) {
    struct Case {
        UIItemType type;
        int amount;
        Effects effects;
    };
    const L::Say bombTip{"龙宝", {"1|勇者，如果感觉过不去了，使用它就对了"}};
    const L::Say transferTip{"小贴士", {"1|或许可以帮你去到无法到达的地方"}};
    // The rows run in order on one ledger, so each builds on the one before: bombs go 0, -1, 2, 3.
    // ToolCount carries the resulting count while the notice carries the gain, hence x3 beside a
    // count of 2. The loss in the first row leaves the bomb tip for the second, and the third row
    // no longer has it. A kind of None returns no effects at all.
    const Case cases[] = {
        {UIItemType::Bomb, -1, {L::ToolCount{UIItemType::Bomb, -1}}},
        {UIItemType::Bomb, 3, {L::Notice{"获取了<color=yellow> 炸弹 </color> x3"}, bombTip, L::ToolCount{UIItemType::Bomb, 2}}},
        {UIItemType::Bomb, 1, {L::Notice{"获取了<color=yellow> 炸弹 </color> x1"}, L::ToolCount{UIItemType::Bomb, 3}}},
        {UIItemType::Transfer, 0, {L::ToolCount{UIItemType::Transfer, 0}}},
        {UIItemType::Transfer,
         2,
         {L::Notice{"获取了<color=yellow> 传送卷轴 </color> x2"}, transferTip, L::ToolCount{UIItemType::Transfer, 2}}},
        {UIItemType::Stair, 1, {L::Notice{"获取了<color=yellow> 楼层怀表 </color> x1"}, L::ToolCount{UIItemType::Stair, 1}}},
        {UIItemType::Bollte, 4, {L::Notice{"获取了<color=yellow> 仙中瓶 </color> x4"}, L::ToolCount{UIItemType::Bollte, 4}}},
        {UIItemType::None, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " " + std::to_string(c.amount));
        EXPECT_EQ(ledger.ChangeTool(c.type, c.amount), c.effects);
    }
    // The gains above cleared both flags. They live in the record, so a tip stays used up for any
    // ledger built on the same record.
    EXPECT_FALSE(data.isFirstBomb);
    EXPECT_FALSE(data.isFirstTransfer);
}

TEST_F(Ledger, OwnershipFlagsFollowAPositiveCountEvenWithoutAGain) {
    // Pointers to members let one loop check both tools that own a flag: count is the member the
    // tool counts in, flag the one that marks it as owned.
    struct Case {
        UIItemType type;
        int32_t MainData::*count;
        bool MainData::*flag;
    };
    for (Case c :
         {Case{UIItemType::Fly, &MainData::flyNum, &MainData::hasFly}, Case{UIItemType::YZXZ, &MainData::yzxzNum, &MainData::hasYZXZ}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ledger.ChangeTool(c.type, 0);
        EXPECT_FALSE(data.*c.flag);
        // The count is written past the ledger, so the flag is still false although two are held.
        // The next change of 0 sets it, because the flag follows the resulting count and not the
        // amount.
        data.*c.count = 2;
        EXPECT_EQ(ledger.ChangeTool(c.type, 0), (Effects{L::ToolCount{c.type, 2}})) << "no notice for a refresh";
        EXPECT_TRUE(data.*c.flag);
        // This brings the count from 2 back to 0, and the flag must survive it.
        ledger.ChangeTool(c.type, -2);
        EXPECT_TRUE(data.*c.flag) << "never cleared";
    }
    // The other tools own no flag: a positive stair count leaves both alone.
    data.hasFly = data.hasYZXZ = false;
    ledger.ChangeTool(UIItemType::Stair, 5);
    EXPECT_FALSE(data.hasFly || data.hasYZXZ);
}

// The kinds are spelled from one list, so a slip there moves every table at once: the values the
// floors, templates and saves store, the record member each kind counts in, the treasures and
// the button each row places must stay what they are (a kind added later comes on top).
TEST(HeroLedgerTools, TheKindsKeepTheirValuesMembersTreasuresAndPlaces) {
    struct Case {
        UIItemType type;
        // The expected numeric value of the kind, written out by hand so that reordering the enum
        // fails here. The pickup type has its own numbering, in pickupValue: Monster is 7 as a
        // kind but 5 as a pickup.
        int bar;
        ItemType pickup;
        int pickupValue;
        int32_t MainData::*count;
        bool treasure;
        // The places of these rows are the numbers 0 to 10, each used once. They follow neither
        // the enum values nor the row order: Monster has value 7 but place 0.
        int place;
        const char* name;
    } const cases[] = {
        {UIItemType::Transfer, 1, ItemType::Transfer, 6, &MainData::transferNum, false, 3, "Transfer"},
        {UIItemType::Stair, 2, ItemType::Stair, 7, &MainData::stairNum, true, 1, "Stair"},
        {UIItemType::Bomb, 3, ItemType::Bomb, 8, &MainData::bombNum, false, 2, "Bomb"},
        {UIItemType::Fly, 4, ItemType::Fly, 9, &MainData::flyNum, true, 4, "Fly"},
        {UIItemType::MaxSpeed, 5, ItemType::MaxSpeed, 10, &MainData::maxSpeed, true, 5, "MaxSpeed"},
        {UIItemType::DoubleCoin, 6, ItemType::DoubleCoin, 11, &MainData::doubleCoin, true, 7, "DoubleCoin"},
        {UIItemType::Monster, 7, ItemType::Monster, 5, &MainData::monsterNum, true, 0, "Monster"},
        {UIItemType::YZXZ, 8, ItemType::YZXZ, 12, &MainData::yzxzNum, true, 6, "YZXZ"},
        {UIItemType::MagicSword, 9, ItemType::MagicSword, 13, &MainData::magicSword, true, 8, "MagicSword"},
        {UIItemType::MagicShield, 10, ItemType::MagicShield, 14, &MainData::magicShield, true, 9, "MagicShield"},
        {UIItemType::Bollte, 11, ItemType::Bollte, 15, &MainData::bollteNum, true, 10, "Bollte"},
    };
    // At least as many rows, not exactly as many, so a new kind does not break this test. The loop
    // then looks up each listed kind by itself.
    ASSERT_GE(HeroLedger::Tools().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.type), c.bar);
        EXPECT_EQ(static_cast<int>(c.pickup), c.pickupValue);
        EXPECT_STREQ(UIItemTypeName(c.type), c.name);
        EXPECT_EQ(IsTreasure(c.pickup), c.treasure);
        const HeroLedger::ToolRow* row = HeroLedger::FindTool(c.type);
        // An assertion that ends the test, because the lines below dereference the row.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Pickup(), c.pickup);
        // Comparing pointers to members checks which member the row names, without needing a
        // record or a value in it.
        EXPECT_TRUE(row->Count() == c.count) << "the row counts in another member";
        EXPECT_EQ(row->place, c.place);
        EXPECT_NE(std::string(row->picture), "") << "every button shows its tool";
        EXPECT_NE(std::string(row->des), "");
    }
    EXPECT_STREQ(UIItemTypeName(UIItemType::None), "None");
    for (ItemType stat : {ItemType::Key, ItemType::Coin, ItemType::Damage, ItemType::Armor, ItemType::Hp})
        EXPECT_FALSE(IsTreasure(stat));
    // Only the two placed tools switch markers on.
    EXPECT_NE(HeroLedger::FindTool(UIItemType::Bomb)->markers, nullptr);
    EXPECT_NE(HeroLedger::FindTool(UIItemType::Transfer)->markers, nullptr);
    int placed = 0;
    // Each comparison adds 0 or 1. A total of 2, together with the two checks above, means that no
    // other row has markers.
    for (const HeroLedger::ToolRow& r : HeroLedger::Tools()) placed += r.markers != nullptr;
    EXPECT_EQ(placed, 2);
}

// The record keeps the counts where the save file has always had them: together, in the kinds'
// list order, between the second shop's flag and the first one-time tip; a kind added later
// counts at the end of the block.
TEST(HeroLedgerTools, TheRecordVisitsTheCountsAtTheirPlaceInTheFile) {
    // A visitor that writes down the name of each field in visiting order and leaves the value
    // alone. The overloads differ only in the field's type, so the list mixes all types in one
    // sequence.
    struct Names : FieldVisitor {
        std::vector<std::string> seen;
        void Field(const char* name, bool&) override { seen.push_back(name); }
        void Field(const char* name, int32_t&) override { seen.push_back(name); }
        void Field(const char* name, int64_t&) override { seen.push_back(name); }
        void Field(const char* name, float&) override { seen.push_back(name); }
        void Field(const char* name, std::string&) override { seen.push_back(name); }
        void Field(const char* name, std::vector<bool>&) override { seen.push_back(name); }
        void Field(const char* name, std::vector<std::string>&) override { seen.push_back(name); }
        void Field(const char* name, Vec2&) override { seen.push_back(name); }
        void Field(const char* name, Vec3&) override { seen.push_back(name); }
        void Field(const char* name, Color&) override { seen.push_back(name); }
        void Field(const char* name, RefBase&) override { seen.push_back(name); }
        void List(const char* name, ListAccess&) override { seen.push_back(name); }
    } names;
    MainData d;
    d.VisitFields(names);
    const std::vector<std::string> expected = {"isFireShop2", "flyNum", "maxSpeed", "bombNum", "transferNum", "stairNum",
                                               "doubleCoin", "monsterNum", "yzxzNum", "magicSword", "magicShield",
                                               "bollteNum"};
    // If the name is missing, the search returns the end and the distance below is 0, so the
    // assertion stops the test before anything is read past the list.
    auto at = std::find(names.seen.begin(), names.seen.end(), "isFireShop2");
    const auto counts = static_cast<std::ptrdiff_t>(HeroLedger::Tools().size());
    // The room needed is the shop flag, one name per tool row and the tip after them: 13 names for
    // eleven rows.
    ASSERT_GE(names.seen.end() - at, 2 + counts);
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<std::ptrdiff_t>(expected.size())), expected);
    // The index grows with the table. Eleven rows put the tip at 12; a twelfth count at the end of
    // the block moves it to 13, while the fixed list above still matches.
    EXPECT_EQ(at[1 + counts], "isFirstOpenEnemyInfo") << "one count per tool kind, all in one block";
    // A fresh game owns none of any tool; a value NewData forgets to reset would show here.
    MainData used = MainData::Fresh();
    // Every count is first made nonzero through the table, so a count that NewData leaves alone
    // stays at 5 and is reported by its tool's name.
    for (const HeroLedger::ToolRow& r : HeroLedger::Tools()) used.*r.Count() = 5;
    used.NewData();
    for (const HeroLedger::ToolRow& r : HeroLedger::Tools()) EXPECT_EQ(used.*r.Count(), 0) << UIItemTypeName(r.type);
}

}  // namespace

// Counts from a hostile save sit at the 32-bit limits: every gain and loss stops there, and the
// notice tells what was really gained.
TEST_F(Ledger, CountsAtThe32BitLimitsSaturateAndTheNoticeTellsTheRealGain) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* what;
        int32_t start, amount;
        int32_t after;
        const char* notice;  // the number in the notice, or null for none
    };
    // Near the top, 2147483645 + 5 has room for only 2, so the count stops at the limit and the
    // notice says 2. At the top the gain is 0 but the notice still appears: the requested amount
    // decides whether there is one, the real change decides its number. The largest gain from the
    // bottom fits whole, as -2147483648 + 2147483647 = -1.
    const Case cases[] = {
        {"at the top, a gain", kMax, 5, kMax, "0"},
        {"near the top, a gain larger than the room", kMax - 2, 5, kMax, "2"},
        {"at the top, the largest gain", kMax, kMax, kMax, "0"},
        {"at the bottom, a loss", kMin, -1, kMin, nullptr},
        {"at the bottom, the largest loss", kMin, kMin, kMin, nullptr},
        {"at the bottom, the largest gain", kMin, kMax, -1, "2147483647"},
        {"an ordinary gain", 3, 4, 7, "4"},
    };
    struct Op {
        const char* name;
        // Returns a reference, so the loop can both set the start value and read the result. The
        // lambdas have to spell out the reference as their return type, since otherwise they would
        // return a copy. It also hides whether the count belongs to the hero or to the record.
        std::function<int32_t&()> count;
        std::function<Effects(HeroLedger&, int32_t)> apply;
        // Builds the full notice around the number. The spacing differs between texts and is part
        // of the check: yellow keys have a space before the number, red and blue keys have none.
        std::function<std::string(const std::string&)> notice;
    };
    const Op ops[] = {
        {"red key", [this]() -> int32_t& { return data.redKey; }, [](HeroLedger& l, int32_t n) { return l.AddKey("红", n); },
         [](const std::string& n) { return "增加了<color=red>" + n + " 红钥匙 </color>"; }},
        {"yellow key", [this]() -> int32_t& { return data.yellowKey; }, [](HeroLedger& l, int32_t n) { return l.AddKey("黄", n); },
         [](const std::string& n) { return "增加了<color=yellow> " + n + " 黄钥匙 </color>"; }},
        {"blue key", [this]() -> int32_t& { return data.blueKey; }, [](HeroLedger& l, int32_t n) { return l.AddKey("蓝", n); },
         [](const std::string& n) { return "增加了<color=#00FFF9>" + n + " 蓝钥匙 </color>"; }},
        {"attack", [this]() -> int32_t& { return attack; }, [](HeroLedger& l, int32_t n) { return l.ChangeAttack(n); },
         [](const std::string& n) { return "提升了<color=red> " + n + " </color>攻击力"; }},
        {"armour", [this]() -> int32_t& { return armor; }, [](HeroLedger& l, int32_t n) { return l.ChangeArmor(n); },
         [](const std::string& n) { return "提升了<color=#00FFEF> " + n + " </color>防御力"; }},
        {"coins", [this]() -> int32_t& { return data.coin; }, [](HeroLedger& l, int32_t n) { return l.ChangeCoin(n); },
         [](const std::string& n) { return "增加了<color=yellow> " + n + " </color>金币"; }},
        {"bombs", [this]() -> int32_t& { return data.bombNum; }, [](HeroLedger& l, int32_t n) { return l.ChangeTool(UIItemType::Bomb, n); },
         [](const std::string& n) { return "获取了<color=yellow> 炸弹 </color> x" + n; }},
        {"magic swords", [this]() -> int32_t& { return data.magicSword; },
         [](HeroLedger& l, int32_t n) { return l.ChangeTool(UIItemType::MagicSword, n); },
         [](const std::string& n) { return "获取了<color=yellow> 魔法剑 </color> x" + n; }},
    };
    // Eight operations times seven cases. Each case writes its own start value, so no count
    // depends on the case before.
    for (const Op& op : ops)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(op.name) + ", " + c.what);
            op.count() = c.start;
            Effects effects = op.apply(ledger, c.amount);
            EXPECT_EQ(op.count(), c.after);
            // Only the notices are compared. A one-time tip appears at the first gain and not
            // later, so comparing whole effect lists would tie each case to the order of the loop.
            std::vector<std::string> notices;
            for (const L::Effect& e : effects)
                if (auto* n = std::get_if<L::Notice>(&e)) notices.push_back(n->text);
            // A null notice becomes an empty list, so this also fails when a loss announces
            // something or a gain announces itself twice.
            EXPECT_EQ(notices, c.notice ? std::vector<std::string>{op.notice(c.notice)} : std::vector<std::string>{});
            for (const L::Effect& e : effects) {
                // Only the tool operations return this effect; for keys, attributes and coins the
                // loop finds nothing to check.
                if (auto* t = std::get_if<L::ToolCount>(&e)) {
                    EXPECT_EQ(t->num, c.after) << "the tool bar shows the held count";
                }
            }
        }
}

TEST(HeroLedgerTools, EveryToolKindHasOneRowReachedByItsKindAndItsPickup) {
    std::set<int> kinds, pickups;
    std::set<std::string> keys;
    // Addresses inside one probe record. Two rows that count in the same member would give the
    // same address, and the second insert would fail.
    std::set<const int32_t*> counts;
    const MainData probe;
    for (const HeroLedger::ToolRow& r : HeroLedger::Tools()) {
        SCOPED_TRACE(UIItemTypeName(r.type));
        // Both lookups must return the address of this very row, not an equal copy. A duplicate
        // kind or pickup would lead to only one of its two rows.
        EXPECT_EQ(HeroLedger::FindTool(r.type), &r);
        EXPECT_EQ(HeroLedger::ToolForPickup(r.Pickup()), &r);
        EXPECT_TRUE(kinds.insert(static_cast<int>(r.type)).second);
        EXPECT_TRUE(pickups.insert(static_cast<int>(r.Pickup())).second);
        EXPECT_TRUE(keys.insert(UIItemTypeName(r.type)).second) << "the dump names each tool once";
        EXPECT_TRUE(counts.insert(&(probe.*r.Count())).second) << "each tool counts in a member of its own";
        // The row's count is the one the ledger changes.
        MainData d;
        const int32_t before = d.*r.Count();
        // A ledger without a hero is enough here, because tool counts live in the record. The
        // count is compared with its value before the call, so the test does not depend on the
        // starting value.
        HeroLedger(d, {}).ChangeTool(r.type, 2);
        EXPECT_EQ(d.*r.Count(), before + 2);
    }
    // Walks the numeric values from Transfer to Bollte, 1 to 11, to find a kind without a row. The
    // loop over the table cannot notice one, as it visits only rows that exist.
    for (int t = static_cast<int>(UIItemType::Transfer); t <= static_cast<int>(UIItemType::Bollte); ++t)
        EXPECT_TRUE(kinds.count(t)) << "tool-bar kind " << t << " has no row";
    EXPECT_EQ(HeroLedger::FindTool(UIItemType::None), nullptr);
    for (ItemType stat : {ItemType::Key, ItemType::Coin, ItemType::Damage, ItemType::Armor, ItemType::Hp})
        EXPECT_EQ(HeroLedger::ToolForPickup(stat), nullptr) << "the stat pickups give no tool";
    EXPECT_EQ(HeroLedger::FindTool(UIItemType::Monster)->panel, HeroLedger::ToolPanel::EnemyInfo);
    EXPECT_EQ(HeroLedger::FindTool(UIItemType::Stair)->panel, HeroLedger::ToolPanel::Stair);
}
