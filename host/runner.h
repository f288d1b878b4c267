// The desktop program's frame loop: the window (or offscreen pictures), input
// turned into the engine's touches and keys, the application's life-cycle
// hooks, sound, the host, and the frame clock.
//
// Input in the window: the left mouse button is touch 0 (in design units);
// Escape and Backspace are the back key (6), F1 the menu key (18); minimising
// the window sends the app to the background, restoring it brings it back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/application.h"
#include "render/targets.h"

namespace ddzhost {

class DesktopHost;

struct RunOptions {
    std::string offscreenDir;   // --offscreen DIR: PNG files instead of a window
    long frames = -1;           // --frames N: stop after N frames (-1: until closed)
    double dt = 0;              // --dt S: a fixed step per frame (0: real time)
    long shotEvery = 0;         // --shot-every N: write every Nth frame (0: only the last)
    std::string dataDir;        // --data DIR: the writable folder
    std::string resourceDir;    // the resource root (built in; not an option)
    bool verbose = false;       // --verbose (or DDZ_VERBOSE=1): the debug lines too

    static constexpr long kFallbackFrames = 720;
    static constexpr long kFallbackShotEvery = 60;
};

// The options of the command line; an error text (and no options) for a bad one.
std::optional<RunOptions> parseOptions(int argc, const char* const* argv, std::string& error);
std::string usage();

class DesktopRunner {
public:
    DesktopRunner(RunOptions options, eng::Application& app);
    ~DesktopRunner();

    // Opens the target and launches the app. With no display (and no
    // --offscreen) it says so in one line on `note` and falls back to offscreen.
    // False when the app refuses to launch or nothing can be drawn.
    bool start(std::string* note = nullptr);
    // One frame: input, the step, the host's clock, screenshots. False once
    // the loop should end (window closed, frame count reached).
    bool frame();
    // Runs frames until the end; answers the exit code.
    int run();

    const RunOptions& options() const { return options_; }
    bool offscreen() const { return offscreen_ != nullptr; }
    eng::WindowTarget* window() const { return window_.get(); }
    eng::OffscreenTarget* offscreenTarget() const { return offscreen_.get(); }
    DesktopHost* host() const { return host_.get(); }
    long framesRun() const { return framesRun_; }
    long screenshotsWritten() const { return shots_; }

private:
    void pumpEvents();
    void screenshot();
    void logSceneChange();

    RunOptions options_;
    eng::Application& app_;
    std::unique_ptr<eng::WindowTarget> window_;
    std::unique_ptr<eng::OffscreenTarget> offscreen_;
    std::shared_ptr<DesktopHost> host_;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool minimised_ = false;
    long framesRun_ = 0;
    long shots_ = 0;
    uint64_t lastTicks_ = 0;
    int previousLogLevel_ = -1;
    const void* lastScene_ = nullptr;   // only compared, never used
};

// Whether `dir` holds the generated resources whole (the generator's stamp,
// written last); `why` says what is missing when not.
bool resourcesPresent(const std::string& dir, std::string& why);

// The folder for the app's data when no --data is given.
std::string defaultDataDir();

}  // namespace ddzhost
