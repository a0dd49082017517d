// The princess.
#include "npcs/PrincessNpc.h"

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "npcs/SayData.h"
#include "platform/Registry.h"
#include "platform/Saturating.h"

// Supplies the princess's ending to the dialogue panel. EndSay hands the request's NPC to
// PassCurse and returns true, which keeps SayPanel::OverSay from passing the curse again by
// speaker name. PassCurse is static so that it can also run without an object of this class.
REGISTER_BEHAVIOUR(PrincessNpc);

bool PrincessNpc::EndSay(const SayData& data) {
    PassCurse(data.npc.get());
    return true;
}

void PrincessNpc::PassCurse(GameObject* npc) {
    GameManager* gm = GameManager::Instance();
    // The change is relative: 250 hit points give 1 - 250 = -249, leaving 1. The subtraction is
    // done in 64 bits so it cannot overflow before the clamp.
    if (Player* p = gm->player.get()) p->ChangeHp(Saturating::Clamp(1 - int64_t{p->hp}));
    if (SceneManager::Exists())
        if (GameObject* up = SceneManager::Instance()->upDoor.get()) up->SetActive(true);
    gm->data.overPrincess = true;
    if (npc) {
        if (auto* n = npc->GetComponent<BaseNpc>()) n->FinishNpc();
        // FinishNpc hides the object without destroying it, so its position can still place the
        // effect.
        gm->CreateEff(gm->princessDieEff.asset, npc->Position());
    }
    AudManager::Instance()->PlayAud(NormalAudManager::Instance()->beHurtClip.asset, 1);
    // The curse passing to the hero has a sound of its own, under the blow.
    AudManager::Instance()->PlayAud(NormalAudManager::Instance()->princessDieClip.asset, 1);
}
