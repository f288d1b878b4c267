// Reward answers that come from the host's own threads, under ThreadSanitizer:
// they are applied on the main thread, in the order they arrived, and one that
// arrives after its dialog closed touches no node.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "screens/dialogs/dialog.h"
#include "screens/screen_fixture.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"

namespace {

class RewardThreadsTest : public screen_test::ScreenFixture {};

TEST_F(RewardThreadsTest, AnswersFromManyThreadsAreAppliedOnTheMainThreadOnce) {
    PersonData::getInstance()->init();
    JniCallCplus::install();
    eng::Scene* scene = runScene();
    auto* detail = eng::create<eng::ColourLayer>(eng::Color4{0, 0, 0, 125});
    detail->setName("detaillayer");
    scene->addChild(detail);
    const int start = coins();

    std::vector<std::thread> answering;
    for (int i = 0; i < 8; ++i) {
        answering.emplace_back([i] {
            for (int k = 0; k < 10; ++k) host_natives::getRewardsType(1, i * 10 + k + 1);
        });
    }
    // The settlement closes while answers are on their way.
    detail->removeFromParent();
    host->answerFromThread(6, 1000);
    for (std::thread& t : answering) t.join();
    host->joinAnswers();
    frames();
    // 1 + 2 + ... + 80 from the coins videos, 1000 from the settlement bonus.
    EXPECT_EQ(coins(), start + 80 * 81 / 2 + 1000);
    EXPECT_EQ(host->toasts().size(), 80u);   // none for the closed settlement
    EXPECT_EQ(eng::MainQueue::instance().pending(), 0u);
}

}  // namespace
