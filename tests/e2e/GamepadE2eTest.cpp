// A game controller over the panels, through the real executable: the focus ring moves between
// a panel's buttons, A clicks the focused one, B closes the topmost panel, Y opens the owned
// monster manual.
#include "e2e/E2e.h"

namespace e2e {
namespace {

json Key(const char* k) { return {{"key", k}}; }

class GamepadE2eTest : public E2eTest {};

TEST_F(GamepadE2eTest, TheRingWalksTheMenuAndAClicksWhereItStands) {
    const std::string start = "MainPanel/Start/PadFocus", setting = "MainPanel/Setting/PadFocus";
    // A read of a widget that does not exist fails the run: so the ring exists where it is read.
    RunResult r = Script({Frames(1), Key("Pad Down"), Read(start), Key("Pad Down"), Frames(1), Read(setting),
                          Key("Pad Up"), Key("Pad A"), Frames(2), Dump(), Key("Pad B"), Wait(0.5), Dump(), Key("Pad Down"),
                          Key("Pad Down"), Key("Pad A"), Frames(2), Dump()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.Active(start)) << "the first press shows the ring on the first button";
    EXPECT_TRUE(r.Active(setting, 0)) << "down moved it to the settings";
    EXPECT_EQ(r.Dump(0)["panels"], json::array({"MainPanel", "GameSavePanel"})) << "up, then A clicked start";
    EXPECT_EQ(r.Dump(1)["panels"], json::array({"MainPanel"})) << "B closed the slot list";
    EXPECT_EQ(r.Dump(2)["panels"], json::array({"MainPanel", "SettingPanel"}))
        << "the ring is back on the menu: the first press shows it, the second moves to the settings";
}

TEST_F(GamepadE2eTest, YOpensTheMonsterManualOnlyWhenTheHeroOwnsIt) {
    for (int owned : {0, 1}) {
        Put("Data1/MainData", R"({"isNew":false,"hp":110,"attack":10,"armor":10,"quitLv":1,"monsterNum":)" +
                                  std::to_string(owned) + "}");
        RunResult r = Script(Then(InGame(), {Key("Pad Y"), Frames(2), Dump()}));
        ASSERT_EQ(r.status, 0) << r.err;
        json panels = r.LastDump()["panels"];
        EXPECT_EQ(std::find(panels.begin(), panels.end(), "EnemyInfoPanel") != panels.end(), owned == 1)
            << "manuals owned: " << owned << ", panels " << panels.dump();
    }
}

}  // namespace
}  // namespace e2e
