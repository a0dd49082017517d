// The base of every object the hero interacts with by walking up to it (enemies, NPCs, key
// doors): its proximity check is registered while the object is shown.
#pragma once
#include "floors/AStarType.h"
#include "npcs/SayData.h"
#include "platform/AssetRef.h"
#include "platform/Behaviour.h"

class CheckEnemy;

class BaseCheck : public Behaviour {
public:
    ObjectRef check;  // the child carrying the CheckEnemy
    SayData sayData;  // authored as "sayData.myName", "sayData.sayList", ...
    bool isSay = false;
    bool isFlyArea = false;

    void VisitFields(FieldVisitor& v) override;
    // Registers the check with the check list.
    void OnEnable() override;
    // Takes the check out of the list (hidden, opened, killed, or going with the floor).
    void OnDisable() override;
    // Runs when the hero reaches the object and it talks: opens the dialogue panel with
    // `sayData` (nothing when it has no lines). NPC kinds replace it with their own service.
    virtual void OpenSay();

    CheckEnemy* GetCheck() const;
    // Index of this object among its parent's children (its slot in the room record's lists).
    int ChildIndex() const;

protected:
    // Frees the object's cells on the grid now that it is gone: Fly in a flight-only area,
    // else Run, weight 0.
    void FreeCells();
};
