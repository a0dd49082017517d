// The bush.
#include "items/GrassItem.h"

#include "core/NormalAudManager.h"
#include "items/BombAttack.h"
#include "items/HazardFx.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

// Reacts to a bomb explosion by playing the fall, finishing the item and sounding the hurt clip
// after a short wait. The "Spread" child is shown separately, when Invoke receives that name.
REGISTER_BEHAVIOUR(GrassItem);

void GrassItem::Awake() { ani = gameObject()->GetComponent<Animator>(); }

void GrassItem::OnTriggerEnter(Collider& other) {
    if (IsFinished() || !other.gameObject()->GetComponent<BombAttack>()) return;
    PlayAttack();
}

void GrassItem::PlayAttack() {
    if (Animator* a = ani.get()) a->SetTrigger("Die");
    // Finished at once, so a second explosion during the fall is turned away by OnTriggerEnter.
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
    // The name counts as handled even if there is no such child.
    return true;
}
