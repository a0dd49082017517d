// The state of the objects of one floor in one save slot.
#pragma once
#include <vector>

#include "platform/FieldVisitor.h"
#include "save/BaseData.h"
#include "save/EnemyData.h"

// Every list follows the child order of its object group on the floor; a flag is true while
// the object is still on the floor. All lists start empty: the floor fills them on its first
// set-up, so NewData has nothing to do.
class RoomData : public BaseData {
public:
    static constexpr const char* ClassName = "RoomData";

    std::vector<EnemyData> enemyData;
    std::vector<bool> itemData;
    std::vector<bool> doorData;
    std::vector<bool> npcData;
    std::vector<bool> speStopItemData;
    std::vector<bool> speItemData;

    void VisitFields(FieldVisitor& v);
};
