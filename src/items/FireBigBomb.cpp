// The big fire cannon.
#include "items/FireBigBomb.h"

#include "hero/Player.h"
#include "items/HazardFx.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

// Turns the hero's first touch into one delayed shot. OnTriggerEnter latches isFire, starts the
// animation and the Fire routine, and marks the item finished; Fire then waits, launches the
// fireball and clears shotPending_.
REGISTER_BEHAVIOUR(FireBigBomb);

void FireBigBomb::VisitFields(FieldVisitor& v) {
    BaseSpeItem::VisitFields(v);
    v.Field("isFire", isFire);
    v.Field("fireBullet", fireBullet);
    v.Field("pos", pos);
    v.Field("clip", clip);
}

void FireBigBomb::OnTriggerEnter(Collider& other) {
    if (isFire || !other.gameObject()->GetComponent<Player>()) return;
    isFire = true;
    if (GameObject* a = gameObject()->Find("Ani"))
        if (Animator* ani = a->GetComponent<Animator>()) ani->SetTrigger("Die");
    // Raised before the routine starts, so ShotPending covers the whole wait.
    shotPending_ = true;
    StartRoutine(Fire());
    FinishSpeItem(true);
}

Routine FireBigBomb::Fire() {
    co_await Seconds{0.15f};
    GameObject* muzzle = pos.get();
    // Without a muzzle object, the cannon's own position and rotation are used.
    GameObject* from = muzzle ? muzzle : gameObject();
    // The fireball flies the way the muzzle faces, so a floor turns the cannon to aim it.
    HazardFx::Turn(HazardFx::Shot(fireBullet.asset, from->Position()), from->WorldRotation());
    HazardFx::Play(clip.asset);
    shotPending_ = false;
}
