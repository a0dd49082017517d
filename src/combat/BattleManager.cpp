// The battle sequence.
#include "combat/BattleManager.h"

#include "combat/BaseEnemy.h"
#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/PoolManager.h"
#include "core/TipManager.h"
#include "flow/GameManager.h"
#include "hero/BattleSeam.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Saturating.h"

// Runs one battle at a time, from the check that allows it to the closing line. Awake installs a
// starter in BattleSeam that leads to StartBattle, which raises the battle flags and launches the
// Battle routine; that applies the blows through both sides' ChangeHp and finishes in OverBattle.
// running_ and the game manager's isBattle rise and fall together. fight_ tells a routine waking
// from its pause whether its fight is still the current one.
REGISTER_BEHAVIOUR(BattleManager);

namespace {
void PlayHurt() { AudManager::Instance()->PlayAud(NormalAudManager::Instance()->beHurtClip.asset, 1); }
}  // namespace

void BattleManager::VisitFields(FieldVisitor& v) {
    SingletonManager::VisitFields(v);
    v.Field("hurtEff", hurtEff);
}

void BattleManager::Awake() {
    SingletonManager::Awake();
    // Only the registered instance installs the starter. The lambda captures nothing and asks for
    // Instance() at each call, so it holds no pointer to this object.
    if (!IsRegistered()) return;
    BattleSeam::Starter() = [](GameObject* o) {
        BaseEnemy* e = o ? o->GetComponent<BaseEnemy>() : nullptr;
        if (!e) {
            Log::Write("战斗对象没有敌人：" + (o ? o->name : std::string("(无)")));
            return;
        }
        BattleManager::Instance()->StartBattle(e);
    };
}

void BattleManager::OnDestroy() {
    if (IsRegistered()) BattleSeam::Starter() = nullptr;
}

int32_t BattleManager::CalculateDamage(int32_t damage, int32_t armor) { return ArmoredBlow(damage, armor); }

void BattleManager::StartBattle(BaseEnemy* enemy) {
    GameManager* gm = GameManager::Instance();
    if (!enemy || running_ || gm->isBattle) return;
    Player* player = gm->player.get();
    if (!player) return;
    // The hero's hit points are read live, but the total is the one last stored by the enemy's
    // UpdateData.
    ForecastHero h = enemy->HeroSide();
    ForecastEnemy e = enemy->EnemySide();
    Forecast f;
    f.attackPlayerNum = enemy->Data().attackPlayerNum;
    if (enemy->Data().isDie || !ForecastAllowsBattle(f, player->hp, HeroBlow(h, e), EnemyBlow(h, e), e.isBomb)) {
        TipManager::Instance()->CreateInfo("危险敌人，<color=red>无法攻击</color>");
        return;
    }
    // Kept before the routine starts, because Battle changes hit points on both sides.
    gm->KeepUndo(UndoKind::Battle);
    gm->isBattle = true;
    running_ = true;
    ++fight_;
    StartRoutine(Battle(WeakRef<BaseEnemy>(enemy)));
}

Routine BattleManager::Battle(WeakRef<BaseEnemy> ref) {
    GameManager* gm = GameManager::Instance();
    // The opponent or the hero going mid-fight (the floor torn down) ends it without a line.
    const uint32_t fight = fight_;
    auto gone = [&] {
        // Tested first, because the flags may already belong to a newer fight. If fight 3 is
        // abandoned the counter goes to 4 and the next start makes it 5; the old routine wakes
        // holding 3 and leaves without touching them.
        if (fight != fight_) return true;  // abandoned: the flags are already cleared
        if (ref && gm->player) return false;
        gm->isBattle = false;
        running_ = false;
        return true;
    };
    BaseEnemy* enemy = ref.get();
    // Brings the stored forecast up to the hero's present stats; the skipped battle below takes
    // its whole loss from it.
    enemy->UpdateData();
    // The rules decide every blow; this only plays them out, one per beat.
    bool heroTurn = HeroStrikesFirst(enemy->HeroSide(), enemy->EnemySide());
    Player* player = gm->player.get();
    // Captures `player` by reference, so it follows the pointer fetched anew after each pause.
    auto heroSpot = [&] {
        Vec3 p = player->gameObject()->Position();
        return Vec3{p.x, p.y - 0.2f, 0};
    };
    if (gm->gameData.isJumpDamageNum) {
        Forecast f;
        f.attackPlayerNum = enemy->Data().attackPlayerNum;
        f.attackPlayerBombOriNum = enemy->Data().attackPlayerBombOriNum;
        int32_t loss = SkippedBattleLoss(f, enemy->EnemySide());
        // The hero pays before the enemy falls, because the enemy's death saves the game and that
        // save must include the loss.
        player->ChangeHp(static_cast<int32_t>(0u - static_cast<uint32_t>(loss)));
        PlayHurt();
        CreateEff(heroSpot(), 1);
        enemy->ChangeHp(Saturating::Neg(enemy->Data().currHp));
        CreateEff(enemy->gameObject()->Position(), 1);
        co_await Seconds{kSkipTime};
        if (gone()) co_return;
        OverBattle(ref.get());
        co_return;
    }
    // If the hero strikes first for 10 against 25 hit points, the enemy goes 15, 5, -5: three hero
    // blows and two replies, five beats of 0.6 seconds. The end is tested after the pause, so the
    // last blow gets its beat too.
    for (;;) {
        const FightBlow blow = NextBlow(enemy->HeroSide(), enemy->EnemySide(), heroTurn);
        if (blow.byHero) {
            enemy->ChangeHp(static_cast<int32_t>(0u - static_cast<uint32_t>(blow.damage)));
            CreateEff(enemy->gameObject()->Position(), 1);
        } else {
            player->ChangeHp(static_cast<int32_t>(0u - static_cast<uint32_t>(blow.damage)));
            CreateEff(heroSpot(), 1);
            if (blow.selfDestructs) enemy->ChangeHp(Saturating::Neg(enemy->Data().currHp));
        }
        PlayHurt();
        co_await Seconds{kBlowTime};
        if (gone()) co_return;
        // Raw pointers are not trusted across the pause; gone() has just confirmed that both still
        // exist.
        enemy = ref.get();
        player = gm->player.get();
        heroTurn = !heroTurn;
        if (player->hp < 1 || enemy->Data().currHp <= 0) {
            OverBattle(enemy);
            co_return;
        }
    }
}

void BattleManager::Abandon() {
    if (!running_) return;
    // Makes the sleeping routine's number stale, so a new battle may start at once without the old
    // one striking into it.
    ++fight_;
    running_ = false;
    GameManager::Instance()->isBattle = false;
}

void BattleManager::OverBattle(BaseEnemy* enemy) {
    GameManager::Instance()->isBattle = false;
    running_ = false;
    if (enemy) enemy->DieSay();
}

void BattleManager::CreateEff(Vec3 pos, float scale) {
    if (!hurtEff.asset) return;
    // Reduced effects leave out the spark of every blow; deaths and explosions still show.
    if (GameManager::Instance()->isApk) return;
    GameObject* o = PoolManager::Instance()->GetPool(hurtEff.asset);
    if (!o) return;
    // Position and scale are both set on every use, as a pooled object may come back from another
    // spot and size.
    o->SetPosition(pos);
    o->localScale = {scale, scale, scale};
}
