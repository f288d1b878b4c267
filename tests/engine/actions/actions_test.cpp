/*
 * Runs actions on a small box and checks, after exact amounts of stepped time, where the box
 * stands, how it is scaled or turned and how many actions it still has. The common path is
 * `runAction`, then `director().step` or `frames`, then a comparison; since running an action
 * changes nothing by itself, the steps between the two decide each expected value. Trailing `call`
 * actions write to local variables and so show in which frame a sequence got that far. Many cases
 * use frames longer than or uneven to the durations, because time left over from one step has to
 * reach the next.
 */
#include <cmath>
#include <vector>

#include "actions/actions.h"
#include "engine/core/fixture.h"

using namespace eng;
using enginetest::kFrame;

namespace {

class ActionsTest : public enginetest::SceneTest {
protected:
    // Placed afresh at (100, 100) for each test, the origin that the expected positions count
    // from.
    Node* node = nullptr;
    void SetUp() override {
        SceneTest::SetUp();
        node = box(scene, 100, 100, 10, 10);
    }
    // Steps until `done` is set; answers the number of frames, or -1.
    int framesUntil(const bool& done, double dt, int limit = 10000) {
        // Counting starts at 1 because the earliest a callback can fire is inside the first step.
        // The limit turns an action that never finishes into a failed comparison instead of a
        // hang.
        for (int i = 1; i <= limit; ++i) {
            director().step(dt);
            if (done) return i;
        }
        return -1;
    }
};

// The end of a chain of delays lands exactly on the frame where the summed time
// is reached, for frame lengths that do not divide the steps evenly too.
TEST_F(ActionsTest, SequenceOfDelaysEndsWhenTheSumHasElapsed) {
    // `frame` is the 1-based step in which the call behind the last delay runs.
    struct Case { std::vector<double> delays; double dt; int frame; };
    const Case cases[] = {
        {{0.1, 0.2}, kFrame, 18},
        {{0.1, 0.2}, 0.1, 3},
        {{0.05, 0.05, 0.05, 0.05}, 1.0 / 30, 6},   // 0.2 s: 6 frames of 1/30
        {{1.0 / 60, 1.0 / 60, 1.0 / 60}, kFrame, 3},
        {{0.25, 0.0, 0.25}, 0.1, 5},               // 0.5 s ends in frame 5
        {{0.07, 0.07, 0.07}, 0.1, 3},              // 0.21 s
        {{0.15, 0.15}, 0.1, 3},                    // overshoot of the first carried
        {{0.3}, 0.04, 8},                          // 0.32 >= 0.3
        {{0.0}, kFrame, 1},
    };
    // With {0.15, 0.15} at 0.1, the first delay ends in frame 2 with 0.05 left over; that counts
    // towards the second, which ends in frame 3. Dropping the remainder would give frame 4.
    for (const Case& c : cases) {
        std::vector<ActionPtr> steps;
        for (double d : c.delays) steps.push_back(delay(d));
        bool done = false;
        // The call takes no time, so it must run in the same step that ends the last delay; a
        // frame of its own would make each expected number one too low.
        steps.push_back(call([&] { done = true; }));
        node->runAction(sequence(std::move(steps)));
        EXPECT_EQ(framesUntil(done, c.dt), c.frame) << "dt " << c.dt << ", " << c.delays.size() << " delays";
    }
}

TEST_F(ActionsTest, FirstStepComesWithTheNextFrame) {
    node->runAction(moveTo(1.0, {160, 100}));
    EXPECT_EQ(node->position(), Vec2(100, 100)) << "running an action moves nothing yet";
    director().step(0.5);
    // Half of the one-second move over 60 units: 100 + 30.
    EXPECT_NEAR(node->positionX(), 130, 1e-3);

    // Run from inside a frame (an action's call): its first step is the frame after.
    Node* other = box(scene, 0, 0, 1, 1);
    // The new move gets none of the current frame's time. If it did, `other` would stand at 30
    // after this step and at 60 after the next.
    node->runAction(call([&] { other->runAction(moveBy(1.0, {60, 0})); }));
    director().step(0.5);                      // the call runs; the move only starts
    EXPECT_FLOAT_EQ(other->positionX(), 0);
    director().step(0.5);
    EXPECT_NEAR(other->positionX(), 30, 1e-3);
}

TEST_F(ActionsTest, StoppedBeforeItsFirstStepLeavesTheNodeUnmoved) {
    Action* a = node->runAction(moveTo(0.5, {300, 300}));
    a->setTag(7);
    node->runAction(scaleTo(0.5, 2.0f))->setTag(7);
    EXPECT_EQ(node->numberOfRunningActions(), 2);
    // Both actions carry tag 7 and one call removes both; stopping only the first match would
    // leave a count of 1.
    node->stopActionByTag(7);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    // One second is twice the stopped actions' duration, so one still attached would have shown
    // its full effect.
    frames(60);
    EXPECT_EQ(node->position(), Vec2(100, 100));
    EXPECT_FLOAT_EQ(node->scale(), 1.0f);
}

TEST_F(ActionsTest, ZeroDurationMoveCountsAsRunningUntilItsFirstStep) {
    node->runAction(moveTo(0, {5, 6}));
    EXPECT_EQ(node->numberOfRunningActions(), 1);
    EXPECT_EQ(node->position(), Vec2(100, 100));
    director().step(kFrame);
    EXPECT_EQ(node->position(), Vec2(5, 6));
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, StopByPointerTagAndAll) {
    Action* keep = node->runAction(moveBy(1, {10, 0}));
    Action* gone = node->runAction(scaleTo(1, 3.0f));
    gone->setTag(2);
    EXPECT_EQ(node->actionByTag(2), gone);
    node->stopAction(gone);
    EXPECT_EQ(node->actionByTag(2), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1);
    frames(60);
    EXPECT_NEAR(node->positionX(), 110, 1e-3);
    EXPECT_FLOAT_EQ(node->scale(), 1.0f);
    // The move ended within the 60 frames above, so `keep` must not be dereferenced from here on.
    node->stopAction(keep);   // finished and gone: compared by address only, no crash
    node->runAction(moveBy(1, {10, 0}));
    node->runAction(delay(2));
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RotateToTakesTheShortWay) {
    // The start is reduced modulo 360, then a difference beyond 180 either way is changed by one
    // full turn: -30 to 170 is +200, which becomes -160. Exactly 180 is left as it is.
    struct Case { float from, to, startAngle, turn; };
    const Case cases[] = {
        {350, 10, 350, 20},
        {10, 350, 10, -20},
        {0, 270, 0, -90},
        {750, 60, 30, 30},        // start taken modulo 360
        {-350, 0, -350, -10},     // the sign of the start is kept
        {-30, 170, -30, -160},
        {0, 180, 0, 180},
        {90, 90, 90, 0},
    };
    for (const Case& c : cases) {
        node->setRotation(c.from);
        auto action = rotateTo(1.0, c.to);
        // Taken before the move below empties `action`. The pointer is used only while the action
        // is still running.
        RotateTo* r = action.get();
        node->runAction(std::move(action));
        // Start and turn are already fixed when `runAction` returns, before any step.
        EXPECT_FLOAT_EQ(r->startAngle(), c.startAngle) << c.from << " -> " << c.to;
        EXPECT_FLOAT_EQ(r->turn(), c.turn) << c.from << " -> " << c.to;
        director().step(0.5);
        EXPECT_NEAR(node->rotation(), c.startAngle + c.turn / 2, 1e-3);
        director().step(0.5);
        EXPECT_NEAR(node->rotation(), c.startAngle + c.turn, 1e-3);
        // `fmod` keeps the sign of its argument; adding 720 lifts the lowest difference here,
        // -360, above zero.
        EXPECT_NEAR(std::fmod(node->rotation() - c.to + 720.0f, 360.0f), 0, 1e-3);
    }
}

TEST_F(ActionsTest, ActionsStopWhenTheirNodeIsRemoved) {
    node->runAction(moveBy(1, {100, 0}));
    node->runAction(repeatForever(sequence(delay(0.1), call([] {}))));
    int calls = 0;
    node->runAction(sequence(delay(0.5), call([&] { ++calls; })));
    // 0.1 s in, the 0.5 s delay is still pending, so the removal has three live actions to cancel.
    frames(6);
    EXPECT_EQ(node->numberOfRunningActions(), 3);
    node->removeFromParent();
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    // Asks the director's own action count too, so actions merely detached from the node would be
    // noticed.
    EXPECT_EQ(director().actions().count(), 0u);
    frames(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionsTest, RemovalWithoutCleanupPausesUntilTheNodeReturns) {
    // Keeps the node alive while it has no parent.
    Ref<Node> hold(node);
    node->runAction(moveBy(1, {60, 0}));
    frames(30);
    // `false` keeps the action attached but frozen: 30 of 60 units are done, and the other 30
    // follow once the node is back.
    node->removeFromParent(false);
    frames(30);
    EXPECT_NEAR(node->positionX(), 130, 1e-3) << "paused while out of the scene";
    scene->addChild(node);
    frames(30);
    EXPECT_NEAR(node->positionX(), 160, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, ANodeRemovingItselfInItsOwnCallStopsTheRest) {
    int after = 0;
    // The node leaves while its own sequence is being stepped; the second call must not run even
    // though no time separates the two.
    node->runAction(sequence(call([&] { node->removeFromParent(); }), call([&] { ++after; })));
    Node* other = box(scene, 0, 0, 1, 1);
    other->runAction(sequence(delay(0.05), removeSelf(), call([&] { ++after; })));
    frames(10);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(director().actions().count(), 0u);
}

TEST_F(ActionsTest, SpawnEndsWithItsLongerPartAndCarriesTime) {
    bool done = false;
    node->runAction(sequence(spawn(moveBy(0.2, {20, 0}), scaleTo(0.5, 2.0f)), call([&] { done = true; })));
    // The 0.5 s scale decides the end: five frames of 0.1. The move is over after two and keeps
    // its full 20 units.
    EXPECT_EQ(framesUntil(done, 0.1), 5);
    EXPECT_NEAR(node->positionX(), 120, 1e-3);
    EXPECT_FLOAT_EQ(node->scale(), 2.0f);
}

TEST_F(ActionsTest, RepeatForeverRestartsWithoutLosingTime) {
    int calls = 0;
    node->runAction(repeatForever(sequence(delay(0.25), call([&] { ++calls; }))));
    frames(60);
    EXPECT_EQ(calls, 4);
    // Each period must hand its remainder to the next. Restarting from zero would need three
    // frames of 0.1 per 0.25 s period and give only 20 calls here, not 24.
    frames(60, 0.1);   // 6 s at 0.1: 24 periods, none lost to rounding
    EXPECT_EQ(calls, 28);
    EXPECT_EQ(node->numberOfRunningActions(), 1);

    // An instant body runs once a frame instead of spinning.
    int instant = 0;
    Node* other = box(scene, 0, 0, 1, 1);
    other->runAction(repeatForever(call([&] { ++instant; })));
    frames(3);
    EXPECT_EQ(instant, 3);
}

TEST_F(ActionsTest, ScaleToUniformAndSeparate) {
    node->runAction(scaleTo(0.5, 3.0f));
    frames(15);
    EXPECT_NEAR(node->scaleX(), 2.0f, 1e-4);
    frames(15);
    EXPECT_FLOAT_EQ(node->scaleX(), 3.0f);
    EXPECT_FLOAT_EQ(node->scaleY(), 3.0f);
    // Targets are absolute and start from the current scale, so this goes from 3 down to 1 and
    // 0.5.
    node->runAction(scaleTo(0.5, 1.0f, 0.5f));
    frames(30);
    EXPECT_FLOAT_EQ(node->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->scaleY(), 0.5f);
}

TEST_F(ActionsTest, CubicEasesShapeTheProgress) {
    // In is t³ and Out is 1 - (1 - t)³. InOut is 4t³ up to the middle and mirrored after it: 4 x
    // 0.25³ = 0.0625, and 1 - 0.0625 = 0.9375 at 0.75.
    struct Case { Ease::Curve curve; double at, expect; };
    const Case cases[] = {
        {Ease::Curve::CubicIn, 0.5, 0.125},   {Ease::Curve::CubicOut, 0.5, 0.875},
        {Ease::Curve::CubicInOut, 0.25, 0.0625}, {Ease::Curve::CubicInOut, 0.75, 0.9375},
        {Ease::Curve::CubicIn, 1, 1},         {Ease::Curve::CubicOut, 0, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(Ease::apply(c.curve, c.at), c.expect, 1e-9);

    node->runAction(easeCubicOut(moveTo(1.0, {200, 100})));
    director().step(0.5);
    EXPECT_NEAR(node->positionX(), 187.5, 1e-3);
    director().step(0.5);
    EXPECT_FLOAT_EQ(node->positionX(), 200);
    node->runAction(easeCubicIn(moveTo(1.0, {100, 100})));
    director().step(0.5);
    // Going back from 200, the slow start has covered 0.125 of 100 units, which happens to be the
    // same place as the ease out at half time.
    EXPECT_NEAR(node->positionX(), 187.5, 1e-3);
}

TEST_F(ActionsTest, OrbitTurnsFromEdgeOnToFaceOn) {
    node->setScale(0.5f);
    node->setContentSize({100, 40});
    // Shown width = content x scale x squash; the scale itself stays.
    auto width = [&] { return node->boundingBox().size.width; };
    node->runAction(orbit(1.0, 1, 0, 270, 90, 0, 0));
    // The squash comes with a step, so a tiny one shows the start angle almost unchanged. Width
    // follows the cosine: 0 at 270 degrees, 50 x 0.707 at 315 and 50 at 360.
    director().step(1e-9);
    EXPECT_NEAR(width(), 0.0f, 1e-4) << "edge-on at 270 degrees";
    director().step(0.5);
    EXPECT_NEAR(width(), 50 * std::sqrt(0.5f), 1e-3);
    director().step(0.5);
    EXPECT_NEAR(width(), 50, 1e-4);
    EXPECT_FLOAT_EQ(node->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->scaleY(), 0.5f);
}

// A card flip: one orbit turns it edge-on, the next opens it again. Each keeps
// the node's own scale as its base, so the second does not start from width 0.
TEST_F(ActionsTest, TwoOrbitsInARowKeepTheBaseScale) {
    node->setScale(0.8f);
    node->setContentSize({100, 40});
    node->runAction(sequence(orbit(0.5, 1, 0, 0, 90, 0, 0), orbit(0.5, 1, 0, 270, 90, 0, 0)));
    // The first orbit ends at 90 degrees and the second opens from 270; both are edge-on, so the
    // change between them does not show.
    director().step(0.5);
    EXPECT_NEAR(node->boundingBox().size.width, 0, 1e-3) << "edge-on between the two";
    EXPECT_FLOAT_EQ(node->scaleX(), 0.8f);
    director().step(0.25);
    EXPECT_NEAR(node->boundingBox().size.width, 80 * std::sqrt(0.5f), 1e-3);
    director().step(0.25);
    EXPECT_NEAR(node->boundingBox().size.width, 80, 1e-3);
    // A third orbit, after the sequence, starts from the full width again.
    node->runAction(orbit(1.0, 1, 0, 0, 60, 0, 0));
    director().step(1.0);
    // Full width 80 times cos 60° = 0.5.
    EXPECT_NEAR(node->boundingBox().size.width, 40, 1e-3);
    EXPECT_FLOAT_EQ(node->scaleX(), 0.8f);
}

// A target several turns away spins: the difference is reduced by one turn
// only (the lucky wheel turns to 3600 degrees plus its prize angle).
TEST_F(ActionsTest, RotateToSeveralTurnsSpinsAllButOne) {
    struct Case { float from, to, turn; };
    // From 30 to 3600 is 3570 degrees; less one turn, 3210 remain, and the node still ends facing
    // the target.
    const Case cases[] = {{0, 3600, 3240}, {30, 3600, 3210}, {0, 3600 + 45, 3285}, {0, -3600, -3240}};
    for (const Case& c : cases) {
        node->setRotation(c.from);
        auto action = rotateTo(2.0, c.to);
        RotateTo* r = action.get();
        node->runAction(std::move(action));
        EXPECT_FLOAT_EQ(r->turn(), c.turn) << c.from << " -> " << c.to;
        director().step(1.0);
        EXPECT_NEAR(node->rotation(), c.from + c.turn / 2, 1e-2);
        director().step(1.0);
        EXPECT_NEAR(node->rotation(), c.from + c.turn, 1e-2);
        EXPECT_NEAR(std::fmod(node->rotation() - c.to + 7200.0f, 360.0f), 0, 1e-2) << "ends facing the target";
    }
}

TEST_F(ActionsTest, CallGetsItsNode) {
    Node* seen = nullptr;
    node->runAction(callWithNode([&](Node* n) { seen = n; }));
    director().step(kFrame);
    EXPECT_EQ(seen, node);
}

}  // namespace
