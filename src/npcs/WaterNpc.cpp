// The water.
#include "npcs/WaterNpc.h"

#include <cmath>

#include "core/AudManager.h"
#include "core/PoolManager.h"
#include "core/TipManager.h"
#include "flow/GameManager.h"
#include "platform/FieldVisitor.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(WaterNpc);

void WaterNpc::VisitFields(FieldVisitor& v) {
    BaseNpc::VisitFields(v);
    v.Field("clip", clip);
    v.Field("downDamage", downDamage);
}

void WaterNpc::OpenSay() {
    GameManager* gm = GameManager::Instance();
    if (gm->data.magicSword < 1) {
        TipManager::Instance()->CreateInfo("<color=#00FFF9>水流</color> 阻挡");
        return;
    }
    Player* p = gm->player.get();
    GameObject* sword = PoolManager::Instance()->GetPool(gm->swordEff.asset);
    if (!sword || !p) return;
    Vec3 from = p->gameObject()->Position();
    Vec3 to = gameObject()->Position();
    sword->SetPosition(from);
    // The sword flies along its own up axis: turn that axis towards the water, which may lie on
    // any side of the hero (unturned it would only ever reach water above him).
    float dx = to.x - from.x, dy = to.y - from.y;
    if (dx * dx + dy * dy > 1e-6f) sword->localRotation = std::atan2(dy, dx) * 57.29578f - 90.0f;
}

void WaterNpc::CloseSelf() {
    FinishNpc();
    AudManager::Instance()->PlayAud(clip.asset, 1);
}
