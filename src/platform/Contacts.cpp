// Contact detection between colliders, run once per frame by the world.
#include "platform/Contacts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/World.h"

// Tells behaviours when colliders touch, by comparing the overlaps of this step with those of the
// last. Step scans `colliders_` into `current_`, looks each pair up in `previous_` to choose
// between begin and stay, then swaps the two lists. WakeAfter repeats the scan into `probe_`
// without calling anyone, to learn whether the next step would have work. The list holds plain
// pointers, so a collider must be removed before it dies.
void Contacts::Add(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}

void Contacts::Remove(Collider* c) {
    // The others keep their order, which matters because WakeAfter compares scans position by
    // position.
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

void Contacts::Dispatch(Collider& self, Collider& other, bool begin) {
    GameObject* obj = self.gameObject();
    for (size_t i = 0; i < obj->BehaviourCount(); ++i) {
        Behaviour* b = obj->BehaviourAt(i);
        // Checked at each behaviour's turn, since an earlier callback may have switched it off.
        if (!b || !b->IsActiveAndEnabled()) continue;
        if (begin) b->OnTriggerEnter(other);
        else b->OnTriggerStay(other);
    }
}

void Contacts::Scan(std::vector<Pair>& out) const {
    out.clear();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        // Starting at i + 1 meets each pair once: 4 colliders give 6 tests.
        for (size_t j = i + 1; j < colliders_.size(); ++j) {
            Collider* a = colliders_[i];
            Collider* b = colliders_[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (a->gameObject() == b->gameObject()) continue;
            if (a->Overlaps(*b)) out.push_back({a, b, a, b});
        }
    }
}

void Contacts::Step() {
    // Find every overlap first; callbacks may then switch colliders off without disturbing the scan.
    Scan(current_);
    for (Pair& p : current_) {
        bool known = false;
        for (const Pair& q : previous_)
            if ((q.ra == p.ra && q.rb == p.rb) || (q.ra == p.rb && q.rb == p.ra)) {
                // A dead reference means the address was reused by a new collider, so the pair
                // counts as new.
                known = q.a && q.b;
                break;
            }
        // A new pair gets enter on both sides, then stay on both; a known pair skips to stay.
        for (bool begin : {true, false}) {
            if (begin && known) continue;
            // Fetched again in each pass, because the enter callbacks may have destroyed or
            // disabled either side.
            Collider* a = p.a.get();
            Collider* b = p.b.get();
            if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) break;
            Dispatch(*a, *b, begin);
            if (!p.a || !p.b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) break;
            Dispatch(*b, *a, begin);
        }
    }
    previous_.swap(current_);
}

double Contacts::StayWake(const Collider& self) {
    double next = Behaviour::kNever;
    GameObject* obj = self.gameObject();
    for (size_t i = 0; i < obj->BehaviourCount(); ++i) {
        Behaviour* b = obj->BehaviourAt(i);
        // Behaviours without a stay step of their own cannot shorten the wait.
        if (b && b->HasOwnStay() && b->IsActiveAndEnabled()) next = std::min(next, b->WakeAfter());
    }
    return next;
}

double Contacts::WakeAfter() {
    Scan(probe_);
    if (probe_.size() != previous_.size()) return 0;
    for (size_t i = 0; i < probe_.size(); ++i)
        if (probe_[i].ra != previous_[i].ra || probe_[i].rb != previous_[i].rb || !previous_[i].a || !previous_[i].b) return 0;
    double next = Behaviour::kNever;
    for (const Pair& p : previous_) {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
        next = std::min({next, StayWake(*a), StayWake(*b)});
        if (next <= 0) break;
    }
    return next;
}
