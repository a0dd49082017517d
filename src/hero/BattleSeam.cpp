// The battle entry point.
#include "hero/BattleSeam.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

// Passes a battle request for a non-null enemy to one installable function, a static local built
// on first use.
std::function<void(GameObject*)>& BattleSeam::Starter() {
    static std::function<void(GameObject*)> starter;
    return starter;
}

void BattleSeam::StartBattle(GameObject* enemy) {
    if (!enemy) return;
    if (Starter())
        Starter()(enemy);
    else
        Log::Write("战斗未接入：" + enemy->name);
}
