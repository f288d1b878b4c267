// The desktop host's rewarded video: the answer comes from a thread of the
// host's own and runs on the main thread, between frames. Each video has its
// own thread, so two answers due at the same moment may arrive either way round.
// Built into the ThreadSanitizer job.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "core/director.h"
#include "engine/sandbox.h"
#include "host/desktop_host.h"
#include "nodes/scene.h"
#include "services/host.h"
#include "services/main_queue.h"

namespace {

class RewardThreadTest : public enginetest::SandboxTest {};

TEST_F(RewardThreadTest, TheAnswerArrivesFromAnotherThreadAndRunsOnTheMainThread) {
    struct Answer { int type, count; bool onMain; int frame; };
    std::vector<Answer> answers;
    const std::thread::id mainThread = std::this_thread::get_id();
    int frame = 0;
    eng::setRewardHandler([&](int type, int count) {
        answers.push_back({type, count, std::this_thread::get_id() == mainThread, frame});
    });
    auto host = std::make_shared<ddzhost::DesktopHost>(0.02);
    eng::setHost(host);
    eng::Director::instance().runWithScene(eng::create<eng::Scene>());

    eng::host().showRewardedVideo(3, 1200);
    eng::host().showRewardedVideo(6, 50);
    EXPECT_TRUE(answers.empty()) << "nothing is answered inside the call";
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answers.size() < 2 && std::chrono::steady_clock::now() < limit) {
        ++frame;
        eng::Director::instance().step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    host->joinVideos();
    ASSERT_EQ(answers.size(), 2u);
    std::sort(answers.begin(), answers.end(),
              [](const Answer& a, const Answer& b) { return a.type < b.type; });
    EXPECT_EQ(answers[0].type, 3);
    EXPECT_EQ(answers[0].count, 1200);
    EXPECT_EQ(answers[1].type, 6);
    EXPECT_EQ(answers[1].count, 50);
    for (const Answer& a : answers) {
        EXPECT_TRUE(a.onMain);
        EXPECT_GE(a.frame, 1) << "during a frame's drain";
    }
    eng::setHost(nullptr);
}

// A dialog that asked for a video may be gone when the answer comes: a post
// bound to it is skipped, while the answer itself still arrives.
TEST_F(RewardThreadTest, AnAnswerForAClosedDialogSkipsTheDialog) {
    auto* scene = eng::create<eng::Scene>();
    eng::Director::instance().runWithScene(scene);
    auto* dialog = eng::create<eng::Node>();
    scene->addChild(dialog);
    eng::WeakRef<eng::Node> asked(dialog);
    int refreshed = 0, answered = 0;
    eng::setRewardHandler([&](int, int) {
        ++answered;
        eng::MainQueue::instance().post(asked, [&](eng::Node*) { ++refreshed; });
    });
    auto host = std::make_shared<ddzhost::DesktopHost>(0.01);
    host->showRewardedVideo(6, 10);
    dialog->removeFromParent();
    host->joinVideos();
    for (int i = 0; i < 3; ++i) eng::Director::instance().step(1.0 / 60.0);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(refreshed, 0);
}

}  // namespace
