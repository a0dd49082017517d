// Row selection and row texts of the enemy information panel.
#include "combat/EnemyInfoRows.h"

namespace EnemyInfoRows {

// Chooses which enemy records the manual lists and formats their fields as text. Select returns
// indexes instead of copies, so the caller can still reach the original record, and Texts then
// turns one such record into a row.
std::vector<size_t> Select(const std::vector<EnemyData>& records) {
    std::vector<size_t> out;
    auto listed = [&](const EnemyData& e) {
        for (size_t k : out)
            if (records[k].myName == e.myName && records[k].currHp == e.currHp) return true;
        return false;
    };
    for (size_t i = 0; i < records.size(); ++i) {
        const EnemyData& r = records[i];
        if (r.isDie) continue;
        if (!listed(r)) out.push_back(i);
        // Pulls the other hit point values of this name forward. For slime 10, bat 20, slime 5,
        // slime 10 the result is 0, 2, 1.
        for (size_t j = i + 1; j < records.size(); ++j) {
            const EnemyData& later = records[j];
            if (later.isDie || later.myName != r.myName || later.currHp == r.currHp) continue;
            if (!listed(later)) out.push_back(j);
        }
    }
    return out;
}

Row Texts(const EnemyData& e) {
    Row r;
    r.name = e.myName;
    r.hp = std::to_string(e.currHp);
    r.attack = std::to_string(e.attack);
    r.armor = std::to_string(e.armor);
    r.coin = std::to_string(e.dropCoin);
    // Unlike CriticalText, this has no separate wording for a total of "0".
    r.critical = e.damageNum <= 0 ? "最大临界" : std::to_string(e.damageNum);
    r.say = "总共<color=red>" + std::to_string(e.towDamageNum) + "</color>回合，每回合造成<color=red>" + std::to_string(e.towDamage) +
            "</color>点伤害。" + e.des;
    r.allDamage = e.attackPlayerNum;
    return r;
}

}  // namespace EnemyInfoRows
