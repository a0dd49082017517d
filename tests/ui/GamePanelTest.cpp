// The HUD seen from inside: bus messages land in their widgets, a closed HUD listens to nothing,
// and entering another game leaves exactly one HUD listening.
#include "ui/GamePanel.h"

#include <algorithm>

#include "core/BaseMsg.h"
#include "core/EventManager.h"
#include "flow/HeroLedger.h"
#include "items/ItemButton.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "ui/UiFixture.h"

namespace uitest {
namespace {

// Each name here is also a message type the tests below deliver. A key belongs in this list only
// if an open HUD subscribes to it exactly once, because the tests expect a chain length of 1 with
// the HUD open and 0 after it closes.
const char* const kKeys[] = {"GameBaseInfoMsg", "GameLvInfoMsg", "GameItemInfo"};

class ScreenGamePanelTest : public UiTest {
protected:
    // Goes in through the menu and the save panel as a player would. The one-second wait outlasts
    // the dark cover, so the HUD is up and map taps are free again when a test goes on.
    void EnterGame() {
        Start();
        Steps({Frames(1), Click("MainPanel/Start"), Click("GameSavePanel/Content/Enter/Image"), Wait(1.0)});
        ASSERT_NE(Panel<GamePanel>(), nullptr);
    }
    std::string TextAt(const std::string& path) {
        GamePanel* hud = Panel<GamePanel>();
        GameObject* o = hud && hud->item ? hud->item->Find(path) : nullptr;
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // Takes the message over, queues it and runs one frame, so the widgets can be read straight
    // afterwards. The caller's pointer is empty from then on.
    void Deliver(std::unique_ptr<BaseMsg> m) {
        EventManager::AddMsg(std::move(m));
        Frame();
    }
};

TEST_F(ScreenGamePanelTest, EachStatusValueLandsInItsOwnWidget) {
    EnterGame();
    // The message carries no name, so the head label can only take it from the game's data; it has
    // to be set before the delivery.
    gm()->data.playerName = "阿飞";
    auto m = std::make_unique<GameBaseInfoMsg>();
    // Every value differs from the others, so two swapped widgets cannot pass unnoticed.
    m->hp = 101, m->coin = 102, m->attack = 103, m->armor = 104, m->redKey = 1, m->blueKey = 3, m->yellowKey = 2;
    Deliver(std::move(m));
    const std::pair<const char*, const char*> widgets[] = {
        {"LPanel/Hp/Text", "101"},    {"RPanel/Coin/Text", "102"},     {"LPanel/Attack/Text", "103"},
        {"LPanel/Armor/Text", "104"}, {"LPanel/RedKey/Text", "1"},     {"LPanel/YellowKey/Text", "2"},
        {"LPanel/BlueKey/Text", "3"}, {"LPanel/Head/Text", "阿飞"}};
    for (const auto& [path, text] : widgets) EXPECT_EQ(TextAt(path), text) << path;
}

TEST_F(ScreenGamePanelTest, TheFloorLabelNamesTheHiddenRoomInsteadOfItsNumber) {
    EnterGame();
    // 60 comes after 61 on purpose: the label has to go back from the special text to a plain
    // number.
    const std::pair<int, const char*> floors[] = {{12, "12 层"}, {61, "<color=yellow>密藏空间</color>"}, {60, "60 层"}};
    for (const auto& [id, label] : floors) {
        auto m = std::make_unique<GameLvInfoMsg>();
        m->id = id;
        Deliver(std::move(m));
        EXPECT_EQ(TextAt("Stair/Text"), label) << id;
    }
}

TEST_F(ScreenGamePanelTest, TheSelectedToolShowsItsNameDescriptionAndPicture) {
    EnterGame();
    auto m = std::make_unique<GameItemInfo>();
    m->des = "炸掉周围的怪物";
    m->myName = "炸弹";
    m->icon = Resources::Instance().LoadPicture("Art/IconAttack");
    // Without this, a failed load would let the last comparison pass with null on both sides.
    ASSERT_NE(m->icon, nullptr);
    // A second owner is kept because the message is moved away in the next line, and the check at
    // the end wants this very picture object.
    std::shared_ptr<Picture> icon = m->icon;
    Deliver(std::move(m));
    // The description goes to the object called Name inside the scroll view, the tool's name to
    // the one directly under ItemInfo.
    EXPECT_EQ(TextAt("RPanel/ItemInfo/Des/Viewport/Content/Name"), "炸掉周围的怪物");
    EXPECT_EQ(TextAt("RPanel/ItemInfo/Name"), "炸弹");
    GamePanel* hud = Panel<GamePanel>();
    ASSERT_NE(hud->itemIcon, nullptr);
    EXPECT_EQ(hud->itemIcon->picture.asset, icon);
}

TEST_F(ScreenGamePanelTest, AClosedHudIsNoLongerSubscribed) {
    EnterGame();
    // Checked while open first, so that the zeros below mean the HUD unsubscribed and not that the
    // keys were never in use.
    for (const char* key : kKeys) EXPECT_EQ(EventManager::ChainLength(key), 1u) << key;
    Steps({Click("GamePanel/RPanel/Setting/Image"), Click("SettingPanel/ReMain"), Wait(1.0)});
    ASSERT_EQ(Panel<GamePanel>(), nullptr);
    for (const char* key : kKeys) EXPECT_EQ(EventManager::ChainLength(key), 0u) << key;
    auto m = std::make_unique<GameLvInfoMsg>();
    m->id = 3;
    Deliver(std::move(m));  // reaches no one, and nothing breaks
    Deliver(std::make_unique<GameBaseInfoMsg>());
}

TEST_F(ScreenGamePanelTest, LoadingAnotherSlotDuringPlayLeavesOneFreshHudListening) {
    // The two slots differ only in hp, so 222 on the HUD proves that the second one was loaded.
    Put("Data1/MainData", R"({"hp":110,"attack":10,"armor":10})");
    Put("Data2/MainData", R"({"hp":222,"attack":10,"armor":10})");
    EnterGame();
    Steps({Click("GamePanel/RPanel/Save/Image"), Click("GameSavePanel/Content/Get/Image"),
           Click("GameSavePanel/Main/View/Viewport/Content/#2/Get/Image"), Wait(1.5)});
    ASSERT_NE(Panel<GamePanel>(), nullptr);
    // A length of 2 would mean the earlier HUD still listens beside the new one.
    for (const char* key : kKeys) EXPECT_EQ(EventManager::ChainLength(key), 1u) << key;
    EXPECT_EQ(TextAt("LPanel/Hp/Text"), "222");
    EXPECT_TRUE(gm()->canSceneClick);
    // The panels and the cover on the way have given back every map block they took.
    EXPECT_EQ(gm()->sceneClickNum, 0);
}

}  // namespace
// The tool bar is the ledger's rows made buttons: one per row, named after its kind, in the row's
// place, showing the row's name, description and picture, switching the row's markers, counting
// in its own text; the button template is gone and the shared highlight rests on the first place.
TEST_F(ScreenGamePanelTest, TheToolBarHasOneButtonPerToolRowInTheRowsPlace) {
    EnterGame();
    GamePanel* hud = Panel<GamePanel>();
    GameObject* bar = hud->item->Find("LPanel/Tools");
    ASSERT_NE(bar, nullptr);
    // Pointers to the ledger's rows, sorted by place, so that child i of the bar can be held
    // against row i whatever order the ledger lists them in.
    std::vector<const HeroLedger::ToolRow*> rows;
    for (const HeroLedger::ToolRow& r : HeroLedger::Tools()) rows.push_back(&r);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->place < b->place; });
    ASSERT_EQ(bar->ChildCount(), rows.size()) << "one button per row (the highlight sits in the selected one)";
    for (size_t i = 0; i < rows.size(); ++i) {
        const HeroLedger::ToolRow& r = *rows[i];
        GameObject* o = bar->Child(i);
        SCOPED_TRACE(r.name);
        EXPECT_EQ(o->name, UIItemTypeName(r.type)) << "the bar's order is the rows' places";
        EXPECT_TRUE(o->activeSelf());
        auto* b = o->GetComponent<ItemButton>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->type, r.type);
        EXPECT_EQ(b->myName, r.name);
        EXPECT_EQ(b->des, r.des);
        EXPECT_EQ(b->numText.get(), o->Find("Num")) << "each button counts in its own text";
        // A row without markers must leave the button's prefab reference empty; the path is
        // compared only where there is one.
        EXPECT_EQ(static_cast<bool>(b->objPre), r.markers != nullptr);
        if (r.markers) {
            EXPECT_EQ(b->objPre.path, r.markers);
        }
        Image* icon = o->Find("Icon") ? o->Find("Icon")->GetComponent<Image>() : nullptr;
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(icon->picture.asset, nullptr) << r.picture << " is in the content";
        ASSERT_NE(o->rect, nullptr);
        // Four buttons to a line, 52 apart across and 72 between lines: place 6 gives 6 % 4 = 2
        // and 6 / 4 = 1, so x is 104 and y is 72.
        EXPECT_EQ(o->rect->pos.x, 52.0f * static_cast<float>(r.place % 4));
        EXPECT_EQ(o->rect->pos.y, 72.0f * static_cast<float>(r.place / 4));
    }
    GameObject* first = bar->Child(0);
    GameObject* highlight = first->Find("Green");
    ASSERT_NE(highlight, nullptr);
    EXPECT_TRUE(highlight->activeSelf());
    EXPECT_EQ(first->GetComponent<ItemButton>()->greenGuide.get(), highlight) << "the buttons share the bar's highlight";
    // Compared by address: the other buttons point to the one highlight object, although it sits
    // under the first.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(bar->Child(i)->GetComponent<ItemButton>()->greenGuide.get(), highlight);
    EXPECT_EQ(hud->item->Find("LPanel/Tools/Tool"), nullptr) << "the button template leaves the bar";
    EXPECT_EQ(TextAt("RPanel/ItemInfo/Name"), rows.front()->name) << "the first place is selected when the bar appears";
}

}  // namespace uitest
