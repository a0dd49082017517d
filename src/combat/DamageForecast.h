// The damage forecast of one fight: what the hero would lose, the rounds, the critical attack.
// Pure arithmetic on the two sides' stats, in the game's 32-bit integer and single-precision rules.
#pragma once
#include <cstdint>
#include <string>

struct ForecastHero {
    int32_t hp = 0, attack = 0, armor = 0;
    bool hasYZXZ = false;  // the medal: the hero strikes first unless the enemy always does
    bool hasMagicShield = false;  // the shield: armour-piercing blows meet his armour after all
};

struct ForecastEnemy {
    int32_t currHp = 0, maxHp = 0, attack = 0, armor = 0;
    bool isNoArmor = false, isForAttack = false, isBomb = false;
    float bombHp = 0.1f;
    bool isMagic = false;  // a mage: the medal earns one more coin from it
};

// One blow of a battle as the rules play it.
struct FightBlow {
    bool byHero = false;
    int32_t damage = 0;
    bool selfDestructs = false;  // the enemy's blow that also ends it
};

struct Forecast {
    std::string attackPlayerNum;         // total loss as decimal text, or "???"
    int32_t attackPlayerBombOriNum = 0;  // a self-destructing enemy's own blow (0 when it never strikes)
    int32_t damageNum = 0;               // the critical attack value
    int32_t towDamageNum = 0;            // rounds
    int32_t towDamage = 0;               // one enemy blow
    int32_t attackMyNum = 0;             // total the hero deals
};

// Blows counted for a side that cannot hurt the other.
inline constexpr int32_t kEndlessBlows = 99999999;
// Totals from here up (when the hero would fall first) are shown as "???".
inline constexpr int32_t kUnshownTotal = 999999;

// ceil(float(num) / float(den)) converted to int32: saturated, an infinite quotient gives
// INT32_MIN, NaN gives 0.
int32_t CeilDiv(int32_t num, int32_t den);
// floor(share * float(value)) converted the same way.
int32_t FloorMul(float share, int32_t value);

Forecast CalculateForecast(const ForecastHero& hero, const ForecastEnemy& enemy);
// The critical value: hero attack (oriP) and blow (currP), the enemy's hit points and armour, and
// the blows counted for the enemy (enemyNum).
int32_t CalculateDamageNum(int32_t enemyHp, int32_t enemyNum, int32_t currP, int32_t oriP, int32_t enemyArmor);
// The overlay's critical text: the number, "无伤" when the total is "0", "最大临界" when the
// value is 0 or less (that wins).
std::string CriticalText(const Forecast& f);
// The total as a number; nothing for "???" or text that is not an int32.
bool ForecastTotal(const Forecast& f, int32_t& total);
// Whether a battle may start: a shown total below the hero's hit points (so he keeps at least 1),
// not negative, and at least one side able to hurt the other (else the battle would never end;
// a self-destructing enemy always ends it with its first blow). heroBlow / enemyBlow are the
// damage of one blow of each side.
bool ForecastAllowsBattle(const Forecast& f, int32_t heroHp, int32_t heroBlow, int32_t enemyBlow, bool isBomb = false);
// One blow of each side as the forecast counts it: max(attack - armour, 0), the enemy's whole
// attack when it ignores armour and the hero has no magic shield.
int32_t HeroBlow(const ForecastHero& hero, const ForecastEnemy& enemy);
int32_t EnemyBlow(const ForecastHero& hero, const ForecastEnemy& enemy);
// max(attack - armour, 0), the difference wrapping in 32 bits.
int32_t ArmoredBlow(int32_t attack, int32_t armor);
// The medal gives the hero the first blow, unless the enemy always strikes first.
bool HeroStrikesFirst(const ForecastHero& hero, const ForecastEnemy& enemy);
// The blow of the side whose turn it is; the sides alternate from HeroStrikesFirst on.
FightBlow NextBlow(const ForecastHero& hero, const ForecastEnemy& enemy, bool heroTurn);
// What a skipped battle takes from the hero at once: the total, or a self-destructing enemy's
// own blow (its blast follows separately).
int32_t SkippedBattleLoss(const Forecast& f, const ForecastEnemy& enemy);
// The coins a felled enemy drops: its own, one more for a mage when the hero holds the medal,
// held to the 32-bit range.
int32_t DroppedCoins(int32_t dropCoin, const ForecastHero& hero, const ForecastEnemy& enemy);
// Whether the enemy's blows pass the hero's armour: it ignores armour and he owns no magic shield.
bool PiercesArmor(bool isNoArmor, bool hasMagicShield);
