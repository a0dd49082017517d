// Playing in a window: SDL events in, frames drawn and shown, paced by vsync or a sleep.
#pragma once
#include <memory>
#include <string>

#include "platform/World.h"

class Game;
class Renderer;

class WindowHost : public FrameHost {
public:
    explicit WindowHost(Game& game);
    ~WindowHost() override;
    // Opens the window; false with `error` when there is no display.
    bool Open(std::string& error);
    // Runs until the window closes or the game quits; returns the exit status.
    int Run();
    void PollInput(World& world) override;
    void Render(World& world) override;

private:
    Game& game_;
    std::unique_ptr<Renderer> renderer_;
    bool closed_ = false;
};
