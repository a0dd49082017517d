// The rows of the enemy information panel, without a world: which enemy records get a row and
// what each row's fields read.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "save/EnemyData.h"

namespace EnemyInfoRows {

// Indexes into `records` of the rows, in order: each distinct (name, current HP) of the living
// enemies once; wounded and unhurt enemies of a kind get rows of their own, which follow the
// first row of that name.
std::vector<size_t> Select(const std::vector<EnemyData>& records);

struct Row {
    std::string name, hp, attack, armor, coin, critical, say, allDamage;
};
// A row's texts: the critical value reads "最大临界" when it is 0 or less.
Row Texts(const EnemyData& e);

// Height of the list content for `rows` rows.
inline float ContentHeight(size_t rows) { return static_cast<float>(rows) * 110.0f + 20.0f; }

}  // namespace EnemyInfoRows
