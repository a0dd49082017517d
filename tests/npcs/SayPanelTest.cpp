// The dialogue panel on the real scene: the reveal timings, taps that come too early, the
// speaker selectors, a second request while one is open, and requests without lines.
#include <gtest/gtest.h>

#include "core/PanelManager.h"
#include "core/SceneFixture.h"
#include "npcs/SayPanel.h"
#include "platform/Widgets.h"

namespace {

// Drives the dialogue panel on a started scene, frame by frame. Requests are made inside InFrame,
// taps and keys enter through the host in the next frame's input phase, and Step or StepSeconds
// then lets the panel's waits run out. The helpers look the panel up afresh on each call, because
// it is gone once the last line is dismissed. Two tests also watch sceneClickNum, which must
// return to its earlier value when no panel is left.
class SayPanelTest : public testkit::SceneTest {
protected:
    // Presses the pointer (or a key) in the next frame's input phase.
    struct Host : FrameHost {
        bool press = false;
        std::string key;
        // Each request is cleared after one poll, so a tap lasts exactly one frame; left set, it
        // would tap again in every frame of the StepSeconds that follows.
        void PollInput(World& world) override {
            Input& in = world.input();
            if (press) in.pressed = true;
            if (!key.empty()) in.keys.push_back(key);
            press = false;
            key.clear();
        }
    };
    void SetUp() override {
        testkit::SceneTest::SetUp();
        Start();
        w().SetHost(&host);
    }
    void TearDown() override {
        // The world holds a pointer to this fixture's host member, so it is detached before the
        // base fixture's TearDown runs.
        if (world_) w().SetHost(nullptr);
        testkit::SceneTest::TearDown();
    }
    void Press() {
        host.press = true;
        Step();
    }
    SayPanel* Panel() { return PanelManager::Get<SayPanel>(); }
    std::string Widget(const char* path) {
        SayPanel* p = Panel();
        GameObject* o = p && p->item ? p->item->Find(path) : nullptr;
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    bool TipShown() {
        SayPanel* p = Panel();
        GameObject* o = p && p->item ? p->item->Find("Bg/Tip") : nullptr;
        return o && o->activeSelf();
    }
    Host host;
};

TEST_F(SayPanelTest, LinesAreRevealedOneTapAtATimeWithTheirSpeakers) {
    int blocksBefore = gm()->sceneClickNum;
    // Selector 1 shows the speaker and 0 the hero. Both 7 and a line without a bar keep the
    // preceding name, so the last two lines still show 勇者.
    InFrame([] { GameManager::OpenSay("龙宝", {"1|一", "0|二", "7|三|隐藏", "整行"}); });
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(gm()->sceneClickNum, blocksBefore + 1);
    EXPECT_EQ(Widget("Bg/Des"), "") << "nothing is shown before the opening wait";
    Step();  // 1/60 s < 0.02 s
    EXPECT_EQ(Widget("Bg/Des"), "");
    // Two frames make about 0.033 s, which is past the opening wait of 0.02 s.
    Step();
    EXPECT_EQ(Widget("Bg/Des"), "一");
    EXPECT_EQ(Widget("Bg/Name"), "龙宝");
    EXPECT_FALSE(Panel()->canClick);
    Press();  // while the line is still being shown: nothing
    EXPECT_EQ(Panel()->sayIndex, 0);
    // The ignored tap already used one frame, so 0.28 s more completes the 0.3 s wait. sayIndex
    // moves on only then, together with canClick and the tip.
    StepSeconds(0.28f);
    EXPECT_TRUE(Panel()->canClick);
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(Panel()->sayIndex, 1);

    // Each later line follows 0.3 s after its tap and waits another 0.3 s for the next.
    struct Expect {
        const char* name;
        const char* text;
    } lines[] = {{"勇者", "二"}, {"勇者", "三"}, {"勇者", "整行"}};
    for (const Expect& e : lines) {
        Press();
        EXPECT_FALSE(Panel()->canClick);
        EXPECT_FALSE(TipShown());
        Press();  // while the line is being dismissed: nothing
        // With the frame of the ignored tap about 0.27 s have passed since the accepted one; the
        // 0.05 s step below carries it past 0.3 s.
        StepSeconds(0.25f);
        EXPECT_NE(Widget("Bg/Des"), e.text) << "not before 0.3 s";
        StepSeconds(0.05f);
        EXPECT_EQ(Widget("Bg/Des"), e.text);
        EXPECT_EQ(Widget("Bg/Name"), e.name) << e.text;
        StepSeconds(0.3f);
        EXPECT_TRUE(Panel()->canClick) << e.text;
    }
    host.key = "Keypad Enter";  // keys continue as a press does
    Step();
    StepSeconds(0.25f);
    EXPECT_NE(Panel(), nullptr) << "the last tap closes only 0.3 s later";
    StepSeconds(0.06f);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(gm()->sceneClickNum, blocksBefore);
}

TEST_F(SayPanelTest, ASecondRequestWhileOneIsOpenIsDroppedAndAnEmptyOneOpensNothing) {
    // Both requests fall in the same frame, so the second must be dropped even before the first
    // panel has shown a line.
    InFrame([] {
        GameManager::OpenSay("甲", {"1|第一"});
        GameManager::OpenSay("乙", {"1|第二"});
    });
    StepSeconds(0.05f);
    EXPECT_EQ(Widget("Bg/Name"), "甲");
    EXPECT_EQ(Widget("Bg/Des"), "第一");
    StepSeconds(0.3f);
    Press();
    StepSeconds(0.35f);
    ASSERT_EQ(Panel(), nullptr);

    int blocks = gm()->sceneClickNum;
    // Both ways in are tried, Say and a direct Open, since an empty request must leave neither a
    // panel nor a raised click count on either path.
    InFrame([] {
        SayPanel::Say(SayData("空", {}));
        PanelManager::Open<SayPanel>({SayData("空", {})});
    });
    Step();
    EXPECT_EQ(Panel(), nullptr) << "a request without lines has nothing to show";
    EXPECT_EQ(gm()->sceneClickNum, blocks);
    EXPECT_FALSE(gm()->data.drogenEnterTeam);
}

TEST_F(SayPanelTest, TheCompanionEndingRunsOnlyAfterTheLastLine) {
    SayData say("龙宝", {"1|走吧"});
    say.enterTeam = true;
    InFrame([&] { SayPanel::Say(say); });
    // This covers the opening wait and the line's own wait, 0.02 + 0.3 s, so the tap below is
    // accepted.
    StepSeconds(0.35f);
    EXPECT_FALSE(gm()->data.drogenEnterTeam);
    Press();
    StepSeconds(0.35f);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_TRUE(gm()->data.drogenEnterTeam);
    EXPECT_TRUE(hero()->drogenFollow.get()->activeSelf());
    EXPECT_EQ(LastNotice(), "<color=yellow> 龙宝 </color>加入了队伍");
}

}  // namespace
