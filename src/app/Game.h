// One run of the game: content roots, the data directory and its log, audio, the world and the
// scene with its services. Shared by the window, the scripted runs and the demo.
#pragma once
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/UiInput.h"
#include "platform/World.h"
#include "ui/PadFocus.h"

class Renderer;
class ClipCache;

class Game {
public:
    explicit Game(const Options& options);
    ~Game();

    // Checks the content the start needs and builds the scene. False with one line in `error`
    // (the file and the fault) when content is missing or malformed.
    bool Start(std::string& error);
    // Tries the audio device; the silent backend stays when none opens.
    void OpenAudio();

    World& world() { return *world_; }
    UiInput& uiInput() { return uiInput_; }
    PadFocus& padFocus() { return padFocus_; }
    // The end of the input poll, after the host filled Input: the gamepad's presses become what
    // they mean here, then the interface takes its presses and releases.
    void RouteInput();
    const Options& options() const { return options_; }
    static constexpr float kFrameTime = 1.0f / 60.0f;

private:
    // Loads every animation controller of the content roots; throws ContentError on the first fault.
    static void CheckAnimations();
    Options options_;
    std::unique_ptr<World> world_;
    UiInput uiInput_;
    PadFocus padFocus_;
    std::unique_ptr<ClipCache> clipCache_;
};

// The resource paths that must exist and be sound before the main menu can show.
std::vector<std::string> StartupTemplates();
