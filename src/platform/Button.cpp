// Buttons: fields, clicks and the tint of their state.
#include "platform/Button.h"

#include "platform/Registry.h"

// Runs a button's click handlers and picks its tint from the interactable, hovered and pressed
// flags.
REGISTER_BEHAVIOUR(Button);

void Button::VisitFields(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("normalTint", normalTint);
    v.Field("hoverTint", hoverTint);
    v.Field("pressedTint", pressedTint);
    v.Field("disabledTint", disabledTint);
    v.Field("pressedScale", pressedScale);
}

void Button::Click() {
    if (!interactable) return;
    std::vector<std::function<void()>> copy = handlers_;
    for (auto& h : copy) h();
}

Color Button::CurrentTint() const {
    if (!interactable) return disabledTint;
    // A press dragged off the button falls through to the normal tint, since pressed counts only
    // while hovered.
    if (pressed && hovered) return pressedTint;
    if (hovered) return hoverTint;
    return normalTint;
}
