// The pointer and keyboard state of the current frame, filled in phase 1 by the host (window
// events or a script). Positions are in the 1280 x 720 reference screen.
#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"

class Input {
public:
    Vec2 pointer;              // last known pointer position
    bool pointerHeld = false;  // button is down
    bool pressed = false;      // went down this frame
    bool released = false;     // went up this frame
    // Set by the interface routing when this frame's press or release landed on a control:
    // such a release is not also a tap on the map.
    bool consumedByUi = false;
    // Set when the game acted on the current press itself (a cell chosen on the map): the release
    // that ends it, however many frames later, is not a tap on the map either. Kept while the
    // pointer stays down, forgotten once it is up.
    bool pressTaken = false;
    float wheel = 0;  // scroll steps this frame, positive = up
    // A mouse pointer that moved over the window and has not left it since: `pointer` is where
    // it hovers. False for touches (they only press) and before the first move.
    bool hovering = false;
    // Keys pressed this frame (held keys do not repeat), by name (KeyNames): "Up", "Down",
    // "Left", "Right", letters in capitals ("W", "A", "S", "D"), "Space", "Return",
    // "Keypad Enter", "Escape"; other keys by their SDL key name.
    std::vector<std::string> keys;

    // A release this frame that no interface control took and that ends no press taken before.
    bool MapRelease() const { return released && !consumedByUi && !pressTaken; }
    // The current press is used up: its release will not be a map tap.
    void TakePress() { pressTaken = true; }
    bool KeyPressed(const std::string& name) const {
        for (auto& k : keys)
            if (k == name) return true;
        return false;
    }
    // Forget the one-frame events; the held state, the position and a taken press that is still
    // held stay.
    void BeginFrame() {
        // The pointer went up last frame (or never came down): a taken press has ended.
        if (!pointerHeld) pressTaken = false;
        pressed = released = consumedByUi = false;
        wheel = 0;
        keys.clear();
    }
};
