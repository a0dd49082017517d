// The ice block.
#include "items/IceObjItem.h"

#include "items/HazardFx.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(IceObjItem);

void IceObjItem::VisitFields(FieldVisitor& v) {
    BaseSpeItem::VisitFields(v);
    v.Field("clip", clip);
}

void IceObjItem::Awake() { ani = gameObject()->GetComponent<Animator>(); }

void IceObjItem::Break() {
    // The bomb calls every block of the group: one removed on an earlier visit must not come back.
    if (IsFinished() || !gameObject()->activeInHierarchy()) return;
    if (Animator* a = ani.get()) a->SetTrigger("Die");
    FinishSpeItem(true);
    HazardFx::Play(clip.asset);
}
