/*
 * Checks the calls a game makes to its host platform and the path a reward takes back. Requests go
 * through whichever host is set, or through a fallback that only logs. An answer is put on the
 * main queue and reaches the reward handler when that queue is drained. Host, handler and queue
 * are shared by the process, so the fixture resets them around a test, and its handler collects
 * answers in a vector.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "service_test_support.h"
#include "services/host.h"
#include "services/main_queue.h"
#include "engine/sandbox.h"

class HostTest : public enginetest::SandboxTest {
protected:
    void SetUp() override {
        // Anything left waiting would otherwise run at this test's first drain and could add
        // rewards that it did not cause.
        eng::MainQueue::instance().clear();
        eng::setRewardHandler([this](int type, int count) { rewards.emplace_back(type, count); });
    }
    void TearDown() override {
        eng::setHost(nullptr);
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        eng::setRewardHandler(nullptr);
        eng::MainQueue::instance().clear();
    }
    std::vector<std::pair<int, int>> rewards;
};

TEST_F(HostTest, WithoutAHostCallsOnlyLogAndFixedAnswersHold) {
    eng_test::LogCapture capture;
    eng::host().showToast("视频奖励领取成功!");
    eng::host().showRewardedVideo(1, 100000);
    eng::host().reportAdPoint(2);
    // The count is taken before the version, phone and battery questions, so it covers the three
    // requests only, one line for each.
    EXPECT_EQ(capture.count(), 3u);
    EXPECT_TRUE(capture.contains("视频奖励领取成功!"));
    EXPECT_EQ(eng::host().appVersion(), "1.0.0");
    EXPECT_EQ(eng::host().phoneName(), "Velkaro");
    EXPECT_EQ(eng::host().powerPercent(), 100);
    // Answers arrive only through the queue, so without this drain an empty reward list would
    // prove nothing.
    eng::MainQueue::instance().drain();
    EXPECT_TRUE(rewards.empty());   // nothing answers
}

TEST_F(HostTest, RecordingHostKeepsWhatItWasAsked) {
    auto rec = std::make_shared<eng::RecordingHost>();
    eng::setHost(rec);
    eng::host().showToast("jbbz");
    eng::host().showRewardedVideo(6, 1234);
    eng::host().reportAdPoint(1);
    eng::host().reportAdPoint(2);
    EXPECT_EQ(rec->toasts(), (std::vector<std::string>{"jbbz"}));
    ASSERT_EQ(rec->videos().size(), 1u);
    EXPECT_EQ(rec->videos()[0].type, 6);
    EXPECT_EQ(rec->videos()[0].count, 1234);
    EXPECT_EQ(rec->adPoints(), (std::vector<int>{1, 2}));
    // A question with a fixed answer gives the same reply here as without a host.
    EXPECT_EQ(eng::host().phoneName(), "Velkaro");
    rec->clear();
    EXPECT_TRUE(rec->toasts().empty());
}

TEST_F(HostTest, RewardAnswersReachTheHandlerOnlyAtTheNextDrainInOrder) {
    eng_test::LogCapture capture;
    eng::deliverReward(3, 500);
    // A type and count of zero are still a real answer and must be delivered like the others.
    eng::deliverReward(0, 0);
    eng::deliverReward(1, 100000);
    EXPECT_TRUE(rewards.empty());   // not before the frame loop drains
    EXPECT_TRUE(capture.contains("type = 3"));
    EXPECT_TRUE(capture.contains("count = 500"));

    eng::MainQueue::instance().drain();
    EXPECT_EQ(rewards, (std::vector<std::pair<int, int>>{{3, 500}, {0, 0}, {1, 100000}}));

    eng::setRewardHandler(nullptr);
    eng::deliverReward(2, 3200);
    eng::MainQueue::instance().drain();   // no handler: logged and dropped
    EXPECT_TRUE(capture.contains("dropped"));
    EXPECT_EQ(rewards.size(), 3u);
}

TEST_F(HostTest, AutoAnsweringHostAnswersFromItsOwnThread) {
    auto rec = std::make_shared<eng::RecordingHost>();
    eng::setHost(rec);
    rec->setAutoAnswer(true);
    eng::host().showRewardedVideo(5, 800);
    // Waiting for the answering thread makes sure its answer is already queued; otherwise the
    // drain could come too early and find nothing. The list is still empty after that, because the
    // handler runs inside drain on the test's own thread, so the vector needs no lock.
    rec->joinAnswers();
    EXPECT_TRUE(rewards.empty());
    eng::MainQueue::instance().drain();
    EXPECT_EQ(rewards, (std::vector<std::pair<int, int>>{{5, 800}}));
}
