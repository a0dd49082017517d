// The in-game status bar.
#include "ui/GamePanel.h"

#include <algorithm>
#include <vector>

#include "core/EventManager.h"
#include "core/PanelManager.h"
#include "flow/GameManager.h"
#include "flow/HeroLedger.h"
#include "items/ItemButton.h"
#include "platform/Instantiate.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"
#include "ui/SettingPanel.h"

// Keeps the status bar in step with the game by listening to three kinds of message: the hero's
// figures, the floor and the chosen item. The panel subscribes in OnInit and unsubscribes in
// OnClose. SeekUI finds the texts and builds one button per tool from a template before it asks
// for the counts. After that the handlers only copy what a message carries into the widgets.
REGISTER_BEHAVIOUR(GamePanel);

void GamePanel::OnInit() {
    path = "UI/Panel/GamePanel";
    EventManager::Subscribe<&GamePanel::UpdateBaseInfo>(this);
    EventManager::Subscribe<&GamePanel::UpdateLvInfo>(this);
    EventManager::Subscribe<&GamePanel::UpdateItemData>(this);
}

// Undoes each subscription of OnInit. A handler added there needs its line here too, or the event
// manager would keep a listener for a closed panel.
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
    // Comes before the ChangeItem calls below, which are there to put counts on these buttons.
    BuildToolBar();
    GameManager* gm = GameManager::Instance();
    // Every tool's button shows its count from the start.
    for (const HeroLedger::ToolRow& t : HeroLedger::Tools()) gm->ChangeItem(t.type, 0);
    settingButton = SeekButton("RPanel/Setting/Image");
    if (settingButton) settingButton->AddListener([this] { SettingButton(); });
}

// Clones the template "Tool" once per row of HeroLedger::Tools() and places each clone by the
// row's own place number.
void GamePanel::BuildToolBar() {
    // Four buttons to a row, a small gap between them, from the template's own place onwards.
    constexpr int kColumns = 4;
    constexpr float kGap = 4;
    GameObject* tool = Seek("LPanel/Tools/Tool");
    GameObject* bar = tool ? tool->parent() : nullptr;
    // Without a template, its parent or its rectangle no button is made and the template stays.
    // The clones' rectangles are used below without another test.
    if (!bar || !tool->rect) return;
    // Holds addresses into the list Tools() gives, so that list must outlive this function.
    std::vector<const HeroLedger::ToolRow*> rows;
    for (const HeroLedger::ToolRow& r : HeroLedger::Tools()) rows.push_back(&r);
    // The order decides which row is the front one, marked isFirst below, and the order of the
    // children. The position on screen depends on place alone.
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->place < b->place; });
    const Vec2 origin = tool->rect->pos, step = tool->rect->size + Vec2{kGap, kGap};
    for (const HeroLedger::ToolRow* r : rows) {
        GameObject* button = Clone(world(), *tool, bar);
        button->name = UIItemTypeName(r->type);
        // Place counts from 0. Place 5 is column 1 (5 % 4) of row 1 (5 / 4), so with a template 40
        // by 40 it lies 44 right of the origin and 44 along y.
        button->rect->pos = origin + Vec2{step.x * static_cast<float>(r->place % kColumns), step.y * static_cast<float>(r->place / kColumns)};
        if (auto* b = button->GetComponent<ItemButton>()) {
            b->TakeRow(*r);
            b->isFirst = r == rows.front();
        }
        // Set explicitly, so the button shows whether or not the template was active.
        button->SetActive(true);
    }
    // The template leaves; the shared highlight stays the bar's last child, above the buttons.
    world().Destroy(tool);
    if (GameObject* green = bar->Find("Green")) green->SetSiblingIndex(static_cast<int>(bar->ChildCount()) - 1);
}

void GamePanel::UpdateBaseInfo(GameBaseInfoMsg& msg) {
    SetText(hpText, std::to_string(msg.hp));
    SetText(coinText, std::to_string(msg.coin));
    SetText(attackText, std::to_string(msg.attack));
    SetText(armorText, std::to_string(msg.armor));
    SetText(redKey, std::to_string(msg.redKey));
    SetText(yellowKey, std::to_string(msg.yellowKey));
    SetText(blueKey, std::to_string(msg.blueKey));
    // The name is not part of the message and is read from the game record each time.
    SetText(myName, GameManager::Instance()->data.playerName);
}

void GamePanel::UpdateLvInfo(GameLvInfoMsg& msg) {
    // Floor 61 has a name instead of a number, as on the cover of ChooseLvBlack; floor 7 shows as
    // "7 层".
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
