// The table opened directly by the desktop program (`ddz --scene table`),
// offscreen: it starts the logic in its data folder, deals after one second and
// writes its screenshots.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "core/director.h"
#include "host/runner.h"
#include "screens/screen_fixture.h"
#include "screens/table/game_scene.h"
#include "screens/table/table_app.h"

namespace {

class TableAppTest : public screen_test::ScreenFixture {};

TEST_F(TableAppTest, OpensTheTableOffscreenAndDealsAHand) {
#ifndef DDZ_ART_DIR
    GTEST_SKIP() << "built without the generated resources";
#else
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);   // no sound card here
    ddzProject::UnInit();
    ddzhost::RunOptions o;
    o.offscreenDir = data.file("shots");
    o.frames = 80;
    o.dt = 1.0 / 60.0;
    o.shotEvery = 40;
    o.dataDir = data.file("data");
    o.resourceDir = res.path();
    TableApp app(DDZ_ART_DIR);
    {
        ddzhost::DesktopRunner runner(o, app);
        ASSERT_TRUE(runner.start());
        while (runner.frame()) {
        }
        EXPECT_EQ(runner.screenshotsWritten(), 2);
        eng::Scene* scene = eng::Director::instance().runningScene();
        ASSERT_NE(scene, nullptr);
        auto* table = dynamic_cast<GameScene*>(scene->children().front());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->playMode(), 1010);
        EXPECT_EQ(table->handCards().size(), 17u);
    }
    EXPECT_EQ(::access((o.offscreenDir + "/frame-000080.png").c_str(), F_OK), 0);
    EXPECT_EQ(::access((o.dataDir + "/divivada").c_str(), F_OK), 0) << "the record lives in the data folder";
#endif
}

}  // namespace
