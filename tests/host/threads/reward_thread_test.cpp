// The desktop host's rewarded video: the answer comes from a thread of the
// host's own and runs on the main thread, between frames. All videos share one
// thread, however many are asked for; a request past the bound is refused.
// Built into the ThreadSanitizer job.
#include <gtest/gtest.h>

#include <dirent.h>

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

// The threads of this process now.
int threadCount() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (dirent* e = ::readdir(d)) n += e->d_name[0] != '.';
        ::closedir(d);
    }
    return n;
}

// 10,000 presses of a video button with no answer between them: one thread
// plays them all, the ones past the bound are refused without an exception,
// and those taken are each answered once.
TEST_F(RewardThreadTest, TenThousandRequestsShareOneBoundedThread) {
    std::vector<int> answered;
    eng::setRewardHandler([&](int type, int) { answered.push_back(type); });
    eng::Director::instance().runWithScene(eng::create<eng::Scene>());
    const int before = threadCount();
    {
        auto host = std::make_shared<ddzhost::DesktopHost>(0.5);
        int most = before;
        std::size_t mostPlaying = 0;
        for (int i = 0; i < 10000; ++i) {
            EXPECT_NO_THROW(host->showRewardedVideo(1 + i % 6, i));
            mostPlaying = std::max(mostPlaying, host->videosPlaying());
            if (i % 500 == 0) most = std::max(most, threadCount());
        }
        // One thread for every video; a sanitizer's runtime may start one of
        // its own meanwhile (a thread a video would be thousands).
        EXPECT_LE(most, before + 2) << "one thread for every video";
        EXPECT_LE(mostPlaying, ddzhost::DesktopHost::kMaxVideos);
        EXPECT_GE(host->videosRefused(), 10000u - 100 * ddzhost::DesktopHost::kMaxVideos) << "most are refused";
        const std::size_t taken = 10000 - host->videosRefused();
        host->joinVideos();
        EXPECT_EQ(host->videosPlaying(), 0u);
        eng::Director::instance().step(1.0 / 60.0);
        EXPECT_EQ(answered.size(), taken) << "each video taken is answered once";
        // Once those are answered, a request plays again.
        host->showRewardedVideo(6, 1);
        host->joinVideos();
        eng::Director::instance().step(1.0 / 60.0);
        EXPECT_EQ(answered.size(), taken + 1);
        EXPECT_EQ(answered.back(), 6);
    }
    EXPECT_LE(threadCount(), before + 1) << "the host's thread ends with it";
    eng::setHost(nullptr);
}

}  // namespace
