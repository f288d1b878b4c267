// The desktop host and the runner of `ddz` without a window: options, the
// offscreen run with its screenshots, the fallback when there is no display,
// the toast overlay and the host's fixed answers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/director.h"
#include "engine/sandbox.h"
#include "host/demo_app.h"
#include "host/desktop_host.h"
#include "host/runner.h"
#include "nodes/scene.h"
#include "sprites/sprite.h"
#include "text/label.h"
#include "widgets/button.h"

namespace {

using ddzhost::RunOptions;

// Puts a program name in front, as a real command line has, so callers list only the options. The
// list is taken by value, which leaves the caller's copy as it was.
std::optional<RunOptions> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "ddz");
    return ddzhost::parseOptions(static_cast<int>(args.size()), args.data(), error);
}

// Asks only whether the path is there, so it is true for a folder as well as a file.
bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

class DesktopTest : public enginetest::SandboxTest {
protected:
    // Keeps screenshots and data inside the sandbox, and gives each frame a fixed 1/60 second, so
    // that times can be counted in frames whatever the speed of the machine.
    RunOptions offscreenOptions(long frames) {
        RunOptions o;
        o.offscreenDir = sandbox.writable().file("shots");
        o.frames = frames;
        o.dt = 1.0 / 60.0;
        o.dataDir = sandbox.writable().file("data");
        o.resourceDir = sandbox.resources().path();
        return o;
    }
};

TEST_F(DesktopTest, OptionsAreReadOrRefusedWithAReason) {
    std::string error;
    auto o = parse({"--offscreen", "out", "--frames", "12", "--dt", "0.02", "--shot-every", "4", "--data", "d"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->offscreenDir, "out");
    EXPECT_EQ(o->frames, 12);
    EXPECT_DOUBLE_EQ(o->dt, 0.02);
    EXPECT_EQ(o->shotEvery, 4);
    EXPECT_EQ(o->dataDir, "d");

    auto none = parse({}, error);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->frames, -1) << "a window runs until it is closed";
    EXPECT_EQ(none->dataDir, ddzhost::defaultDataDir());

    struct Bad { std::vector<const char*> args; const char* says; };
    // Each row pairs arguments with text the message must contain. They cover a missing value, a
    // value that is no number, and values out of range; NaN is listed because it slips past simple
    // range comparisons.
    const Bad bad[] = {
        {{"--frames"}, "--frames"},        {{"--frames", "0"}, "--frames"},   {{"--frames", "x"}, "--frames"},
        {{"--dt", "0"}, "--dt"},           {{"--dt", "2"}, "--dt"},           {{"--dt", "nan"}, "--dt"},
        {{"--shot-every", "-1"}, "--shot-every"}, {{"--offscreen"}, "--offscreen"}, {{"--fast"}, "unknown option"},
    };
    for (const Bad& b : bad) {
        // Without this a message left by the row before could satisfy the check on the text.
        error.clear();
        EXPECT_FALSE(parse(b.args, error)) << b.says;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

TEST_F(DesktopTest, AnOffscreenRunWritesItsScreenshotsAndReactsToAClick) {
    // Long enough for the toast to go: it appears after the first frame and lasts 2 seconds, or
    // 120 frames, which leaves a few to spare before 130.
    RunOptions o = offscreenOptions(130);
    o.shotEvery = 50;
    ddzhost::DemoApp app;
    ddzhost::DesktopRunner runner(o, app);
    ASSERT_TRUE(runner.start());
    ASSERT_TRUE(runner.offscreen());
    ASSERT_TRUE(runner.frame());
    eng::Director& d = eng::Director::instance();
    eng::Vec2 at = app.button()->convertToWorldSpace({100, 35});
    // Press and release come between two frames, and the click must count at once, before another
    // frame runs.
    d.touchBegan(0, at);
    d.touchEnded(0, at);
    EXPECT_EQ(app.clicks(), 1);
    EXPECT_EQ(app.counter()->text(), "1");
    EXPECT_EQ(runner.host()->currentToast(), "点击了 1 次");
    // The toast reaches the offscreen picture only when a frame is drawn, so one has to run before
    // the pixel is read.
    ASSERT_TRUE(runner.frame());
    // The toast is drawn over the scene: its dark panel at the bottom middle.
    eng::Color4 panel = runner.offscreenTarget()->pixelAtDesign({480 - 60, 640 * 0.15f + 3});
    // The sample lies at (420, 99) in design units, since 640 x 0.15 is 96. A bright green there
    // would mean that the panel is missing or drawn under the scene.
    EXPECT_LT(panel.g, 60) << "the green table shows through only dimmed";
    while (runner.frame()) {
    }
    // Includes the two frames run by hand above, as the limit covers the whole run.
    EXPECT_EQ(runner.framesRun(), 130);
    EXPECT_EQ(runner.host()->currentToast(), "") << "gone after two seconds";
    EXPECT_TRUE(exists(o.offscreenDir + "/frame-000050.png"));
    EXPECT_TRUE(exists(o.offscreenDir + "/frame-000100.png"));
    EXPECT_TRUE(exists(o.offscreenDir + "/frame-000130.png")) << "and the last frame";
    EXPECT_FALSE(exists(o.offscreenDir + "/frame-000060.png"));
    // Frames 50 and 100 by the interval and 130 as the last; no extra picture is taken at the
    // click.
    EXPECT_EQ(runner.screenshotsWritten(), 3);
    EXPECT_NEAR(app.sprite()->rotation(), 90, 1e-3) << "the click turned the card";
}

TEST_F(DesktopTest, WithoutADisplayItSaysSoAndRendersOffscreen) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);   // what SDL falls back to on a machine without one
    RunOptions o = offscreenOptions(3);
    // With no folder given the options ask for a window, so going offscreen must be the runner's
    // own decision.
    o.offscreenDir.clear();
    ddzhost::DemoApp app;
    ddzhost::DesktopRunner runner(o, app);
    std::string note;
    // The driver variable only has to be set while start() chooses between window and offscreen.
    // It belongs to the whole process, so it is removed straight afterwards.
    ASSERT_TRUE(runner.start(&note));
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(runner.offscreen());
    EXPECT_NE(note.find("no display"), std::string::npos) << note;
    EXPECT_NE(note.find(o.dataDir + "/screenshots"), std::string::npos) << note;
    EXPECT_EQ(note.find('\n'), std::string::npos) << "one line";
    while (runner.frame()) {
    }
    EXPECT_EQ(runner.framesRun(), 3);
    // The folder falls back to one under the data directory. Three frames without an interval give
    // just the picture of the last frame.
    EXPECT_TRUE(exists(o.dataDir + "/screenshots/frame-000003.png"));
}

TEST_F(DesktopTest, TheHostAnswersVersionNameAndBatteryFromTheMachine) {
    ddzhost::DesktopHost host(0.01);
    EXPECT_EQ(host.appVersion(), "1.0.0");
    // Filled with zeros, and one byte is held back in the call, so the name stays terminated even
    // if it fills the buffer.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    EXPECT_EQ(host.phoneName(), std::string(name));
    int level = host.powerPercent();
    // The machine running the test may or may not have a battery, so only the range can be checked
    // here; the exact values use made-up folders below.
    EXPECT_TRUE(level >= 0 && level <= 100);

    eng::TempDir& dir = sandbox.writable();
    EXPECT_EQ(ddzhost::DesktopHost::batteryPercent(dir.file("none")), 100) << "no power-supply folder";
    dir.write("ps/AC/type", "Mains\n");
    // A level that must be ignored: a reader that skipped the type check would return 7 instead of
    // 100.
    dir.write("ps/AC/capacity", "7\n");
    EXPECT_EQ(ddzhost::DesktopHost::batteryPercent(dir.file("ps")), 100) << "mains only: no battery";
    dir.write("ps/BAT0/type", "Battery\n");
    dir.write("ps/BAT0/capacity", "junk\n");
    EXPECT_EQ(ddzhost::DesktopHost::batteryPercent(dir.file("ps")), 100) << "an unreadable level";
    dir.write("ps/BAT0/capacity", "42\n");
    // The mains entry is still in the folder, so the battery has to be picked out by its type.
    EXPECT_EQ(ddzhost::DesktopHost::batteryPercent(dir.file("ps")), 42);
}

TEST_F(DesktopTest, AToastStaysTwoSecondsAndANewOneReplacesIt) {
    ddzhost::DesktopHost host(0.01);
    host.showToast("一");
    EXPECT_EQ(eng::Director::instance().topLayer()->childCount(), 1u);
    // Time passes only through tick(), so the test sets the toast's age exactly.
    host.tick(1.5);
    host.showToast("二");
    EXPECT_EQ(eng::Director::instance().topLayer()->childCount(), 1u) << "replaced, not stacked";
    // 3.4 seconds after the first toast but only 1.9 after the second. The text is still up, so
    // the new toast started its own two seconds and did not inherit the half second that was left.
    host.tick(1.9);
    EXPECT_EQ(host.currentToast(), "二");
    host.tick(0.2);
    EXPECT_EQ(host.currentToast(), "");
    // The node has to go along with the text, or the top layer would keep an old panel.
    EXPECT_EQ(eng::Director::instance().topLayer()->childCount(), 0u);
    host.reportAdPoint(1);   // logged only
}

}  // namespace
