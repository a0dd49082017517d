// Interactive object base: check registration and the default dialogue.
#include "hero/BaseCheck.h"

#include "core/PanelManager.h"
#include "floors/AStar.h"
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
    const AStarType type = isFlyArea ? AStarType::Fly : AStarType::Run;
    // One marker under "Pos" per occupied cell; an object without markers occupies its own cell.
    AStar* grid = AStar::Instance();
    auto mark = [&](Vec3 p) {
        int x = RoundHalfEven(p.x), y = RoundHalfEven(p.y);
        grid->SetType(x, y, type);
        grid->SetWeight(x, y, 0);
    };
    GameObject* pos = gameObject()->Find("Pos");
    if (!pos || pos->ChildCount() == 0) mark(gameObject()->Position());
    else
        for (size_t i = 0; i < pos->ChildCount(); ++i) mark(pos->Child(i)->Position());
}
