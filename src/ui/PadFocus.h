// What a game controller's presses do. Over a panel with buttons (the menu, the slot list, a
// shop, a pop-up) the d-pad moves a focus ring between the visible buttons and A clicks the
// focused one; on the map, or in a dialogue, the d-pad steps like the arrow keys and A goes on
// like Return. B closes the topmost panel as Escape does; Y opens the monster manual when the
// hero owns it. The pad's names (KeyNames::kPad*) are rewritten in this frame's keys before the
// interface and the game read them.
#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/WeakRef.h"

class BasePanel;
class Button;
class GameObject;
class Input;
class World;

class PadFocus {
public:
    void Route(World& world);
    // The button the ring marks now (null when none).
    Button* Focused() const { return focused_.get(); }

private:
    // The topmost panel when the focus ring works over it; null on the map or in a dialogue.
    static BasePanel* FocusPanel();
    // The clickable buttons of `panel` that show on screen, in tree order, with their centres.
    void Collect(BasePanel& panel);
    void FocusOn(World& world, Button* b);
    void OpenManual();
    std::vector<Button*> buttons_;
    std::vector<Vec2> centres_;
    WeakRef<Button> focused_;
    WeakRef<GameObject> ring_;
};
