// The game-in-progress record: its fresh values, field list and repair after loading.
#include "save/MainData.h"

// Run on an empty list, the insert gives exactly 80 flags, with entry 0 standing for floor 1; a
// second run on the same record would make it 160 long.
void MainData::NewData() {
    unlockLv.insert(unlockLv.end(), kUnlockLvCount, false);
    unlockLv[0] = true;

    isNew = true;
    playTimer = 0;
    timer = 0;
    redKey = 0;
    yellowKey = 0;
    blueKey = 0;
    // These three differ from the member initialisers, which are 0, so a record that is only
    // constructed is not yet a playable start; Fresh does both steps.
    hp = 110;
    attack = 10;
    armor = 10;
    coin = 0;
    roomId = 1;
    hasYZXZ = false;
    playerName = "勇者";
    hasFly = false;
    quitLv = 1;
    shop1Buy = 0;
    shop2Buy = 0;
    isFireShop1 = true;
    isFireShop2 = true;

#define TOWER_TOOL_COUNT_ZERO(kind, bar, pickup, count, treasure) count = 0;
    // Expands to one assignment per kind in the list, so a kind added there is reset here without
    // another edit.
    TOWER_TOOL_KINDS(TOWER_TOOL_COUNT_ZERO)
#undef TOWER_TOOL_COUNT_ZERO

    isFirstOpenEnemyInfo = true;
    isFirstGetKey = true;
    isFirstKillEnemy = true;
    isFirstBuyKey = true;
    has61Item = false;
    oriLv = 1;
    isOpenEnemyInfo = false;
    isFirstOpenFalseDoor = true;
    buyKeyNum = 1;
    isFirstBomb = true;
    isFirstTransfer = true;
    isFirstOpenDoor = true;
    overPrincess = false;
    isEnterPrincess = true;
    drogenEnterTeam = false;
    isFrogTip = true;
    isMagicTip = true;
    isSkeletonTip = true;
    isClear = false;
}

// The quoted names are the keys the visitor sees, so renaming a member is harmless while its
// string stays the same. A member left out of this list never reaches the visitor.
void MainData::VisitFields(FieldVisitor& v) {
    v.Field("isNew", isNew);
    v.Field("playTimer", playTimer);
    v.Field("timer", timer);
    v.Field("redKey", redKey);
    v.Field("yellowKey", yellowKey);
    v.Field("blueKey", blueKey);
    v.Field("hp", hp);
    v.Field("attack", attack);
    v.Field("armor", armor);
    v.Field("coin", coin);
    v.Field("roomId", roomId);
    v.Field("hasYZXZ", hasYZXZ);
    v.Field("playerName", playerName);
    v.Field("hasFly", hasFly);
    v.Field("unlockLv", unlockLv);
    v.Field("quitLv", quitLv);
    v.Field("shop1Buy", shop1Buy);
    v.Field("shop2Buy", shop2Buy);
    v.Field("isFireShop1", isFireShop1);
    v.Field("isFireShop2", isFireShop2);
    // The tool counts stand together in the file, in the kinds' list order.
#define TOWER_TOOL_COUNT_FIELD(kind, bar, pickup, count, treasure) v.Field(#count, count);
    // Here the key is made from the member's own name by #count, so renaming a count in the kinds'
    // list changes its key too.
    TOWER_TOOL_KINDS(TOWER_TOOL_COUNT_FIELD)
#undef TOWER_TOOL_COUNT_FIELD
    v.Field("isFirstOpenEnemyInfo", isFirstOpenEnemyInfo);
    v.Field("isFirstGetKey", isFirstGetKey);
    v.Field("isFirstKillEnemy", isFirstKillEnemy);
    v.Field("isFirstBuyKey", isFirstBuyKey);
    v.Field("isFirstSoleKey", isFirstSoleKey);
    v.Field("has61Item", has61Item);
    v.Field("oriLv", oriLv);
    v.Field("isOpenEnemyInfo", isOpenEnemyInfo);
    v.Field("isFirstOpenFalseDoor", isFirstOpenFalseDoor);
    v.Field("buyKeyNum", buyKeyNum);
    v.Field("isFirstBomb", isFirstBomb);
    v.Field("isFirstTransfer", isFirstTransfer);
    v.Field("isFirstOpenDoor", isFirstOpenDoor);
    v.Field("overPrincess", overPrincess);
    v.Field("isEnterPrincess", isEnterPrincess);
    v.Field("drogenEnterTeam", drogenEnterTeam);
    v.Field("isFrogTip", isFrogTip);
    v.Field("isMagicTip", isMagicTip);
    v.Field("isSkeletonTip", isSkeletonTip);
    v.Field("isClear", isClear);
}

// Only ever lengthens the list: 60 loaded flags keep their values and gain 20 false ones, while a
// list of 80 or more is left untouched.
void MainData::AfterLoad() {
    // An old or partial file may hold fewer floor flags (or none); the game indexes the list by
    // floor number, so it must never be shorter than the floors it can ask about.
    if (unlockLv.size() < kUnlockLvCount) unlockLv.resize(kUnlockLvCount, false);
}

// Starting from a newly constructed object matters: NewData appends to the flag list and relies on
// the initialiser for isFirstSoleKey.
MainData MainData::Fresh() {
    MainData d;
    d.NewData();
    return d;
}
