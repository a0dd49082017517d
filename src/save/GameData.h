// The settings shared by every game on the device.
#pragma once
#include "platform/FieldVisitor.h"
#include "save/BaseData.h"

class GameData : public BaseData {
public:
    static constexpr const char* ClassName = "GameData";

    bool openBgm = true;
    float oriBgmVolum = 0.2f;
    bool openAud = true;
    bool isJumpDamageNum = false;
    // The critical value shown small beside each monster's total on the map; a file written
    // before the switch existed reads as shown.
    bool isShowCritical = true;

    void NewData() override;
    void VisitFields(FieldVisitor& v);

    // A constructed record after NewData: what a device that never saved starts with.
    static GameData Fresh();
};
