// The game's bus messages: the hero's figures and floor for the HUD, a tool's count and a tool's
// description, and the enemy-information toggle.
#pragma once
#include <memory>
#include <string>

#include "core/BaseMsg.h"
#include "items/UIItemType.h"
#include "platform/AssetRef.h"

class GameBaseInfoMsg : public BaseMsg {
public:
    int hp = 0, coin = 0, attack = 0, armor = 0, redKey = 0, blueKey = 0, yellowKey = 0;
    GameBaseInfoMsg() { proName = "GameBaseInfoMsg"; }
};

class GameLvInfoMsg : public BaseMsg {
public:
    int id = 0;
    GameLvInfoMsg() { proName = "GameLvInfoMsg"; }
};

class GameItemInfo : public BaseMsg {
public:
    std::string des;
    std::shared_ptr<Picture> icon;
    std::string myName;
    GameItemInfo() { proName = "GameItemInfo"; }
};

class UIItemNumMsg : public BaseMsg {
public:
    int num = 0;
    UIItemType type = UIItemType::None;
    UIItemNumMsg() { proName = "UIItemNumMsg"; }
};

class ShowInfoOpenMsg : public BaseMsg {
public:
    ShowInfoOpenMsg() { proName = "ShowInfoOpenMsg"; }
};
