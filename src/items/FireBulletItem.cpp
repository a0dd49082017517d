// The fire bullet.
#include "items/FireBulletItem.h"

#include "core/NormalAudManager.h"
#include "floors/SceneManager.h"
#include "hero/Player.h"
#include "items/DegRad.h"
#include "items/FireBigBullet.h"
#include "items/FireGroundItem.h"
#include "items/HazardFx.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(FireBulletItem);

void FireBulletItem::VisitFields(FieldVisitor& v) {
    BaseSpeItem::VisitFields(v);
    v.Field("speed", speed);
    v.Field("eff", eff);
}

void FireBulletItem::Update(float dt) {
    GameObject* self = gameObject();
    Vec2 dir = DegRad::DegToVec(self->WorldRotation());
    Vec3 p = self->Position() + Vec3{dir.x, dir.y, 0} * (speed * dt);
    self->SetPosition(p);
    // Nothing stops a shot that missed: without this it would fly (and be stepped) for ever.
    if (HazardFx::OffGrid(p)) self->SetActive(false);
}

void FireBulletItem::OnTriggerEnter(Collider& other) {
    GameObject* self = gameObject();
    if (!self->activeInHierarchy()) return;  // already spent on another contact of this step
    GameObject* o = other.gameObject();
    if (Player* hero = o->GetComponent<Player>()) {
        hero->StopMove(false);
        if (SceneManager::Exists())
            if (GameObject* down = SceneManager::Instance()->downDoor.get())
                if (GameObject* spot = down->Find("downPos")) hero->gameObject()->SetPosition(spot->Position());
        // The next tap is never taken for a repeat of the one that walked him here.
        hero->currEndPos = {-1, -1, 0};
        HazardFx::Effect(eff.asset, self->Position());
        self->SetActive(false);
        HazardFx::Play(NormalAudManager::Instance()->normalDieClip.asset);
    } else if (o->GetComponent<FireGroundItem>() || o->GetComponent<FireBigBullet>()) {
        self->SetActive(false);
        HazardFx::Effect(eff.asset, self->Position());
    }
}
