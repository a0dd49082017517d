// The enemy overlay switch.
#include "combat/ShowInfoButton.h"

#include "combat/BaseEnemy.h"
#include "core/AudManager.h"
#include "core/EventManager.h"
#include "core/NormalAudManager.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"

// Shows or hides the forecast overlays of the current floor's enemies and keeps the two buttons in
// step with them. The handlers are named after their buttons, not their effect: Close turns the
// overlays on and Open turns them off. Both store the choice in isOpenEnemyInfo, which Start and
// EventOpen read to apply it again.
REGISTER_BEHAVIOUR(ShowInfoButton);

namespace {
// Every enemy of the current floor, dead ones included.
template <class F>
void EachEnemy(F f) {
    // Looked up on each call, so the visit follows the current floor; without a floor or enemy
    // group nothing is visited.
    SceneDataSetting* floor = SceneManager::CurrentData();
    GameObject* group = floor ? floor->enemyParent.get() : nullptr;
    if (!group) return;
    for (size_t i = 0; i < group->ChildCount(); ++i)
        if (auto* e = group->Child(i)->GetComponent<BaseEnemy>()) f(*e);
}
void Click() { AudManager::Instance()->PlayAud(NormalAudManager::Instance()->uiClickClip.asset, 1); }
}  // namespace

void ShowInfoButton::VisitFields(FieldVisitor& v) {
    v.Field("closeButton", closeButton);
    v.Field("openButton", openButton);
}

void ShowInfoButton::Awake() {
    if (GameObject* c = closeButton.get())
        if (auto* b = c->GetComponentInChildren<Button>(true)) b->AddListener([this] { Close(); });
    if (GameObject* o = openButton.get())
        if (auto* b = o->GetComponentInChildren<Button>(true)) b->AddListener([this] { Open(); });
}

void ShowInfoButton::OnEnable() {
    // The bus appends handlers without checking for duplicates, so a second subscription would run
    // EventOpen twice per message.
    if (subscribed_) return;
    EventManager::Subscribe<&ShowInfoButton::EventOpen>(this);
    subscribed_ = true;
}

void ShowInfoButton::OnDisable() {
    if (!subscribed_) return;
    EventManager::Unsubscribe<&ShowInfoButton::EventOpen>(this);
    subscribed_ = false;
}

void ShowInfoButton::Start() {
    // When the switch is off only the buttons are set; the enemies' overlays are not touched.
    if (GameManager::Instance()->data.isOpenEnemyInfo) OnlyOpen();
    else ShowButtons(false);
}

void ShowInfoButton::EventOpen(ShowInfoOpenMsg&) {
    if (GameManager::Instance()->data.isOpenEnemyInfo) OnlyOpen();
}

// Exactly one button is active at a time, the one whose press would reverse the current state.
void ShowInfoButton::ShowButtons(bool overlaysOn) {
    if (GameObject* c = closeButton.get()) c->SetActive(!overlaysOn);
    if (GameObject* o = openButton.get()) o->SetActive(overlaysOn);
}

void ShowInfoButton::OnlyOpen() {
    EachEnemy([](BaseEnemy& e) { e.OpenData(); });
    ShowButtons(true);
}

void ShowInfoButton::Close() {
    OnlyOpen();
    // Written here and not in OnlyOpen, which merely applies a choice already stored.
    GameManager::Instance()->data.isOpenEnemyInfo = true;
    Click();
}

void ShowInfoButton::Open() {
    EachEnemy([](BaseEnemy& e) { e.CloseData(); });
    ShowButtons(false);
    GameManager::Instance()->data.isOpenEnemyInfo = false;
    Click();
}
