/*
 * Turns the command line into RunOptions and drives the engine with them. parseOptions comes
 * first; start() then sets up the log level, folders, drawing target, sound and host in that
 * order, and launches the application last, so that it finds them in place. run() repeats frame(),
 * which feeds input to the director, steps it, ages the toast and takes pictures. The director,
 * audio, settings and host are process-wide, so the destructor undoes what start() registered
 * there. Exactly one of window_ and offscreen_ is set once start() has succeeded, and the code
 * tells the two modes apart by that.
 */
#include "host/runner.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/director.h"
#include "events/events.h"
#include "host/desktop_host.h"
#include "nodes/scene.h"
#include "platform/file_utils.h"
#include "services/audio.h"
#include "services/log.h"
#include "services/mixer_audio.h"
#include "services/settings_store.h"

#ifndef DDZ_RESOURCE_DIR
// A build that sets no folder looks in one relative to the working directory.
#define DDZ_RESOURCE_DIR "resources"
#endif

namespace ddzhost {

namespace {

// Makes the folder and its missing parents, shortest prefix first: "/a/b" gives "/a", then "/a/b".
// Starting at 1 keeps a leading slash from yielding an empty name. An empty path makes nothing and
// answers true. On failure errno is still mkdir's, and start() prints it.
bool makeDirs(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

// Accepts a whole decimal number and nothing after it: "12x", an empty text and an overflowing
// number are refused. `out` changes only on success, so a default in it survives a bad text.
bool parseLong(const char* text, long min, long& out) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so a stale value would look like a
    // failure.
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno || !end || *end || end == text || v < min) return false;
    out = v;
    return true;
}

}  // namespace

std::string usage() {
    return "usage: ddz [--offscreen DIR] [--frames N] [--dt S] [--shot-every N] [--data DIR] [--verbose]\n"
           "  --offscreen DIR   render into PNG files in DIR instead of a window\n"
           "  --frames N        stop after N frames\n"
           "  --dt S            step S seconds per frame (deterministic runs)\n"
           "  --shot-every N    write every Nth frame (offscreen; default: the last one)\n"
           "  --data DIR        the writable folder (default " +
           defaultDataDir() + ")\n"
           "  --verbose         write the debug lines too (also DDZ_VERBOSE=1); else warnings and errors\n";
}

// An empty variable counts as unset. With neither variable the folder is relative to the working
// directory.
std::string defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/ddz";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/ddz";
    return "ddz-data";
}

// Stops at the first bad argument. `error` must come in empty, because the count options keep a
// text already in it. An option given twice takes its last value.
std::optional<RunOptions> parseOptions(int argc, const char* const* argv, std::string& error) {
    RunOptions o;
    o.resourceDir = DDZ_RESOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option by moving i on, so the loop does not read it again
        // as an option. Null, with `error` set, when the line ends there.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--offscreen") {
            const char* v = value("a folder");
            if (!v) return std::nullopt;
            o.offscreenDir = v;
        } else if (a == "--frames" || a == "--shot-every") {
            const char* v = value("a count");
            // Both targets are longs, so the choice yields a reference and parseLong writes
            // straight into the chosen option.
            if (!v || !parseLong(v, 1, a == "--frames" ? o.frames : o.shotEvery)) {
                // A missing value has already left its own message; only an unreadable one gets
                // this text.
                if (error.empty()) error = a + " needs a whole number of 1 or more";
                return std::nullopt;
            }
        } else if (a == "--dt") {
            const char* v = value("seconds");
            if (!v) return std::nullopt;
            char* end = nullptr;
            double d = std::strtod(v, &end);
            // The finite test is needed for NaN, which would pass both range comparisons. An empty
            // text reads as 0 and falls to d <= 0.
            if (!end || *end || !std::isfinite(d) || d <= 0 || d > 1) {
                error = "--dt needs seconds above 0 and at most 1";
                return std::nullopt;
            }
            o.dt = d;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--data") {
            const char* v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = v;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Also covers an empty folder given with --data.
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    // The variable can only switch the debug lines on; empty or "0" leaves --verbose as it was
    // given.
    if (const char* v = std::getenv("DDZ_VERBOSE"); v && *v && std::string(v) != "0") o.verbose = true;
    return o;
}

bool resourcesPresent(const std::string& dir, std::string& why) {
    struct stat st{};
    if (dir.empty() || ::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = "the folder " + dir + " does not exist";
        return false;
    }
    // Only the stamp's presence is tested, not its content. Pictures without it count as an
    // unfinished generation.
    const std::string stamp = dir + "/.art-stamp";
    if (::stat(stamp.c_str(), &st) != 0) {
        why = dir + " holds no finished generation (no .art-stamp)";
        return false;
    }
    return true;
}

// The application is kept by reference and must outlive the frames run here.
DesktopRunner::DesktopRunner(RunOptions options, eng::Application& app) : options_(std::move(options)), app_(app) {}

// The targets are members and go away after this body, so the director has to drop its pointer to
// them first.
DesktopRunner::~DesktopRunner() {
    eng::Director& d = eng::Director::instance();
    // A backend that somebody else has installed since stays in place.
    if (d.renderBackend() == window_.get() || d.renderBackend() == offscreen_.get()) d.setRenderBackend(nullptr);
    // Waits while the host is still registered, so that a video in play is answered before
    // eng::setHost(nullptr).
    if (host_) host_->joinVideos();
    eng::SettingsStore::instance().flush();   // what the pot tick held back
    eng::setHost(nullptr);
    eng::Audio::instance().setBackend(nullptr);
    // -1 means start() never ran and there is no level to put back.
    if (previousLogLevel_ >= 0) eng::setLogLevel(static_cast<eng::LogPriority>(previousLogLevel_));
}

bool DesktopRunner::start(std::string* note) {
    // A player's terminal gets the warnings and errors; the screens' and the
    // engine's debug lines only when asked for.
    previousLogLevel_ = static_cast<int>(eng::logLevel());
    eng::setLogLevel(options_.verbose ? eng::LogPriority::Debug : eng::LogPriority::Warn);
    eng::FileUtils& files = eng::FileUtils::instance();
    files.setResourceRoot(options_.resourceDir);
    // The folder has to exist before the engine is told to write there.
    if (!makeDirs(options_.dataDir)) {
        std::fprintf(stderr, "ddz: the data folder %s cannot be made: %s\n", options_.dataDir.c_str(),
                     std::strerror(errno));
        return false;
    }
    files.setWritableDir(options_.dataDir);

    if (options_.offscreenDir.empty()) {
        std::string why;
        // A null window means no display; `why` then goes into the message, and the run changes
        // over to pictures.
        window_ = eng::WindowTarget::open("Dou Dizhu", 960, 640, &why);
        if (!window_) {
            std::string dir = options_.dataDir + "/screenshots";
            std::string line = "ddz: no display (" + why + "); rendering " +
                               std::to_string(options_.frames > 0 ? options_.frames : RunOptions::kFallbackFrames) +
                               " frames offscreen into " + dir;
            if (note) *note = line;
            std::fprintf(stderr, "%s\n", line.c_str());
            options_.offscreenDir = dir;
            // Only options left unset get fallback values. With all three unset, 720 frames of
            // 1/60 s make 12 seconds of game time, and a picture every 60 frames makes 12
            // pictures.
            if (options_.frames < 0) options_.frames = RunOptions::kFallbackFrames;
            if (options_.shotEvery <= 0) options_.shotEvery = RunOptions::kFallbackShotEvery;
            if (options_.dt <= 0) options_.dt = 1.0 / 60.0;
        }
    }
    // Reached both for --offscreen and after a window that did not open.
    if (!window_) {
        if (!makeDirs(options_.offscreenDir)) {
            std::fprintf(stderr, "ddz: the screenshot folder %s cannot be made: %s\n", options_.offscreenDir.c_str(),
                         std::strerror(errno));
            return false;
        }
        // A picture run cannot be closed by hand, so it needs a frame count. Unlike the no-display
        // case, shotEvery and dt stay as given: by default one picture, of the last frame, and
        // real time.
        if (options_.frames < 0) options_.frames = RunOptions::kFallbackFrames;
        offscreen_ = std::make_unique<eng::OffscreenTarget>(960, 640);
        if (!offscreen_->ok()) return false;
        offscreen_->attach();
    } else {
        window_->attach();
    }

    eng::Audio::instance().setBackend(std::make_shared<eng::MixerAudioBackend>());
    eng::Application::setMusicHooks([] { eng::Audio::instance().pauseMusic(); },
                                    [] { eng::Audio::instance().resumeMusic(); });
    // Registered before the launch, since the application may call the host from its first scene
    // on.
    host_ = std::make_shared<DesktopHost>();
    eng::setHost(host_);

    if (!app_.launch()) {
        std::fprintf(stderr, "ddz: the application did not start\n");
        return false;
    }
    // Started after the launch, so loading time does not count into the first frame's step.
    lastTicks_ = SDL_GetPerformanceCounter();
    return true;
}

// Empties the whole event queue. It uses window_ without a test for the mouse, so frame() calls it
// only when there is a window.
void DesktopRunner::pumpEvents() {
    eng::Director& d = eng::Director::instance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_MOUSEBUTTONDOWN:
                // mouseDown_ pairs each began with one ended or cancelled; moves and releases
                // without a press are ignored.
                if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    d.touchBegan(0, window_->toDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_)
                    d.touchMoved(0, window_->toDesign({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    d.touchEnded(0, window_->toDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key counts as one press; the system's repeats are dropped.
                if (e.key.repeat) break;
                SDL_Keycode k = e.key.keysym.sym;
                int code = (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) ? eng::kKeyBack
                           : k == SDLK_F1                                                 ? eng::kKeyMenu
                                                                                          : -1;
                if (code < 0) break;
                if (e.type == SDL_KEYDOWN)
                    d.keyPressed(code);
                else
                    d.keyReleased(code);
                break;
            }
            case SDL_WINDOWEVENT:
                // minimised_ lets one background call through per minimising. RESTORED and SHOWN
                // may both arrive, and the flag makes the first of them the only return.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                    minimised_ = true;
                    // The touch is cancelled before the application goes to the background; a
                    // release that comes later finds mouseDown_ false and does nothing.
                    if (mouseDown_) {
                        mouseDown_ = false;
                        d.touchCancelled(0);
                    }
                    app_.enterBackground();
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           minimised_) {
                    minimised_ = false;
                    app_.enterForeground();
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_) {
                    window_->syncSize();
                }
                break;
            default: break;
        }
    }
}

void DesktopRunner::logSceneChange() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    // Compares addresses only. lastScene_ starts null, so nothing is logged before there is a
    // scene.
    if (scene == lastScene_) return;
    lastScene_ = scene;
    // The scene is told by the names of its layers (the lobby's "mainlayer").
    std::string names;
    if (scene)
        for (eng::Node* child : scene->children())
            if (!child->name().empty()) names += (names.empty() ? "" : " ") + child->name();
    eng::logf(eng::LogPriority::Debug, "runner", "scene: %s", names.empty() ? "(unnamed)" : names.c_str());
}

// Runs after the frame has been counted, so pictures number from 1. With 100 frames and every
// 60th, frames 60 and 100 are written; a frame that is both last and Nth is written once.
void DesktopRunner::screenshot() {
    if (!offscreen_) return;
    bool last = options_.frames > 0 && framesRun_ >= options_.frames;
    bool every = options_.shotEvery > 0 && framesRun_ % options_.shotEvery == 0;
    if (!last && !every) return;
    char name[64];
    std::snprintf(name, sizeof name, "/frame-%06ld.png", framesRun_);
    // Only pictures really saved are counted for the closing line.
    if (offscreen_->savePng(options_.offscreenDir + name)) ++shots_;
}

bool DesktopRunner::frame() {
    if (quit_) return false;
    if (window_) pumpEvents();
    // Tested again because the events just read may have asked to quit.
    if (quit_) return false;
    eng::Director& d = eng::Director::instance();
    uint64_t now = SDL_GetPerformanceCounter();
    double real = static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTicks_ = now;
    // The cap keeps a stall from jumping the game ahead: after 3 seconds without a frame the step
    // is 0.25. A fixed --dt ignores the clock.
    double dt = options_.dt > 0 ? options_.dt : std::min(real, 0.25);
    // Such a turn is not counted in framesRun_. With a null event SDL waits up to 100 ms and
    // leaves the event queued for the next pumpEvents, so the loop neither spins nor loses the
    // restore.
    if (!d.isLoopRunning()) {
        // In the background: no frames; wait for the window to come back.
        if (window_) SDL_WaitEventTimeout(nullptr, 100);
        return true;
    }
    d.step(dt);
    logSceneChange();
    if (host_) host_->tick(dt);
    ++framesRun_;
    screenshot();
    // Fixed-step and offscreen runs go as fast as they can.
    if (window_ && options_.dt <= 0) {
        // Pace to the frame interval when the renderer does not wait for vsync.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
        double left = d.frameInterval() - spent;
        // Rests under 2 ms are not slept. At an interval of 16.7 ms with 5 ms spent, 11.7 are left
        // and the delay, cut to whole milliseconds, is 11.
        if (left > 0.002) SDL_Delay(static_cast<Uint32>(left * 1000));
    }
    // A negative count never ends the loop; then only quit_ does.
    return options_.frames < 0 || framesRun_ < options_.frames;
}

// Answers 1 when start() fails and 0 otherwise, also when a picture could not be saved.
int DesktopRunner::run() {
    std::string note;
    if (!start(&note)) return 1;
    while (frame()) {
    }
    if (offscreen_)
        std::fprintf(stderr, "ddz: %ld frames run; screenshots written: %ld, in %s\n", framesRun_, shots_,
                     options_.offscreenDir.c_str());
    return 0;
}

}  // namespace ddzhost
