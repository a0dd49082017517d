// The forecast arithmetic. Sums and products wrap around in 32 bits (done unsigned, then cast),
// as the game's integers always have; quotients go through single precision.
#include "combat/DamageForecast.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Predicts a fight without playing it: CalculateForecast turns both sides' stats into blow counts,
// then derives the loss, the rounds, the critical attack value and the damage dealt from them.
// NextBlow uses the same HeroBlow and EnemyBlow, so a change to the blow rules moves the forecast
// and the played blows together. The total is kept as text, and ForecastTotal turns it back into a
// number for SkippedBattleLoss and ForecastAllowsBattle.
int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }
int32_t Add(int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t Sub(int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t Mul(int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

int32_t ToInt(float v) {
    // NaN, infinities and out-of-range values must be caught before the cast, because converting
    // them to int32_t is undefined behaviour.
    if (std::isnan(v)) return 0;
    if (std::isinf(v)) return std::numeric_limits<int32_t>::min();
    // 2^31 is exactly representable; everything from it up saturates.
    if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

// Dividing in float lets a zero divisor reach ToInt as an infinity or NaN instead of trapping.
// Values above 2^24 can lose their last digit: 16777217 over 1 gives 16777216.
int32_t CeilDiv(int32_t num, int32_t den) { return ToInt(std::ceil(static_cast<float>(num) / static_cast<float>(den))); }

int32_t FloorMul(float share, int32_t value) { return ToInt(std::floor(share * static_cast<float>(value))); }

int32_t ArmoredBlow(int32_t attack, int32_t armor) {
    int32_t d = Sub(attack, armor);
    return d > 0 ? d : 0;
}

int32_t HeroBlow(const ForecastHero& hero, const ForecastEnemy& enemy) { return ArmoredBlow(hero.attack, enemy.armor); }

int32_t EnemyBlow(const ForecastHero& hero, const ForecastEnemy& enemy) {
    if (PiercesArmor(enemy.isNoArmor, hero.hasMagicShield)) return enemy.attack;
    return ArmoredBlow(enemy.attack, hero.armor);
}

bool HeroStrikesFirst(const ForecastHero& hero, const ForecastEnemy& enemy) { return hero.hasYZXZ && !enemy.isForAttack; }

FightBlow NextBlow(const ForecastHero& hero, const ForecastEnemy& enemy, bool heroTurn) {
    if (heroTurn) return {true, HeroBlow(hero, enemy), false};
    return {false, EnemyBlow(hero, enemy), enemy.isBomb};
}

int32_t SkippedBattleLoss(const Forecast& f, const ForecastEnemy& enemy) {
    int32_t loss = f.attackPlayerBombOriNum;
    if (!enemy.isBomb) ForecastTotal(f, loss);
    return loss;
}

int32_t DroppedCoins(int32_t dropCoin, const ForecastHero& hero, const ForecastEnemy& enemy) {
    // Returning early keeps the bonus coin from overflowing a signed integer.
    if (dropCoin == std::numeric_limits<int32_t>::max()) return dropCoin;
    return dropCoin + (enemy.isMagic && hero.hasYZXZ ? 1 : 0);
}

bool PiercesArmor(bool isNoArmor, bool hasMagicShield) { return isNoArmor && !hasMagicShield; }

int32_t CalculateDamageNum(int32_t enemyHp, int32_t enemyNum, int32_t currP, int32_t oriP, int32_t enemyArmor) {
    // q is the blow that would fell the enemy in one blow fewer. With 100 hit points, armour 10,
    // attack 30 and 5 blows, q = ceil(100 / 4) = 25 and the result is 25 - 20 + 30 + 1 = 36.
    int32_t q = CeilDiv(enemyHp, Sub(enemyNum, 1));
    int32_t damageNum = currP != 0 ? Add(Add(Sub(q, currP), oriP), 1) : Add(Add(q, enemyArmor), 1);
    if (damageNum == oriP) damageNum = Add(Add(Sub(oriP, currP), CeilDiv(enemyHp, Sub(enemyNum, 2))), 1);
    // With one blow the divisor above was 0, so this replaces that result with the attack that
    // kills in a single blow.
    if (enemyNum == 1) damageNum = Add(enemyHp, enemyArmor);
    return damageNum;
}

Forecast CalculateForecast(const ForecastHero& hero, const ForecastEnemy& enemy) {
    Forecast f;
    const int32_t a = EnemyBlow(hero, enemy);
    // k is how many enemy blows fell the hero, n below how many hero blows fell the enemy;
    // comparing them decides who falls first.
    const int32_t k = a > 0 ? CeilDiv(hero.hp, a) : kEndlessBlows;
    const int32_t K = k > 0 ? k : 0;
    const int32_t p = HeroBlow(hero, enemy);
    int32_t n = Sub(hero.attack, enemy.armor) > 0 ? CeilDiv(enemy.currHp, p) : kEndlessBlows;
    if (n < 0) n = 0;
    const bool heroFirst = HeroStrikesFirst(hero, enemy);
    auto critical = [&](int32_t blows) { return CalculateDamageNum(enemy.currHp, blows, p, hero.attack, enemy.armor); };

    // The hero falls first. With 100 hit points and blows of 30, K is 4 and the total 120.
    if (K < n) {
        int32_t total = Mul(K, a);
        f.attackPlayerNum = total >= kUnshownTotal ? "???" : std::to_string(total);
        f.damageNum = critical(K);
        int32_t r = k > 0 ? K : n;
        f.towDamageNum = r;
        f.attackMyNum = Mul(r, p);
    } else if (K > n) {
        // Striking first spares the hero the enemy's last blow: 5 blows needed against blows of 7
        // cost 28 instead of 35. The critical value below also uses the lowered count.
        if (heroFirst) n = Sub(n, 1);
        f.attackPlayerNum = std::to_string(Mul(n, a));
        f.damageNum = critical(n);
        // n is 0 when a first-striking hero needs one blow; the rounds and the damage dealt then
        // count K instead.
        int32_t r = n > 0 ? n : K;
        f.towDamageNum = r;
        f.attackMyNum = Mul(r, p);
    } else {
        // Equal counts are settled by who starts: at 4 blows each, 100 hit points against blows of
        // 30 lose 90 when the hero leads and 120 otherwise.
        if (heroFirst) n = Sub(n, 1);
        f.attackPlayerNum = std::to_string(Mul(n, a));
        f.attackMyNum = Mul(n, p);
        f.damageNum = critical(n);
        f.towDamageNum = n;
    }
    f.towDamage = a;

    // Replaces only the loss; the rounds and the critical value stay as computed above.
    if (enemy.isBomb) {
        if (heroFirst && p >= enemy.currHp) {
            f.attackPlayerNum = std::to_string(FloorMul(enemy.bombHp, hero.hp));
            f.attackPlayerBombOriNum = 0;
        } else {
            f.attackPlayerBombOriNum = a;
            // The blast takes its share of what the blow leaves: 1000 hit points, a blow of 200
            // and a share of 0.1 give 200 + 80 = 280.
            f.attackPlayerNum = std::to_string(Add(a, FloorMul(enemy.bombHp, Sub(hero.hp, a))));
        }
    }
    return f;
}

std::string CriticalText(const Forecast& f) {
    if (f.damageNum <= 0) return "最大临界";
    if (f.attackPlayerNum == "0") return "无伤";
    return std::to_string(f.damageNum);
}

bool ForecastTotal(const Forecast& f, int32_t& total) {
    const std::string& s = f.attackPlayerNum;
    if (s.empty()) return false;
    int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Requiring the whole text to be consumed refuses a number with trailing characters, and total
    // is written only on success.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    total = v;
    return true;
}

bool ForecastAllowsBattle(const Forecast& f, int32_t heroHp, int32_t heroBlow, int32_t enemyBlow, bool isBomb) {
    int32_t total = 0;
    if (!ForecastTotal(f, total)) return false;
    if (total < 0 || total >= heroHp) return false;
    return heroBlow > 0 || enemyBlow > 0 || isBomb;
}
