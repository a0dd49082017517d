// Staircases.
#include "floors/UpDownDoor.h"

#include "core/PanelManager.h"
#include "core/TipManager.h"
#include "floors/FloorFade.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(UpDownDoor);

void UpDownDoor::VisitFields(FieldVisitor& v) {
    v.Field("isUp", isUp);
    v.Field("downPos", downPos);
    v.Field("isAward", isAward);
}

void UpDownDoor::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->GetComponent<Player>()) return;
    Enter();
}

int UpDownDoor::TargetFloor() const {
    if (isAward) return GameManager::Instance()->data.oriLv;
    SceneDataSetting* d = SceneManager::CurrentData();
    int here = d ? d->roomId : 1;
    return isUp ? here + 1 : here - 1;
}

void UpDownDoor::Enter() {
    GameManager* gm = GameManager::Instance();
    if (Player* p = gm->player.get()) p->StopMove(false);
    int target = TargetFloor();
    // A staircase into a floor that is not built yet would leave the hero without a floor.
    if (!gm->HasLv(target)) {
        TipManager::Instance()->CreateInfo("<color=red> 前方楼层尚未开放 </color>");
        return;
    }
    // Taken back, the hero stands beside this staircase rather than on it.
    GameObject* beside = downPos.get();
    gm->KeepUndo(UndoKind::FloorChange, target, beside ? std::optional<Vec3>(beside->Position()) : std::nullopt);
    if (isAward) gm->data.has61Item = false;
    gm->Save();
    OpenFloorFade(target, isUp);
}
