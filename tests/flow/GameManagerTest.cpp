// The game manager in the real scene: start-up records, saving, the floor lifecycle and its
// preview, entering a saved game, the map-block count, damage numbers and the per-frame pump.
#include <gtest/gtest.h>

#include "core/PanelManager.h"
#include "core/PoolManager.h"
#include "core/SceneFixture.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "save/FileHandler.h"

namespace {

using testkit::Contains;
using testkit::Tap;
using Names = std::vector<std::string>;

nlohmann::json Floor(int roomId) {
    return {{"template", "Templates/Floor"}, {"name", "Lv" + std::to_string(roomId)}, {"pos", {2, 1, 0}}, {"fields", {{"roomId", roomId}}}};
}

class FlowGameManager : public testkit::SceneTest {
protected:
    // Floors 7 and 61 of a test tower, beside the shipped floor 1.
    void WriteFloors() {
        WriteContent("Lv/Lv7", Floor(7));
        WriteContent("Lv/Lv61", Floor(61));
    }
    int CurrentRoom() {
        if (!SceneManager::Exists()) return -1;
        SceneDataSetting* s = SceneManager::Instance()->data.get();
        return s ? s->roomId : -1;
    }
    // CreateLv from inside a frame, then the frames the floor needs to be built and set up.
    void EnterFloor(int id) {
        InFrame([this, id] { gm()->CreateLv(id); });
        Step(3);
    }
    Text* HudText(const char* childPath) {
        BasePanel* hud = PanelManager::Get("GamePanel");
        GameObject* o = hud && hud->item ? hud->item->Find(childPath) : nullptr;
        return o ? o->GetComponent<Text>() : nullptr;
    }
    std::string Hud(const char* childPath) {
        Text* t = HudText(childPath);
        return t ? t->text : "<missing>";
    }
};

// ---- start-up, loading and saving ----

TEST_F(FlowGameManager, StartUpWithoutFilesGivesFreshRecordsAndOpensTheMenu) {
    Start();
    const MainData& d = gm()->data;
    EXPECT_EQ(d.hp, 110);
    EXPECT_EQ(d.attack, 10);
    EXPECT_EQ(d.armor, 10);
    EXPECT_EQ(d.quitLv, 1);
    EXPECT_TRUE(d.isNew);
    ASSERT_EQ(d.unlockLv.size(), MainData::kUnlockLvCount);
    EXPECT_TRUE(d.unlockLv[0]);
    EXPECT_FALSE(d.unlockLv[1]);
    ASSERT_NE(hero(), nullptr);
    EXPECT_EQ(hero()->hp, 110);
    EXPECT_EQ(hero()->attack, 10);
    EXPECT_EQ(hero()->armor, 10);
    EXPECT_TRUE(gm()->gameData.openBgm);
    EXPECT_TRUE(gm()->gameData.openAud);
    EXPECT_FLOAT_EQ(gm()->gameData.oriBgmVolum, 0.2f);
    EXPECT_EQ(PanelManager::OpenNames(), (Names{"MainPanel"}));
    EXPECT_FALSE(gm()->currLv);
}

TEST_F(FlowGameManager, StartUpLoadsSlotOneAndTheDeviceSettings) {
    WriteData("Data1/MainData", {{"hp", 321}, {"attack", 45}, {"armor", 23}, {"coin", 7}, {"drogenEnterTeam", true}});
    WriteData("Game/GameData", {{"openBgm", true}, {"oriBgmVolum", 0.35}, {"openAud", false}, {"isJumpDamageNum", true}});
    BuildScene();
    GameObject* dragon = w().FindActive("Map")->Find("Dragon");
    ASSERT_NE(dragon, nullptr);
    EXPECT_FALSE(dragon->activeSelf());
    Step();
    EXPECT_EQ(gm()->data.coin, 7);
    EXPECT_EQ(hero()->hp, 321);
    EXPECT_EQ(hero()->attack, 45);
    EXPECT_EQ(hero()->armor, 23);
    EXPECT_FALSE(gm()->gameData.openAud);
    EXPECT_TRUE(gm()->gameData.isJumpDamageNum);
    EXPECT_TRUE(dragon->activeSelf()) << "the companion travels with the hero";

    WriteData("Data1/MainData", {{"hp", 5}, {"drogenEnterTeam", false}});
    gm()->Load();
    EXPECT_FALSE(dragon->activeSelf());
    EXPECT_EQ(hero()->hp, 5);
}

TEST_F(FlowGameManager, SaveWritesTheSlotRecordWithTheHeroStatsAndTheSettings) {
    Start();
    hero()->hp = 77;
    hero()->attack = 12;
    hero()->armor = 9;
    gm()->data.coin = 31;
    gm()->gameData.openAud = false;
    SaveManager::Instance()->ChangeDataNum(2);
    gm()->Save();

    EXPECT_EQ(gm()->data.hp, 77);
    FileHandler files;
    std::optional<MainData> d = files.Load<MainData>(data_.string(), "Data2", "MainData");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->hp, 77);
    EXPECT_EQ(d->attack, 12);
    EXPECT_EQ(d->armor, 9);
    EXPECT_EQ(d->coin, 31);
    EXPECT_FALSE(HasData("Data1/MainData"));
    std::optional<GameData> g = files.Load<GameData>(data_.string(), "Game", "GameData");
    ASSERT_TRUE(g.has_value());
    EXPECT_FALSE(g->openAud);
    EXPECT_TRUE(g->openBgm);
}

// ---- floors ----

TEST_F(FlowGameManager, FloorIsBuiltOneFrameLaterUnderTheFloorParent) {
    Start();
    bool existedInTheSameFrame = true;
    InFrame([&] {
        gm()->CreateLv(1);
        existedInTheSameFrame = static_cast<bool>(gm()->currLv);
    });
    EXPECT_FALSE(existedInTheSameFrame);
    EXPECT_FALSE(gm()->currLv) << "the routine waits for the next frame";
    Step();
    ASSERT_TRUE(gm()->currLv);
    EXPECT_EQ(gm()->currLv->name, "Lv1");
    EXPECT_EQ(gm()->currLv->parent(), gm()->lvParent.get());
    EXPECT_EQ(gm()->lvParent.get()->PathFrom(), "Scene/Map/Lv");
    Step(3);
    EXPECT_EQ(CurrentRoom(), 1);
    EXPECT_EQ(gm()->data.quitLv, 1);
}

TEST_F(FlowGameManager, LeavingAFloorRecordsItAsTheFloorToReturnToUnlessItIsTheHiddenRoom) {
    WriteFloors();
    struct Case {
        int from, to, oriLvAfter;
    };
    for (Case c : {Case{7, 61, 7}, Case{61, 7, 33}}) {
        SCOPED_TRACE(c.from);
        world_.reset();
        Start();
        EnterFloor(c.from);
        ASSERT_EQ(CurrentRoom(), c.from);
        WeakRef<GameObject> left(gm()->currLv.get());
        gm()->data.oriLv = 33;
        InFrame([&] {
            gm()->CreateLv(c.to);
            EXPECT_EQ(gm()->data.oriLv, c.oriLvAfter);
            EXPECT_FALSE(gm()->currLv);
            EXPECT_TRUE(HasData("Data1/Room" + std::to_string(c.from))) << "the floor's state is saved on leaving";
            EXPECT_EQ(ReadData("Data1/MainData").value("oriLv", -1), c.oriLvAfter) << "and the game with it";
        });
        EXPECT_FALSE(left);
        Step(3);
        EXPECT_EQ(CurrentRoom(), c.to);
        EXPECT_EQ(gm()->lvParent.get()->ChildCount(), 1u);
    }
}

TEST_F(FlowGameManager, TestSwitchBuildsTheTestFloorWhateverIsAsked) {
    WriteFloors();
    Start();
    gm()->isOpenTest = true;
    gm()->testLv = 7;
    EnterFloor(61);
    EXPECT_EQ(CurrentRoom(), 7);
    EXPECT_EQ(gm()->currLv->name, "Lv7");
    EXPECT_EQ(gm()->currLv->localPosition, Vec3(2, 1, 0)) << "the floor keeps its own placement";
}

TEST_F(FlowGameManager, CommandLineTestFloorReachesTheSceneSettings) {
    WriteFloors();
    GameManager::Settings s;
    s.isOpenTest = true;
    s.testLv = 7;
    GameManager::Configure(s);
    Start();
    EXPECT_TRUE(gm()->isOpenTest);
    EnterFloor(1);
    EXPECT_EQ(CurrentRoom(), 7);
}

TEST_F(FlowGameManager, FloorWithoutATemplateBuildsNothingAndTheNextRequestWorks) {
    WriteFloors();
    Start();
    Log::TakeCaptured();
    EnterFloor(99);
    EXPECT_FALSE(gm()->currLv);
    EXPECT_EQ(gm()->lvParent.get()->ChildCount(), 0u);
    EXPECT_TRUE(Contains(Log::TakeCaptured(), "Lv/Lv99"));
    EnterFloor(7);
    EXPECT_EQ(CurrentRoom(), 7);
}

TEST_F(FlowGameManager, RequestWhileAFloorIsBeingBuiltIsIgnored) {
    WriteFloors();
    Start();
    InFrame([this] {
        gm()->CreateLv(7);
        gm()->CreateLv(61);
    });
    Step(3);
    EXPECT_EQ(CurrentRoom(), 7);
    EXPECT_EQ(gm()->lvParent.get()->ChildCount(), 1u);
}

TEST_F(FlowGameManager, PreviewIsReplacedOneFrameLaterAtTheOriginOfItsParentAndUnloaded) {
    // A floor whose scene service removes only itself when it is a second instance.
    WriteContent("Lv/Lv8", nlohmann::json::parse(R"({"name": "Lv8", "components": [
        {"type": "SceneManager", "isDes": false}, {"type": "SceneDataSetting", "roomId": 8}]})"));
    WriteContent("Lv/Lv9", nlohmann::json::parse(R"({"name": "Lv9", "pos": [3, 3, 0], "components": [
        {"type": "SceneManager", "isDes": false}, {"type": "SceneDataSetting", "roomId": 9}]})"));
    Start();
    GameObject* mapParent = gm()->mapParent.get();
    ASSERT_NE(mapParent, nullptr);

    gm()->UnLoadMap();  // no preview yet: nothing to do
    EXPECT_FALSE(gm()->mapObj);
    EXPECT_EQ(mapParent->ChildCount(), 0u);

    EnterFloor(8);
    ASSERT_EQ(CurrentRoom(), 8);
    InFrame([this] {
        gm()->LoadMapPre(9);
        EXPECT_FALSE(gm()->mapObj);
    });
    EXPECT_FALSE(gm()->mapObj);
    Step();
    ASSERT_TRUE(gm()->mapObj);
    GameObject* first = gm()->mapObj.get();
    EXPECT_EQ(first->name, "Lv9");
    EXPECT_EQ(first->parent(), mapParent);
    EXPECT_EQ(first->localPosition, Vec3(0, 0, 0));

    WeakRef<GameObject> hFirst(first);
    InFrame([this] { gm()->LoadMapPre(8); });
    Step(2);
    EXPECT_FALSE(hFirst);
    ASSERT_TRUE(gm()->mapObj);
    EXPECT_EQ(gm()->mapObj->name, "Lv8");
    EXPECT_EQ(mapParent->ChildCount(), 1u);
    EXPECT_EQ(CurrentRoom(), 8) << "the copy's scene service stood aside";
    EXPECT_EQ(gm()->currLv->name, "Lv8");

    InFrame([this] { gm()->UnLoadMap(); });
    EXPECT_FALSE(gm()->mapObj);
    EXPECT_EQ(mapParent->ChildCount(), 0u);
}

// A preview is a second copy of a shipped floor: only its scene service may stand aside, the copy stays.
TEST_F(FlowGameManager, PreviewOfAShippedFloorSurvivesWhileAFloorIsCurrent) {
    Start();
    EnterFloor(1);
    InFrame([this] { gm()->LoadMapPre(1); });
    Step(2);
    ASSERT_TRUE(gm()->mapObj);
    EXPECT_EQ(gm()->mapObj->parent(), gm()->mapParent.get());
    EXPECT_EQ(SceneManager::Instance()->gameObject(), gm()->currLv.get());
}

// ---- entering a saved game ----

TEST_F(FlowGameManager, EnteringAGameLoadsTheSlotAndRebuildsTheHudHalfASecondLater) {
    WriteFloors();
    WriteData("Data1/MainData", nlohmann::json::object());  // slot 2 alone would be renumbered to 1 at start-up
    WriteData("Data2/MainData", {{"hp", 250},
                                 {"attack", 31},
                                 {"armor", 17},
                                 {"coin", 40},
                                 {"redKey", 2},
                                 {"yellowKey", 3},
                                 {"blueKey", 1},
                                 {"quitLv", 7},
                                 {"bombNum", 3},
                                 {"isNew", false}});
    Start();
    BasePanel* menu = PanelManager::Get("MainPanel");
    menu->item->Find("Start")->GetComponent<Button>()->Click();
    ASSERT_TRUE(PanelManager::IsOpen("GameSavePanel"));
    Step();
    Tap<UIItemNumMsg> tools;

    SaveManager::Instance()->ChangeDataNum(2);
    gm()->StartEnterGame();
    EXPECT_EQ(hero()->hp, 250) << "the chosen slot is loaded at once";
    EXPECT_TRUE(PanelManager::IsOpen("ChooseLvBlack")) << "the transition opens at once";
    EXPECT_TRUE(gm()->isUp);
    EXPECT_FALSE(PanelManager::IsOpen("GamePanel"));

    StepSeconds(0.45f);
    EXPECT_FALSE(PanelManager::IsOpen("GamePanel"));
    EXPECT_TRUE(PanelManager::IsOpen("MainPanel"));
    StepSeconds(0.1f);
    EXPECT_TRUE(PanelManager::IsOpen("GamePanel"));
    EXPECT_FALSE(PanelManager::IsOpen("MainPanel"));
    EXPECT_FALSE(PanelManager::IsOpen("GameSavePanel"));

    Step(2);
    EXPECT_EQ(Hud("Stair/Text"), "7 层");
    EXPECT_EQ(Hud("LPanel/Hp/Text"), "250");
    EXPECT_EQ(Hud("LPanel/Attack/Text"), "31");
    EXPECT_EQ(Hud("LPanel/Armor/Text"), "17");
    EXPECT_EQ(Hud("LPanel/RedKey/Text"), "2");
    EXPECT_EQ(Hud("LPanel/YellowKey/Text"), "3");
    EXPECT_EQ(Hud("LPanel/BlueKey/Text"), "1");
    EXPECT_EQ(Hud("RPanel/Coin/Text"), "40");
    EXPECT_EQ(Hud("LPanel/Head/Text"), "勇者");

    // The status bar's refresh of every tool count announces nothing.
    for (const std::string& n : Notices()) EXPECT_EQ(n.find("获取了"), std::string::npos) << n;
    bool bombSeen = false;
    for (const UIItemNumMsg& m : tools.Take()) bombSeen = bombSeen || (m.type == UIItemType::Bomb && m.num == 3);
    EXPECT_TRUE(bombSeen);

    StepSeconds(0.5f);
    EXPECT_FALSE(PanelManager::IsOpen("ChooseLvBlack"));
    EXPECT_EQ(CurrentRoom(), 7);
    EXPECT_EQ(gm()->sceneClickNum, 0);
    EXPECT_TRUE(gm()->canSceneClick);
}

// ---- map block ----

TEST_F(FlowGameManager, MapBlockCountsNoClickAndCanClickAndNeverGoesBelowZero) {
    Start();
    struct Case {
        int startNum;
        const char* ops;  // N = NoClick, C = CanClick
        int num;
        bool canClick;
    };
    const Case cases[] = {
        {0, "C", 0, true},    {0, "NNC", 1, false}, {0, "NC", 0, true}, {0, "CCN", 1, false},
        {0, "NNCC", 0, true}, {0, "N", 1, false},   {-3, "C", 0, true}, {2, "C", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startNum) + " " + c.ops);
        gm()->sceneClickNum = c.startNum;
        gm()->canSceneClick = c.startNum <= 0;
        for (const char* op = c.ops; *op; ++op) *op == 'N' ? gm()->NoClick() : gm()->CanClick();
        EXPECT_EQ(gm()->sceneClickNum, c.num);
        EXPECT_EQ(gm()->canSceneClick, c.canClick);
    }
}

// ---- effects ----

TEST_F(FlowGameManager, DamageNumberShowsTheAmountInItsColourWhereAsked) {
    WriteContent("Fx/DamageNum", nlohmann::json::parse(R"({"name": "DamageNum", "children": [
        {"name": "Num", "components": [{"type": "Text", "text": "?"}]}]})"));
    Start();
    gm()->damageNum.asset = Resources::Instance().LoadTemplate("Fx/DamageNum");
    ASSERT_TRUE(gm()->damageNum);
    struct Case {
        int amount;
        const char* text;
        Color color;
    };
    const Case cases[] = {{-37, "-37", {1, 0, 0, 1}}, {0, "0", {1, 1, 1, 1}}, {12, "12", {0, 1, 0, 1}}};
    std::vector<GameObject*> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        gm()->CreateDamageNum({3, 4, 0}, c.amount);
        GameObject* o = PoolManager::Instance()->pools["DamageNum"].list.back().get();
        ASSERT_NE(o, nullptr);
        made.push_back(o);
        Text* t = o->Find("Num")->GetComponent<Text>();
        EXPECT_EQ(t->text, c.text);
        EXPECT_EQ(t->color, c.color);
        EXPECT_EQ(o->Position(), Vec3(3, 4, 0));
        EXPECT_EQ(o->parent(), PoolManager::Instance()->gameObject());
    }
    // A reused number gets its new text, colour and place.
    for (GameObject* o : made) o->SetActive(false);
    gm()->CreateDamageNum({1, 2, 0}, 5);
    Text* reused = made[0]->Find("Num")->GetComponent<Text>();
    EXPECT_TRUE(made[0]->activeSelf());
    EXPECT_EQ(reused->text, "5");
    EXPECT_EQ(reused->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(made[0]->Position(), Vec3(1, 2, 0));
}

TEST_F(FlowGameManager, EffectsComeFromThePoolsAtTheGivenPlace) {
    WriteContent("Fx/Puff", nlohmann::json::parse(R"({"name": "Puff"})"));
    Start();
    gm()->dieEff.asset = Resources::Instance().LoadTemplate("Fx/Puff");
    gm()->CreateDieEff({2, 5, 0});
    GameObject* die = PoolManager::Instance()->pools["Puff"].list.back().get();
    ASSERT_NE(die, nullptr);
    EXPECT_EQ(die->Position(), Vec3(2, 5, 0));
    EXPECT_EQ(die->parent(), PoolManager::Instance()->gameObject());

    die->SetActive(false);
    GameObject* again = gm()->CreateEff(gm()->dieEff.asset, {7, 1, 0});
    EXPECT_EQ(again, die);
    EXPECT_EQ(again->Position(), Vec3(7, 1, 0));
    EXPECT_EQ(gm()->CreateEff(nullptr, {0, 0, 0}), nullptr);
}

// ---- the frame loop ----

TEST_F(FlowGameManager, BusIsPumpedOncePerFrameAndLateMessagesWaitForTheNextFrame) {
    Start();
    // Created after the game manager, so its per-frame step runs after the pump.
    struct Sender : Behaviour {
        bool fired = false;
        void Update(float) override {
            if (fired) return;
            fired = true;
            EventManager::AddMsg(std::make_unique<GameLvInfoMsg>());
        }
    };
    Tap<GameLvInfoMsg> heard;
    w().CreateObject("Sender")->AddComponent<Sender>();
    Step();
    EXPECT_TRUE(heard.Take().empty());
    Step();
    EXPECT_EQ(heard.Take().size(), 1u);

    for (int i = 0; i < 12; ++i) EventManager::AddMsg(std::make_unique<GameLvInfoMsg>());
    Step();
    EXPECT_EQ(heard.Take().size(), 10u);
    Step();
    EXPECT_EQ(heard.Take().size(), 2u);
}

}  // namespace
