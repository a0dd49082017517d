// The panel manager and the audio service on a bare world: no scene, no game manager. What they
// need from the game comes only through the hooks and switches handed to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/AudManager.h"
#include "core/PanelManager.h"
#include "platform/AudioClip.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace {

namespace fs = std::filesystem;
std::vector<std::string> g_steps;

class BarePanel : public BasePanel {
    TOWER_BEHAVIOUR(BarePanel)
public:
    void OnInit() override { path = "Test/BarePanel"; }
    void OnClose() override { g_steps.push_back("OnClose"); }
};
REGISTER_BEHAVIOUR(BarePanel);

// Panels with a close button "Bar/Close" on a chosen layer; a click records the panel's name.
template <class Self>
class Closable : public BasePanel {
public:
    void OnInit() override {
        path = "Test/Closable";
        type = Self::kLayer;
        closeButtonPath = "Bar/Close";
    }
    void SeekUI() override {
        Bind("Bar/Close", [] { g_steps.push_back(std::string(Self::kTypeName) + ".click"); });
    }
};
class LowPanel : public Closable<LowPanel> {
    TOWER_BEHAVIOUR(LowPanel)
public:
    static constexpr PanelType kLayer = PanelType::Panel;
};
class HighPanel : public Closable<HighPanel> {
    TOWER_BEHAVIOUR(HighPanel)
public:
    static constexpr PanelType kLayer = PanelType::Tip;
};
class OtherLowPanel : public Closable<OtherLowPanel> {
    TOWER_BEHAVIOUR(OtherLowPanel)
public:
    static constexpr PanelType kLayer = PanelType::Panel;
};

// A world holding only the interface root and its layers, with a template of the test's own.
class WithoutGame : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        g_steps.clear();
        content_ = fs::temp_directory_path() / ("tower-bare-" + std::to_string(std::random_device{}()));
        fs::create_directories(content_ / "Test");
        std::ofstream(content_ / "Test" / "BarePanel.json") << R"({"name":"BareView"})";
        std::ofstream(content_ / "Test" / "Closable.json")
            << R"({"name":"ClosableView","children":[{"name":"Bar","children":[{"name":"Close","components":[{"type":"Button"}]}]}]})";
        Resources::Instance().SetRoots({content_});
        world_ = std::make_unique<World>();
        GameObject* root = world_->CreateObject("Root");
        for (const char* layer : {"Panel", "Tip", "Black"}) world_->CreateObject(layer, root);
    }
    void TearDown() override {
        PanelManager::Init({});  // the hooks hold lambdas over this test's locals
        AudManager::Bind({});
        world_.reset();
        Resources::Instance().SetRoots({});
        std::error_code ec;
        fs::remove_all(content_, ec);
    }
    // Nothing may have made a game manager behind the test's back.
    void ExpectNoGameManager() { EXPECT_EQ(world_->FindActive("GameManager"), nullptr); }

    fs::path content_;
    std::unique_ptr<World> world_;
};

TEST_F(WithoutGame, PanelsOpenAndCloseWithoutHooks) {
    PanelManager::Init();
    PanelManager::Open<BarePanel>();
    BarePanel* p = PanelManager::Get<BarePanel>();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->item, nullptr);
    EXPECT_EQ(p->item->name, "BareView");
    EXPECT_EQ(p->item->parent(), PanelManager::Layer(PanelType::Panel));
    PanelManager::Close<BarePanel>();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"OnClose"}));
    EXPECT_FALSE(PanelManager::IsOpen<BarePanel>());
    world_->Frame(1.0f / 60);
    ExpectNoGameManager();
}

TEST_F(WithoutGame, TheOpenRuleIsAskedOnEveryOpenAndTheCloseHookRunsBeforeOnClose) {
    bool allowed = false;
    int asked = 0;
    PanelManager::Init({.mayOpen = [&] { return ++asked, allowed; }, .onAnyClose = [] { g_steps.push_back("hook"); }});

    PanelManager::Open<BarePanel>();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(PanelManager::IsOpen<BarePanel>());
    EXPECT_FALSE(PanelManager::OpenByName("BarePanel"));
    EXPECT_EQ(asked, 2);

    allowed = true;
    EXPECT_TRUE(PanelManager::OpenByName("BarePanel"));
    ASSERT_TRUE(PanelManager::IsOpen<BarePanel>());

    // Closing a class that is not open runs no hook.
    PanelManager::Close("NoSuchPanel");
    EXPECT_TRUE(g_steps.empty());
    PanelManager::Close<BarePanel>();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"hook", "OnClose"}));
    PanelManager::Close<BarePanel>();
    EXPECT_EQ(g_steps.size(), 2u);
    ExpectNoGameManager();
}

Button* CloseOf(BasePanel* p) { return p->item->Find("Bar/Close")->GetComponent<Button>(); }

TEST_F(WithoutGame, EscapeClicksTheCloseButtonOfTheTopmostPanelThatHasOne) {
    PanelManager::Init();
    EXPECT_FALSE(PanelManager::CloseTopmostByButton()) << "no panel";
    PanelManager::Open<BarePanel>();
    EXPECT_FALSE(PanelManager::CloseTopmostByButton()) << "a panel without a close button is passed over";

    // The higher layer wins over a later opening on a lower one; within a layer, the last in order.
    PanelManager::Open<HighPanel>();
    PanelManager::Open<LowPanel>();
    PanelManager::Open<OtherLowPanel>();
    EXPECT_TRUE(PanelManager::CloseTopmostByButton());
    EXPECT_EQ(g_steps, (std::vector<std::string>{"HighPanel.click"}));
    EXPECT_TRUE(PanelManager::IsOpen<HighPanel>()) << "the button decides what a click does; Escape only clicks";

    g_steps.clear();
    CloseOf(PanelManager::Get<HighPanel>())->gameObject()->SetActive(false);  // a hidden button cannot be clicked
    PanelManager::CloseTopmostByButton();
    CloseOf(PanelManager::Get<OtherLowPanel>())->interactable = false;
    PanelManager::CloseTopmostByButton();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"OtherLowPanel.click", "LowPanel.click"}));

    // Raising a panel's view within its layer makes it the topmost.
    g_steps.clear();
    CloseOf(PanelManager::Get<OtherLowPanel>())->interactable = true;
    PanelManager::Get<LowPanel>()->item->SetAsLastSibling();
    PanelManager::CloseTopmostByButton();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"LowPanel.click"}));
    ExpectNoGameManager();
}

class BareAudio : public WithoutGame {
protected:
    void SetUp() override {
        WithoutGame::SetUp();
        AudioOut::UseSilent();
        AudioOut::Instance().TakeEffectsPlayed();
        aud_ = world_->CreateObject("Audio")->AddComponent<AudManager>();
    }
    void TearDown() override {
        AudioOut::UseSilent();
        WithoutGame::TearDown();
    }
    AudioOut& out() { return AudioOut::Instance(); }
    std::shared_ptr<AudioClip> clip_ = std::make_shared<AudioClip>("Tune", nlohmann::json::object());
    AudManager* aud_ = nullptr;
};

TEST_F(BareAudio, UnboundSwitchesStartOnAndAreKeptByTheService) {
    AudManager::Bind({});
    aud_->PlayAud(clip_, 1);
    EXPECT_EQ(out().TakeEffectsPlayed(), (std::vector<std::string>{"Tune"}));
    aud_->PlayBgm(clip_, 0.4f);
    EXPECT_EQ(out().MusicClip(), clip_);
    EXPECT_FLOAT_EQ(out().MusicVolume(), 0.4f);
    aud_->CloseBgm();
    EXPECT_FLOAT_EQ(out().MusicVolume(), 0.0f);
    aud_->PlayBgm(clip_, 0.9f);
    EXPECT_FLOAT_EQ(out().MusicVolume(), 0.0f) << "music stays off once switched off";
    aud_->OpenBgm();
    EXPECT_FLOAT_EQ(out().MusicVolume(), 0.4f);
    ExpectNoGameManager();
}

TEST_F(BareAudio, BoundSwitchesAreReadAndWrittenWhereTheGameKeepsThem) {
    bool openBgm = false, openAud = false;
    float volume = 0.35f;
    bool ownerAlive = true;
    AudManager::Bind([&]() -> AudManager::Switches {
        if (!ownerAlive) return {};
        return {&openBgm, &openAud, &volume};
    });

    aud_->PlayAud(clip_, 1);
    EXPECT_TRUE(out().TakeEffectsPlayed().empty());
    openAud = true;  // a settings toggle takes effect at the next sound
    aud_->PlayAud(clip_, 1);
    EXPECT_EQ(out().TakeEffectsPlayed().size(), 1u);

    aud_->OpenBgm();
    EXPECT_TRUE(openBgm);
    EXPECT_FLOAT_EQ(out().MusicVolume(), 0.35f);
    aud_->PlayBgm(clip_, 0.15f);
    EXPECT_FLOAT_EQ(volume, 0.15f);
    aud_->CloseBgm();
    EXPECT_FALSE(openBgm);

    // Once the owner is gone the service keeps working on its own copy and writes nothing back.
    ownerAlive = false;
    aud_->OpenBgm();
    EXPECT_FALSE(openBgm);
    aud_->PlayAud(clip_, 1);
    EXPECT_EQ(out().TakeEffectsPlayed().size(), 1u);
}

TEST_F(BareAudio, TheStoredMusicSwitchMutesOneFrameAfterStartUp) {
    bool openBgm = false, openAud = true;
    float volume = 0.3f;
    AudManager::Bind([&]() -> AudManager::Switches { return {&openBgm, &openAud, &volume}; });
    out().PlayMusic(clip_);
    out().SetMusicVolume(0.6f);
    world_->Frame(1.0f / 60);  // Start begins the routine
    EXPECT_FLOAT_EQ(out().MusicVolume(), 0.6f);
    world_->Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(out().MusicVolume(), 0.0f);
    EXPECT_EQ(out().MusicClip(), clip_);
    ExpectNoGameManager();
}

}  // namespace
