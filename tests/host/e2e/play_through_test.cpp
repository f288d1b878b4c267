// The game as a person plays it: the real `ddz` program in a real window on a
// virtual X display (Xvfb), driven only by mouse clicks and keys sent through
// the X test extension, the same events a mouse and a keyboard make. It goes
// from the splash to the lobby, quick start, a bid, a play chosen by clicks,
// the settlement and back to the lobby; the window is closed, and a second
// start shows the coins the first one stored. Between the steps the test
// waits on the game's own debug lines (--verbose) and looks at the window's
// pixels. The screenshots of a failing run stay in test-shots/e2e/<test>.
//
// Then the window is made 1280 x 720, 800 x 800 and 1920 x 1080: the whole
// design stays inside it, scaled to fit, and a click still hits its button.
//
// Skipped, not failed, only when Xvfb is not installed or cannot start.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/virtual_display.h"

#ifndef DDZ_BINARY
#error "DDZ_BINARY: the game program under test"
#endif
#ifndef DDZ_SHOT_DIR
#define DDZ_SHOT_DIR "test-shots"
#endif

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kScreenW = 1920, kScreenH = 1200;
constexpr float kDesignW = 960, kDesignH = 640;

// The end-to-end test's display: a screen larger than every window shape tried.
struct VirtualDisplay : test_x::VirtualDisplay {
    VirtualDisplay()
        : test_x::VirtualDisplay(std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24", 400) {}
};

// One run of `ddz`: its standard error read line by line on a thread.
class Game {
public:
    // `logPath`: where the whole standard error is written too.
    Game(const std::string& display, const std::string& dataDir, const std::string& logPath) {
        log_ = std::fopen(logPath.c_str(), "a");
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // The game dies with the test, and its standard output (unread)
            // is not the test runner's pipe.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, STDIN_FILENO);
                ::dup2(null, STDOUT_FILENO);
            }
            ::dup2(pipeFds[1], STDERR_FILENO);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            ::setenv("DISPLAY", display.c_str(), 1);
            ::unsetenv("WAYLAND_DISPLAY");
            ::setenv("SDL_VIDEODRIVER", "x11", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("SDL_RENDER_VSYNC", "0", 1);
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            ::setenv("TZ", "UTC", 1);
            // Fixed steps run as fast as the machine draws: the turn clocks and
            // the computers' pauses pass quicker than on the wall clock.
            ::execl(DDZ_BINARY, DDZ_BINARY, "--data", dataDir.c_str(), "--dt", "0.0166667", "--verbose",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        fd_ = pipeFds[0];
        reader_ = std::thread([this] {
            std::string partial;
            char buf[4096];
            for (;;) {
                ssize_t n = ::read(fd_, buf, sizeof buf);
                if (n <= 0) break;
                partial.append(buf, static_cast<std::size_t>(n));
                std::size_t nl;
                while ((nl = partial.find('\n')) != std::string::npos) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    lines_.push_back(partial.substr(0, nl));
                    if (log_) std::fprintf(log_, "%s\n", lines_.back().c_str());
                    partial.erase(0, nl + 1);
                }
            }
        });
    }
    ~Game() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) ::close(fd_);
        if (log_) std::fclose(log_);
    }
    bool started() const { return pid_ > 0; }

    // The index of the first line at or after `from` that holds `text`, or -1.
    long find(const std::string& text, std::size_t from = 0) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = from; i < lines_.size(); ++i)
            if (lines_[i].find(text) != std::string::npos) return static_cast<long>(i);
        return -1;
    }
    std::size_t lineCount() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_.size();
    }
    // Waits until a line at or after `from` holds `text`; its index, or -1.
    long waitFor(const std::string& text, std::chrono::seconds limit, std::size_t from = 0) const {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            long i = find(text, from);
            if (i >= 0) return i;
            if (hasExited()) return find(text, from);
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }
    bool hasExited() const {
        if (exited_) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            status_ = status;
        }
        return exited_;
    }
    // Waits for the exit; the exit code, or -1 (killed, or still running).
    int waitExit(std::chrono::seconds limit) const {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (hasExited()) return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }
    std::string tail(std::size_t n = 25) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string out;
        for (std::size_t i = lines_.size() > n ? lines_.size() - n : 0; i < lines_.size(); ++i) out += lines_[i] + "\n";
        return out;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::FILE* log_ = nullptr;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    mutable bool exited_ = false;
    mutable int status_ = 0;
};

// The X side: the game's window, clicks and keys through XTest, and pictures
// of the window.
class Screen {
public:
    explicit Screen(const std::string& display) {
        // A window the game has just closed or replaced answers a query with
        // an X error; Xlib's own handler would end the test process there.
        // Such a query simply fails and the test looks again.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        dpy_ = XOpenDisplay(display.c_str());
    }
    ~Screen() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    bool ok() const { return dpy_ != nullptr; }
    bool hasXTest() const {
        int a, b, c, d;
        return dpy_ && XTestQueryExtension(dpy_, &a, &b, &c, &d);
    }

    // Waits for the game's top-level window (by its title).
    bool findWindow(std::chrono::seconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            window_ = search(DefaultRootWindow(dpy_));
            if (window_) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    struct Geometry {
        int x = 0, y = 0, w = 0, h = 0;   // on the root window
    };
    Geometry geometry() const {
        Geometry g;
        XWindowAttributes a{};
        if (!window_ || !XGetWindowAttributes(dpy_, window_, &a)) return g;
        Window child;
        XTranslateCoordinates(dpy_, window_, DefaultRootWindow(dpy_), 0, 0, &g.x, &g.y, &child);
        g.w = a.width;
        g.h = a.height;
        return g;
    }

    // Where a design point (origin bottom-left) lies in the window: the
    // design scaled to fit, centred.
    struct Fit {
        float scale, left, top;
    };
    Fit fit() const {
        Geometry g = geometry();
        float s = std::min(g.w / kDesignW, g.h / kDesignH);
        return {s, (g.w - kDesignW * s) / 2, (g.h - kDesignH * s) / 2};
    }
    void designToWindow(float x, float y, int& wx, int& wy) const {
        Fit f = fit();
        wx = static_cast<int>(std::lround(f.left + x * f.scale));
        wy = static_cast<int>(std::lround(f.top + (kDesignH - y) * f.scale));
    }

    void click(float x, float y) {
        int wx, wy;
        designToWindow(x, y, wx, wy);
        Geometry g = geometry();
        XTestFakeMotionEvent(dpy_, -1, g.x + wx, g.y + wy, CurrentTime);
        XFlush(dpy_);
        std::this_thread::sleep_for(40ms);
        XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
        XFlush(dpy_);
        std::this_thread::sleep_for(60ms);
        XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
        XFlush(dpy_);
        std::this_thread::sleep_for(40ms);
    }

    void key(KeySym sym) {
        KeyCode code = XKeysymToKeycode(dpy_, sym);
        XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
        XFlush(dpy_);
        std::this_thread::sleep_for(60ms);
        XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
        XFlush(dpy_);
    }

    // What the window manager's close button sends.
    void close() {
        Atom protocols = XInternAtom(dpy_, "WM_PROTOCOLS", False);
        Atom del = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window_;
        e.xclient.message_type = protocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(del);
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy_, window_, False, NoEventMask, &e);
        XFlush(dpy_);
    }

    void resize(int w, int h) {
        XResizeWindow(dpy_, window_, static_cast<unsigned>(w), static_cast<unsigned>(h));
        XMoveWindow(dpy_, window_, 0, 0);
        XFlush(dpy_);
    }

    // The window's pixels, RGBA rows from the top.
    struct Picture {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        const uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
        bool dark(int x, int y) const {
            const uint8_t* p = at(x, y);
            return p[0] < 8 && p[1] < 8 && p[2] < 8;
        }
    };
    Picture grab() const {
        Picture pic;
        Geometry g = geometry();
        if (g.w <= 0 || g.h <= 0) return pic;
        XImage* img = XGetImage(dpy_, window_, 0, 0, static_cast<unsigned>(g.w), static_cast<unsigned>(g.h), AllPlanes,
                                ZPixmap);
        if (!img) return pic;
        pic.w = g.w;
        pic.h = g.h;
        pic.rgba.resize(static_cast<std::size_t>(g.w) * g.h * 4);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                unsigned long p = XGetPixel(img, x, y);
                uint8_t* o = &pic.rgba[(static_cast<std::size_t>(y) * g.w + x) * 4];
                o[0] = static_cast<uint8_t>((p & img->red_mask) >> 16);
                o[1] = static_cast<uint8_t>((p & img->green_mask) >> 8);
                o[2] = static_cast<uint8_t>(p & img->blue_mask);
                o[3] = 255;
            }
        XDestroyImage(img);
        return pic;
    }

private:
    Window search(Window w) {
        char* name = nullptr;
        if (XFetchName(dpy_, w, &name) && name) {
            bool match = std::string(name) == "Dou Dizhu";
            XFree(name);
            XWindowAttributes a{};
            if (match && XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable) return w;
        }
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        Window found = 0;
        if (XQueryTree(dpy_, w, &root, &parent, &children, &n)) {
            for (unsigned i = 0; i < n && !found; ++i) found = search(children[i]);
            if (children) XFree(children);
        }
        return found;
    }

    Display* dpy_ = nullptr;
    Window window_ = 0;
};

bool savePng(const Screen::Picture& pic, const std::string& path) {
    if (pic.w <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pic.rgba.data()), pic.w, pic.h, 32,
                                                        pic.w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// The share of differing pixels between two pictures in a design rectangle.
double differing(const Screen::Picture& a, const Screen::Picture& b, const Screen& screen, float x0, float y0,
                 float x1, float y1) {
    int ax, ay, bx, by;
    screen.designToWindow(x0, y1, ax, ay);
    screen.designToWindow(x1, y0, bx, by);
    long diff = 0, all = 0;
    for (int y = std::max(0, ay); y < std::min({by, a.h, b.h}); ++y)
        for (int x = std::max(0, ax); x < std::min({bx, a.w, b.w}); ++x) {
            const uint8_t *p = a.at(x, y), *q = b.at(x, y);
            ++all;
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++diff;
        }
    return all ? static_cast<double>(diff) / static_cast<double>(all) : 1.0;
}

// The design x of the hand's left edge (the first card's white face along a
// row near the bottom), or -1 when no hand is drawn.
int handLeft(const Screen& screen, const Screen::Picture& pic) {
    for (int dx = 0; dx < 480; ++dx) {
        int wx, wy;
        screen.designToWindow(static_cast<float>(dx), 20, wx, wy);
        if (wx < 0 || wy < 0 || wx >= pic.w || wy >= pic.h) continue;
        const uint8_t* p = pic.at(wx, wy);
        if (p[0] > 225 && p[1] > 225 && p[2] > 225) return dx;
    }
    return -1;
}

// Whether a blue button (the bidding row's call or grab) covers most of a
// small box round a design point.
bool blueButtonAt(const Screen& screen, const Screen::Picture& pic, float x, float y) {
    int blue = 0, all = 0;
    for (float dy = -12; dy <= 12; dy += 3)
        for (float dx = -60; dx <= 60; dx += 4) {
            int wx, wy;
            screen.designToWindow(x + dx, y + dy, wx, wy);
            if (wx < 0 || wy < 0 || wx >= pic.w || wy >= pic.h) continue;
            const uint8_t* p = pic.at(wx, wy);
            ++all;
            if (p[2] > 140 && p[2] > p[1] + 20 && p[2] > p[0] + 60) ++blue;
        }
    return all > 0 && blue * 3 > all;
}

// The lobby's coin digits: the box of the top bar's coin count.
constexpr float kCoinX0 = 235, kCoinX1 = 400, kCoinY0 = 640 - 62, kCoinY1 = 640 - 28;

// The daily sign-in pops up over the lobby while today's reward waits. A
// player who came to play closes it with its red button (top right of the
// panel) and finds the lobby under it.
void closeSignInIfShown(const Game& game, Screen& screen, std::size_t lobbyLine) {
    if (game.waitFor("SignDialog", 3s, lobbyLine) < 0) return;
    std::this_thread::sleep_for(500ms);   // the pop-up's entrance
    screen.click(869, 640 - 103);
    std::this_thread::sleep_for(800ms);   // its close animation
}

class PlayThrough : public ::testing::Test {
protected:
    void SetUp() override {
        shots_ = fs::path(DDZ_SHOT_DIR) / "e2e" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::error_code ec;
        fs::remove_all(shots_, ec);
        fs::create_directories(shots_, ec);
        data_ = (shots_ / "data").string();
        fs::create_directories(data_, ec);
    }
    void TearDown() override {
        // A passing run leaves nothing (unless DDZ_E2E_KEEP is set); a failing
        // one keeps its pictures.
        if (!HasFailure() && !std::getenv("DDZ_E2E_KEEP")) {
            std::error_code ec;
            fs::remove_all(shots_, ec);
        }
    }
    void shot(const Screen& screen, const std::string& name) {
        savePng(screen.grab(), (shots_ / (name + ".png")).string());
    }

    fs::path shots_;
    std::string data_;
};

TEST_F(PlayThrough, FromTheSplashThroughARoundAndBackWithTheCoinsKept) {
    VirtualDisplay x;
    if (!x.up()) GTEST_SKIP() << x.why();
    Screen screen(x.display());
    ASSERT_TRUE(screen.ok());
    ASSERT_TRUE(screen.hasXTest()) << "the X test extension is missing on Xvfb";

    Screen::Picture firstLobby, lobbyAfterRound;
    {
        Game game(x.display(), data_, (shots_ / "ddz.log").string());
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(screen.findWindow(30s)) << "no game window\n" << game.tail();
        Screen::Geometry g = screen.geometry();
        EXPECT_EQ(g.w, 960);
        EXPECT_EQ(g.h, 640);

        // The splash, the loading page, then the lobby.
        long lobby = game.waitFor("scene: mainlayer", 90s);
        ASSERT_GE(lobby, 0) << "no lobby\n" << game.tail();
        closeSignInIfShown(game, screen, static_cast<std::size_t>(lobby));
        std::this_thread::sleep_for(1500ms);   // the lobby's entrance moves settle
        firstLobby = screen.grab();
        savePng(firstLobby, (shots_ / "1-lobby.png").string());

        // Quick start: the orange button at the bottom right.
        std::size_t before = game.lineCount();
        screen.click(848, 42);
        ASSERT_GE(game.waitFor("ScreenSize(", 30s, before), 0) << "quick start opened no table\n" << game.tail();
        shot(screen, "2-table");

        // A bid: when the bidding row shows its blue button (call, or grab),
        // it is clicked, and the player's answer is in when the row goes.
        bool bid = false;
        for (auto end = std::chrono::steady_clock::now() + 60s; !bid && std::chrono::steady_clock::now() < end;) {
            if (!blueButtonAt(screen, screen.grab(), 580, 230)) {
                std::this_thread::sleep_for(100ms);
                continue;
            }
            shot(screen, "3-bidding");
            screen.click(580, 230);
            std::this_thread::sleep_for(300ms);
            bid = !blueButtonAt(screen, screen.grab(), 580, 230);
        }
        shot(screen, "3-bid");
        ASSERT_TRUE(bid) << "the player's bid never went in\n" << game.tail();

        // A play chosen by clicks, seen as a person sees it: the hand gets
        // shorter. Leading, the hand's last card is clicked (a single is
        // always a play) and then the play button; following, the hint
        // button picks the cards first. A refused pick is clicked off again.
        bool played = false;
        for (auto end = std::chrono::steady_clock::now() + 90s; !played && std::chrono::steady_clock::now() < end;) {
            const int left = handLeft(screen, screen.grab());
            if (left < 0) {
                std::this_thread::sleep_for(200ms);
                continue;
            }
            const float lastCard = kDesignW - static_cast<float>(left) - 30;
            screen.click(lastCard, 60);
            screen.click(690, 230);
            std::this_thread::sleep_for(400ms);
            played = handLeft(screen, screen.grab()) > left + 5;
            if (played) break;
            screen.click(lastCard, 80);   // the refused card back down (it stands raised)
            screen.click(480, 230);
            screen.click(690, 230);
            std::this_thread::sleep_for(400ms);
            played = handLeft(screen, screen.grab()) > left + 5;
        }
        shot(screen, "4-played");
        ASSERT_TRUE(played) << "the player's play never went in\n" << game.tail();

        // The rest of the round: the turn clocks run out and hosting plays.
        long settled = game.waitFor("WinDialog", 180s, before);
        ASSERT_GE(settled, 0) << "no settlement\n" << game.tail();
        std::this_thread::sleep_for(1500ms);
        shot(screen, "5-settlement");

        // Back to the lobby from the settlement (a player left without the
        // coins for another round is sent there by the game itself).
        bool back = game.find("scene: mainlayer", static_cast<std::size_t>(settled)) >= 0;
        before = game.lineCount();
        for (int i = 0; i < 10 && !back; ++i) {
            screen.click(220, 64);
            back = game.waitFor("scene: mainlayer", 3s, before) >= 0;
        }
        ASSERT_TRUE(back) << "the settlement's back button led nowhere\n" << game.tail();
        closeSignInIfShown(game, screen, static_cast<std::size_t>(game.find("scene: mainlayer", static_cast<std::size_t>(settled))));
        std::this_thread::sleep_for(1500ms);
        lobbyAfterRound = screen.grab();
        savePng(lobbyAfterRound, (shots_ / "6-lobby-after-round.png").string());
        EXPECT_GT(differing(firstLobby, lobbyAfterRound, screen, kCoinX0, kCoinY0, kCoinX1, kCoinY1), 0.01)
            << "the round changed no coin on the lobby's top bar";

        // The window's close button ends the program normally.
        screen.close();
        EXPECT_EQ(game.waitExit(30s), 0) << game.tail();
    }
    {
        Game game(x.display(), data_, (shots_ / "ddz.log").string());
        ASSERT_TRUE(screen.findWindow(30s));
        long lobby = game.waitFor("scene: mainlayer", 90s);
        ASSERT_GE(lobby, 0) << "no lobby on the second start\n" << game.tail();
        closeSignInIfShown(game, screen, static_cast<std::size_t>(lobby));
        std::this_thread::sleep_for(1500ms);
        Screen::Picture second = screen.grab();
        savePng(second, (shots_ / "7-second-start.png").string());
        EXPECT_LT(differing(lobbyAfterRound, second, screen, kCoinX0, kCoinY0, kCoinX1, kCoinY1), 0.01)
            << "the second start does not show the stored coins";

        screen.close();
        EXPECT_EQ(game.waitExit(30s), 0) << game.tail();
    }
}

// Any window shape shows the whole design scaled to fit, with bars where the
// shapes differ, and a click still hits its button: at each size the lobby's
// corners are drawn, the bars are black, the top bar's coins sit where they
// sit at 960 x 640, and a click on quick start (at the design's bottom-right
// corner) opens the table, which is drawn whole too.
TEST_F(PlayThrough, EveryWindowShapeShowsTheWholeDesignAndClicksHit) {
    VirtualDisplay x;
    if (!x.up()) GTEST_SKIP() << x.why();
    Screen screen(x.display());
    ASSERT_TRUE(screen.ok());
    ASSERT_TRUE(screen.hasXTest()) << "the X test extension is missing on Xvfb";
    struct Shape {
        int w, h;
    };
    Screen::Picture reference;
    for (Shape s : {Shape{960, 640}, Shape{1280, 720}, Shape{800, 800}, Shape{1920, 1080}}) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(size);
        Game game(x.display(), data_, (shots_ / "ddz.log").string());
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(screen.findWindow(30s)) << "no game window\n" << game.tail();
        screen.resize(s.w, s.h);
        long lobby = game.waitFor("scene: mainlayer", 90s);
        ASSERT_GE(lobby, 0) << "no lobby\n" << game.tail();
        closeSignInIfShown(game, screen, static_cast<std::size_t>(lobby));
        std::this_thread::sleep_for(1500ms);
        Screen::Picture pic = screen.grab();
        savePng(pic, (shots_ / ("lobby-" + size + ".png")).string());
        ASSERT_EQ(pic.w, s.w) << "the window was not resized";
        ASSERT_EQ(pic.h, s.h) << "the window was not resized";

        auto checkWhole = [&](const Screen::Picture& p, const char* what) {
            int inside = 0;
            for (auto [dx, dy] : {std::pair{3.f, 3.f}, {957.f, 3.f}, {3.f, 637.f}, {957.f, 637.f}}) {
                int wx, wy;
                screen.designToWindow(dx, dy, wx, wy);
                if (wx >= 0 && wy >= 0 && wx < p.w && wy < p.h && !p.dark(wx, wy)) ++inside;
            }
            EXPECT_EQ(inside, 4) << what << ": a corner of the design is cut or black";
            Screen::Fit f = screen.fit();
            if (f.left >= 2) {
                EXPECT_TRUE(p.dark(0, p.h / 2)) << what << ": no bar left of the design";
                EXPECT_TRUE(p.dark(p.w - 1, p.h / 2)) << what << ": no bar right of the design";
            }
            if (f.top >= 2) {
                EXPECT_TRUE(p.dark(p.w / 2, 0)) << what << ": no bar above the design";
                EXPECT_TRUE(p.dark(p.w / 2, p.h - 1)) << what << ": no bar below the design";
            }
        };
        checkWhole(pic, "the lobby");
        if (s.w == 960) {
            reference = pic;
        } else if (reference.w > 0) {
            // The same design scaled: the coins' box holds the same picture
            // (compared at the design's own place, shrunk or grown).
            int same = 0, all = 0;
            for (float dy = kCoinY0; dy < kCoinY1; dy += 2)
                for (float dx = kCoinX0; dx < kCoinX1; dx += 2) {
                    int wx, wy;
                    screen.designToWindow(dx, dy, wx, wy);
                    int rx = static_cast<int>(dx), ry = static_cast<int>(kDesignH - dy);
                    if (wx < 0 || wy < 0 || wx >= pic.w || wy >= pic.h) continue;
                    const uint8_t *p = pic.at(wx, wy), *q = reference.at(rx, ry);
                    ++all;
                    if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 120) ++same;
                }
            EXPECT_GT(all, 0);
            EXPECT_GT(same, all * 7 / 10) << "the top bar's coins moved or are cut";
        }

        std::size_t before = game.lineCount();
        screen.click(848, 42);   // quick start, at the design's bottom-right corner
        ASSERT_GE(game.waitFor("ScreenSize(", 20s, before), 0) << "the click missed quick start\n" << game.tail();
        std::this_thread::sleep_for(1000ms);
        Screen::Picture table = screen.grab();
        savePng(table, (shots_ / ("table-" + size + ".png")).string());
        checkWhole(table, "the table");
        screen.close();
        EXPECT_EQ(game.waitExit(30s), 0) << game.tail();
    }
}

}  // namespace
