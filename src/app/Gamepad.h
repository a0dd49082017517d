// Game controllers in a window: SDL's controller events become the pad's key names in
// Input.keys (KeyNames::kPad*), so scripts can press them too and one router reads them.
#pragma once
#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <cstdint>
#include <vector>

class Input;

class Gamepad {
public:
    Gamepad() = default;
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;
    ~Gamepad();
    // Starts SDL's controller support; controllers plugged in now or later are opened as their
    // events arrive. False (and the game plays on without a pad) when SDL cannot.
    bool Start();
    // Handles one event; true when it was a controller's. The d-pad and the left stick give
    // "Pad Up" ... "Pad Right", the A, B and Y buttons "Pad A", "Pad B", "Pad Y".
    bool Handle(const SDL_Event& e, Input& in);

    // The stick counts as pushed past this and as back in the middle below kReleaseAt; the gap
    // keeps a stick resting near the threshold from stepping again and again.
    static constexpr int16_t kPressAt = 16000;
    static constexpr int16_t kReleaseAt = 8000;

private:
    void Stick(int& latch, int16_t value, const char* negative, const char* positive, Input& in);
    std::vector<SDL_GameController*> pads_;
    int stickX_ = 0, stickY_ = 0;  // -1, 0, 1: where the left stick is held now
};
