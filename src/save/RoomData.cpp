// The room record's field list, which is also its member order in a room file.
#include "save/RoomData.h"

void RoomData::VisitFields(FieldVisitor& v) {
    FieldList(v, "enemyData", enemyData);
    v.Field("itemData", itemData);
    v.Field("doorData", doorData);
    v.Field("npcData", npcData);
    v.Field("speStopItemData", speStopItemData);
    v.Field("speItemData", speItemData);
}
