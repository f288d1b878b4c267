#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service_test_support.h"
#include "services/log.h"
#include "services/main_queue.h"

using eng_test::LogCapture;

TEST(Log, SinkReceivesFormattedLinesWithTagAndPriority) {
    LogCapture capture;
    eng::logf(eng::LogPriority::Warn, "table", "m_CurrentMultipleCount = %d", 12);
    std::string longText(5000, 'x');
    eng::logf(eng::LogPriority::Error, "big", "%s|%s", longText.c_str(), "end");

    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].priority, eng::LogPriority::Warn);
    EXPECT_EQ(lines[0].tag, "table");
    EXPECT_EQ(lines[0].text, "m_CurrentMultipleCount = 12");
    // Lines longer than any fixed buffer arrive whole.
    EXPECT_EQ(lines[1].text, longText + "|end");
}

TEST(Log, NullTagAndRestoredSinkGoToStandardError) {
    {
        LogCapture capture;
        eng::logf(eng::LogPriority::Info, nullptr, "no tag");
        ASSERT_EQ(capture.count(), 1u);
        EXPECT_EQ(capture.lines()[0].tag, "");
    }
    testing::internal::CaptureStderr();
    eng::logf(eng::LogPriority::Debug, "files", "missing %s", "a.png");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("files"), std::string::npos);
    EXPECT_NE(err.find("missing a.png"), std::string::npos);
}

TEST(Log, SinkThatLogsItselfDoesNotDeadlock) {
    int calls = 0;
    eng::setLogSink([&](eng::LogPriority, const std::string&, const std::string&) {
        ++calls;
        eng::logf(eng::LogPriority::Debug, "inner", "from the sink");
    });
    testing::internal::CaptureStderr();
    eng::logf(eng::LogPriority::Info, "outer", "first");
    std::string err = testing::internal::GetCapturedStderr();
    eng::setLogSink(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(err.find("from the sink"), std::string::npos);
}

class MainQueueTest : public ::testing::Test {
protected:
    void SetUp() override { eng::MainQueue::instance().clear(); }
    void TearDown() override { eng::MainQueue::instance().clear(); }
    eng::MainQueue& q = eng::MainQueue::instance();
};

TEST_F(MainQueueTest, DrainRunsInArrivalOrderAndPostsFromInsideWaitForTheNextDrain) {
    std::vector<int> ran;
    q.post([&] { ran.push_back(1); });
    q.post([&] {
        ran.push_back(2);
        q.post([&] { ran.push_back(4); });   // posted during the drain
    });
    q.post([&] { ran.push_back(3); });
    EXPECT_EQ(q.pending(), 3u);

    q.drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q.pending(), 1u);

    q.drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(q.pending(), 0u);
    q.drain();   // an empty drain does nothing
    EXPECT_EQ(ran.size(), 4u);
}

TEST_F(MainQueueTest, EmptyFunctionsAreIgnoredAndClearDropsWhatWaits) {
    q.post(std::function<void()>());
    EXPECT_EQ(q.pending(), 0u);

    bool ran = false;
    q.post([&] { ran = true; });
    q.clear();
    q.drain();
    EXPECT_FALSE(ran);
    EXPECT_EQ(q.pending(), 0u);
}
