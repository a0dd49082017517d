// The dropped coin's behaviour: the scatter from CoinScatter, the trigger, the collection.
#include "items/DropCoin.h"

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
}
