// The pointer and keyboard state of the current frame, filled in phase 1 by the host (window
// events or a script). Positions are in the 1280 x 720 reference screen.
#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"

class Input {
public:
    Vec2 pointer;               // last known pointer position
    bool pointerHeld = false;   // button is down
    bool pressed = false;       // went down this frame
    bool released = false;      // went up this frame
    // Set by the interface routing when this frame's press or release landed on a control:
    // such a release is not also a tap on the map.
    bool consumedByUi = false;
    float wheel = 0;            // scroll steps this frame, positive = up
    // A mouse pointer that moved over the window and has not left it since: `pointer` is where
    // it hovers. False for touches (they only press) and before the first move.
    bool hovering = false;
    // Keys pressed this frame (held keys do not repeat), by name (KeyNames): "Up", "Down",
    // "Left", "Right", letters in capitals ("W", "A", "S", "D"), "Space", "Return",
    // "Keypad Enter", "Escape"; other keys by their SDL key name.
    std::vector<std::string> keys;

    // A release this frame that no interface control took.
    bool MapRelease() const { return released && !consumedByUi; }
    bool KeyPressed(const std::string& name) const {
        for (auto& k : keys)
            if (k == name) return true;
        return false;
    }
    // Forget the one-frame events; the held state and position stay.
    void BeginFrame() {
        pressed = released = consumedByUi = false;
        wheel = 0;
        keys.clear();
    }
};
