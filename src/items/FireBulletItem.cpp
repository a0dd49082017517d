// The fire bullet.
#include "items/FireBulletItem.h"

#include "core/NormalAudManager.h"
#include "floors/SceneManager.h"
#include "hero/Player.h"
#include "items/FireBigBullet.h"
#include "items/HazardFx.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

// Moves the bullet through HazardFx::Fly each frame and ends it on contact. The hero is sent to
// the floor's arrival spot, while a hazard that stops fireballs or a big fireball just uses the
// bullet up. Both endings hide the object, and that hidden state is what OnTriggerEnter checks to
// ignore further contacts.
REGISTER_BEHAVIOUR(FireBulletItem);

void FireBulletItem::VisitFields(FieldVisitor& v) {
    BaseSpeItem::VisitFields(v);
    v.Field("speed", speed);
    v.Field("eff", eff);
}

void FireBulletItem::Update(float dt) { HazardFx::Fly(gameObject(), speed, dt); }

void FireBulletItem::OnTriggerEnter(Collider& other) {
    GameObject* self = gameObject();
    if (!self->activeInHierarchy()) return;  // already spent on another contact of this step
    GameObject* o = other.gameObject();
    if (Player* hero = o->GetComponent<Player>()) {
        // Halted before he is moved, so that the old walk does not carry on from the arrival spot.
        hero->StopMove(false);
        // If the scene manager, door or "downPos" is absent, he stays where he is but the bullet
        // is still spent.
        if (SceneManager::Exists())
            if (GameObject* down = SceneManager::Instance()->downDoor.get())
                if (GameObject* spot = down->Find("downPos")) hero->gameObject()->SetPosition(spot->Position());
        // The next tap is never taken for a repeat of the one that walked him here.
        hero->currEndPos = {-1, -1, 0};
        HazardFx::Effect(eff.asset, self->Position());
        self->SetActive(false);
        HazardFx::Play(NormalAudManager::Instance()->normalDieClip.asset);
    } else if (const BaseSpeItem* hazard = o->GetComponent<BaseSpeItem>();
               (hazard && hazard->StopsFireball()) || o->GetComponent<FireBigBullet>()) {
        self->SetActive(false);
        HazardFx::Effect(eff.asset, self->Position());
    }
}
