// What the floor code needs of an enemy: its record (owned by the room record once the floor is
// restored), its flight-only corners and its forecast refresh. The enemy behaviour implements it.
#pragma once
#include "save/EnemyData.h"

class IEnemyState {
public:
    virtual ~IEnemyState() = default;
    // The record the enemy uses now: its own before restore, the room record's entry after.
    virtual EnemyData& EnemyRecord() = 0;
    // Hands the enemy the room record's entry; every later change is made in it. Called by the
    // restore before the floor's set-up, never with null.
    virtual void UseEnemyRecord(EnemyData* shared) = 0;
    // A boss whose markers 0 and 2 stand over flight-only cells.
    virtual bool IsBossFly() const { return false; }
    // Recomputes the forecast shown on the enemy; called after every change of the hero's stats.
    virtual void UpdateData() {}
};
