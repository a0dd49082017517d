// The game-in-progress record: its fresh values, field list and repair after loading.
#include "save/MainData.h"

void MainData::NewData() {
    unlockLv.insert(unlockLv.end(), kUnlockLvCount, false);
    unlockLv[0] = true;

    isNew = true;
    playTimer = 0;
    timer = 0;
    redKey = 0;
    yellowKey = 0;
    blueKey = 0;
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

    flyNum = 0;
    maxSpeed = 0;
    bombNum = 0;
    transferNum = 0;
    stairNum = 0;
    doubleCoin = 0;
    monsterNum = 0;
    yzxzNum = 0;
    magicSword = 0;
    magicShield = 0;
    bollteNum = 0;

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
    v.Field("flyNum", flyNum);
    v.Field("maxSpeed", maxSpeed);
    v.Field("bombNum", bombNum);
    v.Field("transferNum", transferNum);
    v.Field("stairNum", stairNum);
    v.Field("doubleCoin", doubleCoin);
    v.Field("monsterNum", monsterNum);
    v.Field("yzxzNum", yzxzNum);
    v.Field("magicSword", magicSword);
    v.Field("magicShield", magicShield);
    v.Field("bollteNum", bollteNum);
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

void MainData::AfterLoad() {
    // An old or partial file may hold fewer floor flags (or none); the game indexes the list by
    // floor number, so it must never be shorter than the floors it can ask about.
    if (unlockLv.size() < kUnlockLvCount) unlockLv.resize(kUnlockLvCount, false);
}

MainData MainData::Fresh() {
    MainData d;
    d.NewData();
    return d;
}
