// Hide and destroy actions.
#include "items/Des.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/World.h"

// Hides or destroys its own object or that object's parent, with each action also reachable by
// name through Invoke. Without a parent, the parent actions do nothing.
REGISTER_BEHAVIOUR(Des);

void Des::FalseSelf() { gameObject()->SetActive(false); }
void Des::FalseParent() {
    if (GameObject* p = gameObject()->parent()) p->SetActive(false);
}
void Des::DesSelf() { world().Destroy(gameObject()); }
void Des::DesParent() {
    if (GameObject* p = gameObject()->parent()) world().Destroy(p);
}

bool Des::Invoke(std::string_view action) {
    if (action == "FalseSelf") FalseSelf();
    else if (action == "FalseParent") FalseParent();
    else if (action == "DesSelf") DesSelf();
    else if (action == "DesParent") DesParent();
    else return false;
    // Means the name was known, even if no parent was found.
    return true;
}
