// Where frames go: a window on the desktop, or an offscreen picture that needs
// no display at all. Both draw through SdlBackend and are RenderBackends the
// director can be given. An offscreen target's `attach` tells the director its
// pixel size, so the visible design area follows its aspect ratio; a window
// keeps the design's shape and fits it in (see WindowTarget).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/render.h"
#include "render/sdl_backend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace eng {

// A software renderer drawing into an RGBA surface in memory.
class OffscreenTarget : public RenderBackend {
public:
    // Pixel size; sizes below 1 are raised to 1. `ok()` is false when SDL could
    // not make the surface or its renderer (out of memory).
    OffscreenTarget(int width, int height);
    ~OffscreenTarget() override;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Makes the director draw here, at this size.
    void attach();

    void renderFrame(Scene* scene, const FrameInfo& info) override;
    uint64_t framesDrawn() const { return frames_; }

    // The colour of a pixel of the last frame (origin top-left); transparent
    // black outside the picture.
    Color4 pixel(int x, int y) const;
    // The pixel under a design point (origin bottom-left) of the last frame.
    Color4 pixelAtDesign(Vec2 design) const;
    // Writes the last frame as a PNG; false (with a log line) when it cannot.
    bool savePng(const std::string& path) const;

    SdlBackend& backend() { return *backend_; }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlBackend> backend_;
    Size visible_;
    uint64_t frames_ = 0;
};

// A resizable desktop window. The whole design area (960 x 640) is scaled to
// fit into it, centred, with black bars where the window's shape differs; the
// director sees the design's shape whatever the window's size.
class WindowTarget : public RenderBackend {
public:
    // Null when there is no display (SDL finds only its offscreen or dummy
    // video driver) or the window cannot be made; `why` then says why.
    static std::unique_ptr<WindowTarget> open(const std::string& title, int width, int height,
                                              std::string* why = nullptr);
    ~WindowTarget() override;
    WindowTarget(const WindowTarget&) = delete;
    WindowTarget& operator=(const WindowTarget&) = delete;

    // Makes the director draw here and gives it the window's size.
    void attach();
    // The window was resized: the director keeps the design's shape (the
    // drawing follows the window's size by itself).
    void syncSize();
    // The window's size in its own (mouse) coordinates.
    Size windowSize() const;
    // A window point (origin top-left, the mouse's coordinates) in design
    // units (origin bottom-left), and back; the bars map outside the design.
    Vec2 toDesign(Vec2 point) const;
    Vec2 toWindow(Vec2 design) const;

    void renderFrame(Scene* scene, const FrameInfo& info) override;
    uint64_t framesDrawn() const { return frames_; }

    SDL_Window* window() const { return window_; }
    uint32_t windowId() const;
    SdlBackend& backend() { return *backend_; }

private:
    WindowTarget() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlBackend> backend_;
    uint64_t frames_ = 0;
};

}  // namespace eng
