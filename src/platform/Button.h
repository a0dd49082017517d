// Calls its handlers when a press and a release both land on it.
#pragma once
#include <functional>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"

class Button : public Behaviour {
    TOWER_BEHAVIOUR(Button)
public:
    bool interactable = true;
    Color normalTint{1, 1, 1, 1};
    Color hoverTint{1.08f, 1.08f, 1.08f, 1};
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.5f, 0.5f, 0.5f, 1};
    float pressedScale = 0.96f;

    void AddListener(std::function<void()> f) { handlers_.push_back(std::move(f)); }
    void RemoveAllListeners() { handlers_.clear(); }
    // Runs every handler in order (a copy, so a handler may rebind the button).
    void Click();
    void VisitFields(FieldVisitor& v) override;
    Color CurrentTint() const;
    bool hovered = false, pressed = false;

private:
    std::vector<std::function<void()>> handlers_;
};
