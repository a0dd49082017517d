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
        int i = gameObject()->SiblingIndex();
        if (i >= 0) {
            size_t at = static_cast<size_t>(i);
            // A record older than a hazard appended to the floor grows with present hazards first.
            if (list.size() <= at) list.resize(std::max(at + 1, gameObject()->parent() ? gameObject()->parent()->ChildCount() : 0), true);
            list[at] = false;
        }
    }
    if (SceneManager::Exists()) SceneManager::Instance()->SetAStar(gameObject(), isFlyArea ? AStarType::Fly : AStarType::Run, 0);
    gameObject()->SetActive(myActive);
}
