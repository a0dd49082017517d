// The critical-value switch.
#include "ui/SettingCriticalButton.h"

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/TipManager.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"

// Flips gameData.isShowCritical on a click and brings the switch, the tip and the floor's overlays
// into line with it.
REGISTER_BEHAVIOUR(SettingCriticalButton);

void SettingCriticalButton::Awake() {
    if (auto* b = gameObject()->GetComponent<Button>()) b->AddListener([this] { Click(); });
}

void SettingCriticalButton::Click() {
    GameObject* holder = gameObject()->parent();
    // Checked before the flip, so a holder without both looks leaves the setting unchanged.
    if (!holder || holder->ChildCount() < 2) return;
    // A reference into the game data: the flip below is the change itself, and the floor must be
    // redrawn after it.
    bool& shown = GameManager::Instance()->gameData.isShowCritical;
    shown = !shown;
    holder->Child(0)->SetActive(!shown);
    holder->Child(1)->SetActive(shown);
    TipManager::Instance()->CreateInfo(shown ? "打开了<color=#5AFF00> 临界显示 </color>" : "关闭了<color=red> 临界显示 </color>");
    if (SceneDataSetting* floor = SceneManager::CurrentData()) floor->UpdateAllEnemyInfo();
    AudManager::Instance()->PlayAud(NormalAudManager::Instance()->uiClickClip.asset, 1);
}
