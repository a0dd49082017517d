// The big fireball.
#include "items/FireBigBullet.h"

#include "items/BaseSpeItem.h"
#include "items/HazardFx.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(FireBigBullet);

void FireBigBullet::VisitFields(FieldVisitor& v) { v.Field("speed", speed); }

void FireBigBullet::Update(float dt) { HazardFx::Fly(gameObject(), speed, dt); }

void FireBigBullet::OnTriggerEnter(Collider& other) {
    // Spent at a turret earlier in this step: the fireball is gone and puts nothing else out.
    if (!gameObject()->activeInHierarchy()) return;
    GameObject* o = other.gameObject();
    if (BaseSpeItem* hazard = o->GetComponent<BaseSpeItem>(); hazard && hazard->OnBigFireball()) gameObject()->SetActive(false);
}
