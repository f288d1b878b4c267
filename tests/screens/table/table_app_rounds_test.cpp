// The table program left alone offscreen at a fixed 0.05 s frame: the turn
// clocks run out, hosting takes over, the round reaches the settlement and is
// stored in the record of the run's data folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "core/director.h"
#include "host/runner.h"
#include "screens/screen_fixture.h"
#include "screens/table/game_scene.h"
#include "screens/table/table_app.h"

namespace {

class TableAppRoundsTest : public screen_test::ScreenFixture {};

TEST_F(TableAppRoundsTest, LeftAloneItPlaysARoundToTheSettlementAndStoresIt) {
#ifndef DDZ_ART_DIR
    GTEST_SKIP() << "built without the generated resources";
#else
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ddzProject::UnInit();
    ddzhost::RunOptions o;
    o.offscreenDir = data.file("shots");
    o.frames = 4000;
    o.dt = 0.05;
    o.shotEvery = 500;
    o.dataDir = data.file("data");
    o.resourceDir = res.path();
    TableApp app(DDZ_ART_DIR);
    int settledAt = -1;
    {
        ddzhost::DesktopRunner runner(o, app);
        ASSERT_TRUE(runner.start());
        for (int frame = 1; runner.frame(); ++frame) {
            eng::Scene* scene = eng::Director::instance().runningScene();
            if (scene && scene->childByName("detaillayer")) {
                settledAt = frame;
                break;
            }
        }
        ASSERT_GT(settledAt, 0) << "no settlement in " << o.frames << " frames";
        EXPECT_EQ(ddzProject::getPlayGameCount(0), 1);
        auto* table = dynamic_cast<GameScene*>(eng::Director::instance().runningScene()->children().front());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->refusedMoves(), 0);
        EXPECT_GT(runner.screenshotsWritten(), 1);
    }
    // The record on disk holds the round: a new session reads it back.
    ddzProject::UnInit();
    ASSERT_EQ(ddzProject::Init(o.dataDir.c_str()), 0);
    EXPECT_EQ(ddzProject::getPlayGameCount(0), 1);
#endif
}

}  // namespace
