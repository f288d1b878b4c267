// `ddz --dialog NAME`: for every name the program runs offscreen, opens the
// lobby with that dialog over it and writes its screenshot; the names are one
// table and an unknown one is refused.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <set>
#include <string>

#include "core/director.h"
#include "host/runner.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/dormant/dev_dialogs.h"
#include "screens/lobby/main_scene.h"
#include "screens/screen_fixture.h"

namespace {

class DialogAppTest : public screen_test::ScreenFixture, public testing::WithParamInterface<std::string> {};

TEST_P(DialogAppTest, OpensTheLobbyWithTheDialogOverItAndWritesItsScreenshot) {
#ifndef DDZ_ART_DIR
    GTEST_SKIP() << "built without the generated resources";
#else
    // The parameter is only a name, so the entry is looked up here; the assertion must come first
    // because `*entry` is dereferenced below.
    const dev_dialogs::Entry* entry = dev_dialogs::find(GetParam());
    ASSERT_NE(entry, nullptr);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ddzProject::UnInit();
    ddzhost::RunOptions o;
    o.offscreenDir = data.file("shots");
    // 30 frames of 1/60 s make half a second of program time, and the one screenshot expected
    // carries the last frame's number, 000030.
    o.frames = 30;
    o.dt = 1.0 / 60.0;
    o.dataDir = data.file("data");
    o.resourceDir = res.path();
    DialogApp app(DDZ_ART_DIR, *entry);
    {
        // Declared after `app`, the runner is destroyed before it. The scene is examined inside
        // this block, while the runner still lives.
        ddzhost::DesktopRunner runner(o, app);
        ASSERT_TRUE(runner.start());
        while (runner.frame()) {
        }
        EXPECT_EQ(runner.screenshotsWritten(), 1);
        eng::Scene* scene = eng::Director::instance().runningScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->children().empty());
        EXPECT_NE(dynamic_cast<MainScene*>(scene->children().front()), nullptr) << "the lobby under it";
        int dialogs = 0;
        // Counts on past the first match, so a second stacked copy fails the test too.
        for (eng::Node* c : scene->children())
            if (dynamic_cast<dialog_frame::DialogLayer*>(c)) ++dialogs;
        EXPECT_EQ(dialogs, 1) << "one dialog over the lobby";
    }
    EXPECT_EQ(::access((o.offscreenDir + "/frame-000030.png").c_str(), F_OK), 0);
#endif
}

// Called while gtest registers the tests, before any fixture's SetUp, so the table must be
// readable without one.
std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const dev_dialogs::Entry& e : dev_dialogs::entries()) out.push_back(e.name);
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryName, DialogAppTest, testing::ValuesIn(names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // gtest accepts only letters, digits and underscores here: "a-b"
                             // becomes "a_b". Names differing only in that character would
                             // collide.
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

TEST(DialogTable, NamesAreUniqueAndTheUsageListsThemAll) {
    std::set<std::string> seen;
    for (const dev_dialogs::Entry& e : dev_dialogs::entries()) {
        EXPECT_TRUE(seen.insert(e.name).second) << e.name;
        EXPECT_TRUE(e.open) << e.name;
        // The spaces on both sides make the whole name match, not just the beginning or end of a
        // longer one.
        EXPECT_NE(dev_dialogs::usage().find(std::string("    ") + e.name + " "), std::string::npos) << e.name;
    }
    EXPECT_EQ(dev_dialogs::find("no-such-dialog"), nullptr);
    EXPECT_EQ(dev_dialogs::find(""), nullptr);
}

}  // namespace
