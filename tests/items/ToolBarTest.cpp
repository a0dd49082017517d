// The tool bar, the enemy overlay switch, the monster manual and dropped coins in the real scene
// on test floors: what a press selects and switches, the manual's rows, the overlays kept from
// floor to floor, and coins that pay only once they home in.
#include <gtest/gtest.h>

#include "combat/BaseEnemy.h"
#include "combat/EnemyInfoPanel.h"
#include "combat/ShowInfoButton.h"
#include "core/PoolManager.h"
#include "floors/FloorFixture.h"
#include "items/BaseCreateGreen.h"
#include "items/DropCoin.h"
#include "items/ItemButton.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "ui/GamePanel.h"

namespace {

using testkit::MapObject;
using testkit::TestMap;

// Builds the property list of a map object: an array of objects that each hold a name and a value,
// in the order given.
nlohmann::json Props(std::initializer_list<std::pair<const char*, nlohmann::json>> kv) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& [k, v] : kv) a.push_back({{"name", k}, {"value", v}});
    return a;
}

// Shared steps for tests that drive the HUD on a small floor. A test enters a floor, sets tool
// counts in the game data, has the buttons refreshed and then presses them, either directly
// through Press or on the map through Pointer.
class ToolBar : public testkit::FloorTest {
protected:
    // Floor `id` (6 x 3) with these enemies, entered with the HUD open.
    void Enter(int id, std::vector<MapObject> enemies, bool quiet = true) {
        TestMap m;
        m.roomId = id;
        m.w = 6;
        m.upDoor = "";
        m.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}};
        for (MapObject& e : enemies) m.objects.push_back(e);
        // The map has to be written before EnterFloor, which enters the floor by its id.
        WriteMap(m);
        if (quiet) StartQuiet();
        EnterFloor(id);
        // A HUD that is already open is kept, so a second Enter in the same running game does not
        // open another one.
        if (!PanelManager::IsOpen<GamePanel>()) {
            InFrame([] { PanelManager::Open<GamePanel>({}); });
            Step(2);
        }
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(CurrentRoom(), id);
    }
    // Gives null when the HUD is closed, has no item or lacks that tool. Most callers use the
    // result unchecked, so the kind must match a child of LPanel/Tools.
    ItemButton* Button(const std::string& kind) {
        GamePanel* hud = PanelManager::Get<GamePanel>();
        GameObject* o = hud && hud->item ? hud->item->Find("LPanel/Tools/" + kind) : nullptr;
        return o ? o->GetComponent<ItemButton>() : nullptr;
    }
    void Press(const std::string& kind) {
        ItemButton* b = Button(kind);
        ASSERT_NE(b, nullptr) << kind;
        // Calls the button's handler directly within a frame, without going through the pointer,
        // so a press here cannot also count as a click on the map.
        InFrame([b] { b->MsgTo(); });
        Step();
    }
    // Collected anew on each call, in child order, so the list follows a change of floor. A floor
    // without an enemy parent gives an empty list.
    std::vector<BaseEnemy*> Enemies() {
        std::vector<BaseEnemy*> out;
        GameObject* g = Room()->enemyParent.get();
        for (size_t i = 0; g && i < g->ChildCount(); ++i) out.push_back(g->Child(i)->GetComponent<BaseEnemy>());
        return out;
    }
    // The pointer of the next frames: goes down on a cell, stays down, comes up on a cell.
    struct Pointer : FrameHost {
        // One-shot flags: PollInput turns each into a single frame's edge and clears both. Between
        // the two edges it leaves pointerHeld alone, which is what keeps the pointer down.
        bool down = false, up = false;
        Vec2 at;
        void PollInput(World& world) override {
            Input& in = world.input();
            in.pointer = at;
            if (down) in.pressed = in.pointerHeld = true;
            if (up) {
                in.released = true;
                in.pointerHeld = false;
            }
            down = up = false;
        }
    };
    // Converts with the camera as it stands at the call, so each press and release works out its
    // own screen point. A floor with a main camera must be up.
    static Vec2 Screen(int x, int y) { return Camera::Main()->WorldToScreen({static_cast<float>(x), static_cast<float>(y), 0}); }
    void PointerDown(Pointer& p, int x, int y) {
        p.at = Screen(x, y);
        // Position and flag are set before the step because PollInput reads them during that
        // frame.
        p.down = true;
        Step();
    }
    void PointerUp(Pointer& p, int x, int y) {
        p.at = Screen(x, y);
        p.up = true;
        Step();
    }
    // Places an enemy on row 1, named after its column, so one enemy per column keeps the names
    // distinct. A bat is the same kind of object with its display name overridden, which is enough
    // for the manual to list it apart from the slimes.
    static MapObject Slime(int x, int hp = 35, bool bat = false) {
        return {"enemyParent",
                "GreenSlime",
                "S" + std::to_string(x),
                x,
                1,
                bat ? Props({{"data.currHp", hp}, {"data.myName", "小蝙蝠"}}) : Props({{"data.currHp", hp}})};
    }
};

TEST_F(ToolBar, TheFirstButtonIsSelectedSilentlyAndTheOthersOnlyWhenPressed) {
    Enter(3, {});
    ItemButton* first = Button("Monster");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isFirst) << "used up by the initial selection";
    GameObject* green = first->greenGuide.get();
    ASSERT_NE(green, nullptr);
    // The guide is a single object that moves from button to button. That is why the pointer taken
    // here is still good after the next press, when its parent has changed.
    EXPECT_EQ(green->parent(), first->gameObject());
    EXPECT_EQ(green->SiblingIndex(), 1);
    EXPECT_TRUE(green->activeSelf());
    GamePanel* hud = PanelManager::Get<GamePanel>();
    EXPECT_EQ(hud->itemName->text, "怪物手册");
    EXPECT_FALSE(PanelManager::IsOpen<EnemyInfoPanel>());
    // Empties the record of played effects, so that the count at the end covers the press alone.
    AudioOut::Instance().TakeEffectsPlayed();
    Press("MagicSword");
    EXPECT_EQ(green->parent(), Button("MagicSword")->gameObject());
    EXPECT_EQ(hud->itemName->text, "魔法剑");
    EXPECT_EQ(hud->itemIcon->picture.asset, Button("MagicSword")->gameObject()->Find("Icon")->GetComponent<Image>()->picture.asset);
    EXPECT_EQ(AudioOut::Instance().TakeEffectsPlayed().size(), 1u) << "a press clicks";
}

TEST_F(ToolBar, ACountMessageOfAnotherKindKeepsTheCountButForgetsTheMarkers) {
    Enter(3, {});
    // Writing the count straight into the data tells no button about it. Changing it by 0
    // afterwards leaves it at 1 and sends the message that updates the button.
    gm()->data.bombNum = 1;
    InFrame([this] { gm()->ChangeItemBomb(0); });
    Step();
    ItemButton* bomb = Button("Bomb");
    EXPECT_EQ(bomb->Count(), 1);
    Press("Bomb");
    ASSERT_TRUE(bomb->obj);
    // Keeps its own pointer to the markers, since the button is about to drop its reference.
    GameObject* set = bomb->obj.get();
    // The bomb button hears the transfer's message too: it leaves its own count alone but lets go
    // of its markers.
    InFrame([this] { gm()->ChangeItemTransfer(0); });
    Step();
    EXPECT_EQ(bomb->Count(), 1);
    EXPECT_FALSE(bomb->obj) << "forgotten";
    EXPECT_TRUE(set->activeSelf()) << "the shown set runs on until it closes";
}

TEST_F(ToolBar, OnTheHiddenRoomEveryPressIsRefusedWithANotice) {
    Enter(61, {});
    gm()->data.bombNum = 1;
    // Bomb and watch are owned here, so a refusal comes from the room and not from an empty count.
    // The room is checked before ownership: Fly is given no count in this test and still brings up
    // the room's notice.
    gm()->data.stairNum = 1;
    InFrame([this] {
        gm()->ChangeItemBomb(0);
        gm()->ChangeItemStair(0);
    });
    Step();
    // Entering the room already holds the map, so later checks compare with this value instead of
    // with zero.
    const int32_t held = gm()->sceneClickNum;  // the room's greeting
    for (const char* kind : {"Bomb", "Fly"}) {
        Press(kind);
        EXPECT_EQ(LastNotice(), "此处<color=red> 无法 </color>进行操作") << kind;
        EXPECT_FALSE(Button(kind)->obj) << kind;
    }
    EXPECT_EQ(gm()->sceneClickNum, held) << "no markers took the map";
    // The floor watch is refused like the rest: it does not open behind the refusal.
    Press("Stair");
    EXPECT_EQ(LastNotice(), "此处<color=red> 无法 </color>进行操作");
    Step(2);
    EXPECT_FALSE(PanelManager::IsOpen("StairPanel"));
    EXPECT_EQ(gm()->sceneClickNum, held);
}

TEST_F(ToolBar, AToolNotOwnedIsGreyedAndAPressThatWouldActSaysSo) {
    struct Case {
        const char* kind;
        const char* notice;  // null: a tool that never acts on a press stays silent
    } cases[] = {
        {"Monster", "还没有<color=yellow> 怪物手册 </color>"},
        {"Stair", "还没有<color=yellow> 楼层怀表 </color>"},
        {"Bomb", "还没有<color=yellow> 炸弹 </color>"},
        {"Transfer", "还没有<color=yellow> 传送卷轴 </color>"},
        {"Fly", nullptr},
        {"MagicShield", nullptr},
    };
    Enter(3, {});
    auto iconAlpha = [this](const char* kind) { return Button(kind)->gameObject()->Find("Icon")->GetComponent<Image>()->color.a; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(Button(c.kind)->Count(), 0);
        EXPECT_LT(iconAlpha(c.kind), 1.0f) << "greyed while none is owned";
        // Puts a known text in place as the last notice. A tool that stays silent leaves it there,
        // which is how the rows with a null notice are checked.
        TipManager::Instance()->CreateInfo("before");
        Press(c.kind);
        EXPECT_EQ(LastNotice(), c.notice ? c.notice : "before");
        Step(2);
        EXPECT_FALSE(PanelManager::IsOpen<EnemyInfoPanel>());
        EXPECT_FALSE(PanelManager::IsOpen("StairPanel"));
        EXPECT_FALSE(Button(c.kind)->obj) << "no markers";
        EXPECT_EQ(PanelManager::Get<GamePanel>()->itemName->text, Button(c.kind)->myName) << "still selected and described";
    }
    gm()->data.bombNum = 1;
    InFrame([this] { gm()->ChangeItemBomb(0); });
    Step();
    EXPECT_EQ(iconAlpha("Bomb"), 1.0f) << "owned: shown in full";
    Press("Bomb");
    EXPECT_TRUE(Button("Bomb")->obj) << "an owned tool acts";
}

TEST_F(ToolBar, TheManualListsDistinctLivingEnemiesAndSizesItsList) {
    struct Case {
        const char* what;
        std::vector<MapObject> enemies;
        std::vector<std::string> hps;
    };
    // Two enemies share a row when both name and HP match: 35, 35, 20, 35 gives rows 35 and 20. In
    // the last case the slimes' rows stand together and the bat follows, although it stands
    // between them on the floor.
    const Case cases[] = {
        {"three unhurt slimes and a wounded one", {Slime(1), Slime(2), Slime(3, 20), Slime(4)}, {"35", "20"}},
        {"no enemies", {}, {}},
        {"a bat between slimes", {Slime(1), Slime(2, 30, true), Slime(3, 12)}, {"35", "12", "30"}},
    };
    // Each case gets a floor number of its own.
    int id = 4;
    for (const Case& k : cases) {
        Enter(id++, k.enemies);
        gm()->data.monsterNum = 1;
        InFrame([this] { gm()->ChangeItemMonsterNum(0); });
        Step();
        const int32_t held = gm()->sceneClickNum;
        Press("Monster");
        EnemyInfoPanel* panel = PanelManager::Get<EnemyInfoPanel>();
        ASSERT_NE(panel, nullptr) << k.what;
        ASSERT_NE(panel->slotParent, nullptr);
        std::vector<std::string> hps;
        // Child 0 is the hidden template that the rows are made from, so the rows start at 1.
        for (size_t i = 1; i < panel->slotParent->ChildCount(); ++i)
            hps.push_back(panel->slotParent->Child(i)->Find("Hp/Text")->GetComponent<Text>()->text);
        EXPECT_EQ(hps, k.hps) << k.what;
        EXPECT_FALSE(panel->slot->activeSelf());
        // Each row takes 110 and the list adds 20: two rows give 240, three give 350 and an empty
        // list still keeps 20.
        EXPECT_FLOAT_EQ(panel->slotParent->rect->size.y, static_cast<float>(k.hps.size()) * 110 + 20) << k.what;
        EXPECT_EQ(gm()->sceneClickNum, held + 1) << "the manual holds the map";
        EXPECT_EQ(gm()->data.monsterNum, 1);
        InFrame([panel] { panel->CloseButton(); });
        StepSeconds(0.2f);
        EXPECT_FALSE(PanelManager::IsOpen<EnemyInfoPanel>());
        EXPECT_EQ(gm()->sceneClickNum, held);
        // Drops the whole scene, so the next case starts its own. Pointers taken in this pass,
        // such as panel, must not be used after this.
        world_.reset();
    }
}

TEST_F(ToolBar, DeadEnemiesAreNeverListed) {
    Enter(4, {Slime(1, 3), Slime(2)});
    // 3 HP less 5 falls below zero and kills the first slime. The assertion on isDie makes sure
    // the floor has recorded the death before the manual is opened.
    Enemies()[0]->ChangeHp(-5);
    Step();
    ASSERT_TRUE(Room()->data.enemyData[0].isDie);
    gm()->data.monsterNum = 1;
    InFrame([this] { gm()->ChangeItemMonsterNum(0); });
    Step();
    Press("Monster");
    EnemyInfoPanel* panel = PanelManager::Get<EnemyInfoPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->slotParent->ChildCount(), 2u) << "the template and one row";
    EXPECT_EQ(panel->slotParent->Child(1)->Find("Hp/Text")->GetComponent<Text>()->text, "35");
}

TEST_F(ToolBar, OverlaysSwitchedOnStayOnOnTheNextFloor) {
    Enter(5, {Slime(2), Slime(3)});
    // Looks the enemies up at each call, so the same lambda serves both floors.
    auto shown = [this] {
        std::vector<bool> out;
        for (BaseEnemy* e : Enemies()) out.push_back(e->info.get() && e->info.get()->activeSelf());
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false}));
    GamePanel* hud = PanelManager::Get<GamePanel>();
    auto* sw = hud->item->Find("RPanel/ShowInfo")->GetComponent<ShowInfoButton>();
    ASSERT_NE(sw, nullptr);
    EXPECT_TRUE(sw->closeButton.get()->activeSelf());
    EXPECT_FALSE(sw->openButton.get()->activeSelf());
    // Each button shows the present state and its handler leaves it: closeButton is visible while
    // the overlays are off, and Close switches them on. Open does the reverse.
    InFrame([sw] { sw->Close(); });
    EXPECT_TRUE(gm()->data.isOpenEnemyInfo);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true}));
    EXPECT_FALSE(sw->closeButton.get()->activeSelf());
    EXPECT_TRUE(sw->openButton.get()->activeSelf());
    // Another floor: its overlays are authored hidden, and the set-up switches them on.
    TestMap next;
    // The second floor is written by hand because Enter would start the game over, while this test
    // needs the running game with its switch still on. The HUD stays open across the change, so sw
    // is used again below.
    next.roomId = 6;
    next.w = 6;
    next.upDoor = "";
    next.objects = {{"stairParent", "DownStair", "DownStair", 0, 0}, Slime(4)};
    WriteMap(next);
    EnterFloor(6);
    Step(2);
    ASSERT_EQ(CurrentRoom(), 6);
    EXPECT_EQ(shown(), (std::vector<bool>{true}));
    InFrame([sw] { sw->Open(); });
    EXPECT_FALSE(gm()->data.isOpenEnemyInfo);
    EXPECT_EQ(shown(), (std::vector<bool>{false}));
    EXPECT_TRUE(sw->closeButton.get()->activeSelf());
}

TEST_F(ToolBar, ACoinPaysOnlyWhenItHomesInOnTheHero) {
    Enter(3, {});
    HeroTo(2, 1);
    int32_t before = gm()->data.coin;
    GameObject* coin = nullptr;
    InFrame([&] { coin = gm()->CreateEff(gm()->dropCoin.asset, HeroPos()); });
    ASSERT_NE(coin, nullptr);
    auto* drop = coin->GetComponent<DropCoin>();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->value, 1);
    // Burst and rest last at most 0.2 + 0.4 s; the coin lies on the hero the whole time.
    int frames = 0;
    // The burst would carry the coin away, so it is put back on the hero before each frame. That
    // leaves its state as the one thing that can hold back the payment. The limit of 60 ends the
    // loop if the coin never opens.
    while (!drop->CanCollect() && frames < 60) {
        coin->SetPosition(HeroPos());
        Step();
        ++frames;
        if (!drop->CanCollect()) {
            EXPECT_EQ(gm()->data.coin, before) << "not in burst or rest";
        }
    }
    ASSERT_TRUE(drop->CanCollect());
    // At 60 frames a second 0.6 s is 36 frames, and the bound leaves one to spare.
    EXPECT_LE(frames, 37);
    StepSeconds(0.1f);
    EXPECT_FALSE(coin->activeSelf()) << "back in the pool";
    EXPECT_EQ(gm()->data.coin, before + 1);
    // Taken again from the pool, it scatters afresh.
    InFrame([&] { coin = gm()->CreateEff(gm()->dropCoin.asset, {4, 1, 0}); });
    // drop still points at the first coin's component, so the checks on it rely on the pool
    // handing out the same object again.
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_FALSE(drop->CanCollect());
    EXPECT_TRUE(drop->motion.isRun || drop->motion.dir == Vec3(0, 0, 0));
}

// Choosing a cell uses the press, and the markers close while the pointer is still down. The
// release then reaches a map that accepts clicks again, and it must not be read as the end of a
// tap that sends the hero walking.
TEST_F(ToolBar, APressThatChoosesACellIsNoWalkOrderWhenReleasedAfterTheMarkersHaveGone) {
    struct Case {
        const char* kind;
        int releaseX;  // where the pointer comes up, on row 1; it went down on (4, 1)
        int heroX;     // where the hero stands at the end
    };
    // The bomb leaves the hero where he was; the transfer puts him on the chosen cell, and a drag
    // to another cell before the release is no walk order either.
    for (const Case& k : {Case{"Bomb", 4, 1}, Case{"Transfer", 2, 4}}) {
        Enter(3, {});
        HeroTo(1, 1);
        gm()->data.bombNum = 1;
        gm()->data.transferNum = 1;
        InFrame([this] {
            gm()->ChangeItemBomb(0);
            gm()->ChangeItemTransfer(0);
        });
        Pointer pointer;
        // The host is a local variable, so it has to be detached before the pass ends, or the
        // world would go on polling a destroyed object.
        w().SetHost(&pointer);
        Press(k.kind);
        ASSERT_TRUE(Button(k.kind)->obj) << k.kind;
        // Taken before the press, because the button may let go of its markers once the tool is
        // used.
        GameObject* set = Button(k.kind)->obj.get();
        PointerDown(pointer, 4, 1);
        StepSeconds(0.3f);  // held past the close delay
        EXPECT_FALSE(set->activeSelf()) << k.kind << ": used and closed while the pointer is down";
        // Confirms that the map is open again before the release; otherwise the release would be
        // ignored for another reason and the checks below would prove nothing.
        EXPECT_TRUE(gm()->canSceneClick) << k.kind;
        PointerUp(pointer, k.releaseX, 1);
        StepSeconds(0.5f);
        EXPECT_FALSE(hero()->HasPath()) << k.kind;
        EXPECT_EQ(HeroPos(), (Vec3{static_cast<float>(k.heroX), 1, 0})) << k.kind;

        // The next press is an ordinary tap again.
        PointerDown(pointer, 3, 1);
        PointerUp(pointer, 3, 1);
        // Long enough for either walk: two cells from column 1 after the bomb, one cell from
        // column 4 after the transfer.
        StepSeconds(1.0f);
        EXPECT_FALSE(hero()->HasPath()) << k.kind;
        EXPECT_EQ(hero()->CellX(), 3) << k.kind << ": a later tap walks";
        EXPECT_EQ(hero()->CellY(), 1) << k.kind;
        w().SetHost(nullptr);
        // Restarts the fixture by hand so that the second tool begins with a fresh game. SetUp
        // must follow, because the framework runs its own TearDown once more after the test.
        TearDown();
        SetUp();
    }
}

}  // namespace
