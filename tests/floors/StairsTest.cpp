// Staircases and the stairs panel on test floors: where the hero arrives, what is saved, the
// refusal of a floor that does not exist, and the panel's list, selection, preview and travel.
#include <gtest/gtest.h>

#include "floors/FloorFixture.h"
#include "floors/StairPanel.h"
#include "platform/Button.h"
#include "platform/Collider.h"

namespace {

using testkit::TestMap;

// Floor n of a straight tower: down staircase at (0,0) (arrival (0,1)), up staircase at (3,0)
// (arrival (3,1)), a coin at (2,2).
TestMap Storey(int n) {
    TestMap m;
    m.roomId = n;
    m.objects = {
        {"stairParent", "DownStair", "DownStair", 0, 0}, {"stairParent", "UpStair", "UpStair", 3, 0}, {"itemParent", "Coin", "Coin", 2, 2}};
    return m;
}

class Stairs : public testkit::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        // 61 is the highest storey written here: no floor 62 is built in the shipped content.
        for (int n : {5, 6, 61}) WriteMap(Storey(n));
        StartQuiet();
    }
};

TEST_F(Stairs, UpLeadsToTheNextFloorsDownStaircaseAndDownLeadsBackToTheUpStaircase) {
    EnterFloor(5);
    ASSERT_EQ(CurrentRoom(), 5);
    HeroTo(3, 0);
    EXPECT_TRUE(PanelManager::IsOpen("ChooseLvBlack"));
    EXPECT_TRUE(HasData("Data1/Room5")) << "the floor is saved before the transition";
    EXPECT_TRUE(HasData("Data1/MainData"));
    FinishTransition();
    EXPECT_EQ(CurrentRoom(), 6);
    EXPECT_EQ(HeroPos(), (Vec3{0, 1, 0}));
    EXPECT_TRUE(gm()->isUp);
    HeroTo(0, 0);
    FinishTransition();
    EXPECT_EQ(CurrentRoom(), 5);
    EXPECT_EQ(HeroPos(), (Vec3{3, 1, 0}));
    EXPECT_FALSE(gm()->isUp);
}

TEST_F(Stairs, APickupTakenStaysGoneAfterLeavingAndComingBack) {
    EnterFloor(5);
    HeroTo(2, 2);
    ASSERT_FALSE(Object("itemParent/Coin")->activeSelf());
    HeroTo(3, 0);
    FinishTransition();
    ASSERT_EQ(CurrentRoom(), 6);
    HeroTo(0, 0);
    FinishTransition();
    ASSERT_EQ(CurrentRoom(), 5);
    EXPECT_FALSE(Object("itemParent/Coin")->activeSelf());
    EXPECT_EQ(TypeAt(2, 2), AStarType::Run);
    EXPECT_EQ(WeightAt(2, 2), 0);
    EXPECT_EQ(gm()->data.coin, 10) << "collected once";
}

TEST_F(Stairs, AStaircaseToAFloorThatDoesNotExistIsRefusedBeforeAnythingIsSaved) {
    EnterFloor(61);
    ASSERT_EQ(CurrentRoom(), 61);
    HeroTo(3, 0);  // floor 62 is not built
    EXPECT_FALSE(PanelManager::IsOpen("ChooseLvBlack"));
    EXPECT_EQ(LastNotice(), "<color=red> 前方楼层尚未开放 </color>");
    EXPECT_FALSE(HasData("Data1/Room61"));
    FinishTransition();
    EXPECT_EQ(CurrentRoom(), 61);
    EXPECT_TRUE(hero()->gameObject()->activeSelf());
}

TEST_F(Stairs, CreatingAFloorThatDoesNotExistKeepsTheCurrentOne) {
    EnterFloor(5);
    GameObject* floor = gm()->currLv.get();
    EnterFloor(62);
    EXPECT_EQ(gm()->currLv.get(), floor);
    EXPECT_EQ(CurrentRoom(), 5);
    EXPECT_FALSE(HasData("Data1/Room5")) << "the floor was not left";
}

TEST_F(Stairs, OnlyTheHeroTakesAStaircase) {
    EnterFloor(5);
    GameObject* stranger = w().CreateObject("Stranger");
    stranger->AddComponent<Collider>()->radius = 0.2f;
    stranger->SetPosition({3, 0, 0});
    Step();
    EXPECT_FALSE(PanelManager::IsOpen("ChooseLvBlack"));
}

// ---- the stairs panel ----

class Panel : public testkit::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        for (int n : {5, 6, 12}) WriteMap(Storey(n));
        StartQuiet();
        gm()->data.isFrogTip = false;  // floor 5 has a one-time hint
        gm()->data.unlockLv[5 - 1] = true;
        gm()->data.unlockLv[12 - 1] = true;
        gm()->stairData.assign(60, "");
        gm()->stairData[12 - 1] = "买钥匙|剑商";
        gm()->stairData[5 - 1] = "商店1||卖钥匙|怪物";
        EnterFloor(12);
        ASSERT_EQ(CurrentRoom(), 12);
        AudioOut::Instance().TakeEffectsPlayed();
        InFrame([] { PanelManager::Open<StairPanel>({}); });
        Step(2);
        panel_ = PanelManager::Get<StairPanel>();
        ASSERT_NE(panel_, nullptr);
    }
    GameObject* Entry(int n) { return panel_->slotParent->Find(std::to_string(n)); }
    void Tap(int n) {
        GameObject* bg = Entry(n)->Find("Bg");
        InFrame([bg] { bg->GetComponent<Button>()->Click(); });
    }
    std::vector<int> IconsShown(int n) {
        std::vector<int> out;
        GameObject* icons = Entry(n)->Find("IconContent");
        for (size_t i = 0; i < icons->ChildCount(); ++i)
            if (icons->Child(i)->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    size_t Clicks() {
        std::vector<std::string> s = AudioOut::Instance().TakeEffectsPlayed();
        return static_cast<size_t>(std::count(s.begin(), s.end(), "uiClickClip"));
    }
    StairPanel* panel_ = nullptr;
};

TEST_F(Panel, SixtyEntriesTheCurrentFloorSelectedAndPreviewedWithoutASound) {
    size_t shown = 0;
    for (size_t i = 0; i < panel_->slotParent->ChildCount(); ++i) shown += panel_->slotParent->Child(i)->activeSelf();
    EXPECT_EQ(shown, 60u);
    EXPECT_EQ(Entry(61), nullptr);
    EXPECT_EQ(panel_->targetNum, 12);
    EXPECT_EQ(panel_->green->parent(), Entry(12));
    EXPECT_EQ(panel_->green->SiblingIndex(), 1);
    ASSERT_NE(gm()->mapObj.get(), nullptr);
    EXPECT_EQ(gm()->mapObj->GetComponent<SceneDataSetting>()->roomId, 12);
    EXPECT_EQ(Clicks(), 0u);
    EXPECT_FALSE(Entry(12)->Find("Lock")->activeSelf());
    EXPECT_TRUE(Entry(7)->Find("Lock")->activeSelf());
    EXPECT_TRUE(HasData("Data1/Room12")) << "the floor is saved so that its preview shows it as it is";
    EXPECT_FALSE(gm()->canSceneClick);
}

TEST_F(Panel, ServiceIconsFollowTheFloorList) {
    EXPECT_EQ(IconsShown(12), (std::vector<int>{2, 5}));
    EXPECT_EQ(IconsShown(5), (std::vector<int>{0, 3})) << "empty and unknown names show nothing";
    EXPECT_EQ(IconsShown(6), (std::vector<int>{})) << "an unreached floor shows none";
}

TEST_F(Panel, AnUnreachedFloorIsRefusedAndKeepsTheSelection) {
    Tap(7);
    EXPECT_EQ(LastNotice(), "<color=red> 未解锁 </color>层级");
    EXPECT_EQ(panel_->targetNum, 12);
    EXPECT_EQ(panel_->green->parent(), Entry(12));
    EXPECT_EQ(Clicks(), 1u);
}

TEST_F(Panel, ATapPreviewsASecondTapTravelsAndThePanelClosesAfterItsDelay) {
    Tap(5);
    Step();
    EXPECT_EQ(panel_->targetNum, 5);
    EXPECT_EQ(panel_->green->parent(), Entry(5));
    EXPECT_EQ(gm()->mapObj->GetComponent<SceneDataSetting>()->roomId, 5);
    EXPECT_EQ(Clicks(), 1u);
    Tap(5);
    EXPECT_TRUE(PanelManager::IsOpen("ChooseLvBlack"));
    EXPECT_EQ(Clicks(), 1u);
    StepSeconds(0.12f);
    EXPECT_FALSE(PanelManager::IsOpen("StairPanel"));
    EXPECT_EQ(gm()->mapObj.get(), nullptr);
    FinishTransition();
    EXPECT_EQ(CurrentRoom(), 5);
    EXPECT_EQ(HeroPos(), (Vec3{0, 1, 0})) << "arrives as when going up";
    EXPECT_TRUE(gm()->canSceneClick);
}

TEST_F(Panel, EnteringTheCurrentFloorRebuildsItAndCloseLeavesItAsItIs) {
    GameObject* before = gm()->currLv.get();
    InFrame([this] { panel_->EnterButton(); });
    FinishTransition();
    EXPECT_EQ(CurrentRoom(), 12);
    EXPECT_NE(gm()->currLv.get(), before);
    EXPECT_EQ(HeroPos(), (Vec3{0, 1, 0}));
    InFrame([] { PanelManager::Open<StairPanel>({}); });
    Step();
    StairPanel* again = PanelManager::Get<StairPanel>();
    ASSERT_NE(again, nullptr);
    GameObject* floor = gm()->currLv.get();
    InFrame([again] { again->CloseButton(); });
    EXPECT_TRUE(PanelManager::IsOpen("StairPanel")) << "closes 0.1 s later";
    StepSeconds(0.12f);
    EXPECT_FALSE(PanelManager::IsOpen("StairPanel"));
    EXPECT_EQ(gm()->mapObj.get(), nullptr);
    EXPECT_EQ(gm()->currLv.get(), floor);
    EXPECT_TRUE(gm()->canSceneClick);
}

}  // namespace
