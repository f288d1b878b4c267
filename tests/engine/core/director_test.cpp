/*
 * Checks the director's frame loop: the order of work within a frame, scene replacement, stopping
 * and resuming, refused nested steps, odd time steps and the mapping from window to design
 * coordinates. A scene replacement is only a request until the end of the next `step`, so tests
 * step once before they look at the new scene. Several tests record events in a list or counter
 * and compare it after stepping. The director and the main queue are shared instances, so what a
 * test leaves in them could reach the next one.
 */
#include <string>
#include <vector>

#include "actions/actions.h"
#include "core/application.h"
#include "engine/core/fixture.h"
#include "services/main_queue.h"

using namespace eng;
using enginetest::kFrame;

namespace {

class DirectorTest : public enginetest::SceneTest {
protected:
    std::vector<std::string> log;   // outlives the scenes that write to it
    void TearDown() override {
        // A function still queued here would run in a later test, with references to locals that
        // are gone.
        MainQueue::instance().clear();
        SceneTest::TearDown();
    }
};

// Writes the frame's phases into a shared log as they happen.
struct OrderBackend : RenderBackend {
    // Must be set before the first frame is drawn, as `renderFrame` uses it unchecked.
    std::vector<std::string>* log;
    Scene* seen = nullptr;
    void renderFrame(Scene* s, const FrameInfo&) override {
        log->push_back("render");
        seen = s;
    }
};

// Logs its entry and exit after the base class has handled them. It keeps only a pointer to the
// log, which has to outlive the scene because `onExit` still writes to it.
class CountedScene : public Scene {
public:
    explicit CountedScene(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void onEnter() override { Scene::onEnter(); log_->push_back("enter " + name_); }
    void onExit() override { Scene::onExit(); log_->push_back("exit " + name_); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST_F(DirectorTest, OneFrameRunsItsPhasesInAFixedOrder) {
    OrderBackend backend;
    backend.log = &log;
    director().setRenderBackend(&backend);
    auto* next = create<CountedScene>(&log, "next");
    scene->schedule([&](float) { log.push_back("schedule"); }, 0.0f, "s");
    scene->runAction(call([&] {
        log.push_back("action");
        // Asked for in the middle of a frame, the replacement waits: the next line still finds the
        // old scene running.
        director().replaceScene(next);
        log.push_back("still old: " + std::to_string(director().runningScene() == scene));
    }));
    MainQueue::instance().post([&] { log.push_back("queue"); });
    director().step(kFrame);
    // The new scene enters before rendering, so this same frame already draws it. No exit is
    // logged because the old scene is the fixture's plain one.
    const std::vector<std::string> expect = {"queue", "schedule", "action", "still old: 1", "enter next", "render"};
    EXPECT_EQ(log, expect);
    EXPECT_EQ(backend.seen, next);
}

TEST_F(DirectorTest, ReplacementCleansUpTheOldScene) {
    Node* child = box(scene, 0, 0, 10, 10);
    int ticks = 0, steps = 0, touches = 0;
    child->schedule([&](float) { ++ticks; }, 0.0f, "t");
    // The 0.01 s period fits once into a frame of 1/60 s, hence exactly one step in the frame of
    // the replacement.
    child->runAction(repeatForever(sequence(delay(0.01), call([&] { ++steps; }))));
    auto l = TouchListener::make();
    l->onBegan = [&](const Touch&) { ++touches; return true; };
    director().events().addTouchListener(l, child);
    // Keeps the replaced scene alive so that it can still be asked whether it is running.
    Ref<Scene> old(scene);

    director().replaceScene(create<Scene>());
    EXPECT_EQ(director().runningScene(), scene) << "deferred to the end of the frame";
    director().step(kFrame);
    EXPECT_NE(director().runningScene(), scene);
    EXPECT_FALSE(old->isRunning());
    // The old scene gets its full share of the frame in which it is replaced, and nothing after
    // that.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(steps, 1);
    frames(10);
    director().touchBegan(1, {5, 5});
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(director().events().touchListenerCount(), 0u);
    EXPECT_EQ(director().scheduler().count(), 0u);
    EXPECT_EQ(director().actions().count(), 0u);
}

TEST_F(DirectorTest, TheLastRequestInAFrameWins) {
    auto* a = create<CountedScene>(&log, "a");
    auto* b = create<CountedScene>(&log, "b");
    director().replaceScene(a);
    director().replaceScene(b);
    director().step(kFrame);
    EXPECT_EQ(director().runningScene(), b);
    // `a` neither enters nor exits: a request overwritten within the same frame leaves no trace in
    // the log.
    EXPECT_EQ(log, std::vector<std::string>{"enter b"});
}

// A screen built and torn down many times (nodes, actions, schedules,
// listeners, a scene replacement each time) leaves no node behind.
TEST_F(DirectorTest, AThousandBuildAndTearDownCyclesLeakNoNodes) {
    // Finishes a frame first, so both counts are taken at the same point, right after a step.
    director().step(kFrame);
    const std::size_t before = NodeCount();
    for (int i = 0; i < 1000; ++i) {
        auto* s = create<Scene>();
        auto* layer = create<Layer>();
        s->addChild(layer);
        for (int k = 0; k < 5; ++k) {
            Node* n = box(layer, k, k, 10, 10, k);
            // One second is far longer than the single frame each scene gets, so the action is
            // still pending when the scene goes and the teardown has to cancel it. The 0.5 s
            // schedule below is in the same position.
            n->runAction(sequence(delay(1), removeSelf()));
            n->schedule([](float) {}, 0.5f, "k");
            auto l = TouchListener::make();
            // Captures a plain pointer; a counted reference would let the listener keep its own
            // node alive.
            l->onBegan = [n](const Touch&) { return n->isVisible(); };
            director().events().addTouchListener(l, n);
        }
        create<Node>();   // made and never added
        director().replaceScene(s);
        director().step(kFrame);
        director().touchBegan(1, {3, 3});
        director().touchEnded(1, {3, 3});
    }
    // Puts an empty scene in place of the last cycle's, whose nodes would otherwise still be
    // counted.
    director().replaceScene(create<Scene>());
    director().step(kFrame);
    EXPECT_EQ(NodeCount(), before);
    EXPECT_EQ(director().scheduler().count(), 0u);
    EXPECT_EQ(director().actions().count(), 0u);
    EXPECT_EQ(director().events().touchListenerCount(), 0u);
}

TEST_F(DirectorTest, FadeReplacementSwitchesAtFrameEndAndFadesOver) {
    auto* next = create<Scene>();
    director().replaceSceneWithFade(next, 0.1f, {0, 0, 0});
    EXPECT_EQ(director().fadeAlpha(), 0);
    director().step(kFrame);
    EXPECT_EQ(director().runningScene(), next);
    // The switch happens under full cover. The 0.1 s fade then takes six frames: about 128 after
    // three, 0 after six.
    EXPECT_EQ(director().fadeAlpha(), 255);
    frames(3);
    EXPECT_NEAR(director().fadeAlpha(), 128, 1);
    frames(3);
    EXPECT_EQ(director().fadeAlpha(), 0);
}

TEST_F(DirectorTest, QueuedFunctionsRunNextFrameInOrderAndWaitWhileStopped) {
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) MainQueue::instance().post([&order, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty());
    director().stopLoop();
    // A stopped loop answers false and leaves the queue alone, so posted work waits for the
    // resume.
    EXPECT_FALSE(director().step(kFrame));
    EXPECT_TRUE(order.empty()) << "kept across a stopped loop";
    director().resumeLoop();
    director().step(kFrame);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(DirectorTest, StoppedLoopFreezesAndTheFirstFrameBackCountsOneInterval) {
    Node* n = box(scene, 0, 0, 1, 1);
    n->runAction(moveBy(1.0, {60, 0}));
    frames(30);
    director().stopLoop();
    frames(600);
    EXPECT_NEAR(n->positionX(), 30, 1e-3);
    director().resumeLoop();
    // The 100 s are replaced by one frame interval: at 60 units a second that is 1 unit, from 30
    // to 31. Taken in full, they would finish the move at 60.
    director().step(100.0);   // the host measured the whole pause
    EXPECT_NEAR(n->positionX(), 31, 1e-3);
    director().step(kFrame);
    EXPECT_NEAR(n->positionX(), 32, 1e-3);
}

TEST_F(DirectorTest, StepInsideAFrameIsRefused) {
    // Starts as true, so that only a refused inner step can make it false.
    bool inner = true;
    scene->runAction(call([&] { inner = director().step(kFrame); }));
    uint64_t before = director().frameCount();
    director().step(kFrame);
    EXPECT_FALSE(inner);
    EXPECT_EQ(director().frameCount(), before + 1);

    // From a touch handler, whose node may just have been removed.
    Node* n = box(scene, 0, 0, 10, 10);
    auto l = TouchListener::make();
    l->onBegan = [&](const Touch&) {
        n->removeFromParent();
        inner = director().step(kFrame);
        // A reset from inside a handler must have no effect either; the scene checked at the end
        // is still the running one.
        director().reset();
        // The handler's node has just left its parent, yet it must stay usable until the handler
        // returns.
        n->setName("still valid");
        return true;
    };
    director().events().addTouchListener(l, n);
    // Set back, since the first half left it false and would hide a step that was accepted.
    inner = true;
    director().touchBegan(1, {1, 1});
    EXPECT_FALSE(inner);
    EXPECT_EQ(director().frameCount(), before + 1);
    EXPECT_EQ(director().runningScene(), scene);
}

TEST_F(DirectorTest, BadTimeStepsCountAsZero) {
    Node* n = box(scene, 0, 0, 1, 1);
    n->runAction(moveBy(1.0, {60, 0}));
    director().step(-1);
    director().step(std::nan(""));
    // Infinity. Taken as real time it would complete the move at once, while NaN would spoil the
    // position.
    director().step(1.0 / 0.0);
    EXPECT_FLOAT_EQ(n->positionX(), 0);
}

TEST_F(DirectorTest, FixedWidthGeometry) {
    // The width always maps to 960, so the visible height is h x 960 / w: 1080 x 960 / 2400 = 432.
    // Window y runs down and design y up: pixel (1200, 540) at 2.5 pixels per unit gives x 480 and
    // y 432 - 216 = 216.
    struct Case { float w, h, visibleH; Vec2 pixel, design; };
    const Case cases[] = {
        {960, 640, 640, {0, 0}, {0, 640}},
        {1920, 1080, 540, {1920, 1080}, {960, 0}},
        {2400, 1080, 432, {1200, 540}, {480, 216}},
        {480, 480, 960, {240, 0}, {480, 960}},
    };
    for (const Case& c : cases) {
        director().setFrameSize(c.w, c.h);
        EXPECT_FLOAT_EQ(director().visibleSize().width, 960);
        EXPECT_FLOAT_EQ(director().visibleSize().height, c.visibleH);
        EXPECT_EQ(director().visibleOrigin(), Vec2(0, 0));
        Vec2 d = director().windowToDesign(c.pixel);
        EXPECT_NEAR(d.x, c.design.x, 1e-3);
        EXPECT_NEAR(d.y, c.design.y, 1e-3);
    }
    director().setFrameSize(0, 100);
    director().setFrameSize(100, -1);
    EXPECT_FLOAT_EQ(director().frameSize().width, 480) << "bad sizes refused";
    director().setFrameSize(1920, 1080);
    // New scenes and colour layers take the visible size at their creation, so the frame size has
    // to be set first.
    EXPECT_EQ(create<Scene>()->contentSize(), Size(960, 540));
    EXPECT_EQ(create<ColourLayer>()->contentSize(), Size(960, 540));
    // Zero is refused and the earlier interval stays.
    director().setFrameInterval(0);
    EXPECT_DOUBLE_EQ(director().frameInterval(), 1.0 / 60);
}

class TestApp : public Application {
public:
    bool launch() override {
        Director::instance().setFrameInterval(1.0 / 60);
        Director::instance().setDesignResolution(960, 640, ResolutionPolicy::FixedWidth);
        launched = true;
        return true;
    }
    bool launched = false;
};

TEST_F(DirectorTest, ApplicationHooksStopAndResumeTheLoopAndTheMusic) {
    std::vector<std::string> music;
    Application::setMusicHooks([&] { music.push_back("pause"); }, [&] { music.push_back("resume"); });
    {
        TestApp app;
        EXPECT_EQ(Application::current(), &app);
        EXPECT_TRUE(app.launch());
        app.enterBackground();
        EXPECT_FALSE(director().isLoopRunning());
        app.enterForeground();
        EXPECT_TRUE(director().isLoopRunning());
    }
    EXPECT_EQ(Application::current(), nullptr);
    EXPECT_EQ(music, (std::vector<std::string>{"pause", "resume"}));
    // The hooks are static and refer to the local `music`, so they must be cleared before it goes
    // out of scope.
    Application::setMusicHooks(nullptr, nullptr);
    Application::pauseMusic();   // no hooks: nothing happens
}

}  // namespace
