/*
 * Checks when scheduled callbacks fire by stepping a virtual clock and counting calls. Each test
 * puts nodes on the running scene, schedules lambdas or member functions under a key and advances
 * the director by frames of known length, so the expected counts follow from elapsed time alone.
 * Sixty frames of kFrame make one second. Later tests change the schedule midway: through the same
 * key, by removing the node, or from inside the callback itself.
 */
#include <string>
#include <vector>

#include "engine/core/fixture.h"

using namespace eng;
using enginetest::kFrame;

namespace {

class ScheduleTest : public enginetest::SceneTest {};

// A node subclass with a member tick, as the screens schedule them.
class Ticker : public Node {
public:
    void tick(float dt) { times.push_back(dt); }
    void other(float) { ++others; }
    std::vector<float> times;
    int others = 0;
};

TEST_F(ScheduleTest, FirstCallComesAfterOneIntervalWithTheElapsedTime) {
    struct Case { float interval; double dt; int firstFrame, secondFrame; };
    const Case cases[] = {
        {1.0f, kFrame, 60, 120}, {0.1f, kFrame, 6, 12}, {1.0f, 0.1, 10, 20}, {0.0f, kFrame, 1, 2},
        {0.5f, 0.2, 3, 5},   // 0.6 s, then 0.1 s carried: 1.0 s
    };
    for (const Case& c : cases) {
        std::vector<int> at;
        std::vector<float> got;
        Node* n = box(scene, 0, 0, 1, 1);
        int frame = 0;
        n->schedule([&](float dt) { at.push_back(frame); got.push_back(dt); }, c.interval, "k");
        // Stops at the third call, or after three first periods plus two frames, so a schedule
        // that never fires cannot loop forever: 182 frames for 1 s at 60 a second.
        for (frame = 1; frame <= c.firstFrame * 3 + 2 && at.size() < 3; ++frame) director().step(c.dt);
        ASSERT_GE(at.size(), 2u) << "interval " << c.interval;
        EXPECT_EQ(at[0], c.firstFrame) << "interval " << c.interval << " dt " << c.dt;
        EXPECT_EQ(at[1], c.secondFrame) << "interval " << c.interval << " dt " << c.dt;
        // The first call is handed all the time since scheduling, not just the last frame: three
        // 0.2 s frames give 0.6 for a 0.5 s interval.
        EXPECT_NEAR(got[0], c.firstFrame * c.dt, 1e-5);
        // The callback refers to vectors that die with this pass of the loop, so the schedule has
        // to go first.
        n->removeFromParent();
    }
}

TEST_F(ScheduleTest, SurplusCarriesSoPeriodsDoNotDrift) {
    // 0.3 s frames against a 1 s interval: calls at 1.2, 2.1, 3.0, 4.2 ... never
    // more than one per frame, never a lost second.
    Node* n = box(scene, 0, 0, 1, 1);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 1.0f, "k");
    frames(100, 0.3);   // 30 s
    // Dropping the surplus would cost four frames for each call and give only 25.
    EXPECT_EQ(calls, 30);
}

TEST_F(ScheduleTest, SchedulingAKeyAgainUpdatesIt) {
    Node* n = box(scene, 0, 0, 1, 1);
    std::string last;
    int calls = 0;
    n->schedule([&](float) { last = "first"; ++calls; }, 1.0f, "tick");
    frames(30);
    n->schedule([&](float) { last = "second"; ++calls; }, 2.0f, "tick");
    EXPECT_EQ(director().scheduler().count(), 1u);
    // Half a second already counts towards the new 2 s interval, so the call is due 90 frames on:
    // 89 must pass in silence.
    frames(89);
    EXPECT_EQ(calls, 0) << "the new interval counts from the first schedule's start";
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(last, "second");
    frames(120);
    EXPECT_EQ(calls, 2);
}

TEST_F(ScheduleTest, ARemovedNodesSchedulesNeverFire) {
    Node* parent = box(scene, 0, 0, 1, 1);
    Node* child = box(parent, 0, 0, 1, 1);
    int calls = 0;
    child->schedule([&](float) { ++calls; }, 0.5f, "a");
    child->scheduleOnce([&](float) { ++calls; }, 0.2f, "b");
    parent->schedule([&](float) { ++calls; }, 0.0f, "c");
    // Five frames are too short for the child's 0.2 s and 0.5 s; all five calls come from the
    // parent's zero interval, which fires once a frame.
    frames(5);
    EXPECT_EQ(calls, 5);
    parent->removeFromParent();
    EXPECT_FALSE(child->isScheduled("a"));
    frames(120);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(director().scheduler().count(), 0u);
}

TEST_F(ScheduleTest, OutOfTheSceneSchedulesPauseAndResume) {
    Ref<Node> n(box(scene, 0, 0, 1, 1));
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 1.0f, "k");
    frames(30);
    // Removed without clean-up, the node keeps its schedule but its time stands still: 30 frames
    // before and 30 after make the one second, and the 600 between add nothing.
    n->removeFromParent(false);
    frames(600);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(n->isScheduled("k"));
    scene->addChild(n.get());
    frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(ScheduleTest, OneShotsAndUnschedulingFromInsideTheCall) {
    Node* n = box(scene, 0, 0, 1, 1);
    int once = 0, self = 0;
    n->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    n->schedule([&](float) {
        if (++self == 3) n->unschedule("self");
    }, 0.1f, "self");
    frames(120);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(self, 3);
    EXPECT_FALSE(n->isScheduled("once"));
    EXPECT_FALSE(n->isScheduled("self"));

    // A one-shot that schedules its own key again starts a fresh one.
    int chain = 0;
    // Named so that it can pass itself on. Three shots of 12 frames each take 36 of the 60, and no
    // fourth is asked for.
    std::function<void(float)> again = [&](float) {
        if (++chain < 3) n->scheduleOnce(again, 0.2f, "chain");
    };
    n->scheduleOnce(again, 0.2f, "chain");
    frames(60);
    EXPECT_EQ(chain, 3);
}

TEST_F(ScheduleTest, MemberFunctionsAreTheirOwnKeys) {
    auto* t = create<Ticker>();
    scene->addChild(t);
    t->schedule(t, &Ticker::tick, 0.5f);
    t->schedule(t, &Ticker::other, 0.25f);
    t->schedule(t, &Ticker::tick, 0.5f);   // again: no second entry
    EXPECT_TRUE(t->isScheduled(&Ticker::tick));
    EXPECT_FALSE(t->isScheduled("tick"));
    frames(60);
    EXPECT_EQ(t->times.size(), 2u);
    EXPECT_EQ(t->others, 4);
    t->unschedule(&Ticker::tick);
    EXPECT_FALSE(t->isScheduled(&Ticker::tick));
    EXPECT_TRUE(t->isScheduled(&Ticker::other));
    frames(60);
    EXPECT_EQ(t->times.size(), 2u);
    t->scheduleOnce(t, &Ticker::tick, 0.1f);
    frames(60);
    EXPECT_EQ(t->times.size(), 3u);
    t->unscheduleAll();
    EXPECT_EQ(director().scheduler().count(), 0u);
}

// A screen class that ticks its own method on a node of another class (a
// plain child node): the call reaches the screen object, not the node taken
// for one.
class Screen : public Node {
public:
    virtual ~Screen() = default;
    virtual void tick(float) { ++ticks; seenSelf = this; }
    int ticks = 0;
    const Screen* seenSelf = nullptr;
};

TEST_F(ScheduleTest, AMethodOfOneClassTicksOnANodeOfAnother) {
    auto* owner = create<Screen>();
    scene->addChild(owner);
    Node* holder = box(owner, 0, 0, 1, 1);
    // The key is kept on the holder, while the call goes to the owner.
    holder->schedule(owner, &Screen::tick, 0.1f);
    EXPECT_TRUE(holder->isScheduled(&Screen::tick));
    EXPECT_FALSE(owner->isScheduled(&Screen::tick));
    frames(6);
    EXPECT_EQ(owner->ticks, 1);
    EXPECT_EQ(owner->seenSelf, owner);
    holder->unschedule(&Screen::tick);
    frames(12);
    EXPECT_EQ(owner->ticks, 1);
    holder->schedule(static_cast<Screen*>(nullptr), &Screen::tick, 0.1f);   // no object: refused
    EXPECT_FALSE(holder->isScheduled(&Screen::tick));
}

TEST_F(ScheduleTest, ScheduledFromATickStartsCountingNextFrame) {
    Node* n = box(scene, 0, 0, 1, 1);
    int inner = 0;
    // A zero interval would be due at once, so inner staying 0 after the first step shows that the
    // new entry waited.
    n->scheduleOnce([&](float) { n->schedule([&](float) { ++inner; }, 0.0f, "inner"); }, 0.0f, "outer");
    director().step(kFrame);
    EXPECT_EQ(inner, 0);
    director().step(kFrame);
    EXPECT_EQ(inner, 1);
}

}  // namespace
