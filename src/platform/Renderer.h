// Drawing a frame through SDL_Renderer, in a window or offscreen (software renderer on a
// surface, for headless runs and screenshots). The reference screen is 1280 x 720, scaled
// uniformly into the output and centred.
#pragma once
#include <memory>
#include <string>

#include "platform/Math.h"

class World;
struct SDL_Window;
struct SDL_Renderer;

class Renderer {
public:
    struct Options {
        bool window = false;     // false: offscreen
        int width = 1280, height = 720;
        bool fullscreen = false;
        bool vsync = true;
        // In a window: `Auto` takes a graphics card's renderer where one exists and draws in
        // software where the only OpenGL is itself a software rasteriser.
        enum class Backend { Auto, Software, Accelerated } backend = Backend::Auto;
        std::string title = "tower";
    };
    // Null with `error` set when neither the window nor the offscreen target can be made.
    static std::unique_ptr<Renderer> Create(const Options& options, std::string& error);
    virtual ~Renderer() = default;

    // Draws the whole frame: the map through the main camera, then every canvas.
    virtual void Draw(World& world) = 0;
    // Draws the frame only when it would differ from the last one drawn (or after Invalidate);
    // true when it drew, and only then is there something new to Present.
    virtual bool DrawIfChanged(World& world) = 0;
    // The next DrawIfChanged draws whatever it finds (the window's pixels were lost or exposed).
    virtual void Invalidate() = 0;
    // Shows the frame (window) or does nothing (offscreen).
    virtual void Present() = 0;
    // Writes the last drawn frame as PNG.
    virtual bool SavePng(const std::string& file, std::string& error) = 0;
    // The last drawn frame as the bytes of a PNG file, for a caller that writes files its own way.
    virtual bool EncodePng(std::string& png, std::string& error) = 0;
    // Pointer pixel (window coordinates; output pixels offscreen) -> reference screen point at its centre.
    virtual Vec2 ToReference(int px, int py) const = 0;
    virtual bool IsWindow() const = 0;
    // Output pixels per reference pixel in the last frame drawn.
    virtual float PixelScale() const = 0;
    // The SDL renderer drawing the frames ("software", "opengl", ...).
    virtual std::string Name() const = 0;
    virtual SDL_Window* Window() const = 0;
    // True once a CJK font was found; text is skipped otherwise (logged once).
    virtual bool HasFont() const = 0;
};
