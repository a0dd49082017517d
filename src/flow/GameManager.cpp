// The game manager: records, floors, game entry, map block, effects; the hero's inventory is
// changed through the ledger and its results are posted here.
#include "flow/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/AudManager.h"
#include "core/EventManager.h"
#include "core/PanelManager.h"
#include "core/PoolManager.h"
#include "core/ResManager.h"
#include "core/TipManager.h"
#include "floors/AStar.h"
#include "floors/FloorFade.h"
#include "floors/SceneDataSetting.h"
#include "floors/SceneManager.h"
#include "flow/GameScreens.h"
#include "hero/CheckManager.h"
#include "hero/Player.h"
#include "items/CollPlayer.h"
#include "items/DropCoin.h"
#include "npcs/SayPanel.h"
#include "platform/Instantiate.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "save/GameSavePanel.h"
#include "save/SaveCommit.h"
#include "save/SaveManager.h"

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
    // The panel manager learns the battle rule and the tap target to forget from here; it
    // never reaches up for them. The hooks hold a weak reference: a manager gone leaves no rule.
    WeakRef<GameManager> self(this);
    PanelManager::Init({.mayOpen = [self] { return !self || !self->isBattle; },
                        .onAnyClose =
                            [self] {
                                if (self && self->player) self->player->currEndPos = {-1, -1, 0};
                            }});
    AudManager::Bind([self]() -> AudManager::Switches {
        if (!self) return {};
        GameData& g = self->gameData;
        return {&g.openBgm, &g.openAud, &g.oriBgmVolum};
    });
    AStar::Instance()->hasFly = [this] { return data.hasFly; };
}

void GameManager::Start() {
    Load();
    GameScreens::OpenMainMenu();
}

void GameManager::Update(float) {
    const Input& in = world().input();
    if (in.KeyPressed("Escape")) PanelManager::CloseTopmostByButton();
    // Take-back keys only mean something in a game on a floor.
    if ((in.KeyPressed("Z") || in.KeyPressed("Backspace")) && currLv && GameScreens::HudOpen()) Undo();
    EventManager::Update();
}

double GameManager::WakeAfter() const { return EventManager::MsgNum() > 0 && EventManager::QueueLength() > 0 ? 0 : kNever; }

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
    placeCompanion = true;
}

void GameManager::Save() {
    if (Player* p = player.get()) {
        data.hp = p->hp;
        data.attack = p->attack;
        data.armor = p->armor;
    }
    // Every save point writes the whole game as one commit: the hero's record, the floor he
    // stands on and the settings. Saved apart, a crash between them brings back a floor's
    // pickups while their effect stays, or undoes a fight and keeps the enemy dead.
    MainData saved = data;
    // So is the blast of an enemy that explodes as it dies, which reaches the hero at the next
    // contact step: saved without it, a crash in between would spare him the loss.
    if (Player* p = player.get())
        saved.hp = static_cast<int32_t>(std::clamp<int64_t>(int64_t{saved.hp} + CollPlayer::PendingHeroChange(*p), INT32_MIN, INT32_MAX));
    // Coins still on their way count as paid: the kill that dropped them is in this save. They
    // land later without anything added twice, since the live count only grows on landing.
    saved.coin = static_cast<int32_t>(std::clamp<int64_t>(int64_t{saved.coin} + DropCoin::InFlightValue(), INT32_MIN, INT32_MAX));
    SaveCommit commit;
    commit.Add(saved, "", "MainData");
    if (SceneDataSetting* floor = SceneManager::Exists() ? SceneManager::CurrentData() : nullptr; floor && floor->IsSetUp())
        commit.Add(floor->data, "", floor->FileName());
    SaveManager* sm = SaveManager::Instance();
    if (!sm->settingsRefused) commit.Add(gameData, "Game", "GameData");
    sm->Commit(commit);
}

bool GameManager::SaveOnQuit() {
    // Only a game in progress: the menu holds no floor, and its record was saved on leaving.
    if (!currLv.get()) return false;
    SceneDataSetting* setting = SceneManager::Exists() ? SceneManager::CurrentData() : nullptr;
    if (!setting || !setting->IsSetUp()) return false;
    // As a floor change leaves it: the floor to come back to from the treasure room, then the
    // whole game in one commit.
    if (setting->roomId != 61) data.oriLv = setting->roomId;
    Save();
    return true;
}

void GameManager::CreateLv(int id) {
    // One floor at a time: a request while the previous one is still being built is dropped.
    if (buildingLv_) return;
    if (isOpenTest) id = testLv;
    // Destroying the floor being played for a floor that cannot be built would strand the hero.
    if (!HasLv(id)) {
        Log::Write("楼层不存在：Lv/Lv" + std::to_string(id));
        return;
    }
    StopHero();
    UnlockLv();
    buildingLv_ = true;
    StartRoutine(CreateLvRoutine(id));
}

void GameManager::StopHero() {
    if (CheckManager::Exists()) CheckManager::Instance()->HideAllCheck();
    if (Player* p = player.get()) {
        p->StopMove(true);
        // The next tap on the cell he was heading for is a new tap, not a repeat.
        p->currEndPos = {-1, -1, 0};
    }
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
    // The floors left behind (and those the stairs panel previewed) keep no parsed copy: the
    // walk through many floors stays as small as one floor.
    Resources::Instance().ReleaseTemplates("Lv/");
    Resources::Instance().ReleasePictures();
}

bool GameManager::HasLv(int id) const {
    if (isOpenTest) id = testLv;
    return ResManager::LoadObj<Template>("Lv/Lv" + std::to_string(id)) != nullptr;
}

void GameManager::UnlockLv() {
    if (GameObject* lv = currLv.get()) {
        SceneDataSetting* setting = SceneManager::CurrentData();
        if (setting && setting->roomId != 61) data.oriLv = setting->roomId;
        DropCoin::CreditInFlight();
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
    undo.Clear();
    OpenFloorFade(static_cast<int>(data.quitLv), true);
    co_await Seconds{0.5f};
    GameScreens::CloseHud();
    GameScreens::OpenHud();
    GameScreens::CloseMainMenu();
    PanelManager::Close<GameSavePanel>();
    UpdateBaseUI();
    auto lv = std::make_unique<GameLvInfoMsg>();
    lv->id = data.quitLv;
    EventManager::AddMsg(std::move(lv));
    CanClick();
}

void GameManager::KeepUndo(UndoKind kind, int32_t enteredRoom, std::optional<Vec3> spot) {
    SceneDataSetting* floor = currLv ? SceneManager::CurrentData() : nullptr;
    Player* p = player.get();
    if (!floor || !p) return;
    UndoState s;
    s.kind = kind;
    s.data = data;
    s.data.hp = p->hp;
    s.data.attack = p->attack;
    s.data.armor = p->armor;
    s.roomId = floor->roomId;
    Vec3 at = p->gameObject()->Position();
    s.heroPos = spot ? *spot : Vec3{static_cast<float>(RoundHalfEven(at.x)), static_cast<float>(RoundHalfEven(at.y)), at.z};
    s.isUp = isUp;
    s.rooms.push_back({floor->roomId, floor->data});
    if (enteredRoom > 0 && enteredRoom != floor->roomId) {
        // The floor to be entered as its file holds it now (a fresh record when never entered).
        RoomData entered;
        if (auto d = SaveManager::Instance()->Load<RoomData>("Room" + std::to_string(enteredRoom))) entered = std::move(*d);
        s.rooms.push_back({enteredRoom, std::move(entered)});
    }
    undo.Push(std::move(s));
}

bool GameManager::CanUndo() const { return !undo.Empty() && !isBattle && !buildingLv_ && currLv && canSceneClick; }

void GameManager::Undo() {
    if (!CanUndo()) {
        TipManager::Instance()->CreateInfo(undo.Empty() ? "没有可以<color=yellow> 回退 </color>的操作" : "现在<color=red> 无法回退 </color>");
        return;
    }
    UndoState s = std::move(*undo.Pop());
    Player* p = player.get();
    if (p) {
        p->StopMove(false);
        p->currEndPos = {-1, -1, 0};
        // Out of the world until the floor is rebuilt: nothing may touch him on the way.
        p->gameObject()->SetActive(false);
    }
    if (CheckManager::Exists()) CheckManager::Instance()->HideAllCheck();
    DropCoin::DiscardInFlight();
    // The floor goes unsaved: its record is about to be replaced.
    if (GameObject* lv = currLv.get()) world().Destroy(lv);
    currLv = nullptr;
    // Time played is not taken back.
    const float timer = data.timer;
    const int64_t playTimer = data.playTimer;
    data = std::move(s.data);
    data.timer = timer;
    data.playTimer = playTimer;
    if (p) {
        p->hp = data.hp;
        p->attack = data.attack;
        p->armor = data.armor;
        if (GameObject* dragon = p->drogenFollow.get()) dragon->SetActive(data.drogenEnterTeam);
    }
    // The kept records land as one commit, like any save point; the floor being left is not in
    // it (its record is the one kept), so nothing of the decision taken back survives a crash.
    SaveManager* sm = SaveManager::Instance();
    SaveCommit commit;
    commit.Add(data, "", "MainData");
    for (UndoRoom& r : s.rooms) commit.Add(r.data, "", "Room" + std::to_string(r.roomId));
    if (!sm->settingsRefused) commit.Add(gameData, "Game", "GameData");
    sm->Commit(commit);
    isUp = s.isUp;
    arrivalSpot = s.heroPos;
    placeCompanion = true;
    buildingLv_ = true;
    StartRoutine(RebuildLvRoutine(s.roomId));
    UpdateBaseUI();
    for (const HeroLedger::ToolRow& t : HeroLedger::Tools()) Post(Ledger().ChangeTool(t.type, 0));
    TipManager::Instance()->CreateInfo(UndoRing::Notice(s.kind));
}

Routine GameManager::RebuildLvRoutine(int id) {
    // The same road as a floor change, without the transition: the floor reads the restored
    // records as it would after a load.
    NoClick();
    struct Done {
        GameManager& gm;
        ~Done() {
            gm.buildingLv_ = false;
            gm.CanClick();
        }
    } done{*this};
    co_await NextFrame{};
    std::shared_ptr<Template> t = ResManager::LoadObj<Template>("Lv/Lv" + std::to_string(id));
    if (!t) {
        Log::Write("楼层不存在：Lv/Lv" + std::to_string(id));
        co_return;
    }
    currLv = Instantiate(world(), t.get(), lvParent.get());
    // The floor is set up two frames on (its set-up waits one frame after its first).
    for (int i = 0; i < 2; ++i) co_await NextFrame{};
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
    SayPanel::Say(SayData(speaker, std::move(lines)));
}

void GameManager::FinalWords(const std::string& speaker, std::vector<std::string> lines) {
    if (lines.empty()) {
        ClearTower();
        return;
    }
    SayData words(speaker, std::move(lines));
    words.isEnding = true;
    SayPanel::Say(words);
}

void GameManager::ClearTower() {
    data.isClear = true;
    if (SceneDataSetting* s = SceneManager::CurrentData()) s->Save();
    Save();
    GameScreens::OpenEnding();
}

HeroLedger GameManager::Ledger() {
    Player* p = player.get();
    return HeroLedger(data, p ? HeroLedger::Stats{&p->hp, &p->attack, &p->armor} : HeroLedger::Stats{});
}

void GameManager::Post(const HeroLedger::Effects& effects) {
    for (const HeroLedger::Effect& e : effects) {
        if (auto* n = std::get_if<HeroLedger::Notice>(&e)) TipManager::Instance()->CreateInfo(n->text);
        else if (auto* say = std::get_if<HeroLedger::Say>(&e)) OpenSay(say->speaker, say->lines);
        else if (std::holds_alternative<HeroLedger::StatusBar>(e)) UpdateBaseUI();
        else if (auto* t = std::get_if<HeroLedger::ToolCount>(&e)) {
            auto m = std::make_unique<UIItemNumMsg>();
            m->num = t->num;
            m->type = t->type;
            EventManager::AddMsg(std::move(m));
        } else if (std::holds_alternative<HeroLedger::Forecasts>(e)) {
            if (SceneDataSetting* s = SceneManager::CurrentData()) s->UpdateAllEnemyInfo();
        }
    }
}

void GameManager::UpdateBaseUI() { EventManager::AddMsg(std::make_unique<GameBaseInfoMsg>(Ledger().StatusMessage())); }

bool GameManager::ReKey(const std::string& color) {
    HeroLedger::Spend s = Ledger().ReKey(color);
    Post(s.effects);
    return s.spent;
}

void GameManager::AddKey(const std::string& color, int amount) { Post(Ledger().AddKey(color, amount)); }
void GameManager::ChangeAttack(int amount) { Post(Ledger().ChangeAttack(amount)); }
void GameManager::ChangeArmor(int amount) { Post(Ledger().ChangeArmor(amount)); }
void GameManager::ChangeCoin(int amount) { Post(Ledger().ChangeCoin(amount)); }
void GameManager::ChangeItem(UIItemType type, int amount) { Post(Ledger().ChangeTool(type, amount)); }
void GameManager::ChangeItemTransfer(int amount) { Post(Ledger().ChangeTool(UIItemType::Transfer, amount)); }
void GameManager::ChangeItemBomb(int amount) { Post(Ledger().ChangeTool(UIItemType::Bomb, amount)); }
void GameManager::ChangeItemFly(int amount) { Post(Ledger().ChangeTool(UIItemType::Fly, amount)); }
void GameManager::ChangeItemYZXZNum(int amount) { Post(Ledger().ChangeTool(UIItemType::YZXZ, amount)); }
void GameManager::ChangeItemStair(int amount) { Post(Ledger().ChangeTool(UIItemType::Stair, amount)); }
void GameManager::ChangeItemMaxSpeed(int amount) { Post(Ledger().ChangeTool(UIItemType::MaxSpeed, amount)); }
void GameManager::ChangeItemDoubleCoin(int amount) { Post(Ledger().ChangeTool(UIItemType::DoubleCoin, amount)); }
void GameManager::ChangeItemMonsterNum(int amount) { Post(Ledger().ChangeTool(UIItemType::Monster, amount)); }
void GameManager::ChangeItemMagicSwordNum(int amount) { Post(Ledger().ChangeTool(UIItemType::MagicSword, amount)); }
void GameManager::ChangeItemMagicShieldNum(int amount) { Post(Ledger().ChangeTool(UIItemType::MagicShield, amount)); }
void GameManager::ChangeItemBollteNum(int amount) { Post(Ledger().ChangeTool(UIItemType::Bollte, amount)); }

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
