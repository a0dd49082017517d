// The names keys go by in Input.keys, from SDL key codes.
#pragma once
#include <cstdint>
#include <string>

class KeyNames {
public:
    // The name of the key with this SDL key code (what the key says in the current layout):
    // "Up", "Down", "Left", "Right", "W", "A", "S", "D" (letters in capitals), "Space", "Return",
    // "Keypad Enter", "Escape", and SDL's own name for any other key ("" for unknown ones).
    static std::string Of(int32_t sdlKeycode);

    // A game controller's presses (the window's gamepad names them; scripts may press them).
    static constexpr const char* kPadUp = "Pad Up";
    static constexpr const char* kPadDown = "Pad Down";
    static constexpr const char* kPadLeft = "Pad Left";
    static constexpr const char* kPadRight = "Pad Right";
    static constexpr const char* kPadA = "Pad A";
    static constexpr const char* kPadB = "Pad B";
    static constexpr const char* kPadY = "Pad Y";
};
