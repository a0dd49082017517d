// Shared glue of the hazards.
#include "items/HazardFx.h"

#include "core/AudManager.h"
#include "core/PoolManager.h"
#include "floors/AStar.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "items/DegRad.h"
#include "platform/GameObject.h"

namespace HazardFx {

// Returns null for an unset template, and passes on a null from the pool; Turn accepts either.
// Without a scene manager the pool gets no parent.
GameObject* Shot(const std::shared_ptr<Template>& pre, Vec3 pos) {
    if (!pre) return nullptr;
    GameObject* floor = SceneManager::Exists() ? SceneManager::Instance()->gameObject() : nullptr;
    GameObject* o = PoolManager::Instance()->GetPool(pre, floor);
    if (o) o->SetPosition(pos);
    return o;
}

// Only the local turn is stored, so the parent's world turn is taken off first: 30 degrees under a
// parent at 90 becomes -60 locally.
void Turn(GameObject* o, float degrees) {
    if (!o) return;
    GameObject* parent = o->parent();
    o->localRotation = degrees - (parent ? parent->WorldRotation() : 0.0f);
}

void Effect(const std::shared_ptr<Template>& eff, Vec3 pos) {
    if (eff) GameManager::Instance()->CreateEff(eff, pos);
}

void Play(const std::shared_ptr<AudioClip>& clip) { AudManager::Instance()->PlayAud(clip, 1); }

// A hidden hero counts as none, so callers need just the null check.
Player* Hero() {
    Player* p = GameManager::Instance()->player.get();
    return p && p->gameObject()->activeInHierarchy() ? p : nullptr;
}

bool OffGrid(Vec3 pos) {
    const AStar* a = AStar::Instance();
    return pos.x < -1.5f || pos.y < -1.5f || pos.x > static_cast<float>(a->mapW) + 0.5f || pos.y > static_cast<float>(a->mapH) + 0.5f;
}

void Fly(GameObject* shot, float speed, float dt) {
    Vec2 dir = DegRad::DegToVec(shot->WorldRotation());
    Vec3 p = shot->Position() + Vec3{dir.x, dir.y, 0} * (speed * dt);
    shot->SetPosition(p);
    if (OffGrid(p)) shot->SetActive(false);
}

}  // namespace HazardFx
