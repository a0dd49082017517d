// The in-game status bar: hit points, attack, armour, coins, keys, name, floor and the selected
// tool. It computes nothing; it writes what the bus brings.
#pragma once
#include "flow/GameMsgs.h"
#include "core/BasePanel.h"

class GamePanel : public BasePanel {
    TOWER_BEHAVIOUR(GamePanel)
public:
    Text* hpText = nullptr;
    Text* coinText = nullptr;
    Text* attackText = nullptr;
    Text* armorText = nullptr;
    Text* redKey = nullptr;
    Text* yellowKey = nullptr;
    Text* blueKey = nullptr;
    Text* myName = nullptr;
    Text* lvText = nullptr;
    Text* itemDes = nullptr;
    Image* itemIcon = nullptr;
    Text* itemName = nullptr;
    Button* settingButton = nullptr;

    void OnInit() override;
    void OnClose() override;
    void SeekUI() override;
    void UpdateBaseInfo(GameBaseInfoMsg& msg);
    void UpdateLvInfo(GameLvInfoMsg& msg);
    void UpdateItemData(GameItemInfo& msg);
    void SettingButton();

private:
    // One button per tool row, cloned from the bar's button template "LPanel/Tools/Tool" in the
    // rows' places; the first place is the one selected when the bar appears.
    void BuildToolBar();
};
