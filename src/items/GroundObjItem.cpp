// The ground object.
#include "items/GroundObjItem.h"

#include "items/GrassItem.h"
#include "items/HazardFx.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(GroundObjItem);

void GroundObjItem::VisitFields(FieldVisitor& v) {
    BaseSpeItem::VisitFields(v);
    v.Field("clip", clip);
}

void GroundObjItem::Awake() { ani = gameObject()->GetComponent<Animator>(); }

void GroundObjItem::OnTriggerEnter(Collider& other) {
    if (IsFinished()) return;
    // The bush's reach is a child of the bush, so its owner counts as well.
    GameObject* o = other.gameObject();
    if (!o->GetComponent<GrassItem>() && !(o->parent() && o->parent()->GetComponent<GrassItem>())) return;
    if (Animator* a = ani.get()) a->SetTrigger("Die");
    FinishSpeItem(true);
    HazardFx::Play(clip.asset);
}
