// The HUD's take-back button in the real scene: usable only with a state kept and nothing holding
// the game, and a press takes the newest state back.
#include <gtest/gtest.h>

#include "floors/FloorFixture.h"
#include "platform/Widgets.h"
#include "ui/GamePanel.h"

namespace {

using testkit::TestMap;

// Drives the take-back button through a running scene. SetUp writes a small floor, enters it,
// opens the panel and looks the button up. The test then changes the game's state and lets frames
// run before it reads the button. Holds go on and off around one kept state, which must outlive
// them for the final press to take back.
class UndoButtonTest : public testkit::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        TestMap m;
        m.w = 5;
        m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, {"stairParent", "UpStair", "UpStair", 4, 0}};
        WriteMap(m);
        StartQuiet();
        EnterFloor(1);
        InFrame([] { PanelManager::Open<GamePanel>({}); });
        Step(2);
        GamePanel* hud = PanelManager::Get<GamePanel>();
        GameObject* o = hud && hud->item ? hud->item->Find("RPanel/Undo/Image") : nullptr;
        button_ = o ? o->GetComponent<Button>() : nullptr;
        // A fatal failure in SetUp makes gtest skip the test body, so the test can use button_
        // without a null check.
        ASSERT_NE(button_, nullptr);
    }
    Button* button_ = nullptr;
};

TEST_F(UndoButtonTest, UsableOnlyWithAStateAndNothingHoldingTheGame) {
    EXPECT_FALSE(button_->interactable) << "nothing to take back yet";
    HeroTo(2, 1);
    gm()->ChangeCoin(5);
    // The state is kept with 5 coins and the hero at (2, 1), the values expected back at the end.
    InFrame([this] { gm()->KeepUndo(UndoKind::Purchase); });
    Step();
    EXPECT_TRUE(button_->interactable);

    struct Hold {
        const char* what;
        void (*on)(GameManager&);
        void (*off)(GameManager&);
    } holds[] = {
        {"a battle", [](GameManager& g) { g.isBattle = true; }, [](GameManager& g) { g.isBattle = false; }},
        {"a panel holding the scene", [](GameManager& g) { g.NoClick(); }, [](GameManager& g) { g.CanClick(); }},
    };
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.what);
        h.on(*gm());
        Step();
        EXPECT_FALSE(button_->interactable);
        // Click is called although the button is not interactable, so the kept state must survive
        // the press itself.
        InFrame([this] { button_->Click(); });
        EXPECT_EQ(gm()->undo.Size(), 1u) << "a press does nothing";
        h.off(*gm());
        Step();
        EXPECT_TRUE(button_->interactable);
    }

    // Coins go from 5 to 0 and the hero moves on, so both differ from the kept state before the
    // press.
    gm()->ChangeCoin(-5);
    HeroTo(3, 1);
    InFrame([this] { button_->Click(); });
    Step(4);
    EXPECT_TRUE(gm()->undo.Empty());
    EXPECT_EQ(gm()->data.coin, 5) << "the purchase is taken back";
    EXPECT_EQ(HeroPos(), Vec3(2, 1, 0)) << "where he stood";
    EXPECT_EQ(LastNotice(), "回退：购买");
    EXPECT_FALSE(button_->interactable);
    EXPECT_EQ(CurrentRoom(), 1);
}

}  // namespace
