// The in-game save button.
#include "ui/SaveButton.h"

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/PanelManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"
#include "save/GameSavePanel.h"

// Hooks the object's button in Awake so that a click opens the save slots; the true passed to
// GameSavePanel marks the running game, where the main menu passes false.
REGISTER_BEHAVIOUR(SaveButton);

void SaveButton::Awake() {
    if (auto* b = gameObject()->GetComponent<Button>()) b->AddListener([this] { OpenSavePanel(); });
}

void SaveButton::OpenSavePanel() {
    PanelManager::Open<GameSavePanel>({true});
    AudManager::Instance()->PlayAud(NormalAudManager::Instance()->uiClickClip.asset, 1);
}
