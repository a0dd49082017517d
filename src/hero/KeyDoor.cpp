// Key doors.
#include "hero/KeyDoor.h"

#include <algorithm>

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/TipManager.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

// Opens a door for the hero: Math keeps an undo state, asks Opens for a key or a false wall, then
// hides the door, frees its cells and marks it gone in the floor's record. A refusal changes
// nothing and shows a notice.
REGISTER_BEHAVIOUR(KeyDoor);

void KeyDoor::VisitFields(FieldVisitor& v) {
    BaseCheck::VisitFields(v);
    v.Field("color", color);
    v.Field("isNormal", isNormal);
    v.Field("isFalseDoor", isFalseDoor);
}

std::string KeyDoor::LackKeyNotice(const std::string& color) {
    std::string words;
    if (color == "红")
        words = "<color=red>红色</color>";
    else if (color == "蓝")
        words = "<color=blue>蓝色</color>";
    else if (color == "黄")
        words = "<color=yellow>黄色</color>";
    return "缺少了 " + words + " 钥匙";
}

void KeyDoor::Math() {
    GameManager* gm = GameManager::Instance();
    // Kept before ReKey so that the state still counts the key. A refusal drops it again, or a
    // take-back would be used up on a door that never opened.
    gm->KeepUndo(UndoKind::Door);
    if (!Opens(isNormal, isFalseDoor, [&] { return gm->ReKey(color); })) {
        gm->undo.DropNewest();
        TipManager::Instance()->CreateInfo(LackKeyNotice(color));
        return;
    }
    gameObject()->SetActive(false);
    gm->CreateEff(gm->doorEff.asset, gameObject()->Position());
    FreeCells();
    if (SceneDataSetting* floor = SceneManager::CurrentData()) {
        std::vector<bool>& doors = floor->data.doorData;
        // With 5 entries, 8 doors in the group and index 6, the list grows to 8 standing doors and
        // then slot 6 is cleared.
        size_t i = static_cast<size_t>(ChildIndex());
        // A record shorter than the group (an old save) grows with standing doors first.
        if (doors.size() <= i) doors.resize(std::max(i + 1, gameObject()->parent() ? gameObject()->parent()->ChildCount() : 0), true);
        doors[i] = false;
    }
    AudManager::Instance()->PlayAud(NormalAudManager::Instance()->desDoorClip.asset, 1);
}
