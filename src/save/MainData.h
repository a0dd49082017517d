// One game in progress: the hero, the inventory, the progress and the one-time tip flags.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "items/UIItemType.h"
#include "platform/FieldVisitor.h"
#include "save/BaseData.h"

class MainData : public BaseData {
public:
    static constexpr const char* ClassName = "MainData";
    // Floors 1..60, the hidden room 61 and room to spare for floors added later.
    static constexpr size_t kUnlockLvCount = 80;

    bool isNew = true;
    int64_t playTimer = 0;
    float timer = 0;
    int32_t redKey = 0;
    int32_t yellowKey = 0;
    int32_t blueKey = 0;
    int32_t hp = 0;
    int32_t attack = 0;
    int32_t armor = 0;
    int32_t coin = 0;
    int32_t roomId = 1;
    bool hasYZXZ = false;
    std::string playerName = "勇者";
    bool hasFly = false;
    // Entry n-1 is true once floor n has been set up.
    std::vector<bool> unlockLv;
    int32_t quitLv = 1;
    int32_t shop1Buy = 0;
    int32_t shop2Buy = 0;
    bool isFireShop1 = true;
    bool isFireShop2 = true;
    // One count per tool kind, from the kinds' list (flyNum, maxSpeed, bombNum, transferNum,
    // stairNum, doubleCoin, monsterNum, yzxzNum, magicSword, magicShield, bollteNum, ...).
#define TOWER_TOOL_COUNT(kind, bar, pickup, count, treasure) int32_t count = 0;
    TOWER_TOOL_KINDS(TOWER_TOOL_COUNT)
#undef TOWER_TOOL_COUNT
    bool isFirstOpenEnemyInfo = true;
    bool isFirstGetKey = true;
    bool isFirstKillEnemy = true;
    bool isFirstBuyKey = true;
    bool isFirstSoleKey = true;
    bool has61Item = false;
    int32_t oriLv = 1;
    bool isOpenEnemyInfo = false;
    bool isFirstOpenFalseDoor = true;
    int32_t buyKeyNum = 1;
    bool isFirstBomb = true;
    bool isFirstTransfer = true;
    bool isFirstOpenDoor = true;
    bool overPrincess = false;
    bool isEnterPrincess = true;
    bool drogenEnterTeam = false;
    bool isFrogTip = true;
    bool isMagicTip = true;
    bool isSkeletonTip = true;
    // The demon king of floor 60 is dead: the slot shows "已通关" (the game plays on).
    bool isClear = false;

    // Appends the floor flags rather than replacing them: it only ever runs on a constructed
    // record, whose list is empty. isFirstSoleKey is deliberately left as it is.
    void NewData() override;
    void VisitFields(FieldVisitor& v);
    // Run by the loader after the file's values are in.
    void AfterLoad();

    // A constructed record after NewData: the start of a new game.
    static MainData Fresh();
};
