// The transfer scroll's markers and the jump.
#include "items/CreateTransferGreen.h"

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/PoolManager.h"
#include "floors/AStar.h"
#include "flow/GameManager.h"
#include "items/GreenCells.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

// Lets the player pick a cell and puts the hero there at once. The base class calls CreatePre on
// showing and Use for a pressed cell that passes its check; Use places the effect, moves the hero,
// spends the scroll and starts the closing.
REGISTER_BEHAVIOUR(CreateTransferGreen);

void CreateTransferGreen::VisitFields(FieldVisitor& v) {
    // The base fields, `createPre` among them, are visited only through this call.
    BaseCreateGreen::VisitFields(v);
    v.Field("bomb", bomb);
}

void CreateTransferGreen::CreatePre() {
    GameManager* gm = GameManager::Instance();
    Player* p = gm->player.get();
    if (!p) return;
    // Flight-only cells are offered when the hero can stand there anyway.
    for (const GreenCells::Cell& c : GreenCells::Markers(AStar::Instance()->grid(), p->gameObject()->Position(), gm->data.hasFly))
        PlaceMarker(c.x, c.y);
}

void CreateTransferGreen::Use(int cx, int cy) {
    GameManager* gm = GameManager::Instance();
    if (GameObject* eff = PoolManager::Instance()->GetPool(bomb.asset))
        eff->SetPosition({static_cast<float>(cx), static_cast<float>(cy) - 0.2f, 0});
    if (Player* p = gm->player.get()) {
        // Stopped before he is placed, so the chosen cell is the last position written, whatever
        // StopMove does to him.
        p->StopMove(false);
        p->gameObject()->SetPosition({static_cast<float>(cx), static_cast<float>(cy), 0});
    }
    gm->ChangeItemTransfer(-1);
    isClose = true;
    AudManager::Instance()->PlayAud(NormalAudManager::Instance()->transferClip.asset, 1);
}
