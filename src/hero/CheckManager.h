// The list of proximity checks of the interactive objects present, in the order they appeared,
// so that a tap can hide them all and arm only the one at the tapped cell.
#pragma once
#include <vector>

#include "core/SingletonManager.h"
#include "platform/WeakRef.h"

class CheckEnemy;

class CheckManager : public SingletonManager<CheckManager> {
    TOWER_BEHAVIOUR(CheckManager)
public:
    // May hold a check more than once (its object shown twice without being hidden between).
    std::vector<WeakRef<CheckEnemy>> allCheck;

    void AddCheck(CheckEnemy* check);
    // Takes out the first occurrence; nothing when absent.
    void ReCheck(CheckEnemy* check);
    // Switches every check's object inactive; the list stays.
    void HideAllCheck();
    // The check whose object lies nearest `cell` (the first registered among equals), if it is
    // at most `maxDistance` away.
    CheckEnemy* Nearest(Vec3 cell, float maxDistance);
};
