// Escape through the real executable: it clicks the close button of the topmost panel that has
// one (the click sound, the delayed close and what the button does on closing), and leaves
// panels without one alone.
#include "e2e/E2e.h"

namespace e2e {
namespace {

json Escape() { return {{"key", "Escape"}}; }

class EscapeE2eTest : public E2eTest {};

TEST_F(EscapeE2eTest, ClosesTheSettingsLikeItsCloseButtonWithSoundDelayAndSave) {
    // Dump 0 takes the sounds of the two mouse clicks, dump 1 catches the press before any
    // waiting, and dump 2 comes after the delay. A dump lists just the sounds since the one
    // before, so without dump 0 the earlier clicks would stand next to Escape's own.
    RunResult r = Script(
        Then(Menu(), {Click("MainPanel/Setting"), Click("SettingPanel/JumpEnemyDamage/Off"), Dump(), Escape(), Dump(), Wait(0.2), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json pressed = r.Dump(1);
    EXPECT_EQ(pressed["sounds"], json::array({"uiClickClip"}));
    EXPECT_EQ(pressed["panels"].back(), "SettingPanel") << "the close waits like a click's";
    EXPECT_TRUE(HasLine(pressed["log"], "保存成功：GameData")) << pressed["log"].dump();
    // Read after the executable has ended, so it tests the stored data and not merely the log
    // line.
    EXPECT_EQ(GetJson("Game/GameData")["isJumpDamageNum"], true);
    EXPECT_EQ(r.Dump(2)["panels"], json::array({"MainPanel"}));
    EXPECT_EQ(r.Dump(2)["sceneClickNum"], 1);
}

TEST_F(EscapeE2eTest, ClosesTheSaveSlotsThenLeavesTheMenuAlone) {
    RunResult r = Script(Then(SavePanelFromMenu(), {Frames(1), Dump(), Escape(), Wait(0.2), Dump(), Escape(), Frames(1), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Dump(0)["panels"].back(), "GameSavePanel");
    EXPECT_EQ(r.Dump(1)["panels"], json::array({"MainPanel"}));
    EXPECT_EQ(r.Dump(1)["sounds"], json::array({"uiClickClip"}));
    EXPECT_EQ(r.Dump(2)["panels"], json::array({"MainPanel"})) << "the menu has no close button";
    // Dump 1 has already taken the first press's click, so an empty list here proves that the
    // second press clicked nothing.
    EXPECT_EQ(r.Dump(2)["sounds"], json::array());
}

TEST_F(EscapeE2eTest, InAGameClosesTheSettingsOverTheHudButNeverTheHud) {
    RunResult r = Script(Then(
        InGame(), {Click("GamePanel/RPanel/Setting/Image"), Frames(1), Dump(), Escape(), Wait(0.2), Dump(), Escape(), Frames(1), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json open = r.Dump(0)["panels"];
    // Fatal, because the check below that the settings are gone would pass emptily if they had
    // never opened.
    ASSERT_EQ(open.back(), "SettingPanel");
    json closed = r.Dump(1)["panels"];
    EXPECT_EQ(std::find(closed.begin(), closed.end(), "SettingPanel"), closed.end());
    EXPECT_NE(std::find(closed.begin(), closed.end(), "GamePanel"), closed.end());
    // The whole list is compared with the one before the second press, so the test need not know
    // which panels the game keeps open.
    EXPECT_EQ(r.Dump(2)["panels"], closed);
    EXPECT_EQ(r.Dump(2)["sounds"], json::array());
}

TEST_F(EscapeE2eTest, ClosesTheToolPanelsLikeTheirCloseButtons) {
    struct Case {
        const char* tool;
        const char* panel;
    } cases[] = {{"Stair", "StairPanel"}, {"Monster", "EnemyInfoPanel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Written anew for each case, because the run before may have changed the save. Both
        // counts are 1, so the same data serves either tool.
        Put("Data1/MainData", R"({"isNew":false,"hp":100,"attack":10,"armor":10,"stairNum":1,"monsterNum":1})");
        RunResult r = Script(Then(InGame(), {Click(std::string("GamePanel/LPanel/Tools/") + c.tool + "/Bg"), Wait(0.3), Dump(), Escape(),
                                             Wait(0.5), Dump()}));
        ASSERT_EQ(r.status, 0) << r.err;
        json open = r.Dump(0), closed = r.Dump(1);
        ASSERT_EQ(open["panels"].back(), c.panel);
        EXPECT_EQ(std::find(closed["panels"].begin(), closed["panels"].end(), c.panel), closed["panels"].end()) << closed["panels"];
        EXPECT_EQ(closed["canSceneClick"], true) << "the map takes taps again";
    }
}

}  // namespace
}  // namespace e2e
