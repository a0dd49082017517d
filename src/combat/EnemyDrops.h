// What an enemy's death leaves behind that the item behaviours own: the coins flying off and the
// blast that hurts the hero on contact. Declared here so that the enemy needs no item class; the
// coin drop and the contact damage define them (items/DropCoin.cpp, items/CollPlayer.cpp).
#pragma once
#include <cstdint>

#include "platform/Math.h"

class GameObject;

// Sends `coins` coins flying from `at` as the game manager's coin template: at most eight coins,
// whose values add up to `coins`, the larger shares first.
void DropEnemyCoins(Vec3 at, int32_t coins);
// The contact trigger under the blast effect `eff` changes the hero's hit points by `damage`.
void SetBlastDamage(GameObject& eff, int32_t damage);
