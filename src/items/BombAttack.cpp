// The explosion's catch. Enemies mark their cells with "Pos" children but carry no body of their
// own to touch, so the explosion looks for them on its cell; a trigger contact works as well.
#include "items/BombAttack.h"

#include "combat/BaseEnemy.h"
#include "floors/SceneManager.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(BombAttack);

namespace {
bool Covers(GameObject* enemy, int x, int y) {
    GameObject* pos = enemy->Find("Pos");
    if (!pos || pos->ChildCount() == 0) {
        Vec3 p = enemy->Position();
        return RoundHalfEven(p.x) == x && RoundHalfEven(p.y) == y;
    }
    for (size_t k = 0; k < pos->ChildCount(); ++k) {
        Vec3 p = pos->Child(k)->Position();
        if (RoundHalfEven(p.x) == x && RoundHalfEven(p.y) == y) return true;
    }
    return false;
}
}  // namespace

void BombAttack::Hit(BaseEnemy& enemy) {
    if (enemy.beBombTimer > 0) return;
    enemy.beBombTimer = enemy.beBombStopTimer;
    enemy.ChangeHp(-(enemy.Data().currHp / 2));
}

void BombAttack::Update(float) {
    if (!pending_) return;
    pending_ = false;
    SceneDataSetting* floor = SceneManager::CurrentData();
    GameObject* enemies = floor ? floor->enemyParent.get() : nullptr;
    if (!enemies) return;
    Vec3 at = gameObject()->Position();
    int x = RoundHalfEven(at.x), y = RoundHalfEven(at.y);
    for (size_t i = 0; i < enemies->ChildCount(); ++i) {
        GameObject* o = enemies->Child(i);
        if (!o->activeInHierarchy()) continue;
        auto* e = o->GetComponent<BaseEnemy>();
        if (e && !e->Data().isDie && Covers(o, x, y)) Hit(*e);
    }
}

void BombAttack::OnTriggerEnter(Collider& other) {
    // Only a body on the enemy itself: its proximity check reaches a cell beyond its own.
    if (auto* e = other.gameObject()->GetComponent<BaseEnemy>()) Hit(*e);
}
