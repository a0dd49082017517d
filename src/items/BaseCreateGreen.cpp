// The marker sets' common steps: the map block, the close timer, the markers from the pool.
#include "items/BaseCreateGreen.h"

#include "core/PoolManager.h"
#include "floors/AStar.h"
#include "flow/GameManager.h"
#include "items/GreenCells.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/World.h"

REGISTER_BEHAVIOUR(BaseCreateGreen);

void BaseCreateGreen::VisitFields(FieldVisitor& v) {
    v.Field("closeTimer", closeTimer);
    v.Field("isClose", isClose);
    v.Field("createPre", createPre);
}

void BaseCreateGreen::OnEnable() {
    GameManager::Instance()->NoClick();
    blocking_ = true;
    closeTimer = 0.15f;
    isClose = false;
    CreatePre();
}

void BaseCreateGreen::OnDisable() {
    // Hidden with the world going down, or never shown: there is no block of ours to release.
    if (blocking_ && GameManager::Exists()) GameManager::Instance()->CanClick();
    blocking_ = false;
}

void BaseCreateGreen::Update(float dt) {
    // While the markers are shown a press on the map is theirs, chosen cell or not: released
    // later, after they have gone and the map is free, it must not send the hero walking.
    Input& in = world().input();
    if (in.pressed && !in.consumedByUi) in.TakePress();
    if (!isClose) {
        int x = 0, y = 0;
        if (PressedCell(x, y) && GreenCells::Accepts(AStar::Instance()->grid(), x, y)) Use(x, y);
        return;
    }
    closeTimer -= dt;
    if (closeTimer > 0) return;
    for (const WeakRef<GameObject>& m : list)
        if (GameObject* o = m.get()) o->SetActive(false);
    // The hidden markers belong to the pool again; another set may show them next.
    list.clear();
    gameObject()->SetActive(false);
}

void BaseCreateGreen::PlaceMarker(int x, int y) {
    GameObject* m = PoolManager::Instance()->GetPool(createPre.asset);
    if (!m) return;
    m->SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
    list.emplace_back(m);
}

bool BaseCreateGreen::PressedCell(int& x, int& y) const {
    const Input& in = world().input();
    // A press on the tool bar (or any other control) is that control's, not a choice of cell.
    if (!in.pressed || in.consumedByUi) return false;
    Camera* cam = Camera::Main();
    if (!cam) return false;
    Vec3 w = cam->ScreenToWorld(in.pointer);
    x = RoundHalfEven(w.x);
    y = RoundHalfEven(w.y);
    return true;
}
