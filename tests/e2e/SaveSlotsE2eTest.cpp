// The save-slot panel through the real executable: creating, listing, choosing, deleting
// with renumbering and overwriting slots, checked on screen and in the slot directories.
#include "e2e/E2e.h"
#include "platform/JsonFields.h"
#include "save/MainData.h"

namespace e2e {
namespace {

// Notices are compared as whole strings, colour tags included, so a change to the panel's wording
// or markup has to be repeated here.
const char* const kNewNotice = "<color=yellow> 新建存档 </color>成功";
const char* const kDeletedNotice = "<color=yellow> 删除 </color>成功";
const char* const kRefusedNotice = "<color=red> 删除 </color>失败，至少保留一个存档";
const char* const kOverNotice = "<color=yellow> 覆盖 </color>成功";
// The guide line tells which mode the panel is in: choose on opening from the menu, over on
// opening during play, delete after its button is pressed.
const char* const kChooseGuide = "点击存档右边的选择，表示进入游戏后的存档";
const char* const kDeleteGuide = "点击存档右边的删除，删除存档,无法删除正在进行的存档";
const char* const kOverGuide = "点击存档右边的覆盖，把当前存档覆盖到目标存档";

// Builds a small but playable record. The tests give each slot a different coin count, which works
// as the game's identity: after directories are renamed or copied, the coins show which game ended
// up where.
std::string Record(int coin, int hp = 110) {
    return R"({"coin":)" + std::to_string(coin) + R"(,"hp":)" + std::to_string(hp) +
           R"(,"attack":10,"armor":10,"quitLv":1})";
}

// Looks for an exact element, not a substring. A value that is not an array, such as a missing
// member, gives false and so fails the expectation instead of the search.
bool Contains(const json& list, const std::string& s) {
    return list.is_array() && std::find(list.begin(), list.end(), json(s)) != list.end();
}

class SaveSlotsE2eTest : public E2eTest {
protected:
    // Reads the file on disk, independently of what the panel shows. A record without "coin"
    // yields null, which is unequal to every expected number.
    json CoinOf(const std::string& slot) const { return GetJson(slot + "/MainData").value("coin", json()); }
};

TEST_F(SaveSlotsE2eTest, NewOnAFirstStartWritesAFreshSlotOneAndShowsItsRow) {
    // The first dump shows the panel before any slot exists, the second the result of pressing
    // New. Row 0 is the hidden template the list is built from, so real slots start at row 1.
    RunResult r = Script(Then(SavePanelFromMenu(),
                              {Dump(), Click("GameSavePanel/Content/New/Image"), Frames(1), Dump(), Read(Row(0)),
                               Read(Row(1, "Lv/Text")), Read(Row(1, "Stair/Text")), Read(Row(1, "Hp/Text")),
                               Read(Row(1, "Damage/Text")), Read(Row(1, "Armor/Text")), Read(Row(1, "Timer/Text")),
                               Read(Row(1, "Name/Text")), Read(Row(1, "Green"))}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Dump(0)["panels"], json::array({"MainPanel", "GameSavePanel"}));
    // The count is 2 with both panels open; the last test in this group sees it drop to 1 once the
    // save panel has closed.
    EXPECT_EQ(r.Dump(0)["sceneClickNum"], 2);

    MainData fresh = MainData::Fresh();
    // Compares the text of the whole file with the serializer's own output, so a member added to
    // the record needs no change here, while any stray or altered value fails.
    EXPECT_EQ(Get("Data1/MainData"), ToJson(fresh).dump()) << "the new slot holds exactly a fresh record";
    EXPECT_FALSE(Has("Game")) << "creating a slot saves no settings";
    json d = r.Dump(1);
    EXPECT_TRUE(Contains(d["notices"], kNewNotice)) << d["notices"].dump();
    EXPECT_EQ(d["sounds"], json::array({"uiClickClip", "uiClickClip"})) << "the mode call and the button each click";

    EXPECT_FALSE(r.Active(Row(0))) << "the row template stays hidden";
    EXPECT_EQ(r.Text(Row(1, "Lv/Text")), "存档1");
    EXPECT_EQ(r.Text(Row(1, "Stair/Text")), "1 层");
    EXPECT_EQ(r.Text(Row(1, "Hp/Text")), "110");
    EXPECT_EQ(r.Text(Row(1, "Damage/Text")), "10");
    EXPECT_EQ(r.Text(Row(1, "Armor/Text")), "10");
    EXPECT_EQ(r.Text(Row(1, "Timer/Text")), "0 时 0 分 0 秒");
    EXPECT_EQ(r.Text(Row(1, "Name/Text")), "勇者");
    EXPECT_TRUE(r.Active(Row(1, "Green"))) << "slot 1 is the current slot";
}

TEST_F(SaveSlotsE2eTest, AnEmptyListShowsTheHintToCreateASlotUntilOneExists) {
    const std::string hint = "GameSavePanel/Main/Empty";
    // The same widget is read before and after the click; the index given to Active, Text and Read
    // below picks the first or the second answer.
    RunResult first = Script(Then(SavePanelFromMenu(),
                                  {Read(hint), Click("GameSavePanel/Content/New/Image"), Frames(1), Read(hint)}));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(first.Active(hint, 0)) << "no slot yet: the hint stands in the empty list";
    EXPECT_EQ(first.Text(hint, 0), "点击“新建”开始新的冒险");
    // Makes sure the second read returned an answer, so that the false below means a hidden widget
    // and not an absent result.
    ASSERT_TRUE(first.Read(hint, 1).is_object());
    EXPECT_FALSE(first.Active(hint, 1)) << "the new slot's row replaces the hint";

    // A second process on the same data directory finds the slot the first one wrote, so the hint
    // must already be hidden when the panel opens.
    RunResult again = Script(Then(SavePanelFromMenu(), {Read(hint)}));
    ASSERT_EQ(again.status, 0) << again.err;
    ASSERT_TRUE(again.Read(hint).is_object());
    EXPECT_FALSE(again.Active(hint)) << "a list with a slot shows no hint";
}

TEST_F(SaveSlotsE2eTest, PressingNewTwiceCreatesTwoConsecutiveSlots) {
    // Reading a row that does not exist ends the run with status 2 and names the row on stderr,
    // which is how the tests prove a list has no further row. Such a read comes last, after
    // everything else the test needs.
    RunResult r = Script(Then(SavePanelFromMenu(), {Click("GameSavePanel/Content/New/Image"),
                                                    Click("GameSavePanel/Content/New/Image"), Dump(),
                                                    Read(Row(2, "Lv/Text")), Read(Row(2, "Green")), Read(Row(3))}));
    EXPECT_EQ(r.status, 2) << "there is no third row";
    EXPECT_NE(r.err.find("#3"), std::string::npos) << r.err;
    // The log file lives beside the slots. The exact list also proves that no settings directory
    // was created.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Data1", "Data2", "tower.log"}));
    EXPECT_EQ(Get("Data1/MainData"), Get("Data2/MainData"));
    EXPECT_EQ(r.Text(Row(2, "Lv/Text")), "存档2");
    EXPECT_FALSE(r.Active(Row(2, "Green")));
    // Creating slots leaves the current one alone: slot 1 stays selected although slot 2 is newer.
    EXPECT_EQ(r.Dump(0)["dataNum"], 1);
}

TEST_F(SaveSlotsE2eTest, AGapInTheNumberingIsClosedAtStartUpSoNewTakesTheNextNumber) {
    Put("Data1/MainData", Record(1));
    Put("Data4/MainData", Record(333));  // Data2 and Data3 went missing in an interrupted renumbering
    // Start-up has already renamed Data4 to Data2 when the first dump is taken, so New creates
    // Data3. Without the renaming, a number chosen by counting two slots would also be 3, but the
    // old game would still sit behind the gap in Data4.
    RunResult r = Script(Then(SavePanelFromMenu(), {Dump(), Click("GameSavePanel/Content/New/Image"), Read(Row(2, "Coin/Text")),
                                                    Read(Row(3, "Coin/Text"))}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(HasLine(r.Dump(0)["log"], "存档编号有空缺：Data4 改名为 Data2")) << r.Dump(0)["log"].dump();
    EXPECT_FALSE(Has("Data4"));
    EXPECT_EQ(CoinOf("Data2"), 333) << "the game behind the gap is slot 2 now";
    MainData fresh = MainData::Fresh();
    EXPECT_EQ(Get("Data3/MainData"), ToJson(fresh).dump());
    EXPECT_EQ(r.Text(Row(2, "Coin/Text")), "333");
    EXPECT_EQ(r.Text(Row(3, "Coin/Text")), "0");
}

TEST_F(SaveSlotsE2eTest, EachRowShowsItsSlotAndUnreadableOrMissingSlotsStillGetARow) {
    // The play time is in seconds: 3725 = 1 × 3600 + 2 × 60 + 5, shown as 1 hour, 2 minutes and 5
    // seconds. The other numbers differ from one another, so a value displayed in the wrong widget
    // is noticed.
    Put("Data1/MainData", R"({"playTimer":3725,"quitLv":7,"playerName":"阿飞","hp":321,"attack":45,"armor":67,)"
                          R"("redKey":1,"yellowKey":2,"blueKey":3,"coin":89})");
    Put("Data2/MainData", "{oops");
    fs::create_directories(data_ / "Data3");  // a slot without its record
    fs::create_directories(data_ / "DataX");  // not "Data" + a number: not a slot, no row
    // Neither this directory nor the plain file below is "Data" plus a number, so they must add no
    // row either.
    Put("Game/GameData", "{}");
    Put("DataFile", "a file, not a slot");

    json steps = SavePanelFromMenu();
    const char* widgets[] = {"Lv/Text",   "Stair/Text",   "Timer/Text",     "Name/Text",    "Hp/Text",    "Damage/Text",
                             "Armor/Text", "RedKey/Text", "YellowKey/Text", "BlueKey/Text", "Coin/Text", "Green",
                             "Choose",     "Choosing",    "Delete",         "Over",         "Get"};
    // Queues all 17 widgets for the three rows, 51 reads in one run; the checks below look the
    // answers up by widget path, not by position.
    for (int row = 1; row <= 3; ++row)
        for (const char* w : widgets) steps.push_back(Read(Row(row, w)));
    for (const char* b : {"New", "Choose", "Delete", "Enter", "Close", "Over", "Get"})
        steps.push_back(Read(std::string("GameSavePanel/Content/") + b));
    steps.push_back(Read("GameSavePanel/GuideStr"));
    steps.push_back(Read(Row(0)));
    // Must stay the last step, because the missing fourth row ends the script. Its failure also
    // shows that DataX, Game and DataFile were not listed.
    steps.push_back(Read(Row(4)));
    RunResult r = Script(steps);

    EXPECT_EQ(r.status, 2) << "rows 1 to 3 and no fourth";
    EXPECT_NE(r.err.find("#4"), std::string::npos) << r.err;

    struct Cell {
        const char* widget;
        const char* row1;
        const char* fresh;  // rows 2 and 3 show a fresh record under their own titles
    };
    // Row 1 must show its own record, while the unreadable slot 2 and the empty slot 3 both fall
    // back to the values of a fresh one. The titles are checked separately, since they depend on
    // the row number.
    const Cell cells[] = {{"Stair/Text", "7 层", "1 层"},          {"Timer/Text", "1 时 2 分 5 秒", "0 时 0 分 0 秒"},
                          {"Name/Text", "阿飞", "勇者"},           {"Hp/Text", "321", "110"},
                          {"Damage/Text", "45", "10"},             {"Armor/Text", "67", "10"},
                          {"RedKey/Text", "1", "0"},               {"YellowKey/Text", "2", "0"},
                          {"BlueKey/Text", "3", "0"},              {"Coin/Text", "89", "0"}};
    for (const Cell& c : cells) {
        EXPECT_EQ(r.Text(Row(1, c.widget)), c.row1) << c.widget;
        EXPECT_EQ(r.Text(Row(2, c.widget)), c.fresh) << c.widget;
        EXPECT_EQ(r.Text(Row(3, c.widget)), c.fresh) << c.widget;
    }
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(r.Text(Row(row, "Lv/Text")), "存档" + std::to_string(row));
        EXPECT_EQ(r.Active(Row(row, "Green")), row == 1) << row;
        // Choose mode: "Choose" on every row, "Choosing" as well on the current one.
        EXPECT_TRUE(r.Active(Row(row, "Choose"))) << row;
        EXPECT_EQ(r.Active(Row(row, "Choosing")), row == 1) << row;
        for (const char* hidden : {"Delete", "Over", "Get"}) EXPECT_FALSE(r.Active(Row(row, hidden))) << row << hidden;
    }
    for (const char* b : {"New", "Choose", "Delete", "Enter", "Close"})
        EXPECT_TRUE(r.Active(std::string("GameSavePanel/Content/") + b)) << b;
    // These two buttons belong to a panel opened during play; from the menu they are hidden.
    for (const char* b : {"Over", "Get"}) EXPECT_FALSE(r.Active(std::string("GameSavePanel/Content/") + b)) << b;
    EXPECT_EQ(r.Text("GameSavePanel/GuideStr"), kChooseGuide);
    EXPECT_FALSE(r.Active(Row(0)));
    EXPECT_EQ(Get("Data2/MainData"), "{oops") << "listing rewrites nothing";
}

TEST_F(SaveSlotsE2eTest, ChoosingASlotMovesTheMarkerAndEnterPlaysIt) {
    Put("Data1/MainData", Record(1, 111));
    Put("Data2/MainData", Record(2, 222));
    // The first dump and the row reads look at the panel right after the choice. Enter then needs
    // the wait, so that the second dump and the HUD reads see the game and not the menu.
    RunResult r = Script(Then(SavePanelFromMenu(),
                              {Click(Row(2, "Choose/Image")), Dump(), Read(Row(1, "Green")), Read(Row(2, "Green")),
                               Read(Row(1, "Choose")), Read(Row(1, "Choosing")), Read(Row(2, "Choose")),
                               Read(Row(2, "Choosing")), Click("GameSavePanel/Content/Enter/Image"), Wait(1.0), Dump(),
                               Read("GamePanel/LPanel/Hp/Text"), Read("GamePanel/RPanel/Coin/Text")}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Dump(0)["dataNum"], 2);
    EXPECT_FALSE(r.Active(Row(1, "Green")));
    EXPECT_TRUE(r.Active(Row(2, "Green")));
    EXPECT_TRUE(r.Active(Row(1, "Choose")));
    EXPECT_FALSE(r.Active(Row(1, "Choosing")));
    // On opening, the current row shows both widgets; after a click the chosen row shows
    // "Choosing" alone, and the row that lost the marker gets its "Choose" back.
    EXPECT_FALSE(r.Active(Row(2, "Choose")));
    EXPECT_TRUE(r.Active(Row(2, "Choosing")));

    json d = r.Dump(1);
    EXPECT_EQ(d["dataNum"], 2);
    EXPECT_EQ(d["floor"], 1);
    // The two records differ in hit points and coins, so 222 and 2 can only have come from slot 2.
    // This shows that the record was loaded and not just the slot number changed.
    EXPECT_EQ(d["hero"]["hp"], 222);
    EXPECT_EQ(r.Text("GamePanel/LPanel/Hp/Text"), "222");
    EXPECT_EQ(r.Text("GamePanel/RPanel/Coin/Text"), "2");
}

TEST_F(SaveSlotsE2eTest, SettingsClosedInTheMenuAfterChoosingASlotDoNotOverwriteItWithAnotherGame) {
    Put("Data1/MainData", Record(1, 111));
    Put("Data2/MainData", Record(2, 222));
    const std::string slot1 = Get("Data1/MainData");
    // Closing the settings saves the game in memory to the current slot. Choosing must therefore
    // load slot 2's record as well as switch the number, or slot 2 would receive slot 1's coin 1
    // and hit points 111.
    RunResult r = Script(Then(SavePanelFromMenu(), {Click(Row(2, "Choose/Image")), Click("GameSavePanel/Content/Close/Image"),
                                                    Wait(0.3), Click("MainPanel/Setting"), Click("SettingPanel/Close"),
                                                    Wait(0.3), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    // Proves that a save really took place; without it the unchanged files below would show
    // nothing.
    EXPECT_TRUE(HasLine(r.Dump(0)["log"], "保存成功：MainData"));
    EXPECT_EQ(CoinOf("Data2"), 2);
    EXPECT_EQ(GetJson("Data2/MainData")["hp"], 222);
    EXPECT_EQ(Get("Data1/MainData"), slot1);
}

TEST_F(SaveSlotsE2eTest, DeletingAnEarlierSlotRenumbersTheLaterOnesAndKeepsTheCurrentGame) {
    for (int i = 1; i <= 3; ++i) {
        Put("Data" + std::to_string(i) + "/MainData", Record(11 * i));
        // Each slot gets a room file numbered like its original slot, which marks the directory's
        // contents through the renumbering.
        Put("Data" + std::to_string(i) + "/Room" + std::to_string(i), "{}");
    }
    // Slot 3 is made current before slot 1 is deleted, so the current game itself has to move,
    // from number 3 to number 2.
    RunResult r = Script(Then(SavePanelFromMenu(),
                              {Click(Row(3, "Choose/Image")), Click("GameSavePanel/Content/Delete/Image"),
                               Click(Row(1, "Delete/Image")), Dump(), Read(Row(1, "Coin/Text")), Read(Row(2, "Coin/Text")),
                               Read(Row(1, "Green")), Read(Row(2, "Green")), Read(Row(1, "Delete")), Read(Row(2, "Delete")),
                               Read("GameSavePanel/GuideStr"), Read(Row(3))}));
    EXPECT_EQ(r.status, 2) << "two rows remain";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Data1", "Data2", "tower.log"}));
    // The directory moves as a whole and its files keep their names: what was Data2 is now Data1
    // and still holds Room2. The number of a room file does not follow the slot's.
    EXPECT_EQ(Names("Data1"), (std::vector<std::string>{"MainData", "Room2"}));
    EXPECT_EQ(Names("Data2"), (std::vector<std::string>{"MainData", "Room3"}));
    EXPECT_EQ(CoinOf("Data1"), 22);
    EXPECT_EQ(CoinOf("Data2"), 33);

    json d = r.Dump(0);
    EXPECT_EQ(d["dataNum"], 2) << "still the game that was slot 3";
    // The number and the game in memory must agree after the move; 33 is the coin count slot 3
    // started with.
    EXPECT_EQ(d["data"]["coin"], 33);
    EXPECT_TRUE(Contains(d["notices"], kDeletedNotice)) << d["notices"].dump();
    EXPECT_EQ(r.Text(Row(1, "Coin/Text")), "22");
    EXPECT_EQ(r.Text(Row(2, "Coin/Text")), "33");
    EXPECT_FALSE(r.Active(Row(1, "Green")));
    EXPECT_TRUE(r.Active(Row(2, "Green")));
    // Still in delete mode; from the menu even the current slot may go.
    EXPECT_TRUE(r.Active(Row(1, "Delete")));
    EXPECT_TRUE(r.Active(Row(2, "Delete")));
    EXPECT_EQ(r.Text("GameSavePanel/GuideStr"), kDeleteGuide);
}

TEST_F(SaveSlotsE2eTest, DeletingTheCurrentSlotFromTheMenuMakesSlotOneCurrent) {
    for (int i = 1; i <= 3; ++i) Put("Data" + std::to_string(i) + "/MainData", Record(11 * i));
    // The game with 22 coins is current when it is deleted. The old slot 3 then takes number 2, so
    // keeping the number would silently select the game with 33 coins; the selection goes back to
    // slot 1 instead.
    RunResult r = Script(Then(SavePanelFromMenu(), {Click(Row(2, "Choose/Image")), Click("GameSavePanel/Content/Delete/Image"),
                                                    Click(Row(2, "Delete/Image")), Dump(), Read(Row(1, "Green")),
                                                    Read(Row(2, "Green"))}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Dump(0)["dataNum"], 1);
    // Slot 1's record is loaded along with the number, replacing the deleted game's data in
    // memory.
    EXPECT_EQ(r.Dump(0)["data"]["coin"], 11);
    EXPECT_TRUE(r.Active(Row(1, "Green")));
    EXPECT_FALSE(r.Active(Row(2, "Green")));
    EXPECT_EQ(CoinOf("Data1"), 11);
    EXPECT_EQ(CoinOf("Data2"), 33);
    EXPECT_FALSE(Has("Data3"));
}

TEST_F(SaveSlotsE2eTest, AfterDeletingTheCurrentSlotOneTheSettingsSaveTheGameNowInSlotOne) {
    for (int i = 1; i <= 3; ++i) Put("Data" + std::to_string(i) + "/MainData", Record(11 * i));
    // Here the current number is 1 before and after, but the game behind it changes from 11 coins
    // to 22. A reload triggered by a change of number would miss this, and closing the settings
    // would then write the deleted game into Data1.
    RunResult r = Script(Then(SavePanelFromMenu(), {Click("GameSavePanel/Content/Delete/Image"), Click(Row(1, "Delete/Image")),
                                                    Click("GameSavePanel/Content/Close/Image"), Wait(0.3),
                                                    Click("MainPanel/Setting"), Click("SettingPanel/Close"), Wait(0.3),
                                                    Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Dump(0)["dataNum"], 1);
    EXPECT_EQ(CoinOf("Data1"), 22) << "the deleted game must not come back over the one renumbered into slot 1";
    EXPECT_EQ(CoinOf("Data2"), 33);
}

TEST_F(SaveSlotsE2eTest, DeletingTheLastSlotIsRefusedWithoutAClick) {
    Put("Data1/MainData", Record(5));
    // The dump before the row's button is pressed separates the clicks that opened the panel and
    // chose delete mode from the refused one, so the empty sound list below concerns the refusal.
    RunResult r = Script(Then(SavePanelFromMenu(), {Click("GameSavePanel/Content/Delete/Image"), Dump(),
                                                    Click(Row(1, "Delete/Image")), Dump(), Read(Row(1, "Coin/Text"))}));
    ASSERT_EQ(r.status, 0) << r.err;
    json d = r.Dump(1);
    // Calling back() on an empty array is undefined, so the test stops here if no notice was
    // shown.
    ASSERT_FALSE(d["notices"].empty());
    EXPECT_EQ(d["notices"].back(), kRefusedNotice);
    EXPECT_EQ(d["sounds"], json::array());
    EXPECT_EQ(d["dataNum"], 1);
    EXPECT_EQ(CoinOf("Data1"), 5);
    EXPECT_EQ(r.Text(Row(1, "Coin/Text")), "5");
}

TEST_F(SaveSlotsE2eTest, OverDuringPlayCopiesTheJustSavedGameAndKeepsTheTargetsOtherFiles) {
    // A game already under way: no greeting dialogue stands between the HUD and the save panel.
    Put("Data1/MainData", R"({"coin":5,"hp":110,"attack":10,"armor":10,"quitLv":1,"isNew":false})");
    Put("Data2/MainData", Record(99));
    // This file exists in both slots once the game is saved, so it must be replaced. Room7 below
    // exists in the target alone and must survive: overwriting copies files over the slot without
    // emptying it first.
    Put("Data2/Room1", "stale");
    Put("Data2/Room7", R"({"keep":1})");
    // Opening the panel during play saves the game first, which the first dump confirms with its
    // three log lines. The overwrite that follows copies files from disk, so it depends on that
    // save having happened.
    RunResult r = Script(Then(InGame(), {Click("GamePanel/RPanel/Save/Image"), Dump(), Read(Row(1, "Over")),
                                         Read(Row(2, "Over")), Read("GameSavePanel/GuideStr"),
                                         Click(Row(2, "Over/Image")), Dump(), Read(Row(2, "Coin/Text")), Read(Row(2, "Over"))}));
    ASSERT_EQ(r.status, 0) << r.err;
    json opened = r.Dump(0);
    EXPECT_EQ(opened["panels"], json::array({"GamePanel", "GameSavePanel"}));
    for (const char* line : {"保存成功：MainData", "保存成功：GameData", "保存成功：RoomData"})
        EXPECT_TRUE(HasLine(opened["log"], line)) << line << " in " << opened["log"].dump();
    EXPECT_FALSE(r.Active(Row(1, "Over"))) << "the current slot is not overwritten onto itself";
    EXPECT_TRUE(r.Active(Row(2, "Over")));
    EXPECT_EQ(r.Text("GameSavePanel/GuideStr"), kOverGuide);

    // Slot 1 started without a floor record, so this one comes from the save made on opening the
    // panel. Its presence gives the comparison with Data2/Room1 below something real to compare.
    ASSERT_TRUE(Has("Data1/Room1"));
    EXPECT_EQ(Get("Data2/MainData"), Get("Data1/MainData"));
    EXPECT_EQ(Get("Data2/Room1"), Get("Data1/Room1"));
    EXPECT_EQ(Get("Data2/Room7"), R"({"keep":1})");
    EXPECT_EQ(CoinOf("Data2"), 5);
    json d = r.Dump(1);
    EXPECT_TRUE(Contains(d["notices"], kOverNotice)) << d["notices"].dump();
    // Overwriting slot 2 does not switch to it; play continues in slot 1.
    EXPECT_EQ(d["dataNum"], 1);
    // The row went from 99 coins to 5, so the list is refreshed without reopening the panel.
    EXPECT_EQ(r.Text(Row(2, "Coin/Text")), "5");
    EXPECT_TRUE(r.Active(Row(2, "Over"))) << "the panel stays in over mode";
}

TEST_F(SaveSlotsE2eTest, DuringPlayTheCurrentSlotCannotBeDeletedOverwrittenOrLoaded) {
    Put("Data1/MainData", Record(5));
    Put("Data2/MainData", Record(6));
    // The order of the reads matters, because the row buttons depend on the mode at that moment:
    // the delete buttons are read before Get is pressed, the others after it.
    RunResult r = Script(Then(InGame(), {Click("GamePanel/RPanel/Save/Image"), Read("GameSavePanel/Content/Choose"),
                                         Read("GameSavePanel/Content/Enter"), Read("GameSavePanel/Content/Over"),
                                         Read("GameSavePanel/Content/Get"), Click("GameSavePanel/Content/Delete/Image"),
                                         Read(Row(1, "Delete")), Read(Row(2, "Delete")),
                                         Click("GameSavePanel/Content/Get/Image"), Read(Row(1, "Get")), Read(Row(2, "Get")),
                                         Read(Row(1, "Over")), Read(Row(2, "Over"))}));
    ASSERT_EQ(r.status, 0) << r.err;
    // During play the panel offers Over and Get in place of Choose and Enter, the reverse of what
    // it shows when opened from the menu.
    EXPECT_FALSE(r.Active("GameSavePanel/Content/Choose"));
    EXPECT_FALSE(r.Active("GameSavePanel/Content/Enter"));
    EXPECT_TRUE(r.Active("GameSavePanel/Content/Over"));
    EXPECT_TRUE(r.Active("GameSavePanel/Content/Get"));
    EXPECT_FALSE(r.Active(Row(1, "Delete")));
    EXPECT_TRUE(r.Active(Row(2, "Delete")));
    EXPECT_FALSE(r.Active(Row(1, "Get")));
    EXPECT_TRUE(r.Active(Row(2, "Get")));
    // Slot 2 showed this button when the panel opened in over mode, so its absence here is due to
    // the switch to Get.
    EXPECT_FALSE(r.Active(Row(2, "Over"))) << "a mode shows only its own row buttons";
}

TEST_F(SaveSlotsE2eTest, AFailedSaveKeepsWhatWasThereAndPlayGoesOn) {
    // The slot's record file cannot be replaced: a directory stands in its place.
    Put("Data1/MainData/keep", "x");
    // Closing the settings attempts the save. Pressing Start afterwards shows that the program
    // still responds once the save has failed.
    RunResult r = Script(Then(Menu(), {Click("MainPanel/Setting"), Click("SettingPanel/Close"), Wait(0.3), Dump(),
                                       Click("MainPanel/Start"), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json d = r.Dump(0);
    // The record and the settings are one save point: found before anything is written, the
    // fault keeps both files as they were, and the player is told.
    EXPECT_TRUE(HasLine(d["log"], "保存失败：MainData")) << d["log"].dump();
    EXPECT_FALSE(HasLine(d["log"], "保存成功：GameData")) << d["log"].dump();
    // Requires the failure notice to be the sole one: one failed save point is announced once, not
    // once per file.
    EXPECT_EQ(d["notices"], json::array({"<color=red> 保存失败 </color>"}));
    EXPECT_EQ(Get("Data1/MainData/keep"), "x");
    EXPECT_EQ(Names("Data1"), (std::vector<std::string>{"MainData"})) << "nothing half-written is left behind";
    EXPECT_EQ(Names("Game"), std::vector<std::string>{}) << "no settings without the game they were saved with";
    // The menu still opens the save panel although slot 1's record cannot be read as a file.
    EXPECT_EQ(r.Dump(1)["panels"], json::array({"MainPanel", "GameSavePanel"}));
}

TEST_F(SaveSlotsE2eTest, CloseShutsThePanelAfterItsShortDelayAndLiftsItsMapBlock) {
    // The dump straight after the click still finds the panel open, and the one after 0.2 seconds
    // finds it gone. Other tests wait 0.3 seconds after Close for the same reason before they
    // click in the menu.
    RunResult r = Script(Then(SavePanelFromMenu(), {Click("GameSavePanel/Content/Close/Image"), Dump(), Wait(0.2), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Dump(0)["panels"], json::array({"MainPanel", "GameSavePanel"}));
    EXPECT_EQ(r.Dump(0)["sounds"], json::array({"uiClickClip", "uiClickClip", "uiClickClip"}));
    EXPECT_EQ(r.Dump(1)["panels"], json::array({"MainPanel"}));
    // The count falls from 2 to 1 and not to 0, so closing gives back the save panel's own share
    // and leaves the main panel's in place.
    EXPECT_EQ(r.Dump(1)["sceneClickNum"], 1);
}

}  // namespace
}  // namespace e2e
