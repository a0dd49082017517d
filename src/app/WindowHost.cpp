// The window loop: input, the frame pacing and the idle sleep.
#include "app/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Game.h"
#include "platform/Audio.h"
#include "app/QuitSignal.h"
#include "platform/KeyNames.h"
#include "platform/Log.h"
#include "platform/Renderer.h"

WindowHost::WindowHost(Game& game, uint64_t startedAt) : game_(game), startedAt_(startedAt) {}

WindowHost::~WindowHost() { game_.world().SetHost(nullptr); }

bool WindowHost::Open(std::string& error) {
    Renderer::Options o;
    o.window = true;
    o.width = game_.options().width;
    o.height = game_.options().height;
    o.fullscreen = game_.options().fullscreen;
    o.title = "魔塔 · tower";
    const std::string& choice = game_.options().renderer;
    o.backend = choice == "software"      ? Renderer::Options::Backend::Software
                : choice == "accelerated" ? Renderer::Options::Backend::Accelerated
                                          : Renderer::Options::Backend::Auto;
    renderer_ = Renderer::Create(o, error);
    if (!renderer_) return false;
    // Nothing is typed as text; with text input on, an input method may swallow letter keys.
    SDL_StopTextInput();
    pad_.Start();
    game_.world().SetHost(this);
    return true;
}

void WindowHost::Handle(const SDL_Event& e, Input& in) {
    if (pad_.Handle(e, in)) return;
    switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_LEAVE: in.hovering = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The picture moved under a pointer that did not: it now points elsewhere.
                    if (in.hovering) {
                        int x = 0, y = 0;
                        SDL_GetMouseState(&x, &y);
                        in.pointer = renderer_->ToReference(x, y);
                    }
                    renderer_->Invalidate();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: renderer_->Invalidate(); break;
                default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: renderer_->Invalidate(); break;
        case SDL_MOUSEMOTION:
            in.pointer = renderer_->ToReference(e.motion.x, e.motion.y);
            in.hovering = e.motion.which != SDL_TOUCH_MOUSEID;
            break;
        case SDL_FINGERDOWN: in.hovering = false; break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                in.pointer = renderer_->ToReference(e.button.x, e.button.y);
                in.pressed = true;
                in.pointerHeld = true;
                if (e.button.which == SDL_TOUCH_MOUSEID) in.hovering = false;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                in.pointer = renderer_->ToReference(e.button.x, e.button.y);
                in.released = true;
                in.pointerHeld = false;
                if (e.button.which == SDL_TOUCH_MOUSEID) in.hovering = false;
            }
            break;
        case SDL_MOUSEWHEEL: in.wheel += static_cast<float>(e.wheel.y); break;
        case SDL_KEYDOWN:
            if (!e.key.repeat)
                if (std::string name = KeyNames::Of(e.key.keysym.sym); !name.empty()) in.keys.push_back(std::move(name));
            break;
        default: break;
    }
}

void WindowHost::PollInput(World& world) {
    Input& in = world.input();
    if (haveHeld_) {
        haveHeld_ = false;
        Handle(held_, in);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, in);
    game_.RouteInput();
}

void WindowHost::Render(World& world) {
    bool drawn = renderer_->DrawIfChanged(world);
    world.pixelScale = renderer_->PixelScale();
    if (drawn) renderer_->Present();
    // The time is taken before a pending tune starts: with an empty cache the tune is made here,
    // after the picture is already on screen.
    if (drawn && !shown_) {
        shown_ = true;
        double ms = (static_cast<double>(SDL_GetPerformanceCounter()) - static_cast<double>(startedAt_)) * 1000.0 /
                    static_cast<double>(SDL_GetPerformanceFrequency());
        char line[128];
        std::snprintf(line, sizeof line, "first picture shown %.1f ms after start (%s renderer)", ms, renderer_->Name().c_str());
        Log::Write(line);
    }
    AudioOut::Instance().StartPending();
}

double WindowHost::IdleFor(double wake, int quietFrames, double frameTime) {
    if (quietFrames < 2 || !(wake > frameTime)) return 0;
    return std::min(wake, kMaxIdle);
}

double WindowHost::StepTime(double elapsed, double planned) { return std::clamp(elapsed, 0.0, std::max(0.1, planned + 0.1)); }

int WindowHost::Run() {
    World& w = game_.world();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
    auto sleepUntil = [&](double t) {
        double left = t - now();
        if (left > 0.0005) SDL_Delay(static_cast<Uint32>(left * 1000.0));
    };
    const double frameTime = Game::kFrameTime;
    double last = now();
    double planned = 0;
    int quiet = 0;
    // The quit button plays its click first: keep the window a moment so the sound is heard.
    double quitLeft = 0.25;
    while (!closed_ && quitLeft > 0 && !QuitSignal::Raised()) {
        if (planned > 0) {
            // Asleep in the event queue: any event (a key, the pointer, the window) wakes at once.
            double left = last + planned - now();
            if (left > 0 && SDL_WaitEventTimeout(&held_, static_cast<int>(std::ceil(left * 1000.0))) == 1) haveHeld_ = true;
        }
        // Never faster than the frame rate, however many events arrive.
        sleepUntil(last + frameTime);
        double t = now();
        double elapsed = t - last;
        last = t;
        w.Frame(static_cast<float>(StepTime(elapsed, planned)));
        if (w.quitRequested) quitLeft -= elapsed;
        double wake = w.NextWake();
        quiet = wake > frameTime ? quiet + 1 : 0;
        planned = w.quitRequested ? 0 : IdleFor(wake, quiet, frameTime);
    }
    // Closing the window, a stop signal and the menu's quit all keep the game being played.
    game_.SaveOnQuit();
    return 0;
}
