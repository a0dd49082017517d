// The dropped coin's behaviour: the scatter from CoinScatter, the trigger, the collection.
#include "items/DropCoin.h"

#include <algorithm>
#include <cstdint>

#include "combat/EnemyDrops.h"
#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/PoolManager.h"
#include "flow/GameManager.h"
#include "hero/Player.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(DropCoin);

void DropEnemyCoins(Vec3 at, int32_t coins) {
    GameManager* gm = GameManager::Instance();
    for (int32_t i = 0, n = DropCoin::FlyingFor(coins); i < n; ++i)
        if (GameObject* o = gm->CreateEff(gm->dropCoin.asset, at))
            if (auto* c = o->GetComponent<DropCoin>()) c->Carry(DropCoin::ShareOf(coins, i));
}

void DropCoin::VisitFields(FieldVisitor& v) {
    v.Field("isRun", motion.isRun);
    v.Field("runTimer", motion.runTimer);
    v.Field("runMinTimer", motion.runMinTimer);
    v.Field("runMaxTimer", motion.runMaxTimer);
    v.Field("runSpeed", motion.runSpeed);
    v.Field("stopTimer", motion.stopTimer);
    v.Field("stopMinTimer", motion.stopMinTimer);
    v.Field("stopMaxTimer", motion.stopMaxTimer);
    v.Field("value", value);
    v.Field("eff", eff);
    v.Field("followSpeed", motion.followSpeed);
    v.Field("canFollow", motion.canFollow);
    v.Field("dir", motion.dir);
}

void DropCoin::OnEnable() { Init(); }

void DropCoin::Init() {
    motion.Scatter([](int a, int b) { return Random::Range(a, b); });
    SetTrigger(false);
}

void DropCoin::SetTrigger(bool on) {
    if (auto* c = gameObject()->GetComponent<Collider>()) c->SetEnabled(on);
}

void DropCoin::Update(float dt) {
    Vec3 hero = gameObject()->Position();
    if (GameManager::Exists())
        if (Player* p = GameManager::Instance()->player.get()) hero = p->gameObject()->Position();
    CoinScatter::Frame f = motion.Step(gameObject()->Position(), hero, dt);
    gameObject()->SetPosition(f.position);
    if (f.opened) SetTrigger(true);
}

int32_t DropCoin::FlyingFor(int32_t count) { return std::clamp(count, 0, kMaxFlying); }

int32_t DropCoin::ShareOf(int32_t count, int32_t i) {
    int32_t n = FlyingFor(count);
    if (i < 0 || i >= n) return 0;
    return count / n + (i < count % n ? 1 : 0);
}

void DropCoin::Carry(int32_t coins) {
    if (!unitKnown_) {
        unit_ = value;
        unitKnown_ = true;
    }
    value = static_cast<int32_t>(std::clamp<int64_t>(int64_t{unit_} * coins, INT32_MIN, INT32_MAX));
}

const char* DropCoin::Phase() const { return motion.isRun ? "burst" : motion.canFollow ? "homing" : "rest"; }

namespace {
// Every dropped coin that is shown, wherever its pool keeps it.
template <class F>
void ForEachShown(F&& f) {
    if (!PoolManager::Exists()) return;
    for (auto& [name, pool] : PoolManager::Instance()->pools)
        for (const WeakRef<GameObject>& w : pool.list)
            if (GameObject* o = w.get(); o && o->activeSelf())
                if (DropCoin* c = o->GetComponent<DropCoin>()) f(*c);
}
}  // namespace

bool DropCoin::AnyInFlight() {
    bool any = false;
    ForEachShown([&](DropCoin&) { any = true; });
    return any;
}

void DropCoin::DiscardInFlight() {
    ForEachShown([](DropCoin& c) { c.gameObject()->SetActive(false); });
}

int64_t DropCoin::InFlightValue() {
    int64_t total = 0;
    ForEachShown([&](DropCoin& c) { total += c.value; });
    return total;
}

int32_t DropCoin::CreditInFlight() {
    if (!GameManager::Exists()) return 0;
    int64_t total = 0;
    ForEachShown([&](DropCoin& c) {
        c.gameObject()->SetActive(false);
        total += c.value;
    });
    // One notice for the lot; the count stays a 32-bit number like every other change of coins.
    auto credited = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    if (credited != 0) GameManager::Instance()->ChangeCoin(credited);
    return credited;
}

void DropCoin::OnTriggerEnter(Collider& other) {
    // Two contacts in one step must not pay twice.
    if (!motion.canFollow || !gameObject()->activeInHierarchy()) return;
    if (!other.gameObject()->GetComponent<Player>()) return;
    Vec3 at = gameObject()->Position();
    gameObject()->SetActive(false);
    GameManager* gm = GameManager::Instance();
    gm->ChangeCoin(value);
    if (eff) gm->CreateEff(eff.asset, at);
    AudManager::Instance()->PlayAud(NormalAudManager::Instance()->getAwardClip.asset, 1);
    // The kill that dropped the coins was saved at once; the coins are saved when the last one
    // lands, or closing the game now would keep the monster dead and its coins unpaid.
    if (!AnyInFlight()) gm->Save();
}
