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
#include "host/demo_app.h"
#include "host/desktop_host.h"
#include "host/runner.h"
#include "widgets/button.h"

// SDL's X11 and D-Bus libraries, loaded at run time, keep a few blocks for
// the life of the process; the engine's own leaks are caught by the sandbox's
// node count and by every other suite.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// An Xvfb server on a free display number, stopped when the object goes.
class VirtualDisplay {
public:
    VirtualDisplay() {
        const char* binary = "/usr/bin/Xvfb";
        if (::access(binary, X_OK) != 0) {
            why_ = "Xvfb is not installed";
            return;
        }
        for (int n = 90 + static_cast<int>(::getpid() % 300), tries = 0; tries < 20; ++n, ++tries) {
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (::access(lock.c_str(), F_OK) == 0) continue;
            display_ = ":" + std::to_string(n);
            pid_ = ::fork();
            if (pid_ == 0) {
                // The server dies with the test and holds none of its output
                // (a test that ends abruptly must not leave the runner's pipe open).
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                int null = ::open("/dev/null", O_RDWR);
                if (null >= 0) {
                    ::dup2(null, STDIN_FILENO);
                    ::dup2(null, STDOUT_FILENO);
                    ::dup2(null, STDERR_FILENO);
                }
                ::execl(binary, binary, display_.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                        static_cast<char*>(nullptr));
                ::_exit(127);
            }
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < limit) {
                int status = 0;
                if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;   // it exited: try the next number
                }
                if (::access(socket.c_str(), F_OK) == 0) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            stop();
        }
        why_ = "Xvfb does not start";
    }
    ~VirtualDisplay() { stop(); }
    bool up() const { return pid_ > 0; }
    const std::string& display() const { return display_; }
    const std::string& why() const { return why_; }

private:
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    std::string display_, why_;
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
