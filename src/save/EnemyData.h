// The stats and state of one enemy, kept inside its floor's RoomData and used by the live enemy.
#pragma once
#include <cstdint>
#include <string>

#include "platform/FieldVisitor.h"
#include "platform/PictureRef.h"

class EnemyData {
public:
    static constexpr const char* ClassName = "EnemyData";

    std::string myName = "史莱姆";
    // Saved as its resource path; the floor set-up loads the picture again from it.
    PictureRef Icon;
    int32_t currHp = 100;
    int32_t maxHp = 100;
    int32_t attack = 100;
    int32_t armor = 100;
    int32_t dropCoin = 1;
    // The forecast loss as shown on the map, "???" when too large to show.
    std::string attackPlayerNum;
    int32_t attackPlayerBombOriNum = 0;
    int32_t dieNum = 1;
    bool isDie = false;
    int32_t damageNum = 0;
    int32_t towDamageNum = 0;
    int32_t towDamage = 0;
    std::string des;
    int32_t attackMyNum = 0;

    void VisitFields(FieldVisitor& v);
};
