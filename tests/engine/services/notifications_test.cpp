/*
 * Registers callbacks on the shared Notifications registry under a target address and a name,
 * posts names, and checks which callbacks ran. The callbacks append to `calls`, so one vector
 * comparison covers both who was called and in what order. The last two tests also change the
 * registry from inside a running callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service_test_support.h"
#include "services/notifications.h"
#include "engine/sandbox.h"

using eng::Notifications;

class NotificationsTest : public enginetest::SandboxTest {
protected:
    void SetUp() override { n.clear(); }
    // The registry outlives the test, while the callbacks hold references to the fixture and to
    // test locals, so none may stay registered.
    void TearDown() override { n.clear(); }
    Notifications& n = Notifications::instance();
    int a = 0, b = 0, c = 0;   // their addresses serve as targets
    std::vector<std::string> calls;
};

TEST_F(NotificationsTest, PostCallsObserversOfTheNameInOrderWithTheObject) {
    int payload = 7;
    void* seen = nullptr;
    n.addObserver(&a, "refresh_data", [&](void* obj) {
        calls.push_back("a");
        seen = obj;
    });
    n.addObserver(&b, "other", [&](void*) { calls.push_back("b"); });
    n.addObserver(&c, "refresh_data", [&](void*) { calls.push_back("c"); });

    n.post("refresh_data", &payload);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(seen, &payload);

    n.post("nobody_listens");
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(NotificationsTest, RemoveAllObserversOfATargetLeavesTheOthers) {
    n.addObserver(&a, "x", [&](void*) { calls.push_back("a1"); });
    n.addObserver(&a, "y", [&](void*) { calls.push_back("a2"); });
    n.addObserver(&b, "x", [&](void*) { calls.push_back("b"); });
    n.removeAllObservers(&a);
    n.post("x");
    n.post("y");
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    EXPECT_EQ(n.observerCount("y"), 0u);
    n.removeAllObservers(&c);   // a target that never observed: nothing happens
    EXPECT_EQ(n.observerCount("x"), 1u);
}

TEST_F(NotificationsTest, ObserverRemovedDuringAPostIsNotCalledAfterwards) {
    // a removes c (later in line) and itself; b is added during the post.
    n.addObserver(&a, "x", [&](void*) {
        calls.push_back("a");
        n.removeAllObservers(&c);
        // a drops its own registration while it is running, and the next line still uses its
        // captures, so the running callback has to outlive its removal.
        n.removeAllObservers(&a);
        n.addObserver(&b, "x", [&](void*) { calls.push_back("b"); });
    });
    n.addObserver(&c, "x", [&](void*) { calls.push_back("c"); });

    n.post("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    n.post("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(NotificationsTest, NestedPostsAndRefusedRegistrations) {
    n.addObserver(&a, "outer", [&](void*) {
        calls.push_back("outer");
        n.post("inner");
    });
    n.addObserver(&b, "inner", [&](void*) {
        calls.push_back("inner");
        n.removeAllObservers(&b);
    });
    // The first post records outer and inner; the inner observer then removes itself, so the
    // second post adds only outer.
    n.post("outer");
    n.post("outer");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "outer"}));

    eng_test::LogCapture capture;
    n.addObserver(nullptr, "x", [](void*) {});
    // Target a already observes "outer", so only the empty callback can be the ground for refusal
    // here.
    n.addObserver(&a, "x", Notifications::Callback());
    EXPECT_EQ(n.observerCount("x"), 0u);
    EXPECT_EQ(capture.count(), 2u);
}
