// Game controller events become the pad's key names: fed as SDL events, and through SDL's
// virtual joystick where this SDL has one.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/Gamepad.h"
#include "platform/Input.h"
#include "platform/KeyNames.h"

namespace {

// The tests hand this event straight to Gamepad::Handle instead of pushing it on SDL's queue, so
// they need neither a started SDL nor a device.
SDL_Event Button(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    e.cbutton.state = SDL_PRESSED;
    return e;
}

// The value spans the full Sint16 range, -32768 to 32767, so the negative side reaches one step
// further than the positive.
SDL_Event Axis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

TEST(Gamepad, ButtonsAndTheDpadGiveThePadsNames) {
    struct Case {
        Uint8 button;
        const char* name;  // null: the button does nothing
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyNames::kPadUp},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyNames::kPadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyNames::kPadLeft},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyNames::kPadRight},
        {SDL_CONTROLLER_BUTTON_A, KeyNames::kPadA},              {SDL_CONTROLLER_BUTTON_B, KeyNames::kPadB},
        {SDL_CONTROLLER_BUTTON_Y, KeyNames::kPadY},              {SDL_CONTROLLER_BUTTON_X, nullptr},
        {SDL_CONTROLLER_BUTTON_START, nullptr},
    };
    // A fresh pad and Input for each case keep one button's name out of the next. The whole list
    // is compared, so a name given twice fails as well.
    for (const Case& c : cases) {
        Gamepad pad;
        Input in;
        // The return value says whose event it was, not whether it meant something: X and START
        // must return true and still leave the key list empty.
        EXPECT_TRUE(pad.Handle(Button(c.button), in)) << "a controller event is the pad's";
        if (c.name) EXPECT_EQ(in.keys, std::vector<std::string>{c.name}) << c.name;
        else EXPECT_TRUE(in.keys.empty()) << int(c.button);
    }
    Gamepad pad;
    Input in;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(pad.Handle(key, in)) << "keyboard events are left to the window";
}

TEST(Gamepad, TheLeftStickStepsOncePerPushAndOnlyAfterComingBackToTheMiddle) {
    Gamepad pad;
    Input in;
    // The key list is emptied before each event, so a result holds only what that event added. The
    // pad itself lives on between calls, which makes the order of the checks below matter.
    auto feed = [&](Uint8 axis, Sint16 v) {
        in.keys.clear();
        pad.Handle(Axis(axis, v), in);
        return in.keys;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(feed(SDL_CONTROLLER_AXIS_LEFTX, 12000), V{}) << "below the push threshold";
    EXPECT_EQ(feed(SDL_CONTROLLER_AXIS_LEFTX, 30000), V{KeyNames::kPadRight});
    EXPECT_EQ(feed(SDL_CONTROLLER_AXIS_LEFTX, 32767), V{}) << "held: no repeat";
    // The same 12000 that was too weak to start a push is also too strong to end one. The push
    // point therefore lies above 12000 and the release point below it.
    EXPECT_EQ(feed(SDL_CONTROLLER_AXIS_LEFTX, 12000), V{}) << "between the thresholds it still counts as held";
    EXPECT_EQ(feed(SDL_CONTROLLER_AXIS_LEFTX, 30000), V{}) << "not back in the middle yet";
    // Coming back to 2000 gives no name but frees the latch, so the next push counts again.
    EXPECT_EQ(feed(SDL_CONTROLLER_AXIS_LEFTX, 2000), V{});
    // -32768 has no positive counterpart in 16 bits; code that negated it and stored it back in a
    // Sint16 would miss this push.
    EXPECT_EQ(feed(SDL_CONTROLLER_AXIS_LEFTX, -32768), V{KeyNames::kPadLeft}) << "the most negative value is a push too";
    // The X axis is still held at -32768 here, so a latch shared by both axes would swallow this
    // step.
    EXPECT_EQ(feed(SDL_CONTROLLER_AXIS_LEFTY, -20000), V{KeyNames::kPadUp}) << "each axis has its own latch; y grows downwards";
    EXPECT_EQ(feed(SDL_CONTROLLER_AXIS_LEFTY, 0), V{});
    EXPECT_EQ(feed(SDL_CONTROLLER_AXIS_LEFTY, 20000), V{KeyNames::kPadDown});
    EXPECT_EQ(feed(SDL_CONTROLLER_AXIS_RIGHTX, 32767), V{}) << "the right stick does nothing";
}

// A virtual controller: SDL opens it, and its button presses arrive as controller events.
TEST(Gamepad, AVirtualControllerIsOpenedAndItsPressesArrive) {
#if SDL_VERSION_ATLEAST(2, 24, 0)
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    {
        // The inner scope destroys the pad before the subsystem is shut down below.
        Gamepad pad;
        ASSERT_TRUE(pad.Start());
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index));
        Input in;
        SDL_Event e;
        bool added = false;
        // Attaching the device queues its added event. The pad must see that event before any
        // press, and ten rounds at most keep a failure from hanging the test.
        for (int i = 0; i < 10 && !added; ++i) {
            SDL_PumpEvents();
            while (SDL_PollEvent(&e))
                if (pad.Handle(e, in) && e.type == SDL_CONTROLLERDEVICEADDED) added = true;
        }
        ASSERT_TRUE(added) << "the virtual controller was announced and opened";
        // Setting a virtual button needs the joystick pointer, not the device index. The lookup
        // finds a joystick that is already open; otherwise the test opens it itself.
        SDL_Joystick* joy = SDL_JoystickFromPlayerIndex(0);
        if (!joy) joy = SDL_JoystickOpen(index);
        ASSERT_NE(joy, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED), 0) << SDL_GetError();
        // Setting the button only stores its state; the updates turn it into events, which the
        // poll then hands to the pad.
        for (int i = 0; i < 10 && in.keys.empty(); ++i) {
            SDL_JoystickUpdate();
            SDL_GameControllerUpdate();
            SDL_PumpEvents();
            while (SDL_PollEvent(&e)) pad.Handle(e, in);
        }
        EXPECT_EQ(in.keys, std::vector<std::string>{KeyNames::kPadA});
        SDL_JoystickDetachVirtual(index);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
#else
    GTEST_SKIP() << "this SDL has no virtual joystick";
#endif
}

}  // namespace
