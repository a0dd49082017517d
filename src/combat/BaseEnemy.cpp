// The monster behaviour.
#include "combat/BaseEnemy.h"

#include "combat/EnemyDrops.h"
#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/PoolManager.h"
#include "core/ResManager.h"
#include "floors/SceneDataSetting.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"

// Keeps a monster's record, its fight forecast and its overlay in step, and plays out its death.
// Hit points and stats are read through Data(), which is the component's own record until
// UseEnemyRecord hands it a shared one. UpdateData computes the forecast from HeroSide and
// EnemySide, stores it in that record and redraws the overlay; Danger and the battle code read the
// stored total, so it has to be refreshed after stats change. Hits arrive through ChangeHp, which
// settles a death once, and DieSay speaks when the battle is over.
REGISTER_BEHAVIOUR(BaseEnemy);

namespace {
// The overlay's total: white when the enemy cannot hurt the hero, yellow when the fight is
// affordable, red when it would be refused.
constexpr Color kHarmless{1, 1, 1, 1};
constexpr Color kAffordable{1, 0.85f, 0.25f, 1};
constexpr Color kRefused{1, 0.25f, 0.25f, 1};
}  // namespace

// The keys are the names authored data uses, so renaming one cuts it off from its values. They
// fill `data`, not the shared record; the forecast results, isDie and beBombTimer are left out.
void BaseEnemy::VisitFields(FieldVisitor& v) {
    BaseCheck::VisitFields(v);
    v.Field("data.myName", data.myName);
    v.Field("data.Icon", data.Icon);
    v.Field("data.currHp", data.currHp);
    v.Field("data.maxHp", data.maxHp);
    v.Field("data.attack", data.attack);
    v.Field("data.armor", data.armor);
    v.Field("data.dropCoin", data.dropCoin);
    v.Field("data.des", data.des);
    v.Field("info", info);
    v.Field("isOneMK", isOneMK);
    v.Field("isForAttack", isForAttack);
    v.Field("isNoArmor", isNoArmor);
    v.Field("isBomb", isBomb);
    v.Field("bombHp", bombHp);
    v.Field("isBossFly", isBossFly);
    v.Field("isMagic", isMagic);
    v.Field("beBombStopTimer", beBombStopTimer);
    v.Field("isFinalBoss", isFinalBoss);
    v.Field("dieSayList", dieSayList);
}

SpriteRenderer* BaseEnemy::AniSprite() const {
    GameObject* a = gameObject()->Find("Ani");
    return a ? a->GetComponent<SpriteRenderer>() : nullptr;
}

void BaseEnemy::Awake() {
    GameManager* gm = GameManager::Instance();
    if (gm->isApk) {
        if (GameObject* light = gameObject()->Find("Light 2D")) light->SetActive(false);
        // Swapped before oriMat is taken below, so the hurt flash returns to the reduced material
        // and not to the authored one.
        if (SpriteRenderer* s = AniSprite()) s->material.asset = gm->oriMat.asset;
    }
    if (SpriteRenderer* s = AniSprite()) oriMat = s->material.asset;
    whiteMat = ResManager::LoadObj<Material>("Material/HurtMat");
    UpdateData();
}

void BaseEnemy::Update(float dt) { CalculateBeBombTimer(dt); }

void BaseEnemy::CalculateBeBombTimer(float dt) {
    if (beBombTimer > 0) beBombTimer -= dt;
}

// The pointer is kept, not copied: the record must outlive its use here, and later damage is
// written straight into it. Null goes back to the component's own `data`.
void BaseEnemy::UseEnemyRecord(EnemyData* shared) {
    // A record read from a save names its picture by path only; one that no longer loads (art
    // renamed since, an edited file) would leave the manual's row blank, so the kind's own
    // picture is shown, and saved from now on.
    if (shared && shared != &data && !shared->Icon) {
        if (!shared->Icon.path.empty()) shared->Icon.Load(Resources::Instance());
        if (!shared->Icon) shared->Icon = data.Icon;
    }
    shared_ = shared;
    UpdateData();
}

ForecastHero BaseEnemy::HeroSide() const {
    GameManager* gm = GameManager::Instance();
    ForecastHero h;
    if (const Player* p = gm->player.get()) {
        h.hp = p->hp;
        h.attack = p->attack;
        h.armor = p->armor;
    }
    h.hasYZXZ = gm->data.hasYZXZ;
    h.hasMagicShield = gm->data.magicShield > 0;
    return h;
}

// Filled by position, so the order must match ForecastEnemy's members. The stats come from the
// record in use, the special traits from this component.
ForecastEnemy BaseEnemy::EnemySide() const {
    const EnemyData& d = Data();
    return {d.currHp, d.maxHp, d.attack, d.armor, isNoArmor, isForAttack, isBomb, bombHp, isMagic};
}

void BaseEnemy::CalculateDamagePlayer() {
    Forecast f = CalculateForecast(HeroSide(), EnemySide());
    EnemyData& d = Data();
    d.attackPlayerNum = std::move(f.attackPlayerNum);
    d.attackPlayerBombOriNum = f.attackPlayerBombOriNum;
    d.damageNum = f.damageNum;
    d.towDamageNum = f.towDamageNum;
    d.towDamage = f.towDamage;
    d.attackMyNum = f.attackMyNum;
}

// Makes the same forecast test as BattleManager::StartBattle, so a red total and a refused fight
// agree. Refusal is tested first: a total of "0" still gives 2 when the battle would not be
// allowed. The total is text, hence the string comparison.
int BaseEnemy::Danger() const {
    const EnemyData& d = Data();
    ForecastHero h = HeroSide();
    ForecastEnemy e = EnemySide();
    Forecast f;
    f.attackPlayerNum = d.attackPlayerNum;
    if (!ForecastAllowsBattle(f, h.hp, HeroBlow(h, e), EnemyBlow(h, e), e.isBomb)) return 2;
    return d.attackPlayerNum == "0" ? 0 : 1;
}

Text* BaseEnemy::TextAt(const char* path) const {
    GameObject* root = info.get();
    GameObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<Text>() : nullptr;
}

void BaseEnemy::SetText(const char* path, const std::string& s) const {
    if (Text* t = TextAt(path)) t->text = s;
}

// The forecast comes first because the overlay's texts and Danger read it from the record. It is
// stored even when there is no overlay to draw.
void BaseEnemy::UpdateData() {
    CalculateDamagePlayer();
    UpdateHpUI();
    if (!info.get()) return;
    const EnemyData& d = Data();
    SetText("Damage/Num", std::to_string(d.attack));
    SetText("Armor/Num", std::to_string(d.armor));
    SetText("Coin/Num", std::to_string(d.dropCoin));
    SetText("Name", d.myName);
    Forecast f;
    f.attackPlayerNum = d.attackPlayerNum;
    f.damageNum = d.damageNum;
    SetText("DamageNum/Num", CriticalText(f));
    if (GameObject* critical = info.get()->Find("DamageNum")) critical->SetActive(GameManager::Instance()->gameData.isShowCritical);
    if (Text* t = TextAt("AttackHp/Num")) {
        t->text = d.attackPlayerNum;
        int danger = Danger();
        t->color = danger == 0 ? kHarmless : danger == 1 ? kAffordable : kRefused;
    }
}

void BaseEnemy::UpdateHpUI() {
    GameObject* root = info.get();
    if (!root) return;
    const EnemyData& d = Data();
    SetText("HpBg/Num", std::to_string(d.currHp));
    GameObject* fill = root->Find("HpBg/Fill");
    if (!fill) return;
    // With 30 of 120 hit points and a bar 2 wide, the scale is 0.25 and the offset -0.5 * 2 * 0.75
    // = -0.75; the remaining 0.5 then still begins at -1, where the full bar begins. The negated
    // test below also catches the NaN of 0 / 0.
    float amount = static_cast<float>(d.currHp) / static_cast<float>(d.maxHp);
    // The bar is a sprite scaled from its left end; a fill outside 0..1 (or none) draws clamped.
    if (!(amount > 0)) amount = 0;
    if (amount > 1) amount = 1;
    float width = 1;
    if (auto* s = fill->GetComponent<SpriteRenderer>()) width = s->size.x;
    fill->localScale.x = amount;
    fill->localPosition.x = -0.5f * width * (1 - amount);
}

// Refreshed before it is shown, so the overlay does not open with totals from older hero stats.
void BaseEnemy::OpenData() {
    UpdateData();
    if (GameObject* i = info.get()) i->SetActive(true);
}

void BaseEnemy::CloseData() {
    if (GameObject* i = info.get()) i->SetActive(false);
}

// A hit of -30 on 30 hit points leaves 0 and runs the death below; on 31 it leaves 1 and only
// refreshes the forecast. The sum is done unsigned because signed overflow would be undefined.
void BaseEnemy::ChangeHp(int32_t amount) {
    EnemyData& d = Data();
    if (d.isDie) return;
    d.currHp = static_cast<int32_t>(static_cast<uint32_t>(d.currHp) + static_cast<uint32_t>(amount));
    UpdateHpUI();
    StartRoutine(Flash());
    GameManager* gm = GameManager::Instance();
    Vec3 pos = gameObject()->Position();
    gm->CreateDamageNum(pos, amount);
    if (d.currHp > 0) {
        UpdateData();
        return;
    }
    // Set before the rest of the death, so a further hit returns at the top and cannot drop the
    // coins or explode a second time.
    d.isDie = true;
    gm->CreateDieEff(pos);
    FreeCells();
    int32_t coins = DroppedCoins(d.dropCoin, HeroSide(), EnemySide());
    if (coins > 0 && !gm->dropCoin.asset) {
        static bool told = false;
        if (!told) Log::Write("金币掉落未设置：dropCoin 模板为空");
        told = true;
    } else {
        DropEnemyCoins(pos, coins);
    }
    gameObject()->SetActive(false);
    Bomb();
    // The other enemies' forecasts are refreshed through the floor when there is one; the save
    // below happens either way.
    SceneDataSetting* floor = SceneManager::Exists() ? SceneManager::CurrentData() : nullptr;
    if (floor) floor->UpdateAllEnemyInfo();
    // The death, the hero's loss and the coins (still flying, counted as paid) in one commit.
    gm->Save();
    UpdateData();
}

// The sprite is looked up again after the wait, since it may be gone by then. Restoring oriMat,
// taken once in Awake, rather than whatever was on the sprite, keeps overlapping flashes from
// leaving the flash material on.
Routine BaseEnemy::Flash() {
    if (SpriteRenderer* s = AniSprite()) s->material.asset = whiteMat;
    co_await Seconds{0.1f};
    if (SpriteRenderer* s = AniSprite()) s->material.asset = oriMat;
}

// The loss is a share of the hero's hit points at this moment, not at the start of the fight: a
// bombHp of 0.5 with 100 left puts -50 on the effect. The effect object carries that number, so
// without one none is set.
void BaseEnemy::Bomb() {
    if (!isBomb) return;
    GameManager* gm = GameManager::Instance();
    AudManager::Instance()->PlayAud(NormalAudManager::Instance()->bombClip.asset, 1);
    GameObject* eff = gm->CreateEff(gm->enemyBombEff.asset, gameObject()->Position());
    if (!eff) return;
    // Negated with 32-bit wrap-around like every sum of the forecast: an absurd share that
    // converts to the lowest integer stays the largest loss instead of overflowing.
    SetBlastDamage(*eff, static_cast<int32_t>(0u - static_cast<uint32_t>(FloorMul(bombHp, HeroSide().hp))));
}

// At most one speech per battle, the first matching case winning. The first two-sided flags,
// isOneMK and isFirstKillEnemy, are cleared before their panel opens, so those lines are not
// repeated by the next call.
void BaseEnemy::DieSay() {
    GameManager* gm = GameManager::Instance();
    if (isOneMK) {
        isOneMK = false;
        GameManager::OpenSay(
            "一层魔王",
            {"1|桀桀桀，开个玩笑，吾怎么会以大欺小呢，吾在60层等你，到时候给你一个惊喜，可别那么容易死了啊，吾会很无聊的 (坏笑)"});
    } else if (isFinalBoss) {
        gm->FinalWords(data.myName, dieSayList);
    } else if (gm->data.isFirstKillEnemy) {
        gm->data.isFirstKillEnemy = false;
        GameManager::OpenSay("龙宝",
                             {"1|勇者大人，和敌人打架需要漫长的攻击等待", "1|可以前往设置里面，打开战斗跳过功能，这样战斗就能速战速决啦"});
    }
}

void BaseEnemy::OpenCheck() {
    if (GameObject* c = check.get()) c->SetActive(true);
}
