// The magic sword.
#include "items/SwordEff.h"

#include <cmath>

#include "core/AudManager.h"
#include "core/TipManager.h"
#include "flow/GameManager.h"
#include "npcs/WaterNpc.h"
#include "platform/Collider.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

// Moves the object in a straight line every frame and lets trigger contacts decide how long it
// flies. Beaten water closes itself and the flight goes on; water that holds hides the sword.
REGISTER_BEHAVIOUR(SwordEff);

void SwordEff::VisitFields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("clip", clip);
}

void SwordEff::OnEnable() { AudManager::Instance()->PlayAud(clip.asset, 1); }

void SwordEff::Update(float dt) {
    GameObject* o = gameObject();
    float a = o->WorldRotation() * 0.017453292f;
    // The up axis (0, 1) turned by the object's rotation.
    Vec3 p = o->Position();
    // The factor above turns degrees into radians. At a rotation of 90 the sine is 1 and the
    // cosine about 0, so the sword flies toward negative x.
    p.x += -std::sin(a) * speed * dt;
    p.y += std::cos(a) * speed * dt;
    o->SetPosition(p);
}

void SwordEff::OnTriggerEnter(Collider& other) {
    WaterNpc* water = other.gameObject()->GetComponent<WaterNpc>();
    // Water already hidden is skipped, so it can neither be closed again nor stop the sword.
    if (!water || !water->gameObject()->activeInHierarchy()) return;
    GameManager* gm = GameManager::Instance();
    Player* p = gm->player.get();
    int32_t attack = p ? p->attack : 0;
    // Without a hero the attack counts as 0. Equality does not clear: attack 10 beats downDamage 9
    // but is stopped by 10.
    if (water->downDamage < attack) {
        water->CloseSelf();
        return;
    }
    TipManager::Instance()->CreateInfo("<color=red>攻击力</color> 过低");
    gm->CreateEff(gm->dieEff.asset, gameObject()->Position());
    gameObject()->SetActive(false);
}
