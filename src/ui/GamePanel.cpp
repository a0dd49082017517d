// The in-game status bar.
#include "ui/GamePanel.h"

#include "core/EventManager.h"
#include "core/PanelManager.h"
#include "flow/GameManager.h"
#include "flow/HeroLedger.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"
#include "ui/SettingPanel.h"

REGISTER_BEHAVIOUR(GamePanel);

void GamePanel::OnInit() {
    path = "UI/Panel/GamePanel";
    EventManager::Subscribe<&GamePanel::UpdateBaseInfo>(this);
    EventManager::Subscribe<&GamePanel::UpdateLvInfo>(this);
    EventManager::Subscribe<&GamePanel::UpdateItemData>(this);
}

void GamePanel::OnClose() {
    EventManager::Unsubscribe<&GamePanel::UpdateBaseInfo>(this);
    EventManager::Unsubscribe<&GamePanel::UpdateLvInfo>(this);
    EventManager::Unsubscribe<&GamePanel::UpdateItemData>(this);
}

void GamePanel::SeekUI() {
    hpText = SeekText("LPanel/Hp/Text");
    coinText = SeekText("RPanel/Coin/Text");
    attackText = SeekText("LPanel/Attack/Text");
    armorText = SeekText("LPanel/Armor/Text");
    redKey = SeekText("LPanel/RedKey/Text");
    yellowKey = SeekText("LPanel/YellowKey/Text");
    blueKey = SeekText("LPanel/BlueKey/Text");
    myName = SeekText("LPanel/Head/Text");
    lvText = SeekText("Stair/Text");
    itemDes = SeekText("RPanel/ItemInfo/Des/Viewport/Content/Name");
    itemIcon = SeekImage("RPanel/ItemInfo/Icon");
    itemName = SeekText("RPanel/ItemInfo/Name");
    GameManager* gm = GameManager::Instance();
    // Every tool's button shows its count from the start.
    for (const HeroLedger::ToolRow& t : HeroLedger::Tools()) gm->ChangeItem(t.type, 0);
    settingButton = SeekButton("RPanel/Setting/Image");
    if (settingButton) settingButton->AddListener([this] { SettingButton(); });
}

void GamePanel::UpdateBaseInfo(GameBaseInfoMsg& msg) {
    SetText(hpText, std::to_string(msg.hp));
    SetText(coinText, std::to_string(msg.coin));
    SetText(attackText, std::to_string(msg.attack));
    SetText(armorText, std::to_string(msg.armor));
    SetText(redKey, std::to_string(msg.redKey));
    SetText(yellowKey, std::to_string(msg.yellowKey));
    SetText(blueKey, std::to_string(msg.blueKey));
    SetText(myName, GameManager::Instance()->data.playerName);
}

void GamePanel::UpdateLvInfo(GameLvInfoMsg& msg) {
    SetText(lvText, msg.id == 61 ? "<color=yellow>密藏空间</color>" : std::to_string(msg.id) + " 层");
}

void GamePanel::UpdateItemData(GameItemInfo& msg) {
    SetText(itemDes, msg.des);
    SetText(itemName, msg.myName);
    if (itemIcon) {
        itemIcon->SetPicture(msg.icon);
        // The box is authored with an invisible icon, so no blank square shows before a choice.
        itemIcon->color.a = msg.icon ? 1.0f : 0.0f;
    }
}

void GamePanel::SettingButton() {
    PanelManager::Open<SettingPanel>({false});
    PlayClick();
}
