// The device settings record.
#include "save/GameData.h"

// Repeats the header's member initialisers, so change a default in both places.
void GameData::NewData() {
    openBgm = true;
    oriBgmVolum = 0.2f;
    openAud = true;
    isJumpDamageNum = false;
    isShowCritical = true;
}

// Values are matched by these names, so renaming one loses that setting from existing files.
void GameData::VisitFields(FieldVisitor& v) {
    v.Field("openBgm", openBgm);
    v.Field("oriBgmVolum", oriBgmVolum);
    v.Field("openAud", openAud);
    v.Field("isJumpDamageNum", isJumpDamageNum);
    v.Field("isShowCritical", isShowCritical);
}

GameData GameData::Fresh() {
    GameData d;
    d.NewData();
    return d;
}
