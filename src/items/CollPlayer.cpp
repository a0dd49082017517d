// Hit-point change on contact.
#include "items/CollPlayer.h"

#include <algorithm>
#include <vector>

#include "combat/EnemyDrops.h"
#include "hero/Player.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

// Applies `damage` to the hero on contact and can total beforehand what is still to come. Enabling
// a trigger puts it on a shared list and disabling takes it off; PendingHeroChange walks that list
// and skips triggers whose `touched_` is set.
REGISTER_BEHAVIOUR(CollPlayer);

void SetBlastDamage(GameObject& eff, int32_t damage) {
    if (auto* c = eff.GetComponentInChildren<CollPlayer>()) c->damage = damage;
}

namespace {
// The shown triggers; a handful at most (one per explosion on screen).
std::vector<CollPlayer*>& Shown() {
    static std::vector<CollPlayer*> list;
    return list;
}
}  // namespace

void CollPlayer::VisitFields(FieldVisitor& v) { v.Field("damage", damage); }

void CollPlayer::OnEnable() {
    touched_ = false;
    Shown().push_back(this);
}

void CollPlayer::OnDisable() {
    auto& list = Shown();
    // Erasing an absent pointer does nothing, so OnDestroy may repeat this after a disable. A
    // pointer left behind would dangle in PendingHeroChange.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CollPlayer::OnDestroy() { OnDisable(); }

void CollPlayer::OnTriggerEnter(Collider& other) {
    if (Player* p = other.gameObject()->GetComponent<Player>()) {
        // Set before the hit points change, so a total asked for during ChangeHp does not count
        // this trigger again.
        touched_ = true;
        p->ChangeHp(damage);
    }
}

int64_t CollPlayer::PendingHeroChange(const Player& hero) {
    const Collider* h = hero.gameObject()->GetComponent<Collider>();
    if (!h || !h->IsActiveAndEnabled()) return 0;
    int64_t total = 0;
    for (CollPlayer* c : Shown()) {
        const Collider* mine = c->gameObject()->GetComponent<Collider>();
        if (!c->touched_ && mine && mine->IsActiveAndEnabled() && mine->Overlaps(*h)) total += c->damage;
    }
    return total;
}
