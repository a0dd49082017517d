// The window loop.
#include "app/WindowHost.h"

#include <SDL.h>

#include <algorithm>

#include "app/Game.h"
#include "platform/Renderer.h"

WindowHost::WindowHost(Game& game) : game_(game) {}

WindowHost::~WindowHost() { game_.world().SetHost(nullptr); }

bool WindowHost::Open(std::string& error) {
    Renderer::Options o;
    o.window = true;
    o.width = game_.options().width;
    o.height = game_.options().height;
    o.fullscreen = game_.options().fullscreen;
    o.title = "魔塔 · tower";
    renderer_ = Renderer::Create(o, error);
    if (!renderer_) return false;
    game_.world().SetHost(this);
    return true;
}

void WindowHost::PollInput(World& world) {
    Input& in = world.input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: closed_ = true; break;
            case SDL_MOUSEMOTION: in.pointer = renderer_->ToReference(e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    in.pointer = renderer_->ToReference(e.button.x, e.button.y);
                    in.pressed = true;
                    in.pointerHeld = true;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    in.pointer = renderer_->ToReference(e.button.x, e.button.y);
                    in.released = true;
                    in.pointerHeld = false;
                }
                break;
            case SDL_MOUSEWHEEL: in.wheel += static_cast<float>(e.wheel.y); break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) in.keys.emplace_back(SDL_GetKeyName(e.key.keysym.sym));
                break;
            default: break;
        }
    }
    game_.uiInput().Route(world);
}

void WindowHost::Render(World& world) {
    renderer_->Draw(world);
    renderer_->Present();
}

int WindowHost::Run() {
    World& w = game_.world();
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    const double target = 1.0 / 60.0;
    // The quit button plays its click first: keep the window a moment so the sound is heard.
    double quitLeft = 0.25;
    while (!closed_ && quitLeft > 0) {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / static_cast<double>(freq);
        last = now;
        // A long stall (a dragged window) must not become one huge step.
        w.Frame(static_cast<float>(std::clamp(dt, 0.0, 0.1)));
        if (w.quitRequested) quitLeft -= dt;
        // Without vsync, sleep out the rest of the frame instead of spinning.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
        if (spent < target - 0.002) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
    }
    return 0;
}
