// When a scripted run may go on to its next input.
#include "app/SettleGate.h"

#include "core/BasePanel.h"
#include "core/PanelManager.h"
#include "flow/GameManager.h"
#include "hero/Player.h"
#include "items/BaseCreateGreen.h"
#include "items/FireBigBomb.h"
#include "npcs/SayPanel.h"
#include "platform/World.h"

namespace {
bool AnyActiveFrom(const GameObject* o, const std::vector<std::string>& templates) {
    if (!o->activeInHierarchy()) return false;
    for (const std::string& t : templates)
        if (o->templatePath == t) return true;
    for (size_t i = 0; i < o->ChildCount(); ++i)
        if (AnyActiveFrom(o->Child(i), templates)) return true;
    return false;
}
}  // namespace

const std::vector<std::string>& SettleGate::MovingTemplates() {
    static const std::vector<std::string> kMoving = {"Templates/DropCoin", "Templates/EnemyBombEff", "Templates/BigFireball"};
    return kMoving;
}

std::string SettleGate::Busy(World& world) {
    if (!GameManager::Exists()) return "";
    GameManager* gm = GameManager::Instance();
    if (gm->isBattle) return "battle";
    if (gm->IsBuildingLv()) return "floor being built";
    if (Player* p = gm->player.get())
        if (p->HasPath()) return "hero walking";
    for (const std::string& name : PanelManager::OpenNames()) {
        BasePanel* panel = PanelManager::Get(name);
        if (!panel) continue;
        if (auto* say = dynamic_cast<SayPanel*>(panel)) {
            if (!say->canClick) return "dialogue typing";
            continue;
        }
        // A panel that counts down to a change of its own (a delayed close, a fade) answers
        // with the seconds left; 0 means it merely steps every frame, never means idle.
        double wake = panel->WakeAfter();
        if (wake > 0 && wake < Behaviour::kNever) return name + " counting down";
    }
    for (size_t i = 0; i < world.RootCount(); ++i) {
        if (AnyActiveFrom(world.Root(i), MovingTemplates())) return "object in flight";
        // A bomb or transfer marker set that was used closes a moment later; until then taps
        // still go to it instead of moving the hero.
        std::vector<BaseCreateGreen*> sets;
        world.Root(i)->GetComponentsInChildren<BaseCreateGreen>(sets, false);
        for (BaseCreateGreen* g : sets)
            if (g->isClose) return "marker set closing";
        // A touched cannon fires a moment later: its fireball is as good as in flight.
        std::vector<FireBigBomb*> cannons;
        world.Root(i)->GetComponentsInChildren<FireBigBomb>(cannons, false);
        for (FireBigBomb* c : cannons)
            if (c->ShotPending()) return "shot pending";
    }
    return "";
}

bool SettleGate::Quiet(World& world) {
    reason_ = Busy(world);
    std::optional<Vec3> at;
    if (GameManager::Exists())
        if (Player* p = GameManager::Instance()->player.get()) at = p->gameObject()->Position();
    bool still = at.has_value() == heroAt_.has_value() && (!at || (at->x == heroAt_->x && at->y == heroAt_->y));
    heroAt_ = at;
    if (reason_.empty() && !still) reason_ = "hero moving";
    quiet_ = reason_.empty() ? quiet_ + 1 : 0;
    return quiet_ >= kQuietFrames;
}
