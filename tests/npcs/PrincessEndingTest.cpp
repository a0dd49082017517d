// The princess ending of a dialogue on a floor of the real scene: the hero is left at 1 HP with
// the usual flash and number, the up staircase appears, the game records the episode, and the
// princess leaves the floor for good with her effect and the hurt sound.
#include <gtest/gtest.h>

#include <utility>

#include "floors/FloorFixture.h"
#include "npcs/SayPanel.h"
#include "platform/Audio.h"

namespace {

class PrincessEndingTest : public testkit::FloorTest {
protected:
    // Floor 27 as it stands before the episode: no way up yet, the princess at (2, 2).
    testkit::TestMap Floor27(const char* kind = "Companion") {
        testkit::TestMap m;
        m.roomId = 27;
        m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0},
                     {"stairParent", "UpStair", "UpStair", 3, 0},
                     {"npcParent", kind, "Princess", 2, 2}};
        return m;
    }
    // Presses the pointer in the next frame's input phase.
    struct Host : FrameHost {
        bool press = false;
        void PollInput(World& world) override {
            world.input().pressed = std::exchange(press, false);
        }
    };
    // One line, dismissed: the ending runs in the frame the panel closes.
    void Talk(const SayData& say) {
        InFrame([&] { SayPanel::Say(say); });
        StepSeconds(0.35f);
        Host host;
        world_->SetHost(&host);
        host.press = true;
        Step();
        world_->SetHost(nullptr);
        StepSeconds(0.35f);
    }
};

TEST_F(PrincessEndingTest, LeavesTheHeroAtOneHitPointShowsTheWayUpAndTakesThePrincessOff) {
    WriteMap(Floor27());
    StartQuiet();
    gm()->data.isEnterPrincess = false;  // her cry on entering is another test's
    EnterFloor(27);
    ASSERT_EQ(CurrentRoom(), 27);
    GameObject* up = Object("stairParent/UpStair");
    GameObject* princess = Object("npcParent/Princess");
    ASSERT_TRUE(up && princess);
    EXPECT_FALSE(up->activeSelf()) << "floor 27 has no way up before the episode";
    EXPECT_EQ(TypeAt(2, 2), AStarType::Enemy);
    hero()->hp = 345;
    AudioOut::Instance().TakeEffectsPlayed();

    SayData say("公主", {"1|谢谢你，勇者"});
    say.npc.target = princess;
    Talk(say);

    EXPECT_EQ(PanelManager::Get<SayPanel>(), nullptr);
    EXPECT_EQ(hero()->hp, 1);
    EXPECT_TRUE(up->activeSelf());
    EXPECT_TRUE(gm()->data.overPrincess);
    EXPECT_FALSE(princess->activeSelf());
    EXPECT_EQ(TypeAt(2, 2), AStarType::Run) << "her cell is free";
    EXPECT_EQ(Room()->data.npcData, (std::vector<bool>{false}));
    std::vector<std::string> sounds = AudioOut::Instance().TakeEffectsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "beHurtClip"), sounds.end());

    // Leaving and coming back: she stays gone and the way up stays open.
    InFrame([this] { gm()->CreateLv(1); });
    Step(3);
    EnterFloor(27);
    EXPECT_FALSE(Object("npcParent/Princess")->activeSelf());
    EXPECT_TRUE(Object("stairParent/UpStair")->activeSelf());
}

TEST_F(PrincessEndingTest, HerKindEndsHerDialogueWhateverTheSpeakerAndTheSpeakersNameStandsInForOtherKinds) {
    struct Case {
        const char* what;
        const char* kind;
        const char* speaker;
        bool cursed;
    } cases[] = {
        {"her own kind, another speaker's name", "Princess", "旁白", true},
        {"her own kind, her name", "Princess", "公主", true},
        {"another kind, her name", "Companion", "公主", true},
        {"another kind, another name", "Companion", "旁白", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteMap(Floor27(c.kind));
        StartQuiet();
        gm()->data.isEnterPrincess = false;
        EnterFloor(27);
        GameObject* princess = Object("npcParent/Princess");
        ASSERT_TRUE(princess);
        hero()->hp = 345;
        SayData say(c.speaker, {"1|谢谢你，勇者"});
        say.npc.target = princess;
        Talk(say);
        EXPECT_EQ(hero()->hp, c.cursed ? 1 : 345);
        EXPECT_EQ(gm()->data.overPrincess, c.cursed);
        EXPECT_EQ(princess->activeSelf(), !c.cursed);
        TearDown();
        SetUp();
    }
}

}  // namespace
