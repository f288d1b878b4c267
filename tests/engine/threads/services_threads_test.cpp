// Cross-thread behaviour of the services; this suite also runs under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/services/service_test_support.h"
#include "platform/file_utils.h"
#include "services/host.h"
#include "services/log.h"
#include "services/main_queue.h"
#include "engine/sandbox.h"

namespace {

class ThreadsTest : public enginetest::SandboxTest {
protected:
    void SetUp() override { eng::MainQueue::instance().clear(); }
    void TearDown() override {
        eng::MainQueue::instance().clear();
        eng::setRewardHandler(nullptr);
        eng::setHost(nullptr);
    }
    eng::MainQueue& q = eng::MainQueue::instance();
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace

// Several threads post while the main thread runs "frames" (drains). Every
// function runs on the main thread, exactly once, and each thread's functions
// run in the order that thread posted them.
TEST_F(ThreadsTest, PostsFromOtherThreadsRunOnTheMainThreadInOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);   // touched on the main thread only
    std::atomic<int> offMain{0};
    std::atomic<int> finished{0};

    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                q.post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    seen[t].push_back(i);
                });
                if (i % 50 == 0) std::this_thread::yield();
            }
            ++finished;
        });
    }
    int frames = 0;
    while (finished.load() < kThreads || q.pending() > 0) {
        q.drain();
        ++frames;
        std::this_thread::yield();
    }
    for (std::thread& p : posters) p.join();
    q.drain();

    EXPECT_EQ(offMain.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
    EXPECT_GT(frames, 0);
}

// What was posted before a frame runs in that frame; nothing runs between
// frames.
TEST_F(ThreadsTest, FunctionPostedFromAThreadWaitsForTheNextFrame) {
    std::atomic<bool> ran{false};
    std::thread poster([&] { q.post([&] { ran = true; }); });
    poster.join();
    EXPECT_FALSE(ran.load());
    EXPECT_EQ(q.pending(), 1u);
    q.drain();
    EXPECT_TRUE(ran.load());
}

// A host answering rewards from its own threads: the handler always runs on
// the main thread, once per answer, and the log sees the answers from there.
TEST_F(ThreadsTest, RewardAnswersFromHostThreadsReachTheMainThread) {
    eng_test::LogCapture capture;
    auto rec = std::make_shared<eng::RecordingHost>();
    eng::setHost(rec);
    std::vector<std::pair<int, int>> rewards;
    bool allOnMain = true;
    eng::setRewardHandler([&](int type, int count) {
        allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
        rewards.emplace_back(type, count);
    });

    rec->setAutoAnswer(true);
    eng::host().showRewardedVideo(1, 100000);
    rec->answerFromThread(3, 700);
    rec->answerFromThread(6, -5);
    rec->joinAnswers();
    q.drain();

    EXPECT_TRUE(allOnMain);
    ASSERT_EQ(rewards.size(), 3u);
    // Different threads: arrival order is theirs, so compare as a set.
    std::sort(rewards.begin(), rewards.end());
    EXPECT_EQ(rewards, (std::vector<std::pair<int, int>>{{1, 100000}, {3, 700}, {6, -5}}));
    EXPECT_TRUE(capture.contains("type = 6"));
}

TEST_F(ThreadsTest, LoggingAndPathLookupsFromManyThreadsAreSafe) {
    eng_test::ScratchDir res;
    res.write("ui/a.png", "a");
    res.write("raw/b.png", "b");
    eng::FileUtils::instance().setResourceRoot(res.path());
    eng::FileUtils::instance().setSearchPaths({"ui", "raw"});

    eng_test::LogCapture capture;
    std::atomic<int> found{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) {
                eng::logf(eng::LogPriority::Debug, "worker", "thread %d line %d", t, i);
                if (!eng::FileUtils::instance().fullPath(i % 2 ? "a.png" : "b.png").empty()) ++found;
            }
        });
    }
    // The main thread reads the settings meanwhile.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(eng::FileUtils::instance().searchPaths().size(), 2u);
    }
    for (std::thread& w : workers) w.join();

    EXPECT_EQ(found.load(), 400);
    EXPECT_EQ(capture.count(), 400u);
    eng::FileUtils::instance().setResourceRoot("");
    eng::FileUtils::instance().setSearchPaths({});
}
