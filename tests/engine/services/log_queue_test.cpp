/*
 * Checks two services that other code leans on: formatted logging through a replaceable sink, and
 * a queue of functions run later by drain. Log lines go to the current sink, or to standard error
 * when none is set. The queue keeps arrival order, leaves work posted during a drain for the next
 * one, and can tie a function to a node so that it is skipped when the node has died. Sink and
 * queue are shared by the process, so tests install and clear them with care.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service_test_support.h"
#include "services/log.h"
#include "services/main_queue.h"
#include "engine/sandbox.h"

using eng_test::LogCapture;

class Log : public enginetest::SandboxTest {};

TEST_F(Log, SinkReceivesFormattedLinesWithTagAndPriority) {
    LogCapture capture;
    eng::logf(eng::LogPriority::Warn, "table", "m_CurrentMultipleCount = %d", 12);
    // With the 5000 letters the formatted line is 5004 characters long, and the "|end" at its tail
    // would be the first part lost if it were cut.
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

TEST_F(Log, NullTagAndRestoredSinkGoToStandardError) {
    {
        // The inner block ends the capture's life before the sink is changed below. A null tag
        // must reach a sink as an empty string.
        LogCapture capture;
        eng::logf(eng::LogPriority::Info, nullptr, "no tag");
        ASSERT_EQ(capture.count(), 1u);
        EXPECT_EQ(capture.lines()[0].tag, "");
    }
    eng::setLogSink(nullptr);   // the sandbox's own sink stands aside
    // Capturing has to begin before the line is logged, since only output written after this call
    // is collected.
    testing::internal::CaptureStderr();
    eng::logf(eng::LogPriority::Debug, "files", "missing %s", "a.png");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("files"), std::string::npos);
    EXPECT_NE(err.find("missing a.png"), std::string::npos);
}

TEST_F(Log, SinkThatLogsItselfDoesNotDeadlock) {
    int calls = 0;
    // Logging from inside the sink must neither wait on a lock held by the outer call nor enter
    // the sink again, which would recurse without end. The inner line goes to standard error
    // instead, so the sink is counted once.
    eng::setLogSink([&](eng::LogPriority, const std::string&, const std::string&) {
        ++calls;
        eng::logf(eng::LogPriority::Debug, "inner", "from the sink");
    });
    testing::internal::CaptureStderr();
    eng::logf(eng::LogPriority::Info, "outer", "first");
    std::string err = testing::internal::GetCapturedStderr();
    // The sink refers to a local counter, so it is removed before that counter goes out of scope.
    eng::setLogSink(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(err.find("from the sink"), std::string::npos);
}

class MainQueueTest : public enginetest::SandboxTest {
protected:
    // Queued functions here capture test locals by reference, so none may outlive its test;
    // clearing at both ends also keeps the pending counts exact.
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

    // A drain takes only what was waiting when it began. Function 2 adds 4 while 3 still waits,
    // yet this drain runs 1, 2, 3 and leaves one pending. Without that rule a function that posts
    // itself again would keep the drain from ever returning.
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
    // Calling an empty std::function throws, so it is refused when posted and never counts as
    // pending.
    q.post(std::function<void()>());
    EXPECT_EQ(q.pending(), 0u);

    bool ran = false;
    q.post([&] { ran = true; });
    q.clear();
    q.drain();
    EXPECT_FALSE(ran);
    EXPECT_EQ(q.pending(), 0u);
}

// A reward answer bound to its dialog waits in the queue; if the dialog is
// deleted before the drain, the answer is skipped instead of touching it.
TEST_F(MainQueueTest, APostBoundToANodeIsSkippedOnceTheNodeIsGone) {
    std::vector<std::string> ran;
    eng::Node* alive = eng::create<eng::Node>();
    // This reference is what keeps the node through the collection below; the doomed one has no
    // owner.
    eng::Ref<eng::Node> hold(alive);
    eng::Node* doomed = eng::create<eng::Node>();
    doomed->setName("doomed");
    alive->setName("alive");
    // The function receives the node as an argument instead of capturing it, so it gets a pointer
    // only if the weak reference still holds at the drain.
    q.post(eng::WeakRef<eng::Node>(doomed), [&](eng::Node* n) { ran.push_back(n->name()); });
    q.post(eng::WeakRef<eng::Node>(alive), [&](eng::Node* n) { ran.push_back(n->name()); });
    q.post([&] { ran.push_back("plain"); });
    q.post(eng::WeakRef<eng::Node>(alive), nullptr);   // empty: ignored
    // Three wait: doomed, alive and plain. The doomed post is counted because its node still lives
    // at this point.
    EXPECT_EQ(q.pending(), 3u);
    eng::Node::collectUnowned();   // the unheld one dies, as at a frame's end
    q.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"alive", "plain"}));
}
