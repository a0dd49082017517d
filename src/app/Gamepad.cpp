// Game controllers: opening them and naming their presses.
#include "app/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/Input.h"
#include "platform/KeyNames.h"
#include "platform/Log.h"

// Turns SDL's controller events into key names appended to Input.keys. Handle opens and closes
// pads as they come and go, maps buttons directly and sends the left stick's axes through Stick,
// which makes one press of each push. The open handles belong to pads_ and are closed here or on
// removal. All pads share one pair of stick latches.
Gamepad::~Gamepad() {
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
}

bool Gamepad::Start() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Write(std::string("gamepad: no controller support: ") + SDL_GetError());
        return false;
    }
    return true;
}

// One press per push: from rest, 17000 adds the positive key, 12000 changes nothing, 7000 clears
// the latch, and only then can 17000 press again. Exactly 16000 does not count as pushed.
void Gamepad::Stick(int& latch, int16_t value, const char* negative, const char* positive, Input& in) {
    const int v = value;
    if (latch == 0 && std::abs(v) > kPressAt) {
        latch = v < 0 ? -1 : 1;
        in.keys.push_back(latch < 0 ? negative : positive);
    } else if (latch != 0 && std::abs(v) < kReleaseAt) {
        latch = 0;
    }
}

// True tells whose event it was, not that a key was added: an unmapped button or the right stick
// also gives true.
bool Gamepad::Handle(const SDL_Event& e, Input& in) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index in this event but an instance id in the removal event,
            // hence the lookup by id below. A pad that fails to open is not stored.
            if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_.push_back(p);
                // SDL may give no name, and a null pointer must not reach the string.
                Log::Write(std::string("gamepad: ") + (SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "controller") +
                          " connected");
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* p) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == e.cdevice.which;
            });
            if (it != pads_.end()) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
            }
            // A pad pulled out with its stick held may never report the middle, and a latch left
            // set would swallow the next push that way.
            stickX_ = stickY_ = 0;
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP: in.keys.push_back(KeyNames::kPadUp); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: in.keys.push_back(KeyNames::kPadDown); break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: in.keys.push_back(KeyNames::kPadLeft); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: in.keys.push_back(KeyNames::kPadRight); break;
                case SDL_CONTROLLER_BUTTON_A: in.keys.push_back(KeyNames::kPadA); break;
                case SDL_CONTROLLER_BUTTON_B: in.keys.push_back(KeyNames::kPadB); break;
                case SDL_CONTROLLER_BUTTON_Y: in.keys.push_back(KeyNames::kPadY); break;
                default: break;
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // Stick y grows downwards, like the screen.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Stick(stickX_, e.caxis.value, KeyNames::kPadLeft, KeyNames::kPadRight, in);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Stick(stickY_, e.caxis.value, KeyNames::kPadUp, KeyNames::kPadDown, in);
            return true;
        // Input.keys gets presses only, so a release is taken without adding anything.
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEREMAPPED: return true;
        default: return false;
    }
}
