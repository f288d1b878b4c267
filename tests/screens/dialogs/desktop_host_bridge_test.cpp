// The bridge wired to the desktop host: a video asked for through ShowAdVideo
// is "played" on a thread of the host's, answered through the engine's reward
// queue and applied on the main thread, and the success toast shows as the
// host's overlay.
#include <gtest/gtest.h>

#include "host/desktop_host.h"
#include "screens/dialogs/dialog.h"
#include "screens/screen_fixture.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"

namespace {

class DesktopHostBridgeTest : public screen_test::ScreenFixture {};

TEST_F(DesktopHostBridgeTest, AVideoAskedThroughTheBridgeIsCreditedAndToastedOnTheMainThread) {
    PersonData::getInstance()->init();
    JniCallCplus::install();
    eng::Scene* scene = runScene();
    auto desk = std::make_shared<ddzhost::DesktopHost>(0.0);
    eng::setHost(desk);
    const int start = coins();

    ShowAdVideo(RT_Coins, 100000);
    desk->joinVideos();
    EXPECT_EQ(coins(), start);   // answered, not yet applied
    frames();
    EXPECT_EQ(coins(), start + 100000);
    EXPECT_EQ(desk->currentToast(), "视频奖励领取成功!");

    // A settlement bonus whose dialog was left meanwhile: credited, no toast.
    auto* detail = eng::create<eng::ColourLayer>(eng::Color4{0, 0, 0, 125});
    detail->setName("detaillayer");
    scene->addChild(detail);
    desk->tick(3);   // the first toast has gone
    ShowAdVideo(RT_Settlement, 900);
    detail->removeFromParent();
    desk->joinVideos();
    frames();
    EXPECT_EQ(coins(), start + 100900);
    EXPECT_EQ(desk->currentToast(), "");

    eng::setHost(nullptr);
    desk.reset();
}

}  // namespace
