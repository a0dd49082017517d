// The people of the tower through the real executable, on a small floor of the test's own: shop
// keepers and their shop, the key trader and the key buyer, the golden light and the sage, the
// water and the magic sword, and the princess.
#include "e2e/E2e.h"
#include "floors/FloorFixture.h"

namespace e2e {
namespace {

using testkit::MapObject;
using testkit::TestMap;

// Drives the real program from JSON steps and judges it by what the run reports back. A test first
// writes its floor and its saved record under the test's own directory, then runs a step list and
// checks the exit status before it looks at the results. Dumps are numbered from 0 in the order
// they were taken, while reads are numbered per path, so index 1 is the second read of that same
// path. Nothing resets the saved record between two runs of one test, so a second run carries on
// from what the first one stored unless the record is written again.
class NpcE2eTest : public E2eTest {
protected:
    // A 6 x 4 floor: the hero arrives at (0, 1), one cell left of the first character at (2, 1).
    void Floor(std::vector<MapObject> npcs, int roomId = 1) {
        // The object order matters later: the staircases go in first and the characters follow in
        // the order given, which is the order in which Npc() and the room's npcData count them.
        TestMap m;
        m.roomId = roomId;
        m.w = 6;
        m.h = 4;
        m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, {"stairParent", "UpStair", "UpStair", 5, 0}};
        for (MapObject& o : npcs) m.objects.push_back(std::move(o));
        // The file name carries the room number, so calls with different numbers add floors side
        // by side and a second call with the same number replaces the first. Floor 1, the default,
        // is where a record without quitLv starts.
        Spit(base_ / "content/Lv" / ("Lv" + std::to_string(roomId) + ".tmj"), m.Json().dump());
    }
    // A game past its greeting and hints, with these record fields.
    void Game(const json& fields) {
        // Caller fields win over these defaults because update() overwrites equal keys: {"hp",
        // 250} gives 250 hit points and leaves attack and armor at 10. Expected values in the
        // tests, such as attack 11 after one purchase, count from these tens.
        json d = {{"isNew", false}, {"isFirstOpenDoor", false}, {"hp", 100}, {"attack", 10}, {"armor", 10}};
        d.update(fields);
        Put("Data1/MainData", d.dump());
    }
    RunResult Run(const json& steps, std::vector<std::string> extra = {}) {
        // Inserted at the front, so a test's own options follow the content directory: {"--floor",
        // "27"} becomes --content, the path, --floor, 27.
        extra.insert(extra.begin(), {"--content", (base_ / "content").string()});
        return Script(steps, extra);
    }
    // Takes map cells, counted from 0 at the corner of the down staircase, unlike the tapScreen
    // step in Talk(), which takes a point on the screen.
    static json Tap(int x, int y) { return {{"tapCell", {x, y}}}; }
    // Opens a panel by class name without walking to a character, so no first-visit dialogue gets
    // in the way. For ShopPanel the argument is the shop number, 1 or 2.
    static json Open(const std::string& cls, const json& args = json::array()) { return {{"open", cls}, {"args", args}}; }
    // Taps through n dialogue lines (each takes 0.3 s to go and 0.3 s to come).
    static std::vector<json> Talk(int n) {
        // The 0.7 s pause covers the 0.6 s of both fades with a little to spare, so the next tap
        // meets a line that is fully shown. Talk(3) gives six steps and lasts 2.1 s. n must equal
        // the number of lines in the dialogue, since the steps after it expect the dialogue to be
        // over.
        std::vector<json> out;
        for (int i = 0; i < n; ++i) {
            out.push_back({{"tapScreen", {640, 160}}});
            out.push_back(Wait(0.7));
        }
        return out;
    }
    // Finds the i-th character, counted from 0 among the npcParent objects alone: the group is
    // tested first, so k does not advance on staircases or items. With too few characters it
    // returns null, whose "active" equals neither true nor false, so a check on a missing
    // character fails instead of passing by accident.
    static json Npc(const json& dump, size_t i) {
        size_t k = 0;
        for (const json& o : dump["objects"])
            if (o["group"] == "npcParent" && k++ == i) return o;
        return json();
    }
    static bool HasPanel(const json& dump, const std::string& name) {
        for (const json& p : dump["panels"])
            if (p == name) return true;
        return false;
    }
    // Compares the whole text, colour tags included; a notice that merely contains the text does
    // not count.
    static bool HasNotice(const json& dump, const std::string& text) {
        for (const json& n : dump["notices"])
            if (n == text) return true;
        return false;
    }
};

// The record leaves isFireShop2 out, so the game treats the shop as unvisited and the keeper talks
// first. The second tap comes after the panel was closed and must lead straight to the shop.
TEST_F(NpcE2eTest, AShopKeeperTalksOnTheFirstVisitAndOpensItsShopDirectlyOnTheNext) {
    Floor({{"npcParent", "ShopKeeper2", "", 2, 1}});
    Game({{"coin", 30}});
    json steps = Then(InGame(), {Tap(2, 1), Wait(1.5), Dump()});
    steps = Then(steps, Talk(3));
    // The reads stand before the close click because reading a panel that is not open ends the run
    // with status 2.
    steps = Then(steps, {Dump(), Read("ShopPanel/CoinText"), Read("ShopPanel/Content/Hp/Text"), Read("ShopPanel/Content/Damage/Disabled"),
                         Click("ShopPanel/Close"), Wait(0.3), Dump(), Tap(2, 1), Wait(1.0), Dump()});
    RunResult r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    json talk = r.Dump(0), shop = r.Dump(1), closed = r.Dump(2), again = r.Dump(3);
    EXPECT_EQ(talk["dialog"]["name"], "奇幻商店");
    EXPECT_FALSE(HasPanel(talk, "ShopPanel"));
    EXPECT_EQ(talk["data"]["isFireShop2"], false) << "the flag goes as the dialogue opens";
    EXPECT_TRUE(HasPanel(shop, "ShopPanel")) << "the dialogue ends in shop 2";
    EXPECT_FALSE(HasPanel(shop, "SayPanel"));
    // The price is the number of purchases already made in this shop plus one: none yet, so 1
    // coin. The hit points offered grow with it at 30 per coin, hence 30 here and 330 at a price
    // of 11 in the hidden-room test.
    EXPECT_EQ(r.Text("ShopPanel/CoinText"), "是否花费<color=yellow> 1 </color>金币获取下面某一项");
    EXPECT_EQ(r.Text("ShopPanel/Content/Hp/Text"), "生命提升<color=red> 30 </color>点");
    EXPECT_FALSE(r.Active("ShopPanel/Content/Damage/Disabled")) << "30 coins pay for it";
    EXPECT_FALSE(HasPanel(closed, "ShopPanel"));
    EXPECT_EQ(closed["data"]["coin"], 30) << "closing buys nothing";
    EXPECT_TRUE(HasPanel(again, "ShopPanel"));
    EXPECT_TRUE(again["dialog"].is_null()) << "the second visit does not talk";
    EXPECT_EQ(again["data"]["isFireShop1"], true) << "shop 1 is still unvisited";
}

// Z takes back the last action. With 3 coins the first purchase costs 1 and leaves 2 with attack
// 11; the undo has to restore attack, coins and the purchase count together, or the next price
// would no longer match the coins.
TEST_F(NpcE2eTest, APurchaseTakenBackReturnsTheCoinsAndThePrice) {
    Floor({{"npcParent", "ShopKeeper1", "", 2, 1}});
    Game({{"coin", 3}, {"isFireShop1", false}});
    RunResult r = Run(Then(InGame(), {Tap(2, 1), Wait(1.0), Click("ShopPanel/Content/Damage"), Wait(0.7), Dump(), {{"key", "Z"}},
                                      Frames(4), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    json bought = r.Dump(0), back = r.Dump(1);
    // These are assertions that end the test, since comparing the state after the undo means
    // nothing unless the purchase really happened and the panel had closed before the key was
    // pressed.
    ASSERT_EQ(bought["hero"]["attack"], 11);
    ASSERT_EQ(bought["data"]["coin"], 2);
    ASSERT_FALSE(HasPanel(bought, "ShopPanel"));
    EXPECT_EQ(back["hero"]["attack"], 10);
    EXPECT_EQ(back["data"]["coin"], 3);
    EXPECT_EQ(back["data"]["shop1Buy"], bought["data"]["shop1Buy"].get<int>() - 1) << "the next price is the old one again";
    EXPECT_TRUE(HasNotice(back, "回退：购买")) << back["notices"];
}

// Three coins pay for exactly two purchases: 3 - 1 = 2, then 2 - 2 = 0, and the third would cost
// 3. A purchase closes the panel, so the keeper is tapped again before each further choice.
TEST_F(NpcE2eTest, BuyingUntilTheCoinsRunOutLeavesTheShopOpenWithItsChoicesGreyed) {
    Floor({{"npcParent", "ShopKeeper1", "", 2, 1}});
    Game({{"coin", 3}, {"isFireShop1", false}});
    json steps = Then(InGame(), {Tap(2, 1), Wait(1.0), Click("ShopPanel/Content/Damage"), Wait(0.7), Dump(),
                                 Tap(2, 1), Wait(0.5), Read("ShopPanel/CoinText"), Click("ShopPanel/Content/Armor"), Wait(0.7), Dump(),
                                 Tap(2, 1), Wait(0.5), Read("ShopPanel/CoinText"), Read("ShopPanel/Content/Hp/Disabled"),
                                 Click("ShopPanel/Content/Hp"), Wait(0.7), Dump()});
    RunResult r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    json first = r.Dump(0), second = r.Dump(1), poor = r.Dump(2);
    EXPECT_EQ(first["hero"]["attack"], 11);
    EXPECT_EQ(first["data"]["coin"], 2);
    EXPECT_EQ(first["data"]["shop1Buy"], 1);
    EXPECT_FALSE(HasPanel(first, "ShopPanel")) << "one purchase per opening, closed 0.5 s later";
    EXPECT_EQ(r.Text("ShopPanel/CoinText", 0), "是否花费<color=yellow> 2 </color>金币获取下面某一项");
    // The gain follows the price as well: the second purchase costs 2 coins and adds 2 armor, 10
    // to 12, where the first cost 1 and added 1 attack.
    EXPECT_EQ(second["hero"]["armor"], 12);
    EXPECT_EQ(second["data"]["coin"], 0);
    EXPECT_EQ(second["data"]["shop1Buy"], 2);
    EXPECT_EQ(r.Text("ShopPanel/CoinText", 1), "是否花费<color=yellow> 3 </color>金币获取下面某一项");
    EXPECT_TRUE(r.Active("ShopPanel/Content/Hp/Disabled")) << "too poor: the choice looks spent";
    // The 0.7 s wait before this dump is longer than the 0.5 s a successful purchase needs to
    // close the panel, so a panel still open here shows that nothing was bought.
    EXPECT_TRUE(HasPanel(poor, "ShopPanel")) << "the panel stays for another choice";
    EXPECT_TRUE(HasNotice(poor, "金币<color=red> 不足 </color>"));
    EXPECT_EQ(poor["hero"]["hp"], 100);
    EXPECT_EQ(poor["data"]["shop1Buy"], 2);
    EXPECT_EQ(poor["data"]["coin"], 0);
}

// shop2Buy starts at 9, so the next purchase is the tenth and costs 10 of the 30 coins. The two
// shops keep separate counts, which is why shop1Buy is set to a different number, 3, and has to
// give a price of 4 at the end.
TEST_F(NpcE2eTest, TheTenthPurchaseIsTheTripToTheHiddenRoomAndTheEleventhIsOrdinaryAgain) {
    Floor({{"npcParent", "ShopKeeper2", "", 2, 1}});
    Game({{"coin", 30}, {"isFireShop2", false}, {"shop2Buy", 9}, {"shop1Buy", 3}, {"has61Item", true}});
    // The first dump falls 0.2 s after the choice, when the panel has gone but the floor has not
    // changed yet; the second falls after the change. The later openings use the open step because
    // the hero is on floor 61 by then, away from the keeper.
    json steps = Then(InGame(), {Tap(2, 1), Wait(1.0), Read("ShopPanel/CoinText"), Read("ShopPanel/Content/Hp/Text"),
                                 Read("ShopPanel/Content/Damage/Text"), Click("ShopPanel/Content/Hp"), Wait(0.2), Dump(), Wait(1.5),
                                 Dump(), Open("ShopPanel", {2}), Read("ShopPanel/CoinText"), Read("ShopPanel/Content/Hp/Text"),
                                 Click("ShopPanel/Close"), Wait(0.3), Open("ShopPanel", {1}), Read("ShopPanel/CoinText")});
    RunResult r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Text("ShopPanel/CoinText", 0), "是否花费<color=yellow> 10 </color>金币获取下面某一项");
    EXPECT_EQ(r.Text("ShopPanel/Content/Hp/Text"), "前往<color=yellow> 密藏空间 </color>");
    // The trip takes the place of the hit points alone; the attack choice stays an ordinary one,
    // at 3 points per coin: 10 x 3 = 30.
    EXPECT_EQ(r.Text("ShopPanel/Content/Damage/Text"), "攻击力提升<color=yellow> 30 </color>点");
    json leaving = r.Dump(0), there = r.Dump(1);
    EXPECT_FALSE(HasPanel(leaving, "ShopPanel")) << "closed 0.1 s after the trip is chosen";
    EXPECT_TRUE(HasPanel(leaving, "ChooseLvBlack"));
    EXPECT_EQ(there["floor"], 61);
    EXPECT_EQ(there["hero"]["hp"], 100) << "no hit points for the trip";
    EXPECT_EQ(there["data"]["coin"], 20);
    EXPECT_EQ(there["data"]["shop2Buy"], 10);
    EXPECT_EQ(there["data"]["has61Item"], false);
    EXPECT_EQ(r.Text("ShopPanel/CoinText", 1), "是否花费<color=yellow> 11 </color>金币获取下面某一项");
    EXPECT_EQ(r.Text("ShopPanel/Content/Hp/Text", 1), "生命提升<color=red> 330 </color>点");
    EXPECT_EQ(r.Text("ShopPanel/CoinText", 2), "是否花费<color=yellow> 4 </color>金币获取下面某一项") << "shop 1 counts on its own";
}

// Slots 1, 2 and 3 are the red, yellow and blue keys. Red costs 10 times and the other two 5 times
// a common factor that starts at 1 and grows by one with a purchase of any colour. From 15 coins:
// yellow for 5 leaves 10, the factor becomes 2, blue for 10 leaves 0, and the next blue would cost
// 15.
TEST_F(NpcE2eTest, TheKeyTraderTalksFirstThenSellsAtRisingPricesShowingOnlyWhatCanBeAfforded) {
    Floor({{"npcParent", "KeyTrader", "", 2, 1}});
    Game({{"coin", 15}, {"isFirstGetKey", false}});
    json steps = Then(InGame(), {Tap(2, 1), Wait(1.5), Dump()});
    steps = Then(steps, Talk(1));
    // The second tap on the trader is the one that opens the shop. Names and buttons are read
    // again after each sale, since prices and affordability both change while the panel stays
    // open.
    steps = Then(steps, {Dump(), Tap(2, 1), Wait(1.0), Read("KeyShopPanel/Bg/Slot1/Name"), Read("KeyShopPanel/Bg/Slot1/Buy"),
                         Read("KeyShopPanel/Bg/Slot2/Buy"), Read("KeyShopPanel/Bg/Slot1/Locked"), Click("KeyShopPanel/Bg/Slot2/Buy"),
                         Wait(0.1), Dump(), Read("KeyShopPanel/Bg/Slot1/Name"), Read("KeyShopPanel/Bg/Slot2/Name"),
                         Read("KeyShopPanel/Bg/Slot3/Name"), Read("KeyShopPanel/Bg/Slot1/Buy"), Read("KeyShopPanel/Bg/Slot1/Locked"),
                         Read("KeyShopPanel/Bg/Slot3/Buy"), Click("KeyShopPanel/Bg/Slot3/Buy"), Wait(0.1), Dump(),
                         Read("KeyShopPanel/Bg/Slot2/Buy"), Read("KeyShopPanel/Bg/Slot2/Locked"), Read("KeyShopPanel/Bg/Slot3/Name")});
    RunResult r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    json talk = r.Dump(0), talked = r.Dump(1), yellow = r.Dump(2), blue = r.Dump(3);
    EXPECT_EQ(talk["dialog"]["name"], "钥匙商人");
    EXPECT_FALSE(HasPanel(talked, "KeyShopPanel")) << "the first visit only talks";
    EXPECT_EQ(talked["data"]["isFirstBuyKey"], false);
    EXPECT_EQ(r.Text("KeyShopPanel/Bg/Slot1/Name", 0), "<color=yellow>10</color>金币<color=red>1</color>把");
    EXPECT_TRUE(r.Active("KeyShopPanel/Bg/Slot1/Buy", 0));
    EXPECT_TRUE(r.Active("KeyShopPanel/Bg/Slot2/Buy", 0));
    EXPECT_FALSE(r.Active("KeyShopPanel/Bg/Slot1/Locked", 0));
    EXPECT_EQ(yellow["data"]["yellowKey"], 1);
    EXPECT_EQ(yellow["data"]["coin"], 10);
    EXPECT_EQ(yellow["data"]["buyKeyNum"], 2);
    EXPECT_TRUE(HasPanel(yellow, "KeyShopPanel")) << "any number of trades per opening";
    EXPECT_EQ(r.Text("KeyShopPanel/Bg/Slot1/Name", 1), "<color=yellow>20</color>金币<color=red>1</color>把") << "a yellow key raises red too";
    EXPECT_EQ(r.Text("KeyShopPanel/Bg/Slot2/Name", 0), "<color=yellow>10</color>金币<color=yellow>1</color>把");
    EXPECT_EQ(r.Text("KeyShopPanel/Bg/Slot3/Name", 0), "<color=yellow>10</color>金币<color=#006DFF>1</color>把");
    EXPECT_FALSE(r.Active("KeyShopPanel/Bg/Slot1/Buy", 1)) << "10 coins no longer buy red";
    EXPECT_TRUE(r.Active("KeyShopPanel/Bg/Slot1/Locked", 1)) << "a greyed stand-in takes its place";
    EXPECT_TRUE(r.Active("KeyShopPanel/Bg/Slot3/Buy", 0));
    EXPECT_EQ(blue["data"]["blueKey"], 1);
    EXPECT_EQ(blue["data"]["coin"], 0);
    EXPECT_EQ(blue["data"]["buyKeyNum"], 3);
    EXPECT_FALSE(r.Active("KeyShopPanel/Bg/Slot2/Buy", 1));
    EXPECT_TRUE(r.Active("KeyShopPanel/Bg/Slot2/Locked", 0));
    EXPECT_EQ(r.Text("KeyShopPanel/Bg/Slot3/Name", 1), "<color=yellow>15</color>金币<color=#006DFF>1</color>把");
}

// Seven lies between the two starting prices, 5 for yellow and blue and 10 for red. The panel is
// opened directly, so the floor needs no trader.
TEST_F(NpcE2eTest, SevenCoinsShowOnlyTheYellowAndBlueKeys) {
    Floor({});
    Game({{"coin", 7}});
    RunResult r = Run(Then(InGame(), {Open("KeyShopPanel"), Read("KeyShopPanel/Bg/Slot1/Buy"), Read("KeyShopPanel/Bg/Slot2/Buy"),
                                      Read("KeyShopPanel/Bg/Slot3/Buy"), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(r.Active("KeyShopPanel/Bg/Slot1/Buy"));
    EXPECT_TRUE(r.Active("KeyShopPanel/Bg/Slot2/Buy"));
    EXPECT_TRUE(r.Active("KeyShopPanel/Bg/Slot3/Buy"));
    EXPECT_EQ(r.LastDump()["sceneClickNum"], 1) << "the shop blocks the map";
}

// Sales are checked through a running total: 0 coins, 5 after the red key, then 5 + 3 = 8 after
// the yellow one. One red and two yellow keys show both outcomes, a button that disappears with
// the last key and one that stays.
TEST_F(NpcE2eTest, TheKeyBuyerPaysFiveForRedAndThreeForYellowAndHidesAColourOnceItIsGone) {
    Floor({{"npcParent", "KeyBuyer", "", 2, 1}});
    Game({{"coin", 0}, {"isFirstSoleKey", false}, {"redKey", 1}, {"yellowKey", 2}});
    RunResult r = Run(Then(InGame(), {Tap(2, 1), Wait(1.0), Read("KeyShopPanel/Bg/Slot1/Buy"), Read("SoleKeyShopPanel/Bg/Slot1/Buy"),
                                      Read("SoleKeyShopPanel/Bg/Slot3/Buy"), Read("SoleKeyShopPanel/Bg/Slot3/Locked"),
                                      Click("SoleKeyShopPanel/Bg/Slot1/Buy"), Wait(0.1), Dump(), Read("SoleKeyShopPanel/Bg/Slot1/Buy"),
                                      Click("SoleKeyShopPanel/Bg/Slot2/Buy"), Wait(0.1), Dump(), Read("SoleKeyShopPanel/Bg/Slot2/Buy")}));
    // Reading a panel that is not open is a bad step: the run stops there, so it must be open.
    ASSERT_EQ(r.status, 2) << "KeyShopPanel is not the buyer's";
    // The record is not written again: the failed run stopped at its first read, before any sale,
    // so one red and two yellow keys are still there to sell.
    r = Run(Then(InGame(), {Tap(2, 1), Wait(1.0), Read("SoleKeyShopPanel/Bg/Slot1/Buy"), Read("SoleKeyShopPanel/Bg/Slot3/Buy"),
                            Read("SoleKeyShopPanel/Bg/Slot3/Locked"), Click("SoleKeyShopPanel/Bg/Slot1/Buy"), Wait(0.1), Dump(),
                            Read("SoleKeyShopPanel/Bg/Slot1/Buy"), Click("SoleKeyShopPanel/Bg/Slot2/Buy"), Wait(0.1), Dump(),
                            Read("SoleKeyShopPanel/Bg/Slot2/Buy")}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.Active("SoleKeyShopPanel/Bg/Slot1/Buy", 0));
    EXPECT_FALSE(r.Active("SoleKeyShopPanel/Bg/Slot3/Buy")) << "no blue key to sell";
    EXPECT_TRUE(r.Active("SoleKeyShopPanel/Bg/Slot3/Locked"));
    json red = r.Dump(0), yellow = r.Dump(1);
    EXPECT_EQ(red["data"]["coin"], 5);
    EXPECT_EQ(red["data"]["redKey"], 0);
    EXPECT_FALSE(r.Active("SoleKeyShopPanel/Bg/Slot1/Buy", 1)) << "the last red key sold hides the button at once";
    EXPECT_EQ(yellow["data"]["coin"], 8);
    EXPECT_EQ(yellow["data"]["yellowKey"], 1);
    EXPECT_TRUE(r.Active("SoleKeyShopPanel/Bg/Slot2/Buy")) << "one yellow key left";
}

// The light is declined first and accepted on a second visit. Two clicks on Ok follow each other
// without a wait, so a blessing applied twice would show as 1000 hit points instead of 500.
TEST_F(NpcE2eTest, TheGoldenLightDeclinedStaysAndAcceptedDoublesHitPointsOnceAndStaysGoneAfterReloading) {
    Floor({{"npcParent", "GoldenLight", "", 2, 1}});
    Game({{"hp", 250}});
    json steps = Then(InGame(), {Tap(2, 1), Wait(1.0), Dump(), Click("GoldenLightTip/Close"), Wait(0.3), Dump(), Tap(2, 1), Wait(0.5),
                                 Click("GoldenLightTip/Ok"), Click("GoldenLightTip/Ok"), Wait(0.3), Dump(),
                                 Click("GamePanel/RPanel/Setting/Image"), Wait(0.3), Click("SettingPanel/ReMain"), Wait(1.5)});
    RunResult r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    json offer = r.Dump(0), declined = r.Dump(1), taken = r.Dump(2);
    EXPECT_TRUE(HasPanel(offer, "GoldenLightTip"));
    EXPECT_FALSE(HasPanel(declined, "GoldenLightTip"));
    EXPECT_EQ(declined["hero"]["hp"], 250);
    EXPECT_EQ(Npc(declined, 0)["active"], true);
    EXPECT_EQ(taken["hero"]["hp"], 500) << "a second Ok before the pop-up has gone does nothing";
    EXPECT_TRUE(HasNotice(taken, "<color=yellow>神灯祝福</color> 你的血量<color=yellow>翻倍</color>了"));
    EXPECT_FALSE(HasPanel(taken, "GoldenLightTip"));
    EXPECT_EQ(Npc(taken, 0)["active"], false);
    // npcData holds one flag per character in map order, without the staircases, so a floor with a
    // single character has a single entry.
    EXPECT_EQ(taken["room"]["npcData"], json({false}));

    // Neither Floor() nor Game() is called again, because a fresh record would put the hit points
    // back to 250 and hide what the first run saved on its way to the menu.
    RunResult again = Run(Then(InGame(), {Dump()}));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.LastDump()["hero"]["hp"], 500);
    EXPECT_EQ(Npc(again.LastDump(), 0)["active"], false) << "a saved and reloaded game keeps the light gone";
}

// The offer is declined once, to show that this costs nothing, and then accepted. Unlike the
// shop's trip, whose panel closes 0.1 s after the choice, this panel is still open 0.2 s after Ok
// and gone once the hero has arrived.
TEST_F(NpcE2eTest, TheSageSendsTheHeroToTheHiddenRoomAndLeavesHisFloorForGood) {
    Floor({{"npcParent", "RewardSage", "", 2, 1}});
    Game({{"has61Item", true}});
    json steps = Then(InGame(), {Tap(2, 1), Wait(1.0), Click("AwardTip/Close"), Wait(0.3), Dump(), Tap(2, 1), Wait(0.5),
                                 Click("AwardTip/Ok"), Wait(0.2), Dump(), Wait(1.5), Dump()});
    RunResult r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    json declined = r.Dump(0), accepted = r.Dump(1), there = r.Dump(2);
    EXPECT_EQ(declined["floor"], 1);
    EXPECT_EQ(Npc(declined, 0)["active"], true);
    EXPECT_TRUE(HasPanel(accepted, "AwardTip")) << "the offer stays on screen until it is dark";
    EXPECT_EQ(there["floor"], 61);
    EXPECT_FALSE(HasPanel(there, "AwardTip"));
    EXPECT_EQ(there["data"]["has61Item"], false);
    // Taken from the stored record of room 1, since the last dump was made on floor 61 and the
    // sage belongs to the floor left behind.
    EXPECT_EQ(GetJson("Data1/Room1")["npcData"], json({false})) << "the sage is recorded gone";
}

// The hero's attack is 10, so a strength of 10 tests the boundary and 9 the nearest value that
// gives way. Each condition is met in turn: no sword, sword but equal attack, sword and greater
// attack.
TEST_F(NpcE2eTest, WaterNeedsTheSwordAndAnAttackAboveItsStrength) {
    // Water (2, 1) as strong as the hero's attack, water (4, 1) weaker; the sword lies at (0, 2).
    Floor({{"npcParent", "Water", "Strong", 2, 1, json::array({json{{"name", "downDamage"}, {"type", "int"}, {"value", 10}}})},
           {"npcParent", "Water", "Weak", 4, 1, json::array({json{{"name", "downDamage"}, {"type", "int"}, {"value", 9}}})},
           {"itemParent", "ItemMagicSword", "", 0, 2}});
    // An empty object, not null: update() accepts objects only and would throw on null.
    Game(json::object());
    json steps = Then(InGame(), {Tap(2, 1), Wait(1.0), Dump(), Tap(0, 2), Wait(1.5), Dump(), Tap(2, 1), Wait(1.5), Dump(), Tap(4, 1),
                                 Wait(3.0), Dump()});
    RunResult r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    json noSword = r.Dump(0), armed = r.Dump(1), equal = r.Dump(2), weaker = r.Dump(3);
    EXPECT_TRUE(HasNotice(noSword, "<color=#00FFF9>水流</color> 阻挡"));
    EXPECT_EQ(Npc(noSword, 0)["active"], true);
    EXPECT_EQ(armed["data"]["magicSword"], 1);
    EXPECT_TRUE(HasNotice(equal, "<color=red>攻击力</color> 过低")) << "attack equal to its strength is not enough";
    EXPECT_EQ(Npc(equal, 0)["active"], true);
    // Two entries, one for each water; the sword is an item and has none, so index 1 is the weaker
    // water at (4, 1).
    EXPECT_EQ(equal["room"]["npcData"], json({true, true}));
    EXPECT_EQ(Npc(weaker, 1)["active"], false);
    EXPECT_EQ(weaker["room"]["npcData"], json({true, false}));
    // The grid is stored row by row, so cell (x, y) is at x + y * w. With w = 6 the weaker water's
    // cell (4, 1) is entry 4 + 6 = 10.
    const int w = weaker["grid"]["w"];
    EXPECT_EQ(weaker["grid"]["type"][4 + 1 * w], 0) << "its cell is walkable again";
    EXPECT_EQ(weaker["data"]["magicSword"], 1) << "the sword is not used up";
}

// isEnterPrincess is already false here, so she does not cry out on arrival and the four taps of
// Talk(4) all belong to the conversation at her side.
TEST_F(NpcE2eTest, ThePrincessLeavesTheHeroAtOneHitPointAndOpensTheWayUp) {
    Floor({{"npcParent", "Princess", "", 2, 1}}, 27);
    Game({{"hp", 345}, {"isEnterPrincess", false}, {"quitLv", 27}});
    json steps = Then(InGame(), {Dump(), Tap(2, 1), Wait(1.5)});
    steps = Then(steps, Talk(4));
    steps = Then(steps, {Dump()});
    RunResult r = Run(steps, {"--floor", "27"});
    ASSERT_EQ(r.status, 0) << r.err;
    json before = r.Dump(0), after = r.Dump(1);
    ASSERT_EQ(before["floor"], 27);
    // The staircase must be known to the floor before the episode, because upActive also returns
    // false when no UpStair object exists at all; this separates a hidden staircase from an absent
    // one.
    EXPECT_TRUE(before["stairs"]["up"].is_array());
    auto upActive = [](const json& d) {
        for (const json& o : d["objects"])
            if (o["name"] == "UpStair") return o["active"].get<bool>();
        return false;
    };
    EXPECT_FALSE(upActive(before)) << "no way up before the episode";
    EXPECT_EQ(after["hero"]["hp"], 1);
    EXPECT_TRUE(upActive(after));
    EXPECT_EQ(after["data"]["overPrincess"], true);
    EXPECT_EQ(Npc(after, 0)["active"], false);
    EXPECT_EQ(after["room"]["npcData"], json({false}));
}

// Without isEnterPrincess in the record the floor counts as never entered, so the cry opens by
// itself and the first dump must catch it before any tap. Its two lines have to be tapped away
// before the hero can walk to her.
TEST_F(NpcE2eTest, TheWholePrincessEpisodeFromHerCryToTheCurseAndBackAgain) {
    // Floor 27 as a new arrival finds it, and a floor 28 to go up to and come back from.
    Floor({{"npcParent", "Princess", "", 2, 1}}, 27);
    Floor({}, 28);
    Game({{"hp", 345}, {"quitLv", 27}});
    json steps = Then(InGame(), {Dump()});
    steps = Then(steps, Talk(2));
    steps = Then(steps, {Dump(), Tap(2, 1), Wait(1.5), Dump()});
    steps = Then(steps, Talk(4));
    // The two dumps a second apart catch the death effect while it shows and after it has hidden
    // itself. The taps on (5, 0) and (0, 0) then go up to floor 28 and back down, so the last dump
    // shows floor 27 as re-entered.
    steps = Then(steps, {Dump(), Wait(1.0), Dump(), Tap(5, 0), Wait(2.0), Dump(), Tap(0, 0), Wait(2.0), Dump()});
    RunResult r = Run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.Dumps().size(), 7u);
    json cry = r.Dump(0), calm = r.Dump(1), talk = r.Dump(2), cursed = r.Dump(3), faded = r.Dump(4), above = r.Dump(5),
         back = r.Dump(6);
    auto upActive = [](const json& d) {
        for (const json& o : d["objects"])
            if (o["name"] == "UpStair") return o["active"].get<bool>();
        return false;
    };
    // Collects the [x, y] cells of the effects made from one template, an empty array if there are
    // none. Comparing the whole list checks the number of effects as well as their place.
    auto effectsOf = [](const json& d, const std::string& tpl) {
        json out = json::array();
        for (const json& e : d["effects"])
            if (e["template"] == tpl) out.push_back(json{e["x"], e["y"]});
        return out;
    };
    // Counts how often a clip stands in the list of sounds; expecting 1 catches a sound played
    // twice as well as one never played.
    auto count = [](const json& sounds, const char* clip) { return std::count(sounds.begin(), sounds.end(), json(clip)); };

    ASSERT_EQ(cry["floor"], 27);
    EXPECT_EQ(cry["dialog"], (json{{"name", "公主(慌)"}, {"text", "勇者，我在这里! ! !"}})) << "her cry greets the first arrival";
    EXPECT_FALSE(upActive(cry));
    EXPECT_EQ(cry["data"]["isEnterPrincess"], false);
    EXPECT_EQ(calm["dialog"], nullptr) << "two lines, two taps";
    EXPECT_EQ(calm["hero"]["hp"], 345);

    EXPECT_EQ(talk["dialog"], (json{{"name", "公主"}, {"text", "勇者！你终于来救我了！"}}));
    // The hero came in at (0, 1) and stops beside her on (1, 1), not on her own cell (2, 1).
    EXPECT_EQ(talk["hero"]["cell"], json({1, 1}));

    EXPECT_EQ(cursed["dialog"], nullptr);
    EXPECT_EQ(cursed["hero"]["hp"], 1) << "whatever he had, the curse leaves one hit point";
    EXPECT_TRUE(upActive(cursed));
    EXPECT_EQ(cursed["data"]["overPrincess"], true);
    EXPECT_EQ(Npc(cursed, 0)["active"], false);
    EXPECT_EQ(effectsOf(cursed, "PrincessDieEff"), json::array({{2, 1}})) << cursed["effects"];
    EXPECT_EQ(count(cursed["sounds"], "beHurtClip"), 1) << cursed["sounds"];
    EXPECT_EQ(count(cursed["sounds"], "princessDieClip"), 1) << cursed["sounds"];
    EXPECT_EQ(effectsOf(faded, "PrincessDieEff"), json::array()) << "the effect hides itself after its frames";

    ASSERT_EQ(above["floor"], 28) << "the staircase she opened leads up";
    ASSERT_EQ(back["floor"], 27);
    EXPECT_EQ(back["dialog"], nullptr) << "no second cry";
    EXPECT_TRUE(upActive(back));
    EXPECT_EQ(Npc(back, 0)["active"], false) << "she does not come back";
    EXPECT_EQ(back["hero"]["hp"], 1);
}

TEST_F(NpcE2eTest, EachPanelClosesAfterItsOwnDelay) {
    // A purchase keeps the shop 0.5 s; the close buttons, the hidden-room trip and the accepted
    // golden light take 0.1 s. Each panel is dumped a few frames before and after its delay.
    struct Case {
        const char* name;
        // The step that brings the panel up. The button is then clicked at once, so the delay is
        // measured from the click.
        json open;
        const char* button;
        const char* panel;
        double delay;
    } cases[] = {
        {"shop close", Open("ShopPanel", {1}), "ShopPanel/Close", "ShopPanel", 0.1},
        {"shop purchase", Open("ShopPanel", {1}), "ShopPanel/Content/Armor", "ShopPanel", 0.5},
        {"hidden-room trip", Open("ShopPanel", {2}), "ShopPanel/Content/Hp", "ShopPanel", 0.1},
        {"key shop close", Open("KeyShopPanel"), "KeyShopPanel/Close", "KeyShopPanel", 0.1},
        {"buy-back close", Open("SoleKeyShopPanel"), "SoleKeyShopPanel/Close", "SoleKeyShopPanel", 0.1},
        {"reward declined", Open("AwardTip"), "AwardTip/Close", "AwardTip", 0.1},
        {"golden light declined", Open("GoldenLightTip"), "GoldenLightTip/Close", "GoldenLightTip", 0.1},
        {"golden light accepted", Open("GoldenLightTip"), "GoldenLightTip/Ok", "GoldenLightTip", 0.1},
    };
    // No characters are needed, since all the panels are opened by the open step.
    Floor({});
    for (const Case& c : cases) {
        // Written anew for each case, because a purchase or an accepted light changes the record.
        // Nine purchases make the trip the next choice in shop 2, and 20 coins cover both its
        // price of 10 and the armor in shop 1.
        Game({{"coin", 20}, {"shop2Buy", 9}});
        // The dumps lie 0.05 s on either side of the delay: at 0.05 and 0.15 s for a delay of 0.1,
        // at 0.45 and 0.55 s for 0.5. A panel that used the other delay would fail one of the two
        // checks.
        RunResult r = Run(Then(InGame(), {c.open, Click(c.button), Wait(c.delay - 0.05), Dump(), Wait(0.1), Dump()}));
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_TRUE(HasPanel(r.Dump(0), c.panel)) << c.name << ": not before " << c.delay << " s";
        EXPECT_FALSE(HasPanel(r.Dump(1), c.panel)) << c.name << ": gone after " << c.delay << " s";
    }
}

// Shop 2 is opened first and shop 1 on top of it, so the title tells which opening took effect.
// The rejected steps cover a name that does not exist, a class that is not a panel and an argument
// that is not a whole number; all three end the run with status 2.
TEST_F(NpcE2eTest, TheOpenStepOpensPanelsAsTheGameWouldAndRejectsUnknownClasses) {
    Floor({});
    Game({{"coin", 5}});
    RunResult r = Run(Then(InGame(), {Open("ShopPanel", {2}), Open("ShopPanel", {1}), Read("ShopPanel/Title"), Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Text("ShopPanel/Title"), "奇幻商店") << "a second opening of the class is refused";
    RunResult bad = Run(Then(InGame(), {Open("NoSuchPanel")}));
    EXPECT_EQ(bad.status, 2);
    // A bad step has to report itself in a single line that names the unknown class, so that a
    // mistake in a script can be found from the error output alone.
    EXPECT_EQ(bad.ErrLines(), 1u) << bad.err;
    EXPECT_NE(bad.err.find("NoSuchPanel"), std::string::npos);
    RunResult notPanel = Run(Then(InGame(), {Open("Player")}));
    EXPECT_EQ(notPanel.status, 2) << "a behaviour that is no panel";
    RunResult badArg = Run(Then(InGame(), {Open("ShopPanel", {1.5})}));
    EXPECT_EQ(badArg.status, 2);
}

}  // namespace
}  // namespace e2e
