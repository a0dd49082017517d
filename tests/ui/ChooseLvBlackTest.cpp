// The floor transition seen frame by frame: its three phases in order, the floor swap at the
// dark moment, the return to the menu, and a second request while one runs.
#include "ui/ChooseLvBlack.h"

#include "floors/SceneManager.h"
#include "hero/Player.h"
#include "ui/UiFixture.h"

namespace uitest {
namespace {

enum class Phase { Close, Mid, Open };

struct Observed {
    Phase phase;
    bool floor;     // a floor instance exists
    bool building;  // a floor request is under way
    bool heroShown;
    bool menu;      // the main menu is open
    bool hud;
};

class ScreenChooseLvBlackTest : public UiTest {
protected:
    // Steps frames until the cover has gone, noting what each frame left behind.
    std::vector<Observed> Follow() {
        std::vector<Observed> seen;
        for (int f = 0; f < 180; ++f) {
            ChooseLvBlack* c = Panel<ChooseLvBlack>();
            if (!c) break;
            EXPECT_LE(int(c->isClose) + int(c->isMid) + int(c->isOpen), 1) << "one phase at a time, frame " << f;
            Phase p = c->isClose ? Phase::Close : c->isMid ? Phase::Mid : Phase::Open;
            Player* hero = gm()->player.get();
            seen.push_back({p, static_cast<bool>(gm()->currLv), gm()->IsBuildingLv(),
                            hero && hero->gameObject()->activeSelf(), PanelManager::Get("MainPanel") != nullptr,
                            PanelManager::Get("GamePanel") != nullptr});
            EXPECT_FALSE(gm()->canSceneClick && p != Phase::Open) << "map taps stay blocked while dark, frame " << f;
            Frame();
        }
        return seen;
    }
    static size_t Count(const std::vector<Observed>& s, Phase p) {
        return static_cast<size_t>(std::count_if(s.begin(), s.end(), [p](const Observed& o) { return o.phase == p; }));
    }
    static size_t First(const std::vector<Observed>& s, Phase p) {
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i].phase == p) return i;
        return s.size();
    }
};

TEST_F(ScreenChooseLvBlackTest, EnteringDarkensSwapsTheFloorWhileDarkAndBrightensAgain) {
    Start();
    Steps({Frames(1), Click("MainPanel/Start")});
    // Press and release by hand, so the cover's first frame is seen too.
    Steps({Click("GameSavePanel/Content/Enter/Image")});
    std::vector<Observed> s = Follow();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(Panel<ChooseLvBlack>(), nullptr) << "the cover closes itself";

    size_t mid = First(s, Phase::Mid), open = First(s, Phase::Open);
    ASSERT_LT(mid, open);
    ASSERT_LT(open, s.size());
    for (size_t i = 0; i < mid; ++i) EXPECT_EQ(s[i].phase, Phase::Close) << i;
    for (size_t i = mid; i < open; ++i) EXPECT_EQ(s[i].phase, Phase::Mid) << i;
    for (size_t i = open; i < s.size(); ++i) EXPECT_EQ(s[i].phase, Phase::Open) << i;
    // 0.3 s dark-ening, 0.15 s dark, 0.3 s brightening, each within a frame.
    EXPECT_NEAR(double(Count(s, Phase::Close)), 18.0, 1.5);
    EXPECT_NEAR(double(Count(s, Phase::Mid)), 9.0, 1.5);
    EXPECT_NEAR(double(Count(s, Phase::Open)), 18.0, 1.5);

    for (size_t i = 0; i < mid; ++i) {
        EXPECT_FALSE(s[i].floor) << i;
        EXPECT_FALSE(s[i].building) << "nothing is swapped before the screen is dark, frame " << i;
    }
    EXPECT_TRUE(s[mid].building) << "the floor is requested in the frame the darkening ends";
    EXPECT_FALSE(s[mid].heroShown) << "the hero is hidden while the floor changes";
    EXPECT_TRUE(s[mid + 1].floor) << "and built one frame later, still under the cover";
    EXPECT_TRUE(s.back().floor);
    EXPECT_TRUE(s.back().heroShown);
    EXPECT_TRUE(s.back().hud);
    EXPECT_FALSE(s.back().menu);
}

TEST_F(ScreenChooseLvBlackTest, ReturningToTheMenuLeavesTheFloorAndOpensTheMenuWhileDark) {
    // A game under way, so that no greeting dialogue is open when the menu is asked for.
    Put("Data1/MainData", R"({"isNew":false})");
    Start();
    Steps({Frames(1), Click("MainPanel/Start"), Click("GameSavePanel/Content/Enter/Image"), Wait(1.0),
           Click("GamePanel/RPanel/Setting/Image"), Click("SettingPanel/ReMain")});
    std::vector<Observed> s = Follow();
    size_t mid = First(s, Phase::Mid);
    ASSERT_LT(mid, s.size());
    for (size_t i = 0; i < mid; ++i) {
        EXPECT_TRUE(s[i].floor) << i;
        EXPECT_TRUE(s[i].hud) << i;
        EXPECT_FALSE(s[i].menu) << i;
    }
    EXPECT_FALSE(s[mid].hud);
    EXPECT_TRUE(s[mid].menu);
    EXPECT_EQ(PanelManager::Get("SettingPanel"), nullptr);
    EXPECT_FALSE(s.back().floor);
    EXPECT_FALSE(s.back().building);
    EXPECT_FALSE(s.back().heroShown) << "the hero stays hidden in the menu";
    EXPECT_FALSE(gm()->canSceneClick) << "the menu keeps the map blocked";
    EXPECT_EQ(gm()->sceneClickNum, 1);
}

TEST_F(ScreenChooseLvBlackTest, ASecondFloorChangeRequestedDuringOneIsIgnored) {
    Start();
    Steps({Frames(1), Click("MainPanel/Start"), Click("GameSavePanel/Content/Enter/Image")});
    ChooseLvBlack* cover = Panel<ChooseLvBlack>();
    ASSERT_NE(cover, nullptr);
    int blocks = gm()->sceneClickNum;
    PanelManager::Open<ChooseLvBlack>({5, false});
    EXPECT_EQ(Panel<ChooseLvBlack>(), cover);
    EXPECT_EQ(cover->roomId, 1);
    EXPECT_TRUE(gm()->isUp);
    EXPECT_EQ(gm()->sceneClickNum, blocks) << "an ignored open takes no map block";
    Steps({Wait(1.0)});
    ASSERT_TRUE(SceneManager::Exists());
    EXPECT_EQ(SceneManager::Instance()->data->roomId, 1);
    EXPECT_EQ(gm()->sceneClickNum, 0);
}

}  // namespace
}  // namespace uitest
