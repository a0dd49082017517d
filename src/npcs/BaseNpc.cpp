// NPC base.
#include "npcs/BaseNpc.h"

#include <algorithm>

#include "floors/SceneManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

// Takes an NPC away both on screen and in the floor's npcData, where the flag at its child index
// turns false. The default EndSay leaves the dialogue's ending to the caller.
REGISTER_BEHAVIOUR(BaseNpc);

void BaseNpc::FinishNpc() {
    gameObject()->SetActive(false);
    FreeCells();
    if (SceneDataSetting* floor = SceneManager::CurrentData()) {
        std::vector<bool>& npcs = floor->data.npcData;
        size_t i = static_cast<size_t>(ChildIndex());
        // New entries are true, so the other NPCs still count as present: index 3 in an empty
        // record under a parent with 5 children gives 5 entries, with only entry 3 then cleared.
        if (npcs.size() <= i) npcs.resize(std::max(i + 1, gameObject()->parent() ? gameObject()->parent()->ChildCount() : 0), true);
        npcs[i] = false;
    }
}

bool BaseNpc::EndSay(const SayData&) { return false; }
