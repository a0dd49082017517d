// The save-slot panel seen from inside: the list's rows and height, the records behind the rows,
// and the highlight marker of the mode buttons, as the real start-up builds them.
#include "save/GameSavePanel.h"

#include "platform/Widgets.h"
#include "ui/UiFixture.h"

namespace uitest {
namespace {

const char* const kContent = "GameSavePanel/Main/View/Viewport/Content";

// Rows are addressed by their child index under the list content. Child 0 is the template, so n
// counts from 1: Row(2, "Delete/Image") is the delete button of the second save.
std::string Row(int n, const std::string& child) { return std::string(kContent) + "/#" + std::to_string(n) + "/" + child; }

class ScreenGameSavePanelTest : public UiTest {
protected:
    // Call this before Start(), so the saves are there when the panel lists them. Each coin value
    // identifies its slot: Slots(3) stores 10, 20 and 30.
    void Slots(int n) {
        for (int i = 1; i <= n; ++i) Put("Data" + std::to_string(i) + "/MainData", "{\"coin\":" + std::to_string(10 * i) + "}");
    }
    // The rows, the records and the list content agree, and the template stays child 0, hidden.
    void ExpectRows(std::vector<int> coins) {
        GameSavePanel* p = Panel<GameSavePanel>();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->parent, nullptr);
        // Both sizes are asserted because the loop below indexes slots and datas by the expected
        // count. A failed ASSERT leaves only this helper; the calling test goes on with its next
        // step.
        ASSERT_EQ(p->slots.size(), coins.size());
        ASSERT_EQ(p->datas.size(), coins.size());
        EXPECT_EQ(p->parent->ChildCount(), coins.size() + 1) << "no row left over from an earlier listing";
        EXPECT_EQ(p->parent->Child(0), p->slot);
        EXPECT_FALSE(p->slot->activeSelf());
        for (size_t i = 0; i < coins.size(); ++i) {
            EXPECT_EQ(p->parent->Child(i + 1), p->slots[i]) << i;
            EXPECT_EQ(p->datas[i].coin, coins[i]) << i;
            EXPECT_TRUE(p->slots[i]->activeSelf()) << i;
        }
        ASSERT_NE(p->parent->rect, nullptr);
        // Each row takes 120 and the list adds a margin of 10, so three rows give 370 and an empty
        // list gives 10.
        EXPECT_FLOAT_EQ(p->parent->rect->size.y, 120.0f * static_cast<float>(coins.size()) + 10.0f);
    }
};

TEST_F(ScreenGameSavePanelTest, TheListIsSizedForItsRowsThroughEveryChange) {
    Slots(3);
    Start();
    Steps({Frames(1), Click("MainPanel/Start")});
    ExpectRows({10, 20, 30});
    // Delete has to be pressed after New, because New refreshes the list and puts it back in its
    // opening mode. The new save is listed last, with the 0 coins of a fresh record.
    Steps({Click("GameSavePanel/Content/New/Image"), Click("GameSavePanel/Content/Choose/Image"),
           Click("GameSavePanel/Content/Delete/Image"), Frames(1)});
    ExpectRows({10, 20, 30, 0});
    Steps({Click(Row(2, "Delete/Image")), Frames(1)});
    // The record with 20 coins is gone and the later ones have moved up with their rows, so the
    // height is back to 370.
    ExpectRows({10, 30, 0});
}

TEST_F(ScreenGameSavePanelTest, AnEmptyListIsJustItsMargin) {
    Start();
    Steps({Frames(1), Click("MainPanel/Start")});
    ExpectRows({});
}

// press and marker differ where the panel picks a mode itself after the press.
struct MarkerCase {
    const char* name;
    bool inGame;
    const char* press;   // mode button pressed, under GameSavePanel/Content
    const char* marker;  // where the marker ends up
};

class ScreenGameSavePanelMarkerTest : public ScreenGameSavePanelTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(ScreenGameSavePanelMarkerTest, SitsOnTheModeButtonLastSelected) {
    Slots(2);
    Start();
    // The same panel is reached by two routes: from the main menu, or from a running game through
    // its save button.
    if (GetParam().inGame)
        Steps({Frames(1), Click("MainPanel/Start"), Click("GameSavePanel/Content/Enter/Image"), Wait(1.0),
               Click("GamePanel/RPanel/Save/Image")});
    else
        Steps({Frames(1), Click("MainPanel/Start")});
    Steps({Click(std::string("GameSavePanel/Content/") + GetParam().press + "/Image")});
    GameSavePanel* p = Panel<GameSavePanel>();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->greenObj, nullptr);
    GameObject* expected = p->item->Find(std::string("Content/") + GetParam().marker + "/Image");
    ASSERT_NE(expected, nullptr);
    // The marker is moved under the image of the selected button, so its parent tells the mode.
    // The zero offsets matter as well: a marker that kept its old offset would have the right
    // parent but sit beside the button.
    EXPECT_EQ(p->greenObj->parent(), expected);
    EXPECT_EQ(p->greenObj->localPosition.x, 0.0f);
    EXPECT_EQ(p->greenObj->localPosition.y, 0.0f);
    EXPECT_EQ(p->greenObj->localPosition.z, 0.0f);
    ASSERT_NE(p->greenObj->rect, nullptr);
    EXPECT_EQ(p->greenObj->rect->pos.x, 0.0f);
    EXPECT_EQ(p->greenObj->rect->pos.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenGameSavePanelMarkerTest,
                         ::testing::Values(MarkerCase{"MenuDelete", false, "Delete", "Delete"},
                                           MarkerCase{"MenuChoose", false, "Choose", "Choose"},
                                           // new refreshes the list, which selects the opening mode again
                                           MarkerCase{"MenuNew", false, "New", "Choose"},
                                           MarkerCase{"GameGet", true, "Get", "Get"},
                                           MarkerCase{"GameDelete", true, "Delete", "Delete"},
                                           MarkerCase{"GameNew", true, "New", "Over"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenGameSavePanelTest, TheRecordBehindAChosenRowBecomesTheMenusGame) {
    Slots(3);
    Start();
    Steps({Frames(1), Click("MainPanel/Start")});
    // The first slot is already loaded when the panel opens, before a row is chosen.
    EXPECT_EQ(gm()->data.coin, 10);
    Steps({Click(Row(3, "Choose/Image"))});
    EXPECT_EQ(SaveManager::Instance()->dataNum, 3);
    EXPECT_EQ(gm()->data.coin, 30);
    // Going back to row 1 shows that each choice loads its own record again.
    Steps({Click(Row(1, "Choose/Image"))});
    EXPECT_EQ(gm()->data.coin, 10);
}

TEST_F(ScreenGameSavePanelTest, ChoosingASlotKeepsSettingsChangedButNotYetSaved) {
    Slots(2);
    Put("Game/GameData", R"({"openBgm":true,"oriBgmVolum":0.5,"openAud":true,"isJumpDamageNum":false})");
    Start();
    Steps({Frames(1)});
    // The menu music has just set the volume to remember; the file still says 0.5.
    EXPECT_FLOAT_EQ(gm()->gameData.oriBgmVolum, 0.2f);
    // Changed in memory only. If choosing a slot read the settings file again, this would return
    // to false and the volume to 0.5.
    gm()->gameData.isJumpDamageNum = true;
    Steps({Click("MainPanel/Start"), Click(Row(2, "Choose/Image"))});
    // Proves that the slot really changed; without it the two settings checks could pass with
    // nothing loaded.
    EXPECT_EQ(gm()->data.coin, 20);
    EXPECT_FLOAT_EQ(gm()->gameData.oriBgmVolum, 0.2f);
    EXPECT_TRUE(gm()->gameData.isJumpDamageNum);
}

}  // namespace
}  // namespace uitest
