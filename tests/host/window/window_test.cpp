// `ddz`'s window on a virtual X display (Xvfb): a few hundred frames with
// injected mouse and key events. Skipped, not failed, only when Xvfb is not
// installed or cannot start.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/director.h"
#include "engine/sandbox.h"
#include "host/virtual_display.h"
#include "host/demo_app.h"
#include "host/desktop_host.h"
#include "host/runner.h"
#include "widgets/button.h"

// SDL's X11 and D-Bus libraries, loaded at run time, keep a few blocks for
// the life of the process; the engine's own leaks are caught by the sandbox's
// node count and by every other suite.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// The window test's display: 1280 x 800.
struct VirtualDisplay : test_x::VirtualDisplay {
    VirtualDisplay() : test_x::VirtualDisplay("1280x800x24", 90) {}
};

void push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event mouse(Uint32 type, uint32_t window, eng::Vec2 pixel) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(pixel.x);
    e.button.y = static_cast<int>(pixel.y);
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, uint32_t window) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event windowEvent(Uint8 what, uint32_t window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    return e;
}

class WindowTest : public enginetest::SandboxTest {};

TEST_F(WindowTest, MouseAndKeysReachTheDemoInAWindowOnXvfb) {
    VirtualDisplay x;
    if (!x.up()) {
        GTEST_SKIP() << x.why();
    }
    ::setenv("DISPLAY", x.display().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_RENDER_VSYNC", "0", 1);   // fixed steps: no need to wait for the display

    ddzhost::RunOptions o;
    o.frames = 300;
    o.dt = 1.0 / 60.0;
    o.dataDir = sandbox.writable().file("data");
    o.resourceDir = sandbox.resources().path();
    {
        ddzhost::DemoApp app;
        ddzhost::DesktopRunner runner(o, app);
        std::string note;
        ASSERT_TRUE(runner.start(&note)) << note;
        ASSERT_NE(runner.window(), nullptr) << note;
        uint32_t id = runner.window()->windowId();
        eng::Director& d = eng::Director::instance();
        EXPECT_EQ(d.frameSize(), eng::Size(960, 640));

        // The button's centre in window pixels.
        eng::Vec2 centre = app.button()->convertToWorldSpace({100, 35});
        eng::Vec2 pixel = eng::PixelMapping::of(d.visibleSize(), d.frameSize()).toPixels(centre);
        bool stoppedWhileMinimised = false;
        for (int f = 1; runner.frame(); ++f) {
            if (f == 30) push(mouse(SDL_MOUSEBUTTONDOWN, id, pixel));
            if (f == 33) {
                EXPECT_TRUE(app.button()->isHighlighted()) << "pressed while held";
            }
            if (f == 35) push(mouse(SDL_MOUSEBUTTONUP, id, pixel));
            if (f == 60) {
                push(key(SDL_KEYDOWN, SDLK_ESCAPE, id));
                push(key(SDL_KEYUP, SDLK_ESCAPE, id));
            }
            if (f == 70) {
                push(key(SDL_KEYDOWN, SDLK_BACKSPACE, id));
                push(key(SDL_KEYUP, SDLK_BACKSPACE, id));
            }
            if (f == 80) push(mouse(SDL_MOUSEBUTTONDOWN, id, {5, 5}));   // off the button
            if (f == 82) push(mouse(SDL_MOUSEBUTTONUP, id, {5, 5}));
            if (f == 100) push(windowEvent(SDL_WINDOWEVENT_MINIMIZED, id));
            if (f == 101) {
                stoppedWhileMinimised = !d.isLoopRunning();
                push(windowEvent(SDL_WINDOWEVENT_RESTORED, id));
            }
        }
        EXPECT_EQ(app.clicks(), 1);
        EXPECT_EQ(app.backKeys(), 2) << "Escape and Backspace are the back key";
        EXPECT_TRUE(stoppedWhileMinimised);
        EXPECT_TRUE(d.isLoopRunning()) << "running again after the restore";
        EXPECT_GE(runner.window()->framesDrawn(), 290u);
        EXPECT_EQ(runner.framesRun(), 300);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ::unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
