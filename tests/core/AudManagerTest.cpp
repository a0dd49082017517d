// The audio service against the stored music and effect switches, observed on the silent output.
#include <gtest/gtest.h>

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/PanelManager.h"
#include "core/SceneFixture.h"

namespace {

// Stored settings take effect at Start(), so a test that needs its own calls StoreSettings first;
// the others get the defaults, with music on at 0.2.
class CoreAudio : public testkit::SceneTest {
protected:
    AudioOut& out() { return AudioOut::Instance(); }
    AudManager* aud() { return AudManager::Instance(); }
    NormalAudManager* clips() { return NormalAudManager::Instance(); }
    void StoreSettings(bool openBgm, float volume, bool openAud) {
        WriteData("Game/GameData", {{"openBgm", openBgm}, {"oriBgmVolum", volume}, {"openAud", openAud}, {"isJumpDamageNum", false}});
    }
    // A failed ASSERT in here leaves this helper only, and the calling test goes on to its next
    // line.
    void ClickMainMenu(const char* button) {
        BasePanel* menu = PanelManager::Get("MainPanel");
        ASSERT_NE(menu, nullptr);
        GameObject* b = menu->item->Find(button);
        ASSERT_NE(b, nullptr);
        b->GetComponent<Button>()->Click();
    }
};

TEST_F(CoreAudio, MenuMusicStartsAtStartUpAndSetsTheVolumeToRestore) {
    Start();
    ASSERT_TRUE(clips()->mainBgm);
    EXPECT_EQ(out().MusicClip(), clips()->mainBgm.asset);
    EXPECT_FLOAT_EQ(out().MusicVolume(), 0.2f);
    EXPECT_TRUE(out().MusicLoop());
    // Starting the menu clip also stores its volume, which is the value OpenBgm later puts back.
    EXPECT_FLOAT_EQ(gm()->gameData.oriBgmVolum, 0.2f);
}

TEST_F(CoreAudio, WithMusicOffTheMenuStartsNothingAndSwitchingOnPlaysNoClip) {
    StoreSettings(false, 0.35f, true);
    Start();
    EXPECT_FALSE(out().MusicPlaying());
    // No PlayBgm has succeeded yet, so the channel has no clip: OpenBgm sets the stored 0.35 and
    // there is nothing to hear.
    aud()->OpenBgm();
    EXPECT_TRUE(gm()->gameData.openBgm);
    EXPECT_FLOAT_EQ(out().MusicVolume(), 0.35f);
    EXPECT_FALSE(out().MusicPlaying()) << "switching on restores the volume only";

    aud()->PlayBgm(clips()->sceneBgm.asset, 0.12f);
    EXPECT_EQ(out().MusicClip(), clips()->sceneBgm.asset);
}

TEST_F(CoreAudio, StoredSwitchMutesMusicTheChannelStartedOneFrameAfterStartUp) {
    struct Case {
        bool openBgm;
        float volumeAfterFrame2;
    };
    for (Case c : {Case{false, 0.0f}, Case{true, 0.6f}}) {
        SCOPED_TRACE(c.openBgm);
        // Each round needs a fresh world, a fresh output and its own settings file, all in place
        // before Start() reads them; otherwise the second round would inherit the channel of the
        // first.
        world_.reset();
        AudioOut::UseSilent();
        StoreSettings(c.openBgm, 0.3f, true);
        Start();
        // Music the scene puts on the channel by itself, behind the service's back.
        out().PlayMusic(clips()->sceneBgm.asset);
        // The 0.6 differs from the stored 0.3 on purpose of the check: with the switch on it must
        // survive the frame, which shows that the stored volume is not applied over it. With the
        // switch off it must drop to 0.
        out().SetMusicVolume(0.6f);
        Step();
        EXPECT_FLOAT_EQ(out().MusicVolume(), c.volumeAfterFrame2);
        EXPECT_EQ(out().MusicClip(), clips()->sceneBgm.asset) << "muted, not stopped";
    }
}

TEST_F(CoreAudio, SwitchingMusicOffAndOnResumesTheSameClipAtItsVolume) {
    Start();
    // This replaces the 0.2 stored by the menu music, so the later OpenBgm has to return to 0.12.
    aud()->PlayBgm(clips()->sceneBgm.asset, 0.12f);
    aud()->CloseBgm();
    EXPECT_FALSE(gm()->gameData.openBgm);
    EXPECT_FLOAT_EQ(out().MusicVolume(), 0.0f);
    EXPECT_EQ(out().MusicClip(), clips()->sceneBgm.asset);

    aud()->OpenBgm();
    EXPECT_TRUE(gm()->gameData.openBgm);
    EXPECT_FLOAT_EQ(out().MusicVolume(), 0.12f);
    EXPECT_EQ(out().MusicClip(), clips()->sceneBgm.asset);
}

TEST_F(CoreAudio, VolumeToRestoreFollowsTheLastMusicStartedAndIsSaved) {
    Start();
    struct Case {
        const char* clip;
        float volume;
    };
    for (Case c : {Case{"mainBgm", 0.2f}, Case{"sceneBgm", 0.12f}}) {
        SCOPED_TRACE(c.clip);
        const ClipRef& clip = std::string(c.clip) == "mainBgm" ? clips()->mainBgm : clips()->sceneBgm;
        aud()->PlayBgm(clip.asset, c.volume);
        EXPECT_FLOAT_EQ(gm()->gameData.oriBgmVolum, c.volume);
        gm()->Save();
        // The fallback of -1 matches neither case, so a key absent from the saved file fails the
        // check.
        EXPECT_FLOAT_EQ(ReadData("Game/GameData").value("oriBgmVolum", -1.0f), c.volume);
    }
}

TEST_F(CoreAudio, MusicRequestsWhileOffOrWithoutAClipLeaveTheChannelAlone) {
    Start();
    aud()->CloseBgm();
    // With the switch off the request is dropped whole: the clip stays mainBgm, the channel stays
    // at 0 and the stored volume stays 0.2 instead of becoming 0.5.
    aud()->PlayBgm(clips()->sceneBgm.asset, 0.5f);
    EXPECT_EQ(out().MusicClip(), clips()->mainBgm.asset);
    EXPECT_FLOAT_EQ(out().MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(gm()->gameData.oriBgmVolum, 0.2f);

    aud()->OpenBgm();
    // OpenBgm has just restored 0.2. A null clip must be turned down before the volume is touched,
    // or the channel and the stored value would both read 0.5.
    aud()->PlayBgm(nullptr, 0.5f);
    EXPECT_EQ(out().MusicClip(), clips()->mainBgm.asset);
    EXPECT_FLOAT_EQ(out().MusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(gm()->gameData.oriBgmVolum, 0.2f);
}

TEST_F(CoreAudio, EffectsPlayOnlyWhileSwitchedOnAndOnlyWithAClip) {
    Start();
    // Taking the list also empties it, so effects from start-up cannot mix with those checked
    // below.
    out().TakeEffectsPlayed();
    const std::string click = clips()->uiClickClip.asset->name();

    aud()->PlayAud(nullptr, 1);
    EXPECT_TRUE(out().TakeEffectsPlayed().empty());
    aud()->PlayAud(clips()->bombClip.asset, 1);
    // Two requests in the same frame are both played; equal clips are not merged.
    aud()->PlayAud(clips()->bombClip.asset, 1);
    EXPECT_EQ(out().TakeEffectsPlayed(), (std::vector<std::string>{clips()->bombClip.asset->name(), clips()->bombClip.asset->name()}));

    ClickMainMenu("Setting");
    EXPECT_EQ(out().TakeEffectsPlayed(), (std::vector<std::string>{click}));
    PanelManager::Close("SettingPanel");
    // The panel has to be closed before the next click, since an open class is not opened again
    // and the later IsOpen check would then prove nothing about that click.
    Step();

    // The flag is changed directly, without a call to the service, so PlayAud has to look at it on
    // each request.
    gm()->gameData.openAud = false;
    aud()->PlayAud(clips()->bombClip.asset, 1);
    ClickMainMenu("Setting");
    EXPECT_TRUE(PanelManager::IsOpen("SettingPanel"));
    EXPECT_TRUE(out().TakeEffectsPlayed().empty()) << "dropped, not deferred";
    gm()->gameData.openAud = true;
    Step();
    EXPECT_TRUE(out().TakeEffectsPlayed().empty());
}

}  // namespace
