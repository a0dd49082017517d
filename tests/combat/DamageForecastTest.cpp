// The fight forecast on hand-worked fights and on its corners: sides that cannot hurt each
// other, the "???" threshold, the medal's first strike, self-destructing enemies, the critical
// value's special blow counts, and the 32-bit conversions and wrap-around.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "combat/DamageForecast.h"

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The shield flag is left out here and keeps its default; Shielded switches it on for a copy.
ForecastHero Hero(int32_t hp, int32_t attack, int32_t armor, bool medal = false) { return {hp, attack, armor, medal}; }
ForecastHero Shielded(ForecastHero h) {
    h.hasMagicShield = true;
    return h;
}
// The hit points fill both leading fields, so current and full count agree. The special flags keep
// their defaults until With sets them.
ForecastEnemy Enemy(int32_t hp, int32_t attack, int32_t armor) { return {hp, hp, attack, armor}; }

struct Case {
    const char* what;
    ForecastHero hero;
    ForecastEnemy enemy;
    Forecast want;
};

// Takes the enemy by value, so the record passed in stays as it was and variants can be built on
// one another, as bombFirst is on bomb. The function pointer accepts lambdas without captures.
ForecastEnemy With(ForecastEnemy e, void (*f)(ForecastEnemy&)) {
    f(e);
    return e;
}

// In the plain fight the hero's blow is 20 - 5 = 15 and the enemy's 15 - 5 = 10. Felling 50 hit
// points takes ceil(50 / 15) = 4 blows, so an enemy striking first lands 4 x 10 = 40, and 3 x 10 =
// 30 against the medal. The last field is the hero's own blow times the rounds, 4 x 15 = 60.
TEST(DamageForecastTest, FightsWorkedByHand) {
    const ForecastEnemy e = Enemy(50, 15, 5);
    const ForecastEnemy noArmor = With(e, [](ForecastEnemy& x) { x.isNoArmor = true; });
    // The self-destructor strikes once for 10, then its explosion takes floor(0.1 x 990) = 99 of
    // the remaining 990 hit points, which makes the 109 in the table. The bare 10 is kept apart in
    // attackPlayerBombOriNum.
    const ForecastEnemy bomb = With(e, [](ForecastEnemy& x) { x.isBomb = true; });
    const ForecastEnemy bombFirst = With(bomb, [](ForecastEnemy& x) { x.isForAttack = true; });
    const ForecastEnemy forAttack = With(e, [](ForecastEnemy& x) { x.isForAttack = true; });
    // Fields: attackPlayerNum, attackPlayerBombOriNum, damageNum, towDamageNum, towDamage, attackMyNum.
    const Case cases[] = {
        {"plain fight: enemy first, 4 blows each", Hero(1000, 20, 5), e, {"40", 0, 23, 4, 10, 60}},
        {"the medal: one enemy blow fewer", Hero(1000, 20, 5, true), e, {"30", 0, 31, 3, 10, 45}},
        {"the medal does not beat an always-first enemy", Hero(1000, 20, 5, true), forAttack, {"40", 0, 23, 4, 10, 60}},
        {"armour-piercing blows", Hero(1000, 20, 5), noArmor, {"60", 0, 23, 4, 15, 60}},
        {"the magic shield makes armour-piercing blows meet armour", Shielded(Hero(1000, 20, 5)), noArmor, {"40", 0, 23, 4, 10, 60}},
        {"the magic shield changes nothing against ordinary blows", Shielded(Hero(1000, 20, 5)), e, {"40", 0, 23, 4, 10, 60}},
        {"the magic shield against a piercing enemy it fully stops",
         Shielded(Hero(1000, 20, 15)),
         noArmor,
         {"0", 0, 23, 4, 0, 60}},
        {"the magic shield shrinks a piercing self-destructor's blow",
         Shielded(Hero(1000, 20, 5)),
         With(noArmor, [](ForecastEnemy& x) { x.isBomb = true; }),
         {"109", 10, 23, 4, 10, 60}},
        {"self-destruct: one blow plus a tenth of the rest", Hero(1000, 20, 5), bomb, {"109", 10, 23, 4, 10, 60}},
        {"medal one-blow kill, hero survives: total 0, rounds = K", Hero(1000, 20, 5, true), Enemy(10, 15, 5), {"0", 0, -4, 100, 10, 1500}},
        {"medal one-blow kill of a bomb: only the explosion",
         Hero(1000, 20, 5, true),
         With(Enemy(10, 15, 5), [](ForecastEnemy& x) { x.isBomb = true; }),
         {"100", 0, -4, 100, 10, 1500}},
        {"always-first bomb strikes even against the medal", Hero(1000, 20, 5, true), bombFirst, {"109", 10, 23, 4, 10, 60}},
        {"enemy cannot hurt the hero", Hero(1000, 20, 20), e, {"0", 0, 23, 4, 0, 60}},
        {"hero cannot hurt the enemy: total = K x a", Hero(1000, 5, 5), e, {"1000", 0, 7, 100, 10, 0}},
        {"total 999998 is shown", Hero(999998, 5, 5), Enemy(50, 6, 5), {"999998", 0, 7, 999998, 1, 0}},
        {"total 999999 is hidden", Hero(999999, 5, 5), Enemy(50, 6, 5), {"???", 0, 7, 999999, 1, 0}},
        {"neither side can hurt: 99999999 blows each", Hero(100, 5, 5), Enemy(50, 5, 5), {"0", 0, 7, 99999999, 0, 0}},
        {"medal with K = n = 1: no blow at all", Hero(10, 20, 5, true), Enemy(10, 15, 5), {"0", 0, -4, 0, 10, 0}},
        {"hero with no hit points falls at once", Hero(0, 20, 5), e, {"0", 0, -44, 4, 10, 60}},
        {"negative hit points count as zero blows", Hero(-5, 20, 5), e, {"0", 0, -44, 4, 10, 60}},
        {"one hero blow kills: critical = hp + armour", Hero(1000, 60, 5), e, {"10", 0, 55, 1, 10, 55}},
        {"medal, enemy harmless, one blow: 99999999 rounds",
         Hero(1000, 20, 20, true),
         Enemy(10, 15, 5),
         {"0", 0, -4, 99999999, 0, 1499999985}},
        {"the hero's total wraps around 32 bits",
         Hero(100, 1000000000, 0),
         Enemy(2100000000, 0, 0),
         {"0", 0, 1050000001, 3, 0, -1294967296}},
    };
    // The table also fixes what happens when a count reaches zero. A medal kill in one blow leaves
    // 0 enemy blows, and the critical value over -1 becomes ceil(10 / -1) - 15 + 20 + 1 = -4. The
    // last row's 3 x 1000000000 exceeds 32 bits and comes out as 3000000000 - 4294967296 =
    // -1294967296.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forecast f = CalculateForecast(c.hero, c.enemy);
        EXPECT_EQ(f.attackPlayerNum, c.want.attackPlayerNum);
        EXPECT_EQ(f.attackPlayerBombOriNum, c.want.attackPlayerBombOriNum);
        EXPECT_EQ(f.damageNum, c.want.damageNum);
        EXPECT_EQ(f.towDamageNum, c.want.towDamageNum);
        EXPECT_EQ(f.towDamage, c.want.towDamage);
        EXPECT_EQ(f.attackMyNum, c.want.attackMyNum);
    }
}

// The arguments are the enemy's hit points, the enemy's blow count, the hero's blow, his attack
// and the enemy's armour. The result is the attack needed to save one blow: hit points over one
// blow fewer, less the current blow, plus the attack, plus 1. When that merely equals the present
// attack, the division is repeated over two blows fewer, so 28 over 3 blows first gives 20 and
// then 34.
TEST(DamageForecastTest, CriticalValueWithOneAndTwoEnemyBlows) {
    struct C {
        int32_t hp, num, currP, oriP, armor, want;
    } cases[] = {
        {50, 4, 15, 20, 5, 23},                  // ceil(50 / 3) - 15 + 20 + 1
        {50, 1, 15, 20, 5, 55},                  // one blow: hp + armour, whatever the quotient by zero gave
        {50, 2, 15, 20, 5, 56},                  // ceil(50 / 1) - 15 + 20 + 1
        {14, 2, 15, 20, 5, 20 - 15 + kMin + 1},  // equals the attack: retried over 0 blows, infinite quotient
        {28, 3, 15, 20, 5, 34},                  // equals the attack: 20 - 15 + ceil(28 / 1) + 1
        {50, 100, 0, 5, 5, 7},                   // hero blow 0: ceil(50 / 99) + armour + 1
        {0, 1, 15, 20, 5, 5},                    // hp 0, one blow
        {0, 0, 15, 20, 5, 6},                    // ceil(0 / -1) = 0
    };
    for (const C& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << "/" << c.num << "/" << c.currP << "/" << c.oriP);
        EXPECT_EQ(CalculateDamageNum(c.hp, c.num, c.currP, c.oriP, c.armor), c.want);
    }
}

// Both helpers work in single precision and then convert to 32 bits under fixed rules: a finite
// result beyond the range stops at the nearest limit, NaN becomes 0, and an infinity of either
// sign becomes the lowest integer. The critical value relies on the last rule when it divides by
// zero blows.
TEST(DamageForecastTest, SinglePrecisionConversions) {
    EXPECT_EQ(CeilDiv(7, 2), 4);
    // The quotient -3.5 is rounded up towards positive infinity, not away from zero.
    EXPECT_EQ(CeilDiv(-7, 2), -3);
    EXPECT_EQ(CeilDiv(6, 3), 2);
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so the result is one lower
    // than integer arithmetic would give.
    EXPECT_EQ(CeilDiv(16777217, 1), 16777216) << "the dividend is rounded to single precision";
    EXPECT_EQ(CeilDiv(5, 0), kMin) << "+infinity";
    EXPECT_EQ(CeilDiv(-5, 0), kMin) << "-infinity";
    EXPECT_EQ(CeilDiv(0, 0), 0) << "NaN";
    EXPECT_EQ(CeilDiv(kMax, 1), kMax) << "2^31 saturates";
    EXPECT_EQ(CeilDiv(kMin, 1), kMin);
    // The quotient is 2^31, one more than an int32_t holds. An integer division would overflow
    // here; the float quotient is cut to the highest value.
    EXPECT_EQ(CeilDiv(kMin, -1), kMax);
    // This is the explosion's share in the 109 of the hand-worked table: the product has to come
    // out as 99, not 98, although 0.1 has no exact float form.
    EXPECT_EQ(FloorMul(0.1f, 990), 99);
    // The product -1.5 is floored to -2; a plain cast would cut it to -1.
    EXPECT_EQ(FloorMul(0.5f, -3), -2);
    EXPECT_EQ(FloorMul(2.0f, kMax), kMax);
    EXPECT_EQ(FloorMul(2.0f, kMin), kMin);
    EXPECT_EQ(FloorMul(std::nanf(""), 5), 0);
    EXPECT_EQ(FloorMul(std::numeric_limits<float>::infinity(), 5), kMin);
}

// The critical value is looked at before the total: 0 or less reads 最大临界 even when the total is
// "0", and a harmless total reads 无伤 only with a positive value. A hidden total still shows its
// number.
TEST(DamageForecastTest, CriticalText) {
    struct C {
        const char* total;
        int32_t damageNum;
        const char* want;
    } cases[] = {
        {"40", 23, "23"}, {"0", 23, "无伤"}, {"0", 0, "最大临界"}, {"40", -4, "最大临界"}, {"???", 7, "7"},
    };
    for (const C& c : cases) {
        Forecast f;
        f.attackPlayerNum = c.total;
        f.damageNum = c.damageNum;
        EXPECT_EQ(CriticalText(f), c.want) << c.total << " " << c.damageNum;
    }
}

TEST(DamageForecastTest, WhichFightsMayStart) {
    struct C {
        const char* total;
        int32_t hp, heroBlow, enemyBlow;
        bool want;
    } cases[] = {
        {"40", 1000, 15, 10, true},      {"40", 41, 15, 10, true},
        {"40", 40, 15, 10, false},  // the hero must keep 1 hit point
        {"???", 2000000, 15, 10, false}, {"0", 100, 15, 0, true},
        {"0", 100, 0, 0, false},                                      // neither can hurt the other: it would never end
        {"0", 0, 15, 0, false},          {"-5", 100, 15, 10, false},  // a wrapped total is no forecast at all
        {"", 100, 15, 10, false},        {"12x", 100, 15, 10, false},
    };
    for (const C& c : cases) {
        Forecast f;
        f.attackPlayerNum = c.total;
        EXPECT_EQ(ForecastAllowsBattle(f, c.hp, c.heroBlow, c.enemyBlow), c.want) << c.total << " vs " << c.hp;
    }
    // Through the forecast: the neither-hurts fight is refused, the harmless enemy is not.
    ForecastHero h = Hero(100, 5, 5);
    // One point of armour separates the two: against 5 the hero's attack of 5 does nothing,
    // against 4 it does 1 a blow. The enemy's 5 meets armour 5 and does 0 in both, so each total
    // is "0" and the blows have to decide.
    ForecastEnemy stalemate = Enemy(50, 5, 5), harmless = Enemy(50, 5, 4);
    EXPECT_FALSE(ForecastAllowsBattle(CalculateForecast(h, stalemate), h.hp, HeroBlow(h, stalemate), EnemyBlow(h, stalemate)));
    EXPECT_TRUE(ForecastAllowsBattle(CalculateForecast(h, harmless), h.hp, HeroBlow(h, harmless), EnemyBlow(h, harmless)));
    // A self-destructing enemy ends the fight with its first blow, even a blow of 0.
    ForecastEnemy dud = stalemate;
    // Marking the same enemy as self-destructing lifts the refusal for two blows of 0, because the
    // fight now has an end. The caller has to pass the flag as the last argument.
    dud.isBomb = true;
    Forecast f = CalculateForecast(h, dud);
    EXPECT_EQ(f.attackPlayerNum, "10") << "0 + floor(0.1 x 100)";
    EXPECT_TRUE(ForecastAllowsBattle(f, h.hp, HeroBlow(h, dud), EnemyBlow(h, dud), dud.isBomb));
}

// The hero's blow is 12 - 5 = 7 and the enemy's 20 - 15 = 5, or the full 20 when it pierces armour
// and no shield is held. The medal gives the first strike unless the enemy is an always-first one.
TEST(DamageForecastTest, WhoStrikesFirstAndEachSidesBlow) {
    struct Case {
        const char* what;
        bool medal, alwaysFirst, noArmor, shield, bomb;
        bool heroFirst;
        int32_t heroBlow, enemyBlow;
    } cases[] = {
        {"plain fight", false, false, false, false, false, false, 7, 5},
        {"the medal", true, false, false, false, false, true, 7, 5},
        {"the medal against an always-first monster", true, true, false, false, false, false, 7, 5},
        {"armour-piercing", false, false, true, false, false, false, 7, 20},
        {"armour-piercing against the shield", false, false, true, true, false, false, 7, 5},
        {"self-destructing", false, false, false, false, true, false, 7, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForecastHero h{100, 12, 15, c.medal, c.shield};
        ForecastEnemy e{30, 30, 20, 5, c.noArmor, c.alwaysFirst, c.bomb};
        EXPECT_EQ(HeroStrikesFirst(h, e), c.heroFirst);
        // The last argument picks the striker. The self-destruct mark must appear on the enemy's
        // blow and stay off the hero's, even when the enemy is a bomb.
        FightBlow mine = NextBlow(h, e, true), theirs = NextBlow(h, e, false);
        EXPECT_TRUE(mine.byHero);
        EXPECT_EQ(mine.damage, c.heroBlow);
        EXPECT_FALSE(mine.selfDestructs);
        EXPECT_FALSE(theirs.byHero);
        EXPECT_EQ(theirs.damage, c.enemyBlow);
        EXPECT_EQ(theirs.selfDestructs, c.bomb);
    }
    // The subtraction wraps before the cut at zero, so the lowest integer less 1 turns into the
    // highest and counts as a huge blow.
    EXPECT_EQ(ArmoredBlow(std::numeric_limits<int32_t>::min(), 1), std::numeric_limits<int32_t>::max()) << "the difference wraps in 32 bits";
    EXPECT_EQ(ArmoredBlow(3, 9), 0);
}

// The extra coin needs the medal and a magic enemy together; either alone leaves the 5 as it is.
// At the 32-bit maximum the sum stays put instead of wrapping to a negative drop.
TEST(DamageForecastTest, TheMedalEarnsOneMoreCoinFromAMage) {
    ForecastHero medal{1, 1, 1, true, false}, none{};
    ForecastEnemy mage{}, plain{};
    mage.isMagic = true;
    EXPECT_EQ(DroppedCoins(5, medal, mage), 6);
    EXPECT_EQ(DroppedCoins(5, none, mage), 5);
    EXPECT_EQ(DroppedCoins(5, medal, plain), 5);
    EXPECT_EQ(DroppedCoins(std::numeric_limits<int32_t>::max(), medal, mage), std::numeric_limits<int32_t>::max());
}

// The total for a bomb already contains the explosion's tenth, as in 109 = 10 + 99, so a skipped
// fight takes the bare blow from attackPlayerBombOriNum instead.
TEST(DamageForecastTest, ASkippedBattleTakesTheTotalOrTheBombsOwnBlow) {
    Forecast f;
    f.attackPlayerNum = "40";
    f.attackPlayerBombOriNum = 9;
    ForecastEnemy plain{}, bomb{};
    bomb.isBomb = true;
    EXPECT_EQ(SkippedBattleLoss(f, plain), 40);
    EXPECT_EQ(SkippedBattleLoss(f, bomb), 9);
}

}  // namespace
