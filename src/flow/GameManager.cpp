// The game manager: records, floors, game entry, map block, effects, hero inventory.
#include "flow/GameManager.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/PanelManager.h"
#include "core/PoolManager.h"
#include "core/ResManager.h"
#include "core/TipManager.h"
#include "floors/SceneDataSetting.h"
#include "floors/SceneManager.h"
#include "platform/Instantiate.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"
#include "save/SaveManager.h"
#include "ui/ChooseLvBlack.h"
#include "ui/GamePanel.h"
#include "ui/MainPanel.h"

REGISTER_BEHAVIOUR(GameManager);

namespace {
GameManager::Settings& Configured() {
    static GameManager::Settings s;
    return s;
}
template <class T, class... A>
std::unique_ptr<BaseMsg> Msg(A&&... a) {
    return std::make_unique<T>(std::forward<A>(a)...);
}
}  // namespace

void GameManager::Configure(const Settings& s) { Configured() = s; }

void GameManager::VisitFields(FieldVisitor& v) {
    SingletonManager::VisitFields(v);
    v.Field("isApk", isApk);
    v.Field("isOpenTest", isOpenTest);
    v.Field("testLv", testLv);
    v.Field("player", playerRef);
    v.Field("lvParent", lvParent);
    v.Field("stairData", stairData);
    v.Field("mapParent", mapParent);
    v.Field("oriMat", oriMat);
    v.Field("damageNum", damageNum);
    v.Field("dieEff", dieEff);
    v.Field("doorEff", doorEff);
    v.Field("dropCoin", dropCoin);
    v.Field("awardDesEff", awardDesEff);
    v.Field("enemyBombEff", enemyBombEff);
    v.Field("swordEff", swordEff);
    v.Field("princessDieEff", princessDieEff);
}

void GameManager::Awake() {
    SingletonManager::Awake();
    if (GameObject* p = playerRef.get()) player = p->GetComponent<Player>();
    const Settings& s = Configured();
    isApk = isApk || s.isApk;
    if (s.isOpenTest) {
        isOpenTest = true;
        testLv = s.testLv;
    }
    PanelManager::Init();
}

void GameManager::Start() {
    Load();
    PanelManager::Open<MainPanel>({});
}

void GameManager::Update(float) { EventManager::Update(); }

void GameManager::Load() {
    SaveManager* sm = SaveManager::Instance();
    if (auto d = sm->Load<MainData>("MainData")) data = std::move(*d);
    else data = MainData::Fresh();
    if (Player* p = player.get()) {
        p->hp = data.hp;
        p->attack = data.attack;
        p->armor = data.armor;
    }
    if (auto g = sm->fileHandler->Load<GameData>(sm->path, "Game", "GameData")) gameData = *g;
    else gameData = GameData::Fresh();
    if (Player* p = player.get())
        if (GameObject* dragon = p->drogenFollow.get()) dragon->SetActive(data.drogenEnterTeam);
}

void GameManager::Save() {
    if (Player* p = player.get()) {
        data.hp = p->hp;
        data.attack = p->attack;
        data.armor = p->armor;
    }
    SaveManager* sm = SaveManager::Instance();
    sm->Save(data, "MainData");
    sm->fileHandler->Save(gameData, sm->path, "Game", "GameData");
}

void GameManager::CreateLv(int id) {
    // One floor at a time: a request while the previous one is still being built is dropped.
    if (buildingLv_) return;
    if (isOpenTest) id = testLv;
    UnlockLv();
    buildingLv_ = true;
    StartRoutine(CreateLvRoutine(id));
}

Routine GameManager::CreateLvRoutine(int id) {
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{buildingLv_};
    co_await NextFrame{};
    std::string path = "Lv/Lv" + std::to_string(id);
    std::shared_ptr<Template> t = ResManager::LoadObj<Template>(path);
    if (!t) {
        Log::Write("楼层不存在：" + path);
        co_return;
    }
    currLv = Instantiate(world(), t.get(), lvParent.get());
}

void GameManager::UnlockLv() {
    if (GameObject* lv = currLv.get()) {
        SceneDataSetting* setting = SceneManager::CurrentData();
        if (setting && setting->roomId != 61) data.oriLv = setting->roomId;
        if (setting) setting->Save();
        Save();
        world().Destroy(lv);
    }
    currLv = nullptr;
}

void GameManager::LoadMapPre(int id) {
    UnLoadMap();
    StartRoutine(LoadMapRoutine(id));
}

Routine GameManager::LoadMapRoutine(int id) {
    co_await NextFrame{};
    std::shared_ptr<Template> t = ResManager::LoadObj<Template>("Lv/Lv" + std::to_string(id));
    if (!t) co_return;
    GameObject* made = Instantiate(world(), t.get(), mapParent.get());
    made->localPosition = {0, 0, 0};
    mapObj = made;
}

void GameManager::UnLoadMap() {
    if (GameObject* m = mapObj.get()) world().Destroy(m);
    mapObj = nullptr;
}

void GameManager::StartEnterGame() { StartRoutine(EnterGameRoutine()); }

Routine GameManager::EnterGameRoutine() {
    Load();
    PanelManager::Open<ChooseLvBlack>({static_cast<int>(data.quitLv), true});
    co_await Seconds{0.5f};
    PanelManager::Close("GamePanel");
    PanelManager::Open<GamePanel>({});
    PanelManager::Close("MainPanel");
    PanelManager::Close("GameSavePanel");
    UpdateBaseUI();
    auto lv = std::make_unique<GameLvInfoMsg>();
    lv->id = data.quitLv;
    EventManager::AddMsg(std::move(lv));
    CanClick();
}

void GameManager::NoClick() {
    canSceneClick = false;
    ++sceneClickNum;
}

void GameManager::CanClick() {
    --sceneClickNum;
    if (sceneClickNum <= 0) {
        sceneClickNum = 0;
        canSceneClick = true;
    }
}

void GameManager::CreateDamageNum(Vec3 pos, int amount) {
    GameObject* o = PoolManager::Instance()->GetPool(damageNum.asset);
    if (!o) return;
    o->SetPosition(pos);
    if (GameObject* num = o->Find("Num"))
        if (auto* t = num->GetComponent<Text>()) {
            t->text = std::to_string(amount);
            t->color = amount < 0 ? Color{1, 0, 0, 1} : amount == 0 ? Color{1, 1, 1, 1} : Color{0, 1, 0, 1};
        }
}

void GameManager::CreateDieEff(Vec3 pos) { CreateEff(dieEff.asset, pos); }

GameObject* GameManager::CreateEff(const std::shared_ptr<Template>& eff, Vec3 pos) {
    GameObject* o = PoolManager::Instance()->GetPool(eff);
    if (o) o->SetPosition(pos);
    return o;
}

void GameManager::OpenSay(const std::string& speaker, std::vector<std::string> lines) {
    // The dialogue panel takes the request as its one parameter.
    PanelManager::OpenByName("SayPanel", {SayData{speaker, std::move(lines)}});
}

void GameManager::UpdateBaseUI() {
    auto m = std::make_unique<GameBaseInfoMsg>();
    if (Player* p = player.get()) {
        m->hp = p->hp;
        m->attack = p->attack;
        m->armor = p->armor;
    }
    m->redKey = data.redKey;
    m->blueKey = data.blueKey;
    m->yellowKey = data.yellowKey;
    m->coin = data.coin;
    EventManager::AddMsg(std::move(m));
}

bool GameManager::ReKey(const std::string& color) {
    int32_t* count = color == "红" ? &data.redKey : color == "蓝" ? &data.blueKey : color == "黄" ? &data.yellowKey : nullptr;
    if (!count || *count <= 0) {
        UpdateBaseUI();
        return false;
    }
    --*count;
    UpdateBaseUI();
    return true;
}

void GameManager::AddKey(const std::string& color, int amount) {
    std::string n = std::to_string(amount), part;
    if (color == "红") {
        data.redKey += amount;
        part = "<color=red>" + n + " 红钥匙 </color>";
    } else if (color == "蓝") {
        data.blueKey += amount;
        part = "<color=#00FFF9>" + n + " 蓝钥匙 </color>";
    } else if (color == "黄") {
        data.yellowKey += amount;
        part = "<color=yellow> " + n + " 黄钥匙 </color>";
    }
    if (amount > 0) {
        TipManager::Instance()->CreateInfo("增加了" + part);
        if (data.isFirstGetKey) {
            data.isFirstGetKey = false;
            OpenSay("龙宝", {"1|勇者大人，拥有对应钥匙后，可以打开对应颜色的门哦", "1|就是我前面这扇门，我已经等不了，快快快"});
        }
    }
    UpdateBaseUI();
}

static void RefreshEnemyForecasts() {
    if (SceneDataSetting* s = SceneManager::CurrentData()) s->UpdateAllEnemyInfo();
}

void GameManager::ChangeAttack(int amount) {
    if (Player* p = player.get()) p->attack += amount;
    UpdateBaseUI();
    if (amount > 0) TipManager::Instance()->CreateInfo("提升了<color=red> " + std::to_string(amount) + " </color>攻击力");
    RefreshEnemyForecasts();
}

void GameManager::ChangeArmor(int amount) {
    if (Player* p = player.get()) p->armor += amount;
    UpdateBaseUI();
    if (amount > 0) TipManager::Instance()->CreateInfo("提升了<color=#00FFEF> " + std::to_string(amount) + " </color>防御力");
    RefreshEnemyForecasts();
}

void GameManager::ChangeCoin(int amount) {
    data.coin += amount;
    UpdateBaseUI();
    if (amount > 0) TipManager::Instance()->CreateInfo("增加了<color=yellow> " + std::to_string(amount) + " </color>金币");
}

void GameManager::ChangeTool(int32_t& count, int amount, UIItemType type, const char* toolName, bool* firstFlag,
                             const char* speaker, const char* line) {
    count += amount;
    if (amount > 0) {
        TipManager::Instance()->CreateInfo(std::string("获取了<color=yellow> ") + toolName + " </color> x" + std::to_string(amount));
        if (firstFlag && *firstFlag) {
            *firstFlag = false;
            OpenSay(speaker, {line});
        }
    }
    auto m = std::make_unique<UIItemNumMsg>();
    m->num = count;
    m->type = type;
    EventManager::AddMsg(std::move(m));
}

void GameManager::ChangeItemTransfer(int amount) {
    ChangeTool(data.transferNum, amount, UIItemType::Transfer, "传送卷轴", &data.isFirstTransfer, "小贴士", "1|或许可以帮你去到无法到达的地方");
}

void GameManager::ChangeItemBomb(int amount) {
    ChangeTool(data.bombNum, amount, UIItemType::Bomb, "炸弹", &data.isFirstBomb, "龙宝", "1|勇者，如果感觉过不去了，使用它就对了");
}

void GameManager::ChangeItemFly(int amount) {
    ChangeTool(data.flyNum, amount, UIItemType::Fly, "飞翔");
    if (data.flyNum > 0) data.hasFly = true;
}

void GameManager::ChangeItemYZXZNum(int amount) {
    ChangeTool(data.yzxzNum, amount, UIItemType::YZXZ, "勇者勋章");
    if (data.yzxzNum > 0) data.hasYZXZ = true;
}

void GameManager::ChangeItemStair(int amount) { ChangeTool(data.stairNum, amount, UIItemType::Stair, "楼层怀表"); }
void GameManager::ChangeItemMaxSpeed(int amount) { ChangeTool(data.maxSpeed, amount, UIItemType::MaxSpeed, "速鞋"); }
void GameManager::ChangeItemDoubleCoin(int amount) { ChangeTool(data.doubleCoin, amount, UIItemType::DoubleCoin, "双倍金币"); }
void GameManager::ChangeItemMonsterNum(int amount) { ChangeTool(data.monsterNum, amount, UIItemType::Monster, "怪物手册"); }
void GameManager::ChangeItemMagicSwordNum(int amount) { ChangeTool(data.magicSword, amount, UIItemType::MagicSword, "魔法剑"); }
void GameManager::ChangeItemMagicShieldNum(int amount) { ChangeTool(data.magicShield, amount, UIItemType::MagicShield, "魔法盾"); }
void GameManager::ChangeItemBollteNum(int amount) { ChangeTool(data.bollteNum, amount, UIItemType::Bollte, "仙中瓶"); }

void GameManager::CalculatePlayerTimer() {
    data.timer += world().deltaTime();
    data.playTimer = SaturatingRound(data.timer);
}

Vec3 GameManager::ChangeTimer(int64_t timer) {
    int64_t hours = timer / 3600, minutes = timer / 60 - hours * 60, seconds = timer % 60;
    return {static_cast<float>(hours), static_cast<float>(minutes), static_cast<float>(seconds)};
}

std::string GameManager::TimerText(int64_t timer) {
    int64_t hours = timer / 3600, minutes = timer / 60 - hours * 60, seconds = timer % 60;
    return std::to_string(hours) + " 时 " + std::to_string(minutes) + " 分 " + std::to_string(seconds) + " 秒";
}
