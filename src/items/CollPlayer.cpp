// Hit-point change on contact.
#include "items/CollPlayer.h"

#include "hero/Player.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(CollPlayer);

void CollPlayer::VisitFields(FieldVisitor& v) { v.Field("damage", damage); }

void CollPlayer::OnTriggerEnter(Collider& other) {
    if (Player* p = other.gameObject()->GetComponent<Player>()) p->ChangeHp(damage);
}
