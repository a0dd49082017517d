// The bush.
#include "items/GrassItem.h"

#include "core/NormalAudManager.h"
#include "items/HazardFx.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(GrassItem);

namespace {
// The explosions of the bomb carry a BombAttack behaviour.
bool IsExplosion(const GameObject* o) {
    for (size_t i = 0; i < o->BehaviourCount(); ++i)
        if (const Behaviour* b = o->BehaviourAt(i); b && !b->IsDestroyed() && std::string_view(b->TypeName()) == "BombAttack") return true;
    return false;
}
}  // namespace

void GrassItem::Awake() { ani = gameObject()->GetComponent<Animator>(); }

void GrassItem::OnTriggerEnter(Collider& other) {
    if (IsFinished() || !IsExplosion(other.gameObject())) return;
    PlayAttack();
}

void GrassItem::PlayAttack() {
    if (Animator* a = ani.get()) a->SetTrigger("Die");
    FinishSpeItem(true);
    StartRoutine(PlayAud());
}

Routine GrassItem::PlayAud() {
    co_await Seconds{0.15f};
    HazardFx::Play(NormalAudManager::Instance()->beHurtClip.asset);
}

bool GrassItem::Invoke(std::string_view action) {
    if (action != "Spread") return false;
    if (GameObject* s = gameObject()->Find("Spread")) s->SetActive(true);
    return true;
}
