// The fire turret.
#include "items/FireItem.h"

#include "core/NormalAudManager.h"
#include "hero/Player.h"
#include "items/DegRad.h"
#include "items/HazardFx.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

// Runs a cooldown and fires at the hero when he is in range. Update and WakeAfter share
// HeroInRange, so the wake time and the shot follow the same distance test. Die ends the turret
// through the base item's finish.
REGISTER_BEHAVIOUR(FireItem);

void FireItem::VisitFields(FieldVisitor& v) {
    BaseSpeItem::VisitFields(v);
    v.Field("r", r);
    v.Field("fireTimer", fireTimer);
    v.Field("fireStopTimer", fireStopTimer);
    v.Field("firePre", firePre);
    v.Field("fireEff", fireEff);
}

// Distance is measured in the plane, and exactly r is already out of range. Use toHero only after
// a true result.
bool FireItem::HeroInRange(Vec3& toHero) const {
    Player* hero = HazardFx::Hero();
    if (!hero) return false;
    toHero = hero->gameObject()->Position() - gameObject()->Position();
    toHero.z = 0;
    return toHero.Length() < r;
}

void FireItem::Update(float dt) {
    if (fireTimer > 0) fireTimer -= dt;
    // The cooldown also runs while the hero is away, so a ready turret fires on the first update
    // that finds him in range.
    if (fireTimer > 0) return;
    Vec3 toHero;
    if (!HeroInRange(toHero)) return;
    Vec3 at = gameObject()->Position();
    float distance = toHero.Length();
    GameObject* bullet = HazardFx::Shot(firePre.asset, at);
    // A hero standing on the turret gives no direction: the bullet keeps the turn it had.
    if (distance > 0.00001f) HazardFx::Turn(bullet, DegRad::VecToDeg({toHero.x / distance, toHero.y / distance}, false));
    HazardFx::Effect(fireEff.asset, at);
    // Overshoot is dropped, not carried over: with 0.1 s and frames of 0.016 s, the next shot
    // comes on the seventh frame, after 0.112 s.
    fireTimer = fireStopTimer;
}

double FireItem::WakeAfter() const {
    Vec3 toHero;
    if (!HeroInRange(toHero)) return kNever;
    return fireTimer > 0 ? fireTimer : 0;
}

void FireItem::Die() {
    Vec3 at = gameObject()->Position();
    FinishSpeItem(false);
    HazardFx::Effect(fireEff.asset, at);
    HazardFx::Play(NormalAudManager::Instance()->normalDieClip.asset);
}
