// The settings panel through the real executable: what it shows from the HUD and from the menu,
// the battle-skip, music and sound switches, saving on close and the return to the menu.
#include "e2e/E2e.h"

namespace e2e {
namespace {

// Notices are compared as whole strings, rich-text tags and inner spaces included, so any change
// to the shown wording or colour has to be made here too.
const char* const kSkipOn = "打开了<color=#5AFF00> 战斗跳过 </color>功能";
const char* const kSkipOff = "关闭了<color=red> 战斗跳过 </color>功能";
const char* const kBgmOn = "打开了<color=#5AFF00> Bgm </color>";
const char* const kBgmOff = "关闭了<color=red> Bgm </color>";
const char* const kAudOn = "打开了<color=#5AFF00> 音效 </color>";
const char* const kAudOff = "关闭了<color=red> 音效 </color>";

// An empty list gives a null value, because back() on an empty array is undefined; the comparison
// with a notice text then fails as an ordinary expectation.
json Last(const json& notices) { return notices.empty() ? json() : notices.back(); }

class SettingsE2eTest : public E2eTest {};

// The name becomes the suffix of the generated test name, so it has to be unique and made of
// letters, digits or underscores.
struct Opener {
    const char* name;
    bool fromMenu;
};

class SettingsOpenerE2eTest : public E2eTest, public ::testing::WithParamInterface<Opener> {};

// Both ways into the panel run the same script; only the opening click and the expected visibility
// differ. ReMain and Timer belong to a running game, while Close is there in both cases.
TEST_P(SettingsOpenerE2eTest, ReturnButtonAndPlayTimeShowOnlyDuringAGame) {
    // 3725 seconds are 1 x 3600 + 2 x 60 + 5, which the panel writes as 1 时 2 分 5 秒.
    Put("Data1/MainData", R"({"hp":110,"attack":10,"armor":10,"playTimer":3725,"timer":3725.0})");
    json steps = GetParam().fromMenu ? Then(Menu(), {Click("MainPanel/Setting")})
                                     : Then(InGame(), {Click("GamePanel/RPanel/Setting/Image")});
    RunResult r = Script(Then(steps, {Frames(1), Dump(), Read("SettingPanel/ReMain"), Read("SettingPanel/Timer"),
                                      Read("SettingPanel/Close"), Read("SettingPanel/JumpEnemyDamage/Off"),
                                      Read("SettingPanel/JumpEnemyDamage/On")}));
    ASSERT_EQ(r.status, 0) << r.err;
    // This one flag drives both visibility checks below. For the running game the time is compared
    // by its beginning: rfind with position 0 matches only at the start, so any number of seconds
    // passes as long as hour and minute are still 1 and 2.
    bool inGame = !GetParam().fromMenu;
    EXPECT_EQ(r.Active("SettingPanel/ReMain"), inGame);
    EXPECT_EQ(r.Active("SettingPanel/Timer"), inGame);
    EXPECT_TRUE(r.Active("SettingPanel/Close"));
    // In the menu no floor runs the clock, so the stored time shows exactly; in a game it has run on.
    if (GetParam().fromMenu) EXPECT_EQ(r.Text("SettingPanel/Timer"), "1 时 2 分 5 秒");
    else EXPECT_EQ(r.Text("SettingPanel/Timer").rfind("1 时 2 分 ", 0), 0u) << r.Text("SettingPanel/Timer");
    // Off and On are two separate objects of which one is shown at a time. Off showing stands for
    // isJumpDamageNum being false, and pressing it turns the skip on.
    EXPECT_TRUE(r.Active("SettingPanel/JumpEnemyDamage/Off"));
    EXPECT_FALSE(r.Active("SettingPanel/JumpEnemyDamage/On"));
    json d = r.Dump(0);
    EXPECT_EQ(d["canSceneClick"], false) << "the settings block map taps";
    // Only the last entry is checked, since what lies before it depends on where the panel was
    // opened.
    EXPECT_EQ(d["panels"].back(), "SettingPanel");
}

INSTANTIATE_TEST_SUITE_P(Openers, SettingsOpenerE2eTest,
                         ::testing::Values(Opener{"FromHud", false}, Opener{"FromMenu", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each press hides the object that was pressed and shows its partner, so the second click has to
// go to On. Each path is read twice, and the index passed to Active picks the first or second
// reading.
TEST_F(SettingsE2eTest, BattleSkipSwitchedTwiceReturnsToItsFirstLookWithBothNotices) {
    RunResult r = Script(Then(InGame(), {Click("GamePanel/RPanel/Setting/Image"), Dump(),
                                         Click("SettingPanel/JumpEnemyDamage/Off"), Dump(),
                                         Read("SettingPanel/JumpEnemyDamage/Off"), Read("SettingPanel/JumpEnemyDamage/On"),
                                         Click("SettingPanel/JumpEnemyDamage/On"), Dump(),
                                         Read("SettingPanel/JumpEnemyDamage/Off"), Read("SettingPanel/JumpEnemyDamage/On")}));
    ASSERT_EQ(r.status, 0) << r.err;
    // Dump 0, taken right after opening, is not examined; it separates the click that opened the
    // panel from the sounds of the switches.
    json on = r.Dump(1), off = r.Dump(2);
    EXPECT_EQ(on["gameData"]["isJumpDamageNum"], true);
    EXPECT_EQ(Last(on["notices"]), kSkipOn);
    // The sounds cover the time since the previous dump, whereas the notices pile up over the run.
    // That is why the later dump holds one click but both notices.
    EXPECT_EQ(on["sounds"], json::array({"uiClickClip"}));
    EXPECT_FALSE(r.Active("SettingPanel/JumpEnemyDamage/Off", 0));
    EXPECT_TRUE(r.Active("SettingPanel/JumpEnemyDamage/On", 0));

    EXPECT_EQ(off["gameData"]["isJumpDamageNum"], false);
    EXPECT_EQ(Last(off["notices"]), kSkipOff);
    // This has to stop the test when it fails: with fewer than two notices, size() - 2 in the next
    // check would wrap round to a huge index.
    ASSERT_GE(off["notices"].size(), 2u);
    EXPECT_EQ(off["notices"][off["notices"].size() - 2], kSkipOn);
    EXPECT_EQ(off["sounds"], json::array({"uiClickClip"}));
    EXPECT_TRUE(r.Active("SettingPanel/JumpEnemyDamage/Off", 1));
    EXPECT_FALSE(r.Active("SettingPanel/JumpEnemyDamage/On", 1));
    // The panel is still open when the script ends, and it is closing it that writes the file.
    EXPECT_FALSE(Has("Game/GameData")) << "a switch changes the record in memory only";
}

// Green is the object shown while music is on and Red the one shown while it is off, so the script
// presses Green first and then Red. As above, index 0 is the state after the first press and index
// 1 the state after the second.
TEST_F(SettingsE2eTest, MusicOffMutesTheTrackWithoutStoppingItAndOnRestoresTheLastStartedVolume) {
    RunResult r = Script(Then(InGame(), {Click("GamePanel/RPanel/Setting/Image"), Dump(), Click("SettingPanel/Bgm/Green"),
                                         Dump(), Read("SettingPanel/Bgm/Green"), Read("SettingPanel/Bgm/Red"),
                                         Click("SettingPanel/Bgm/Red"), Dump(), Read("SettingPanel/Bgm/Green"),
                                         Read("SettingPanel/Bgm/Red")}));
    ASSERT_EQ(r.status, 0) << r.err;
    json off = r.Dump(1), on = r.Dump(2);
    // The clip stays and "on" remains true at volume 0: muting is a matter of volume, not of
    // stopping the track.
    EXPECT_EQ(off["music"], (json{{"clip", "sceneBgm"}, {"volume", 0.0}, {"on", true}}));
    EXPECT_EQ(off["gameData"]["openBgm"], false);
    EXPECT_EQ(Last(off["notices"]), kBgmOff);
    // Unlike the battle-skip switch, which plays uiClickClip. The empty list also relies on the
    // dump before the press having taken the opening click.
    EXPECT_EQ(off["sounds"], json::array()) << "the switches play no click";
    EXPECT_FALSE(r.Active("SettingPanel/Bgm/Green", 0));
    EXPECT_TRUE(r.Active("SettingPanel/Bgm/Red", 0));

    // 0.12 is the volume the floor music was started with. The menu track uses 0.2, so a return to
    // 0.2 here would mean the wrong volume had been remembered.
    EXPECT_EQ(on["music"], (json{{"clip", "sceneBgm"}, {"volume", 0.12}, {"on", true}}));
    EXPECT_EQ(on["gameData"]["openBgm"], true);
    EXPECT_EQ(Last(on["notices"]), kBgmOn);
    EXPECT_TRUE(r.Active("SettingPanel/Bgm/Green", 1));
    EXPECT_FALSE(r.Active("SettingPanel/Bgm/Red", 1));
}

TEST_F(SettingsE2eTest, MusicSwitchedOnInTheMenuAfterAStoredOffRestoresTheVolumeButStartsNothing) {
    // 0.5 differs from both start volumes, 0.2 for the menu and 0.12 for a floor, so finding it
    // later shows that it came from this file.
    Put("Game/GameData", R"({"openBgm":false,"oriBgmVolum":0.5,"openAud":true,"isJumpDamageNum":false})");
    // The 0.2 s wait lets the closing settings panel disappear before the menu behind it is
    // pressed.
    RunResult r = Script(Then(Menu(), {Click("MainPanel/Setting"), Frames(1), Read("SettingPanel/Bgm/Green"),
                                       Read("SettingPanel/Bgm/Red"), Click("SettingPanel/Bgm/Red"), Dump(),
                                       Click("SettingPanel/Close"), Wait(0.2), Click("MainPanel/Start"),
                                       Click("GameSavePanel/Content/Enter/Image"), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(r.Active("SettingPanel/Bgm/Green"));
    EXPECT_TRUE(r.Active("SettingPanel/Bgm/Red"));
    // No track was started with the music stored as off, so there is no clip to resume. The switch
    // only puts the volume back.
    EXPECT_EQ(r.Dump(0)["music"], (json{{"clip", nullptr}, {"volume", 0.5}, {"on", false}}));
    // Starting the floor music brings its own volume, so the restored 0.5 gives way to 0.12.
    EXPECT_EQ(r.Dump(1)["music"], (json{{"clip", "sceneBgm"}, {"volume", 0.12}, {"on", true}}))
        << "the next music start plays again";
}

// The presses cover the settings, the menu and the save panel, so the check is not limited to the
// panel that holds the switch. Each dump starts a new list of sounds, which ties every expectation
// to the presses just before it.
TEST_F(SettingsE2eTest, SoundEffectsOffSilencesEveryClickUntilSwitchedOn) {
    RunResult r = Script(Then(Menu(), {Click("MainPanel/Setting"), Click("SettingPanel/Aud/Green"), Dump(),
                                       Click("SettingPanel/JumpEnemyDamage/Off"), Click("SettingPanel/Close"), Wait(0.2),
                                       Click("MainPanel/Start"), Click("GameSavePanel/Content/New/Image"), Dump(),
                                       Click("GameSavePanel/Content/Close/Image"), Wait(0.2), Click("MainPanel/Setting"),
                                       Click("SettingPanel/Aud/Red"), Dump(), Click("SettingPanel/JumpEnemyDamage/On"),
                                       Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json off = r.Dump(0);
    EXPECT_EQ(off["gameData"]["openAud"], false);
    EXPECT_EQ(Last(off["notices"]), kAudOff);
    // Four presses lie between the first two dumps: the skip switch, the settings' Close, Start
    // and New. The first of them would play uiClickClip if effects were on.
    EXPECT_EQ(r.Dump(1)["sounds"], json::array()) << "no click anywhere while effects are off";
    EXPECT_EQ(r.Dump(1)["gameData"]["openAud"], false);
    json on = r.Dump(2);
    EXPECT_EQ(on["gameData"]["openAud"], true);
    EXPECT_EQ(Last(on["notices"]), kAudOn);
    // This stretch also holds the save panel's Close and the menu's Setting, both pressed while
    // effects were still off.
    EXPECT_EQ(on["sounds"], json::array()) << "the switch itself plays no click, and nothing was deferred";
    // On is the object to press here because the skip was turned on earlier in the script. Its
    // click is the first one after effects came back.
    EXPECT_EQ(r.Dump(3)["sounds"], json::array({"uiClickClip"}));
}

TEST_F(SettingsE2eTest, ClosingTheSettingsFromTheMenuSavesTheChangedSettings) {
    RunResult r = Script(Then(Menu(), {Click("MainPanel/Setting"), Click("SettingPanel/JumpEnemyDamage/Off"),
                                       Click("SettingPanel/Bgm/Green"), Click("SettingPanel/ShowCritical/On"), Dump(),
                                       Click("SettingPanel/Close"), Dump(),
                                       Wait(0.2), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    // Three switches have been changed by now, yet nothing has been logged: saving waits for the
    // panel to close.
    EXPECT_EQ(r.Dump(0)["log"], json::array());
    // The file is compared as raw text, so member order and number format count as well as values.
    // The stored volume is still 0.2 although the music was muted, so muting does not overwrite
    // the volume to come back to.
    EXPECT_EQ(Get("Game/GameData"), R"({"openBgm":false,"oriBgmVolum":0.2,"openAud":true,"isJumpDamageNum":true,"isShowCritical":false})");
    ASSERT_TRUE(Has("Data1/MainData")) << "the game manager's save also writes the current slot's record";
    EXPECT_EQ(GetJson("Data1/MainData")["hp"], 110);
    json closing = r.Dump(1);
    EXPECT_TRUE(HasLine(closing["log"], "保存成功：MainData")) << closing["log"].dump();
    EXPECT_TRUE(HasLine(closing["log"], "保存成功：GameData")) << closing["log"].dump();
    EXPECT_EQ(closing["sounds"], json::array({"uiClickClip"}));
    // Checked after the wait, because the panel needs a moment to go once Close is pressed.
    EXPECT_EQ(r.Dump(2)["panels"], json::array({"MainPanel"}));
    // The counter holds one entry for each thing blocking map taps. The one left is the menu's
    // own; 2 would mean the settings had not released theirs.
    EXPECT_EQ(r.Dump(2)["sceneClickNum"], 1);
}

TEST_F(SettingsE2eTest, ReturnToTheMenuSavesLeavesTheFloorClosesTheHudAndPlaysTheMenuMusic) {
    // The 3 coins are not a starting value, so finding them in the file at the end shows that the
    // save kept the loaded record.
    Put("Data1/MainData", R"({"hp":110,"attack":10,"armor":10,"coin":3,"isNew":false})");
    // The first dump catches the moment of the press, with saving done and the fade just begun;
    // the second comes after the fade has finished.
    RunResult r = Script(Then(InGame(), {Click("GamePanel/RPanel/Setting/Image"), Click("SettingPanel/ReMain"), Dump(),
                                         Wait(1.0), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json pressed = r.Dump(0);
    EXPECT_TRUE(HasLine(pressed["log"], "保存成功：RoomData")) << pressed["log"].dump();
    EXPECT_TRUE(HasLine(pressed["log"], "保存成功：MainData"));
    EXPECT_TRUE(HasLine(pressed["log"], "保存成功：GameData"));
    EXPECT_EQ(pressed["floor"], 1) << "the floor stays until the screen is dark";
    // ChooseLvBlack is the dark screen and lies last, above the HUD and the settings, which are
    // still open beneath it.
    EXPECT_EQ(pressed["panels"], json::array({"GamePanel", "SettingPanel", "ChooseLvBlack"}));

    json menu = r.Dump(1);
    EXPECT_EQ(menu["panels"], json::array({"MainPanel"}));
    // A null floor means that no floor is loaded, which is how the menu also looks at start-up.
    EXPECT_EQ(menu["floor"], nullptr);
    EXPECT_EQ(menu["hero"]["active"], false);
    EXPECT_EQ(menu["music"], (json{{"clip", "mainBgm"}, {"volume", 0.2}, {"on", true}}));
    EXPECT_EQ(menu["canSceneClick"], false);
    EXPECT_EQ(menu["sceneClickNum"], 1);
    EXPECT_TRUE(Has("Data1/Room1"));
    EXPECT_EQ(GetJson("Data1/MainData")["coin"], 3);
    // quitLv records the floor the hero left, here floor 1.
    EXPECT_EQ(GetJson("Data1/MainData")["quitLv"], 1);
    EXPECT_TRUE(Has("Game/GameData"));
}

TEST_F(SettingsE2eTest, AGameEnteredAgainAfterReturningToTheMenuGetsAFreshHud) {
    // The first wait covers the fade to the menu, the second the entry into the game. Without the
    // first, Start would be pressed before the menu is back.
    RunResult r = Script(Then(InGame(), {Click("GamePanel/RPanel/Setting/Image"), Click("SettingPanel/ReMain"), Wait(1.0),
                                         Click("MainPanel/Start"), Click("GameSavePanel/Content/Enter/Image"), Wait(1.0),
                                         Dump(), Read("GamePanel/Stair/Text"), Read("GamePanel/LPanel/Hp/Text")}));
    ASSERT_EQ(r.status, 0) << r.err;
    json d = r.Dump(0);
    // The exact list matters: a HUD left over from the first game would show up as a second
    // GamePanel.
    EXPECT_EQ(d["panels"], json::array({"GamePanel"}));
    EXPECT_EQ(d["floor"], 1);
    // Taps work again only when the blocks of the menu, the save panel and the settings have all
    // been released.
    EXPECT_EQ(d["canSceneClick"], true);
    EXPECT_EQ(r.Text("GamePanel/Stair/Text"), "1 层");
    EXPECT_EQ(r.Text("GamePanel/LPanel/Hp/Text"), "110");
}

}  // namespace
}  // namespace e2e
