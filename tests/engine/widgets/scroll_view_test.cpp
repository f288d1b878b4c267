/*
 * Drives a scrolling view with simulated touches and checks where its content lands and what each
 * listener hears. Each test builds its views in a fresh scene, sends presses, moves and releases
 * through the director, then compares the inner container's position and the recorded phase text.
 * Coordinates run upwards, so a vertical list that shows its top has a negative container y, which
 * rises to 0 at the bottom end. The later tests cover who owns a touch when a view, a nested view
 * and a button all lie under the finger.
 */
#include <gtest/gtest.h>

#include "core/render.h"
#include "widget_test_support.h"
#include "widgets/button.h"
#include "widgets/scroll_view.h"

namespace {

using namespace eng;
using widget_test::Phases;

// Supplies a picture for buttons, a standard list and three phase recorders. The recorders are
// members because the handlers they hand out keep a pointer back to them, so they must live as
// long as the widgets can report.
class ScrollViewTest : public widget_test::WidgetFixture {
protected:
    // The base set-up runs first since it creates the scene that the helpers add to. The 100 x 40
    // size registered here is what the button coordinates in the tests are worked out from.
    void SetUp() override {
        WidgetFixture::SetUp();
        TextureCache::instance().add("card.png", 100, 40);
    }
    // A vertical list 440 x 227 at (100, 100) holding 600 high content.
    ScrollView* makeList(bool bounce = true) {
        // The container's y can run from 227 - 600 = -373, with the top showing, to 0, with the
        // bottom showing. On screen the view covers x 100 to 540 and y 100 to 327; the tests
        // choose touch points inside or outside that area on purpose.
        ScrollView* v = ScrollView::create();
        v->setDirection(ScrollView::Direction::Vertical);
        v->setBounceEnabled(bounce);
        v->setContentSize({440, 227});
        v->setInnerContainerSize({440, 600});
        v->setPosition(100, 100);
        v->addTouchEventListener(listPhases.handler());
        scene->addChild(v);
        return v;
    }
    // One recorder for each level of nesting, so a test can tell which widget heard a phase and
    // which lost the touch.
    Phases listPhases, rowPhases, buttonPhases;
};

TEST_F(ScrollViewTest, TheInnerContainerIsNeverSmallerAndStartsAtTheTopOrLeft) {
    ScrollView* v = ScrollView::create();
    // The container is sized before the view, so the later setContentSize has to enlarge it: 100 x
    // 50 becomes 300 x 200.
    v->setInnerContainerSize({100, 50});
    v->setContentSize({300, 200});
    EXPECT_EQ(v->innerContainerSize(), (Size{300, 200})) << "grown to the view";
    EXPECT_EQ(v->innerContainerPosition(), (Vec2{0, 0}));
    // The view is 200 high and the content 500, so the top edges meet at y = 200 - 500 = -300.
    v->setInnerContainerSize({300, 500});
    EXPECT_EQ(v->innerContainerPosition(), (Vec2{0, -300})) << "its top at the view's top";
    // After the change of direction the resting place is the left end, x = 0. The height equals
    // the view's again, so y returns to 0 as well.
    v->setDirection(ScrollView::Direction::Horizontal);
    v->setInnerContainerSize({900, 200});
    EXPECT_EQ(v->innerContainerPosition(), (Vec2{0, 0})) << "its left end at the view's left";
    EXPECT_EQ(v->anchorPoint(), (Vec2{0, 0}));

    // The right edges meet at x = 300 - 900 = -600, the lowest x allowed.
    v->jumpToRight();
    EXPECT_EQ(v->innerContainerPosition(), (Vec2{-600, 0}));
    // Both axes are out of range: x may run from -600 to 0, and y has no room at all because the
    // heights are equal. So 50 and -40 both become 0.
    v->setInnerContainerPosition({50, -40});
    EXPECT_EQ(v->innerContainerPosition(), (Vec2{0, 0})) << "kept within its ends";
    // The view joins the scene only here; the sizes and positions above are right without a parent
    // or a frame having run.
    scene->addChild(v);
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheInnerContainer) {
    ScrollView* v = makeList();
    Node* a = create<Node>();
    v->addChild(a, 0, 7);
    Node* b = create<Node>();
    v->addChild(b, 1, "row");
    // The parent is the container, not the view, yet lookups, counts and removals on the view act
    // as if the children were its own.
    EXPECT_EQ(a->parent(), v->innerContainer());
    EXPECT_EQ(v->childByTag(7), a);
    EXPECT_EQ(v->childByName("row"), b);
    EXPECT_EQ(v->childCount(), 2u);
    v->removeChildByTag(7);
    EXPECT_EQ(v->childCount(), 1u);
    v->removeAllChildren();
    // The count covers the content only. The container is itself a child of the view, but it is
    // neither counted nor removed.
    EXPECT_EQ(v->childCount(), 0u);
    EXPECT_EQ(v->innerContainer()->parent(), v) << "the container itself stays";

    // Children scroll with the container.
    Node* c = create<Node>();
    // The container's y is 227 - 600 = -373, so a child at y 590 appears at 100 - 373 + 590 = 317,
    // just under the view's top edge at 327.
    c->setPosition(10, 590);
    v->addChild(c);
    EXPECT_EQ(c->convertToWorldSpace({0, 0}), (Vec2{110, 100 + 227 - 600 + 590}));
}

// Screens hold their views as plain nodes (found by name): adds, lookups and
// removals through a `Node*` must reach the scrolling container as well.
TEST_F(ScrollViewTest, ChildrenGivenThroughAPlainNodeLandInTheContainer) {
    ScrollView* v = makeList();
    v->setName("list");
    // Every call through this pointer has the static type Node, so it reaches the container only
    // if the view overrides that particular overload. The four adds below therefore use four
    // different argument lists.
    Node* asNode = v;
    Node* row = create<Node>();
    asNode->addChild(row, 0, "row");
    Node* tagged = create<Node>();
    asNode->addChild(tagged, 2, 9);
    Node* plain = create<Node>();
    asNode->addChild(plain);
    Node* zOnly = create<Node>();
    asNode->addChild(zOnly, 3);
    for (Node* n : {row, tagged, plain, zOnly}) EXPECT_EQ(n->parent(), v->innerContainer());
    EXPECT_EQ(asNode->childByName("row"), row);
    EXPECT_EQ(asNode->childByTag(9), tagged);
    Node* cell = create<Node>();
    row->addChild(cell, 0, "cell");
    // The path goes straight from the list to the row; the container between them is not a step
    // that callers have to name.
    EXPECT_EQ(asNode->findByPath("row/cell"), cell);
    EXPECT_EQ(scene->findByPath("list/row/cell"), cell);

    // Scrolling moves them.
    Vec2 before = row->convertToWorldSpace({0, 0});
    // From -373 to -323 is still inside the range, so the full 50 is applied and nothing is
    // clamped.
    v->setInnerContainerPosition(v->innerContainerPosition() + Vec2{0, 50});
    EXPECT_EQ(row->convertToWorldSpace({0, 0}), before + Vec2(0, 50));

    asNode->removeChildByTag(9);
    EXPECT_EQ(tagged->parent(), nullptr);
    asNode->removeChild(plain);
    EXPECT_EQ(plain->parent(), nullptr);
    asNode->removeChildByName("row");
    EXPECT_EQ(row->parent(), nullptr);
    // Only zOnly is left by now, the others having been removed one by one by tag, pointer and
    // name.
    asNode->removeAllChildren();
    EXPECT_EQ(v->childCount(), 0u);
    EXPECT_EQ(v->innerContainer()->parent(), v) << "the container itself stays";
    asNode->removeChild(v->innerContainer());   // not a child of the content: nothing
    EXPECT_EQ(v->innerContainer()->parent(), v);
}

TEST_F(ScrollViewTest, ADragMovesTheContentAndStopsAtItsEndsWithoutBounce) {
    ScrollView* v = makeList(false);
    Vec2 start = v->innerContainerPosition();   // (0, -373): the top shows
    // Five steps of 12 make 60, and the content ends exactly 60 higher: the distance covered
    // before the drag was recognised is not lost.
    drag({300, 200}, {300, 260});               // up by 60: the content follows
    EXPECT_EQ(v->innerContainerPosition(), (Vec2{0, start.y + 60}));
    EXPECT_EQ(listPhases.text(), "began moved moved moved moved moved ended");
    // The content stands at -313 and the finger travels 490, which would give 177; without bounce
    // it stops at 0.
    drag({300, 110}, {300, 600});   // far past the bottom end
    EXPECT_EQ(v->innerContainerPosition(), (Vec2{0, 0}));
    drag({300, 300}, {380, 300});   // sideways: a vertical list does not move
    EXPECT_EQ(v->innerContainerPosition(), (Vec2{0, 0}));
    EXPECT_FALSE(v->isBouncing());
}

TEST_F(ScrollViewTest, WithBounceTheContentStretchesAndSpringsBack) {
    ScrollView* v = makeList(true);
    Vec2 top = v->innerContainerPosition();
    down({300, 250});
    move({300, 150});   // down by 100, past the top end
    // The list already rests at its top end, so the whole 100 is overshoot and counts half: -373
    // becomes -423.
    EXPECT_FLOAT_EQ(v->innerContainerPosition().y, top.y - 50) << "half the finger's way past the end";
    up({300, 150});
    EXPECT_TRUE(v->isBouncing());
    // Turns the bounce time into frames at 60 a second; the two extra cover the fraction lost by
    // the cast.
    frames(static_cast<int>(ScrollView::kBounceSeconds * 60) + 2);
    EXPECT_FALSE(v->isBouncing());
    EXPECT_EQ(v->innerContainerPosition(), top);
}

TEST_F(ScrollViewTest, ATapReachesTheButtonAndADragCancelsIt) {
    ScrollView* v = makeList();
    Button* b = Button::create(PictureSource::File, "card.png");
    b->setPosition(220, 500);   // world (320, 227 + 100 - 600 + 500) = (320, 227)
    b->addTouchEventListener(buttonPhases.handler());
    v->addChild(b);
    // The middle of the 100 x 40 button, so small movements stay on it.
    Vec2 on = b->convertToWorldSpace({50, 20});

    tap(on);
    EXPECT_EQ(buttonPhases.text(), "began ended");
    EXPECT_EQ(listPhases.text(), "began ended") << "the view hears the touch too";

    buttonPhases.clear();
    listPhases.clear();
    Vec2 before = v->innerContainerPosition();
    // The touch is sent by hand rather than with drag() so that the state can be checked on each
    // side of the threshold: 4 is still a press, 30 is a drag.
    down(on);
    move(on + Vec2(0, 4));   // within the threshold: still the button's
    EXPECT_FALSE(v->isDragging());
    move(on + Vec2(0, 30));
    EXPECT_TRUE(v->isDragging());
    move(on + Vec2(0, 40));
    up(on + Vec2(0, 40));
    // The button hears the move that starts the drag, then loses the touch.
    EXPECT_EQ(buttonPhases.text(), "began moved moved cancelled") << "taken by the drag; no 'ended'";
    EXPECT_EQ(b->look(), Button::Look::Normal);
    // The full 40 counts from where the finger went down, including the 4 moved while the button
    // still held the touch.
    EXPECT_FLOAT_EQ(v->innerContainerPosition().y, before.y + 40);
}

TEST_F(ScrollViewTest, ReleasedOutsideTheViewItReportsCancelled) {
    ScrollView* v = makeList();
    // The view's top edge is at 100 + 227 = 327, so a release at 400 is outside it and the last
    // phase is "cancelled" instead of "ended".
    drag({300, 200}, {300, 400});   // ends above the window
    ASSERT_FALSE(listPhases.seen.empty());
    EXPECT_EQ(listPhases.seen.back(), "cancelled");
    EXPECT_FALSE(v->isDragging());
}

// A horizontal row inside a vertical list: drags along the row scroll it, drags
// across it are passed on to the list.
TEST_F(ScrollViewTest, NestedViewsPassDragsOn) {
    ScrollView* list = makeList(false);
    ScrollView* row = ScrollView::create();
    row->setDirection(ScrollView::Direction::Horizontal);
    row->setContentSize({348, 66});
    row->setInnerContainerSize({900, 66});
    row->setPosition(8, 450);   // in the list's content: world y 100 - 373 + 450 = 177
    row->addTouchEventListener(rowPhases.handler());
    list->addChild(row);
    Button* card = Button::create(PictureSource::File, "card.png");
    card->setPosition(60, 33);
    card->addTouchEventListener(buttonPhases.handler());
    row->addChild(card);
    // A point on the card, at world (138, 210), so that card, row and list all lie under the
    // finger.
    Vec2 onCard = card->convertToWorldSpace({20, 20});
    Vec2 listStart = list->innerContainerPosition();

    // Five steps of (-20, 1). The first is already clearly sideways, so the row claims the touch
    // at once and the list hears no move.
    drag(onCard, onCard + Vec2(-100, 5));   // along the row
    EXPECT_FLOAT_EQ(row->innerContainerPosition().x, -100);
    EXPECT_EQ(list->innerContainerPosition(), listStart);
    EXPECT_EQ(buttonPhases.text(), "began moved cancelled");
    EXPECT_EQ(listPhases.text(), "began cancelled") << "the row took it from the list";
    ASSERT_FALSE(rowPhases.seen.empty());
    EXPECT_EQ(rowPhases.seen.front(), "began");

    // The card must be under onCard again. With the row still at -100 the card would end at world
    // x 118, and a touch at x 138 would miss it.
    row->jumpToLeft();
    buttonPhases.clear();
    rowPhases.clear();
    listPhases.clear();
    // Five steps of (0.8, 12): mostly upwards, which the row cannot follow, so the list takes over
    // and both row and card are cancelled.
    drag(onCard, onCard + Vec2(4, 60));   // across the row
    EXPECT_FLOAT_EQ(list->innerContainerPosition().y, listStart.y + 60);
    EXPECT_EQ(row->innerContainerPosition(), (Vec2{0, 0}));
    ASSERT_FALSE(rowPhases.seen.empty());
    EXPECT_EQ(rowPhases.seen.back(), "cancelled");
    EXPECT_NE(std::find(rowPhases.seen.begin(), rowPhases.seen.end(), "moved"), rowPhases.seen.end())
        << "the row heard the move before the list took the touch";
    EXPECT_EQ(buttonPhases.text(), "began moved cancelled");
    EXPECT_EQ(listPhases.text(), "began moved moved moved moved moved ended");
}

// A swipe measured by an extra listener that the view's own handler reads when
// the touch ends, also for touches that begin on a button in the view.
TEST_F(ScrollViewTest, AnObserverSeesEveryTouchTheViewHandlesFirst) {
    ScrollView* page = ScrollView::create();
    page->setDirection(ScrollView::Direction::Horizontal);
    page->setBounceEnabled(true);
    page->setContentSize({960, 500});
    page->setInnerContainerSize({2000, 500});
    scene->addChild(page);
    Button* buy = Button::create(PictureSource::File, "card.png");
    buy->setPosition(300, 250);
    page->addChild(buy);

    float swipeStart = 0, swipe = 0;
    int observed = 0;
    auto measure = TouchListener::make();
    measure->onBegan = [&](const Touch& t) {
        ++observed;
        // Measured in the page's own space. The page stays still while its container scrolls, so
        // the swipe is the finger's travel and the content's movement does not cancel it out.
        swipeStart = page->convertToNodeSpace(t.location).x;
        Vec2 p = page->convertToNodeSpace(t.location);
        return Rect(0, 0, 960, 500).contains(p);
    };
    measure->onEnded = [&](const Touch& t) { swipe = page->convertToNodeSpace(t.location).x - swipeStart; };
    page->addTouchObserver(measure);
    std::vector<float> decided;
    page->addTouchEventListener([&](Widget*, TouchPhase p) {
        // Reads what the observer stored for the same touch, so the observer's onEnded must run
        // before this handler. In the other order each entry would hold the swipe of the touch
        // before.
        if (p == TouchPhase::Ended) decided.push_back(swipe);
    });

    Phases buyPhases;
    buy->addTouchEventListener(buyPhases.handler());
    tap({300, 250});                    // on the button
    drag({600, 100}, {350, 100});       // on the page: the button moves to x 50
    // Drops the "began ended" of the tap, so that the text checked below belongs to the last drag
    // alone.
    buyPhases.clear();
    // The page has scrolled by -250, which brings the button's middle from x 300 to x 50, under
    // the start of this drag.
    drag({50, 250}, {300, 250});        // starting on the button
    EXPECT_EQ(buyPhases.text(), "began moved cancelled");
    EXPECT_EQ(observed, 3);
    ASSERT_EQ(decided.size(), 3u);
    EXPECT_FLOAT_EQ(decided[0], 0);
    EXPECT_FLOAT_EQ(decided[1], -250);
    EXPECT_FLOAT_EQ(decided[2], 250);
}

TEST_F(ScrollViewTest, ATouchDisabledViewDoesNotScrollButItsButtonsWork) {
    ScrollView* v = makeList();
    v->setTouchEnabled(false);
    Button* b = Button::create(PictureSource::File, "card.png");
    b->setPosition(220, 500);
    b->addTouchEventListener(buttonPhases.handler());
    v->addChild(b);
    Vec2 before = v->innerContainerPosition();
    // Starts at y 120, well below the button, which covers y 207 to 247, so only the view could
    // react.
    drag({300, 120}, {300, 300});
    EXPECT_EQ(v->innerContainerPosition(), before);
    EXPECT_EQ(listPhases.text(), "");
    tap(b->convertToWorldSpace({50, 20}));
    EXPECT_EQ(buttonPhases.text(), "began ended");
}

TEST_F(ScrollViewTest, ItClipsItsContent) {
    RecordingBackend backend;
    director().setRenderBackend(&backend);
    ScrollView* v = makeList();
    v->addChild(create<Node>());
    frames();
    // The backend is a local, so the director must let go of it before the test returns.
    director().setRenderBackend(nullptr);
    ASSERT_GE(backend.last.commands.size(), 2u);
    // The clip has to be the first command and its removal the last, or part of the content would
    // be drawn outside the view's rectangle.
    EXPECT_EQ(backend.last.commands.front().kind, RecordingCanvas::Command::Kind::PushClip);
    EXPECT_EQ(backend.last.commands.front().world, (Rect{100, 100, 440, 227}));
    EXPECT_EQ(backend.last.commands.back().kind, RecordingCanvas::Command::Kind::PopClip);
}

TEST_F(ScrollViewTest, RemovedInItsOwnHandlerMidDrag) {
    ScrollView* v = makeList();
    v->addTouchEventListener([&](Widget* w, TouchPhase p) {
        // The view leaves the scene during the first of five moves; the other four and the release
        // are still sent for a touch whose widget is gone.
        if (p == TouchPhase::Moved) w->removeFromParent();
    });
    drag({300, 200}, {300, 260});
    frames(30);
    // The touch must not stay registered once its view has been removed.
    EXPECT_EQ(director().events().activeTouchCount(), 0u);
    EXPECT_EQ(scene->childCount(), 0u);
}

}  // namespace
