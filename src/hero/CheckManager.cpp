// The proximity check list.
#include "hero/CheckManager.h"

#include <algorithm>

#include "hero/CheckEnemy.h"
#include "hero/WalkMath.h"
#include "platform/Registry.h"

// Holds weak references in order of registration, so a destroyed check reads as null and is passed
// over until ReCheck purges it. HideAllCheck and Nearest let a tap silence the old target before
// the new one is armed.
REGISTER_BEHAVIOUR(CheckManager);

void CheckManager::AddCheck(CheckEnemy* check) {
    if (check) allCheck.emplace_back(check);
}

void CheckManager::ReCheck(CheckEnemy* check) {
    auto it = std::find_if(allCheck.begin(), allCheck.end(), [&](const WeakRef<CheckEnemy>& c) { return c.get() == check; });
    if (it != allCheck.end()) allCheck.erase(it);
    // Checks that went with their floor without a disable step are forgotten too.
    std::erase_if(allCheck, [](const WeakRef<CheckEnemy>& c) { return !c; });
}

void CheckManager::HideAllCheck() {
    for (const WeakRef<CheckEnemy>& c : allCheck)
        if (CheckEnemy* check = c.get()) check->gameObject()->SetActive(false);
}

CheckEnemy* CheckManager::Nearest(Vec3 cell, float maxDistance) {
    std::vector<CheckEnemy*> live;
    std::vector<Vec3> positions;
    for (const WeakRef<CheckEnemy>& c : allCheck)
        if (CheckEnemy* check = c.get()) {
            // Both lists grow together, so an index into `positions` also picks the check. An
            // index into allCheck would not match once a dead entry is skipped.
            live.push_back(check);
            positions.push_back(check->gameObject()->Position());
        }
    std::optional<size_t> i = WalkMath::Nearest(positions, cell, maxDistance);
    return i ? live[*i] : nullptr;
}
