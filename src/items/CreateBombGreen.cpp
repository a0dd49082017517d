// The bomb's markers, the explosions and the broken ice.
#include "items/CreateBombGreen.h"

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/PoolManager.h"
#include "floors/AStar.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "items/BaseSpeItem.h"
#include "items/GreenCells.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

// Offers cells for a bomb and sets it off on the chosen one. The base class calls CreatePre when
// the set is shown and Use when an accepted cell is pressed; Use makes the explosions, tells the
// floor's hazards, spends the bomb and starts the closing.
REGISTER_BEHAVIOUR(CreateBombGreen);

void CreateBombGreen::VisitFields(FieldVisitor& v) {
    BaseCreateGreen::VisitFields(v);
    v.Field("bomb", bomb);
}

void CreateBombGreen::CreatePre() {
    Player* p = GameManager::Instance()->player.get();
    if (!p) return;
    for (const GreenCells::Cell& c : GreenCells::Markers(AStar::Instance()->grid(), p->gameObject()->Position(), true))
        PlaceMarker(c.x, c.y);
}

void CreateBombGreen::Use(int cx, int cy) {
    // An explosion is shown before it is placed, so its BombAttack waits for its next Update to
    // look for enemies, at the final cell.
    for (const GreenCells::Cell& c : GreenCells::BombBlock(cx, cy))
        if (GameObject* e = PoolManager::Instance()->GetPool(bomb.asset))
            e->SetPosition({static_cast<float>(c.x), static_cast<float>(c.y), 0});
    BreakAllIce();
    AudManager::Instance()->PlayAud(NormalAudManager::Instance()->bombClip.asset, 1);
    GameManager::Instance()->ChangeItemBomb(-1);
    // From here the base Update only counts down and takes no further choice, so one showing
    // spends one bomb.
    isClose = true;
}

void CreateBombGreen::BreakAllIce() {
    SceneDataSetting* floor = SceneManager::CurrentData();
    GameObject* group = floor ? floor->speStopItemParent.get() : nullptr;
    if (!group) return;
    // The loop does not check whether a child is active; OnBlast does nothing unless the hazard's
    // kind overrides it.
    for (size_t i = 0; i < group->ChildCount(); ++i)
        if (auto* hazard = group->Child(i)->GetComponent<BaseSpeItem>()) hazard->OnBlast();
}
