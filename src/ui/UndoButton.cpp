// The take-back button.
#include "ui/UndoButton.h"

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"

// Plays the click and calls Undo when pressed, and copies CanUndo into the button's interactable
// flag on each update.
REGISTER_BEHAVIOUR(UndoButton);

void UndoButton::Awake() {
    button_ = gameObject()->GetComponent<Button>();
    if (!button_) return;
    button_->AddListener([] {
        AudManager::Instance()->PlayAud(NormalAudManager::Instance()->uiClickClip.asset, 1);
        GameManager::Instance()->Undo();
    });
    // Sets the flag at once, so the button does not start in the state its template gives it.
    Update(0);
}

void UndoButton::Update(float) {
    if (button_ && GameManager::Exists()) button_->interactable = GameManager::Instance()->CanUndo();
}
