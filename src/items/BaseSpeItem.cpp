// Finishing a hazard: the floor record, the grid, the active flag.
#include "items/BaseSpeItem.h"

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
        if (i >= 0 && static_cast<size_t>(i) < list.size()) list[static_cast<size_t>(i)] = false;
    }
    if (SceneManager::Exists()) SceneManager::Instance()->SetAStar(gameObject(), isFlyArea ? AStarType::Fly : AStarType::Run, 0);
    gameObject()->SetActive(myActive);
}
