// The battle-skip switch.
#include "ui/SettingDamageNumButton.h"

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/TipManager.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"

// Flips gameData.isJumpDamageNum on a click and shows the matching look, child 1 of the holder for
// on and child 0 for off.
REGISTER_BEHAVIOUR(SettingDamageNumButton);

void SettingDamageNumButton::Awake() {
    if (auto* b = gameObject()->GetComponent<Button>()) b->AddListener([this] { Click(); });
}

void SettingDamageNumButton::Click() {
    GameObject* holder = gameObject()->parent();
    if (!holder || holder->ChildCount() < 2) return;
    // Both looks go off first and the one for the new state comes on after the flip, so exactly
    // one of these two is left active.
    holder->Child(0)->SetActive(false);
    holder->Child(1)->SetActive(false);
    bool& skip = GameManager::Instance()->gameData.isJumpDamageNum;
    skip = !skip;
    holder->Child(skip ? 1 : 0)->SetActive(true);
    TipManager::Instance()->CreateInfo(skip ? "打开了<color=#5AFF00> 战斗跳过 </color>功能" : "关闭了<color=red> 战斗跳过 </color>功能");
    AudManager::Instance()->PlayAud(NormalAudManager::Instance()->uiClickClip.asset, 1);
}
