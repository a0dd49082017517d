// Finishing a hazard: the floor record, the grid, the active flag.
#include "items/BaseSpeItem.h"

#include <algorithm>

#include "floors/AStarType.h"
#include "floors/SceneManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(BaseSpeItem);

void BaseSpeItem::VisitFields(FieldVisitor& v) {
    v.Field("isFlyArea", isFlyArea);
    v.Field("isStop", isStop);
}

void BaseSpeItem::FinishSpeItem(bool myActive) {
    finished_ = true;
    if (SceneDataSetting* floor = SceneManager::CurrentData()) {
        std::vector<bool>& list = isStop ? floor->data.speStopItemData : floor->data.speItemData;
        GameObject* group = (isStop ? floor->speStopItemParent : floor->speItemParent).get();
        GameObject* parent = gameObject()->parent();
        const int at = gameObject()->SiblingIndex();
        // Grown as the doors grow theirs: a save older than an appended hazard has a shorter list.
        // Only within the floor's own group, whose places the list follows.
        if (at >= 0 && parent && (parent == group || !group)) {
            const size_t i = static_cast<size_t>(at);
            if (list.size() <= i) list.resize(std::max(i + 1, parent->ChildCount()), true);
            list[i] = false;
        } else if (at >= 0 && static_cast<size_t>(at) < list.size()) {
            list[static_cast<size_t>(at)] = false;
        }
    }
    if (SceneManager::Exists()) SceneManager::Instance()->SetAStar(gameObject(), isFlyArea ? AStarType::Fly : AStarType::Run, 0);
    gameObject()->SetActive(myActive);
}
