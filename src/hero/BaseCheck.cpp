// Interactive object base: check registration and the default dialogue.
#include "hero/BaseCheck.h"

#include "core/PanelManager.h"
#include "floors/SceneManager.h"
#include "hero/CheckEnemy.h"
#include "hero/CheckManager.h"
#include "npcs/SayPanel.h"
#include "platform/GameObject.h"

void BaseCheck::VisitFields(FieldVisitor& v) {
    v.Field("check", check);
    sayData.VisitFields(v, "sayData.");
    v.Field("isSay", isSay);
    v.Field("isFlyArea", isFlyArea);
}

CheckEnemy* BaseCheck::GetCheck() const {
    GameObject* o = check.get();
    return o ? o->GetComponent<CheckEnemy>() : nullptr;
}

void BaseCheck::OnEnable() {
    if (CheckEnemy* c = GetCheck()) CheckManager::Instance()->AddCheck(c);
}

void BaseCheck::OnDisable() {
    // While the world itself is torn down there is no list left to leave.
    if (CheckEnemy* c = GetCheck(); c && CheckManager::Exists()) CheckManager::Instance()->ReCheck(c);
}

void BaseCheck::OpenSay() { SayPanel::Say(sayData); }

int BaseCheck::ChildIndex() const { return gameObject()->SiblingIndex(); }

void BaseCheck::FreeCells() {
    if (SceneManager::Exists()) SceneManager::Instance()->SetAStar(gameObject(), isFlyArea ? AStarType::Fly : AStarType::Run, 0);
}
