/*
 * Draws the director's scenes through an SdlBackend on an SDL renderer, either into a surface in
 * memory or into a desktop window. A target is built first, then attach hands it to the director
 * as the render backend, and each renderFrame draws the scene, presents it and counts it. The
 * offscreen half can then read single pixels back or save the picture, while the window half
 * converts points between mouse and design coordinates. Both destructors withdraw the target from
 * the director before releasing SDL objects.
 */
#include "render/targets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "core/director.h"
#include "services/log.h"

namespace eng {

// ---- offscreen ----

OffscreenTarget::OffscreenTarget(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
    // RGBA32 means the bytes lie in memory as R, G, B, A whatever the machine's byte order, and
    // pixel relies on that.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // This one test covers both failures, since without a surface no renderer is tried and the
    // pointer stays null.
    if (!renderer_) {
        logf(LogPriority::Error, "render", "offscreen %dx%d target cannot be made: %s", width_, height_,
             SDL_GetError());
    }
    backend_ = std::make_unique<SdlBackend>(renderer_);
    // Until a frame is drawn, the visible area is taken as 960 units wide with the picture's
    // shape: a 480x800 target gives 960x1600.
    visible_ = Size(960, 960.0f * static_cast<float>(height_) / static_cast<float>(width_));
}

OffscreenTarget::~OffscreenTarget() {
    // The director would otherwise keep a pointer to a destroyed target. If another backend has
    // been set since, it is left in place.
    if (Director::instance().renderBackend() == this) Director::instance().setRenderBackend(nullptr);
    backend_.reset();   // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::attach() {
    Director& d = Director::instance();
    d.setFrameSize(static_cast<float>(width_), static_cast<float>(height_));
    d.setRenderBackend(this);
}

void OffscreenTarget::renderFrame(Scene* scene, const FrameInfo& info) {
    if (!renderer_) return;
    backend_->renderFrame(scene, info);
    SDL_RenderPresent(renderer_);   // runs the queued drawing into the surface
    // Kept from the frame itself, so that pixelAtDesign maps points as they were drawn even if the
    // director's visible size changes later.
    visible_ = info.visibleSize;
    ++frames_;
}

Color4 OffscreenTarget::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Rows are pitch bytes apart, which may be more than width * 4. With a pitch of 256, pixel (3,
    // 2) starts at byte 2 * 256 + 3 * 4 = 524.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<std::size_t>(y) * surface_->pitch;
    const uint8_t* p = row + static_cast<std::size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Color4 OffscreenTarget::pixelAtDesign(Vec2 design) const {
    PixelMapping m = PixelMapping::of(visible_, Size(static_cast<float>(width_), static_cast<float>(height_)));
    Vec2 p = m.toPixels(design);
    // Rounds down, not towards zero: -0.3 becomes -1, which pixel rejects, where a plain cast
    // would give 0 and read the edge pixel.
    return pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

bool OffscreenTarget::savePng(const std::string& path) const {
    if (!surface_ || IMG_SavePNG(surface_, path.c_str()) != 0) {
        logf(LogPriority::Warn, "render", "screenshot '%s' not written: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

// ---- window ----

std::unique_ptr<WindowTarget> WindowTarget::open(const std::string& title, int width, int height,
                                                 std::string* why) {
    // The reason goes to the caller's string if there is one and to the log otherwise, never to
    // both.
    auto refuse = [why](const std::string& reason) {
        if (why)
            *why = reason;
        else
            logf(LogPriority::Info, "render", "%s", reason.c_str());
        return nullptr;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return refuse(std::string("no video: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    // A null driver name becomes an empty string, which the next test counts as having no display.
    std::string name = driver ? driver : "";
    if (name.empty() || name == "offscreen" || name == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return refuse("SDL found no display, only its '" + name + "' video driver");
    }
    // The constructor is private, so make_unique cannot reach it. From here on, an early return
    // lets the destructor release whatever was already made.
    std::unique_ptr<WindowTarget> t(new WindowTarget());
    t->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
                                  std::max(1, height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!t->window_) return refuse(std::string("no window: ") + SDL_GetError());
    t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer the window still opens, drawn in software and without asking
    // for vsync.
    if (!t->renderer_) t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!t->renderer_) return refuse(std::string("no renderer for the window: ") + SDL_GetError());
    t->backend_ = std::make_unique<SdlBackend>(t->renderer_);
    return t;
}

WindowTarget::~WindowTarget() {
    if (Director::instance().renderBackend() == this) Director::instance().setRenderBackend(nullptr);
    // Released from the inside out: the backend uses the renderer, and the renderer draws into the
    // window.
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void WindowTarget::attach() {
    syncSize();
    Director::instance().setRenderBackend(this);
}

void WindowTarget::syncSize() {
    // The window stands for a phone screen of the design's own shape: the
    // visible area is the whole design whatever the window's size, so no
    // screen lays out differently after a resize; the drawing fits it in.
    Director& d = Director::instance();
    d.setFrameSize(d.designSize().width, d.designSize().height);
}

Size WindowTarget::windowSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    // Raised to at least 1 so that the point mapping never gets an empty window, even when there
    // is no window to ask.
    return Size(static_cast<float>(std::max(1, w)), static_cast<float>(std::max(1, h)));
}

// Uses the window's size in mouse coordinates, not in drawable pixels; on a high-DPI display the
// two can differ.
Vec2 WindowTarget::toDesign(Vec2 point) const {
    return PixelMapping::of(Director::instance().visibleSize(), windowSize()).toDesign(point);
}

Vec2 WindowTarget::toWindow(Vec2 design) const {
    return PixelMapping::of(Director::instance().visibleSize(), windowSize()).toPixels(design);
}

void WindowTarget::renderFrame(Scene* scene, const FrameInfo& info) {
    backend_->renderFrame(scene, info);
    SDL_RenderPresent(renderer_);
    ++frames_;
}

uint32_t WindowTarget::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

}  // namespace eng
