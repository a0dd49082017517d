// Where a reached enemy (or a dialogue that ends in a fight) starts its battle. The battle
// sequence plugs in here; until it does, the request is logged and nothing happens.
#pragma once
#include <functional>

class GameObject;

class BattleSeam {
public:
    // Starts a battle with the enemy on `enemy`.
    static void StartBattle(GameObject* enemy);
    // The battle code installs its starter here; none logs "战斗未接入：" and the enemy's name.
    static std::function<void(GameObject*)>& Starter();
};
