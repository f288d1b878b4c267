/*
 * Drives buttons with simulated touches and checks which touches they take, which phases their
 * handlers hear and which picture they show. Most tests place a button in the fixture's scene,
 * send down, move and up, then compare the recorded phases as one line of text. Others remove the
 * button in the middle of a touch, or cover it, dim it or clip it, to check that the listener and
 * the node go away or stay as they should. Removed buttons are deleted when a frame ends, so tests
 * that count nodes step a frame first.
 */
#include <gtest/gtest.h>

#include "core/render.h"
#include "nodes/scene.h"
#include "sprites/sprite.h"
#include "widget_test_support.h"
#include "widgets/button.h"
#include "widgets/scroll_view.h"

namespace {

using namespace eng;
using widget_test::Phases;

// Registers three pictures in memory, by name and size alone, so no files are needed. The pressed
// picture is larger (110 x 44 against 100 x 40), which lets a test tell from a drawn rectangle
// which one was used.
class ButtonTest : public widget_test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        TextureCache& t = TextureCache::instance();
        t.add("btn.png", 100, 40);
        t.add("btn01.png", 110, 44);
        t.add("btn_hui.png", 100, 40);
    }
    // Every button made here reports to the same recorder, so a test that reuses it clears the
    // phases before the next touch.
    Button* makeButton(Node* parent, Vec2 at) {
        Button* b = Button::create(PictureSource::File, "btn.png", "btn01.png", "btn_hui.png");
        b->setPosition(at);
        b->addTouchEventListener(phases.handler());
        parent->addChild(b);
        return b;
    }
    Phases phases;
};

// Hit testing uses the content size, the anchor and the scale, of the button and
// of its parents.
TEST_F(ButtonTest, HitTestingFollowsSizeAnchorAndScale) {
    // Touches are given in scene coordinates, while the button's own position is in its parent's
    // space. That is why the cases with a scaled parent touch near (400, 400).
    struct Case {
        const char* what;
        Vec2 anchor;
        float scale;
        float parentScale;
        Vec2 touch;
        bool hit;
    };
    // The button stands at (200, 200); it is 100 x 40.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, 1, 1, {200, 200}, true},
        {"right edge", {0.5f, 0.5f}, 1, 1, {250, 200}, true},
        {"just past the right edge", {0.5f, 0.5f}, 1, 1, {251, 200}, false},
        {"just above", {0.5f, 0.5f}, 1, 1, {200, 221}, false},
        {"anchor bottom-left: the body is up and right", {0, 0}, 1, 1, {290, 230}, true},
        {"anchor bottom-left: nothing below-left", {0, 0}, 1, 1, {190, 190}, false},
        {"anchor top-left", {0, 1}, 1, 1, {210, 170}, true},
        {"scaled up", {0.5f, 0.5f}, 2, 1, {295, 235}, true},
        {"scaled down", {0.5f, 0.5f}, 0.5f, 1, {240, 200}, false},
        {"parent scaled", {0.5f, 0.5f}, 1, 2, {480, 400}, true},   // parent at origin: button at (400, 400)
        {"parent scaled, outside", {0.5f, 0.5f}, 1, 2, {510, 400}, false},
    };
    // Traced for two cases: at scale 2 the body is 200 x 80 and spans 100..300 by 160..240, so
    // (295, 235) hits. Under a parent scaled by 2 it spans 300..500 by 360..440, so x = 480 hits
    // and x = 510 misses. The edge itself counts as inside, as the touch at x = 250 shows.
    for (const Case& c : cases) {
        Node* holder = create<Node>();
        holder->setScale(c.parentScale);
        scene->addChild(holder);
        Button* b = makeButton(holder, {200, 200});
        // The position stays at (200, 200) and the body shifts around it: with anchor (0, 0) it
        // covers 200..300 by 200..240.
        b->setAnchorPoint(c.anchor);
        b->setScale(c.scale);
        phases.clear();
        tap(c.touch);
        EXPECT_EQ(phases.text(), c.hit ? "began ended" : "") << c.what;
        // Takes the button away with its holder; left in the scene it could answer the next case's
        // touch.
        holder->removeFromParent();
    }
}

TEST_F(ButtonTest, PhasesAndPressedLookFollowTheFinger) {
    Button* b = makeButton(scene, {200, 200});
    EXPECT_EQ(b->contentSize(), (Size{100, 40})) << "the normal picture's size";
    EXPECT_EQ(b->look(), Button::Look::Normal);

    down({200, 200});
    EXPECT_EQ(b->look(), Button::Look::Pressed);
    EXPECT_EQ(b->shownPicture().name, "btn01.png");
    // Leaving the button changes its look but does not end the touch: moves are still reported,
    // and coming back presses it again.
    move({400, 400});
    EXPECT_EQ(b->look(), Button::Look::Normal) << "off the button";
    move({210, 195});
    EXPECT_EQ(b->look(), Button::Look::Pressed) << "back on it";
    up({210, 195});
    EXPECT_EQ(b->look(), Button::Look::Normal);
    EXPECT_EQ(phases.text(), "began moved moved ended");

    phases.clear();
    down({200, 200});
    move({400, 400});
    up({400, 400});
    EXPECT_EQ(phases.text(), "began moved cancelled") << "released outside";

    phases.clear();
    down({200, 200});
    // The cancel goes straight to the director at a point inside the button, where a normal
    // release would have reported ended.
    director().touchCancelled(1);
    EXPECT_EQ(phases.text(), "began cancelled") << "taken by the system";
}

TEST_F(ButtonTest, DimDisabledHiddenOrUntouchableButtonsLetTouchesThrough) {
    // A listener under the button hears the touches the button does not take.
    int below = 0;
    auto under = TouchListener::make();
    // Returning true claims the touch, and the counter goes up once for each touch that gets this
    // far.
    under->onBegan = [&](const Touch&) { ++below; return true; };
    Node* floor = create<Node>();
    scene->addChild(floor);
    // The floor node joins the scene before the button's parent, so the button stands in front and
    // is asked first.
    director().events().addTouchListener(under, floor);
    Node* parent = create<Node>();
    scene->addChild(parent);
    Button* b = makeButton(parent, {200, 200});

    tap({200, 200});
    EXPECT_EQ(phases.text(), "began ended");
    EXPECT_EQ(below, 0) << "a taken touch is swallowed";

    // Each case carries its own undo, so the next one starts from a button that takes touches
    // again and fails for its own reason alone.
    struct Case {
        const char* what;
        std::function<void()> set, unset;
    };
    const Case cases[] = {
        {"disabled", [&] { b->setEnabled(false); }, [&] { b->setEnabled(true); }},
        {"touch disabled", [&] { b->setTouchEnabled(false); }, [&] { b->setTouchEnabled(true); }},
        {"hidden parent", [&] { parent->setVisible(false); }, [&] { parent->setVisible(true); }},
        {"hidden itself", [&] { b->setVisible(false); }, [&] { b->setVisible(true); }},
    };
    for (const Case& c : cases) {
        phases.clear();
        below = 0;
        c.set();
        tap({200, 200});
        EXPECT_EQ(phases.text(), "") << c.what;
        EXPECT_EQ(below, 1) << c.what;
        c.unset();
    }

    // Dim shows the disabled picture but still takes touches.
    b->setBright(false);
    EXPECT_EQ(b->look(), Button::Look::Disabled);
    EXPECT_EQ(b->shownPicture().name, "btn_hui.png");
    phases.clear();
    tap({200, 200});
    EXPECT_EQ(phases.text(), "began ended");
    // Brightness is restored first, so the disabled look checked next comes from setEnabled and is
    // not left over from the dimming.
    b->setBright(true);
    b->setEnabled(false);
    EXPECT_EQ(b->look(), Button::Look::Disabled);
}

TEST_F(ButtonTest, AButtonRemovedInItsOwnHandlerGetsNoMorePhases) {
    for (TouchPhase removeOn : {TouchPhase::Began, TouchPhase::Moved}) {
        // A new button is needed for each round, because the previous one was removed by its
        // handler and deleted with the frame.
        Button* b = Button::create(PictureSource::File, "btn.png");
        b->setPosition(200, 200);
        scene->addChild(b);
        std::vector<TouchPhase> seen;
        b->addTouchEventListener([&, removeOn](Widget* sender, TouchPhase p) {
            // Recorded before the removal, so the last entry is the phase that removed the button.
            // For Moved the list must end at the first move, although a second move and a release
            // follow.
            seen.push_back(p);
            if (p == removeOn) {
                sender->removeFromParent();
                // Still valid until the handler returns.
                EXPECT_EQ(sender->parent(), nullptr);
                EXPECT_EQ(sender->contentSize(), (Size{100, 40}));
            }
        });
        down({200, 200});
        move({201, 200});
        move({202, 200});
        up({202, 200});
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), removeOn) << "nothing after the removal";
        frames();   // the removed button is deleted at the end of the frame
    }
    // Removing a button in mid-touch must not leave the dispatcher tracking a finger that has been
    // lifted.
    EXPECT_EQ(director().events().activeTouchCount(), 0u);
}

TEST_F(ButtonTest, RemovedInItsEndedHandlerAThousandTimesLeavesNoNodes) {
    // The count is compared with this start value, so even one node left per round would show as a
    // difference of 1000.
    std::size_t before = NodeCount();
    for (int i = 0; i < 1000; ++i) {
        Button* b = Button::create(PictureSource::File, "btn.png", "btn01.png");
        // The child checks that a whole subtree goes with the button, not just the button itself.
        b->addChild(Sprite::create("btn.png"));   // a caption
        b->setPosition(200, 200);
        scene->addChild(b);
        int ended = 0;
        b->addTouchEventListener([&](Widget* sender, TouchPhase p) {
            if (p == TouchPhase::Ended) {
                ++ended;
                sender->removeFromParent();
            }
        });
        tap({200, 200});
        ASSERT_EQ(ended, 1);
        // Deletion waits for the end of the frame; without this step the last button would still
        // be counted below.
        frames();
    }
    EXPECT_EQ(NodeCount(), before);
    EXPECT_EQ(director().events().touchListenerCount(), 0u);
}

TEST_F(ButtonTest, ReaddedAfterACleanUpItTakesTouchesAgain) {
    // The reference keeps the button alive while it has no parent. A raw pointer would dangle once
    // the scene let go of it.
    Ref<Button> b = makeButton(scene, {200, 200});
    down({200, 200});
    b->removeFromParent();   // with clean-up, mid-touch
    // The release reaches nobody: the handler hears neither ended nor cancelled, so code that
    // relies on a closing phase gets none after a removal.
    up({200, 200});
    EXPECT_EQ(phases.text(), "began");
    EXPECT_FALSE(b->isHighlighted());
    // Removal with clean-up unbinds the listener, so the taps after adding the button again prove
    // that it was bound anew.
    EXPECT_EQ(director().events().touchListenerCountOf(b.get()), 0u);

    phases.clear();
    scene->addChild(b.get());
    tap({200, 200});
    EXPECT_EQ(phases.text(), "began ended");
    b->removeFromParent(false);   // kept: the listener stays bound
    scene->addChild(b.get());
    phases.clear();
    tap({200, 200});
    EXPECT_EQ(phases.text(), "began ended");
}

TEST_F(ButtonTest, PicturesFromFramesReloadLaterAndFallBack) {
    sandbox.allowMissing();   // what a missing one does is the point here
    TexturePtr sheet = TextureCache::instance().add("sheet.png", 256, 256);
    pic_test::addFrame("btn_normal_huang_little.png", sheet, {0, 0, 80, 30});
    pic_test::addFrame("btn_normal_hui_little.png", sheet, {0, 40, 60, 20});

    Button* b = Button::create(PictureSource::Frame, "btn_normal_huang_little.png");
    EXPECT_EQ(b->contentSize(), (Size{80, 30}));
    b->setBright(false);
    EXPECT_EQ(b->shownPicture().name, "btn_normal_huang_little.png") << "no disabled picture: the normal one";
    // The button is still dimmed here, and its size follows the new normal picture all the same.
    b->loadPictures(PictureSource::Frame, "btn_normal_hui_little.png");
    EXPECT_EQ(b->contentSize(), (Size{60, 20}));

    // Only a disabled picture (a button that starts disabled).
    Button* grey = Button::create(PictureSource::Frame, "", "", "btn_normal_hui_little.png");
    // With no normal picture the size comes from the disabled one, so such a button still has an
    // area.
    EXPECT_EQ(grey->contentSize(), (Size{60, 20}));
    pic_test::LogCapture log;
    Button* none = Button::create(PictureSource::File, "gone.png");
    // A missing picture still gives a usable button object, but one with an empty size.
    EXPECT_EQ(none->contentSize(), Size());
    EXPECT_TRUE(log.contains("gone.png"));
}

TEST_F(ButtonTest, CaptionsDrawOverThePicture) {
    RecordingBackend backend;
    director().setRenderBackend(&backend);
    Button* b = makeButton(scene, {200, 200});
    Sprite* caption = Sprite::create("btn.png");
    caption->setScale(0.5f);
    caption->setPosition(50, 20);
    b->addChild(caption);
    // The finger stays down while the frame is drawn, so the recorded commands show the pressed
    // state.
    down({200, 200});
    frames();
    // The backend is a local of this test, so the director must let go of it before the test
    // returns.
    director().setRenderBackend(nullptr);
    up({200, 200});
    ASSERT_EQ(backend.last.commands.size(), 2u);
    EXPECT_EQ(backend.last.commands[0].what, "btn01.png");
    // The pressed picture keeps its own 110 x 44 and is centred on (200, 200): 200 - 55 = 145 and
    // 200 - 22 = 178.
    EXPECT_EQ(backend.last.commands[0].world, (Rect{145, 178, 110, 44})) << "pressed picture at its size, centred";
    // The caption is placed in the button's 100 x 40 space, whose corner is at (150, 180), so (50,
    // 20) lands on (200, 200). At half scale it measures 50 x 20 and starts at (175, 190). The
    // larger pressed picture does not shift it.
    EXPECT_EQ(backend.last.commands[1].world, (Rect{175, 190, 50, 20}));
}

// A subclass that decides for itself, like an animated button: the base step
// still gives the pressed look and reports the phases.
class OwnRulesButton : public Button {
public:
    bool took = false;
    int ends = 0;

protected:
    bool onTouchBegan(const Touch& t) override {
        // The base's answer is dropped on purpose; the call is made for the pressed look and the
        // began phase.
        Button::onTouchBegan(t);
        Rect box = boundingBox();
        // The bounding box is in the parent's space, so the touch has to be converted there before
        // the two are compared.
        took = box.contains(parent()->convertToNodeSpace(t.location));
        return took;
    }
    void onTouchEnded(const Touch& t) override {
        // Counts every release that arrives, inside or outside. The base then picks the phase: in
        // the test below the release at (400, 400) counts as one end but reports cancelled.
        ++ends;
        Button::onTouchEnded(t);
    }
};

TEST_F(ButtonTest, SubclassesOverrideTheTouchSteps) {
    auto* b = create<OwnRulesButton>();
    b->loadPictures(PictureSource::File, "btn.png", "btn01.png", "");
    b->setPosition(200, 200);
    b->addTouchEventListener(phases.handler());
    scene->addChild(b);
    down({210, 205});
    EXPECT_TRUE(b->took);
    EXPECT_EQ(b->look(), Button::Look::Pressed);
    up({400, 400});
    EXPECT_EQ(b->ends, 1);
    EXPECT_EQ(phases.text(), "began cancelled");
}

TEST_F(ButtonTest, PartsCutAwayByAScrollViewDoNotTakeTouches) {
    ScrollView* view = ScrollView::create();
    // The window covers x 100..400 in the scene, and the button added below spans 330..430. A tap
    // at 395 is on both, while one at 420 is on the button but past the window.
    view->setContentSize({300, 100});
    view->setPosition(100, 100);
    scene->addChild(view);
    Button* b = Button::create(PictureSource::File, "btn.png");
    b->addTouchEventListener(phases.handler());
    b->setPosition(280, 50);   // 230..330 in the view: its right part lies past the window
    view->addChild(b);

    tap({395, 150});   // inside the view's window
    EXPECT_EQ(phases.text(), "began ended");
    phases.clear();
    tap({420, 150});   // on the button, but cut away
    EXPECT_EQ(phases.text(), "");

    // The same tap now works, which shows that clipping alone had blocked it.
    view->setClippingEnabled(false);
    tap({420, 150});
    EXPECT_EQ(phases.text(), "began ended");
}

}  // namespace
