// Playing in a window: SDL events in, frames drawn and shown only when the picture changes,
// paced by the frame rate while anything moves and asleep in the event queue while nothing does.
#pragma once
#include <SDL_events.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/Gamepad.h"
#include "platform/World.h"

class Game;
class Renderer;

class WindowHost : public FrameHost {
public:
    // `startedAt`: SDL's performance counter when the process began, for the log line that says
    // how long the first picture took.
    explicit WindowHost(Game& game, uint64_t startedAt = 0);
    ~WindowHost() override;
    // Opens the window; false with `error` when there is no display.
    bool Open(std::string& error);
    // Runs until the window closes or the game quits; returns the exit status.
    int Run();
    void PollInput(World& world) override;
    void Render(World& world) override;

    // The longest idle sleep: a frame at least this often keeps the play time counting.
    static constexpr double kMaxIdle = 1.0;
    // How long the loop may sleep after a frame: `wake` is the world's answer (World::NextWake),
    // `quietFrames` how many frames in a row have had nothing due within one frame. Frames run
    // at the frame rate until two have been quiet: a change made late in one frame (a move that
    // starts a contact) shows its effects in the next.
    static double IdleFor(double wake, int quietFrames, double frameTime);
    // The frame time to step with after `elapsed` seconds, when the loop meant to sleep
    // `planned` seconds (0 when it ran at the frame rate): a long stall is cut short, a planned
    // sleep is not.
    static double StepTime(double elapsed, double planned);

private:
    void Handle(const SDL_Event& e, Input& in);
    Game& game_;
    std::unique_ptr<Renderer> renderer_;
    Gamepad pad_;
    bool closed_ = false;
    SDL_Event held_{};  // an event taken by the idle wait, handled in the next input poll
    bool haveHeld_ = false;
    uint64_t startedAt_ = 0;
    bool shown_ = false;
};
