// The monster manual's rows without a world: which records get a row, in which order, and what
// the row's fields read.
#include "combat/EnemyInfoRows.h"

#include <gtest/gtest.h>

namespace {

// Sets just the three fields that row selection depends on in these cases; the rest keep their
// defaults.
EnemyData Enemy(const std::string& name, int32_t hp, bool dead = false) {
    EnemyData e;
    e.myName = name;
    e.currHp = hp;
    e.isDie = dead;
    return e;
}

// Select returns indices into the records. It skips the dead, keeps the first record of each pair
// of name and hit points, and puts a new count for a known name behind that name's last row. In
// the five-record case index 2, the 绿 with 10, therefore moves ahead of index 1, the 蝠.
TEST(EnemyInfoRows, EachLivingNameAndHitPointsGetsOneRowWoundedAfterTheirKind) {
    struct Case {
        const char* what;
        std::vector<EnemyData> records;
        std::vector<size_t> rows;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"three unhurt slimes and a wounded one", {Enemy("绿", 35), Enemy("绿", 35), Enemy("绿", 20), Enemy("绿", 35)}, {0, 2}},
        {"the dead are never listed", {Enemy("红", 45, true), Enemy("绿", 35), Enemy("红", 45, true)}, {1}},
        {"only dead ones", {Enemy("绿", 0, true), Enemy("红", 3, true)}, {}},
        {"a wounded kind follows the first row of its name",
         {Enemy("绿", 35), Enemy("蝠", 30), Enemy("绿", 10), Enemy("蝠", 30), Enemy("绿", 35)},
         {0, 2, 1}},
        {"a dead one with the same hit points does not stand for a living one",
         {Enemy("绿", 20, true), Enemy("绿", 35), Enemy("绿", 20)},
         {1, 2}},
        {"three distinct wounds in order", {Enemy("绿", 1), Enemy("绿", 2), Enemy("绿", 3), Enemy("绿", 2)}, {0, 1, 2}},
    };
    for (const Case& k : cases) EXPECT_EQ(EnemyInfoRows::Select(k.records), k.rows) << k.what;
}

// Texts copies the figures stored in the record; nothing is computed again. With a total of "0"
// the critical value 7 still reads "7", where CriticalText would answer 无伤.
TEST(EnemyInfoRows, TheRowReadsTheRecordAndTheCriticalValueFallsBackToMaximum) {
    EnemyData e = Enemy("骷髅人", 50);
    e.attack = 42, e.armor = 6, e.dropCoin = 6, e.towDamageNum = 4, e.towDamage = 32, e.des = "会挥骨头";
    e.attackPlayerNum = "0";
    struct Case {
        int32_t damageNum;
        const char* critical;
    };
    for (const Case& k : {Case{7, "7"}, Case{0, "最大临界"}, Case{-3, "最大临界"}}) {
        e.damageNum = k.damageNum;
        EnemyInfoRows::Row r = EnemyInfoRows::Texts(e);
        EXPECT_EQ(r.critical, k.critical);
        EXPECT_EQ(r.name, "骷髅人");
        EXPECT_EQ(r.hp, "50");
        EXPECT_EQ(r.attack, "42");
        EXPECT_EQ(r.armor, "6");
        EXPECT_EQ(r.coin, "6");
        EXPECT_EQ(r.say, "总共<color=red>4</color>回合，每回合造成<color=red>32</color>点伤害。会挥骨头");
        EXPECT_EQ(r.allDamage, "0") << "a harmless total shows its number, not 无伤";
    }
}

// The height is 20 plus 110 for each row, so ten rows give 1120 and an empty list still has 20.
TEST(EnemyInfoRows, TheListIsTallEnoughForItsRows) {
    const std::pair<size_t, float> cases[] = {{0, 20}, {1, 130}, {2, 240}, {10, 1120}};
    for (auto [rows, h] : cases) EXPECT_FLOAT_EQ(EnemyInfoRows::ContentHeight(rows), h) << rows;
}

// The level runs from 0 to 2: white, yellow, red.
TEST(EnemyInfoRows, TotalsAreColouredByDanger) {
    EXPECT_EQ(EnemyInfoRows::DangerColor(0), (Color{1, 1, 1, 1}));
    EXPECT_EQ(EnemyInfoRows::DangerColor(1), (Color{1, 0.85f, 0.25f, 1}));
    EXPECT_EQ(EnemyInfoRows::DangerColor(2), (Color{1, 0.25f, 0.25f, 1}));
}

}  // namespace
