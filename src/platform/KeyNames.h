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
};
