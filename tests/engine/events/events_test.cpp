/*
 * Checks how touches and keys travel from the director to listeners bound to nodes, and what those
 * listeners hear when a node or scene goes away in the middle of a touch. Tests feed raw phases
 * into the director, and most listeners append to one shared log, so a single comparison covers
 * who was asked, in what order and for which phase. A listener must claim a touch in its began
 * phase to hear the rest of it, and a claim that swallows keeps the touch from nodes further down.
 * Removing a node ends its listeners at once, though the node itself lives until the frame step.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/fixture.h"

using namespace eng;
using enginetest::kFrame;

namespace {

class EventsTest : public enginetest::SceneTest {
protected:
    std::vector<std::string> log;

    // A listener on `node` that logs "<who> <phase>" and claims when `claim`.
    std::shared_ptr<TouchListener> listen(Node* node, const std::string& who, bool claim = true,
                                          bool swallow = true) {
        auto l = TouchListener::make();
        l->setSwallowTouches(swallow);
        // The returned claim decides whether this listener hears moved, ended or cancelled for the
        // same touch.
        l->onBegan = [this, who, claim](const Touch&) { log.push_back(who + " began"); return claim; };
        l->onMoved = [this, who](const Touch&) { log.push_back(who + " moved"); };
        l->onEnded = [this, who](const Touch&) { log.push_back(who + " ended"); };
        l->onCancelled = [this, who](const Touch&) { log.push_back(who + " cancelled"); };
        director().events().addTouchListener(l, node);
        return l;
    }
    // Taps share a default id, so a touch left alive by an earlier tap would make the next began
    // be ignored.
    void tap(Vec2 p = {10, 10}, int id = 1) {
        director().touchBegan(id, p);
        director().touchEnded(id, p);
    }
    using Log = std::vector<std::string>;
};

TEST_F(EventsTest, PriorityFollowsTheSceneGraphTopmostFirst) {
    Node* parent = box(scene, 0, 0, 100, 100);
    Node* low = box(parent, 0, 0, 10, 10, 0);
    Node* high = box(parent, 0, 0, 10, 10, 5);
    Node* later = box(parent, 0, 0, 10, 10, 0);
    Node* behind = box(parent, 0, 0, 10, 10, -1);
    Node* grandchild = box(low, 0, 0, 10, 10);
    // Registration order is deliberately unrelated to the expected order.
    listen(parent, "parent", false);
    listen(behind, "behind", false);
    listen(low, "low", false);
    listen(grandchild, "grandchild", false);
    listen(later, "later", false);
    listen(high, "high", false);
    listen(scene, "scene", false);
    tap();
    // Touch order is the drawing order reversed. Drawn: scene, behind, parent, low, grandchild,
    // later, high; a negative z puts a child under its own parent. All decline, so the touch
    // travels the whole way down.
    EXPECT_EQ(log, (Log{"high began", "later began", "grandchild began", "low began", "parent began",
                        "behind began", "scene began"}));
    EXPECT_EQ(director().events().activeTouchCount(), 0u) << "unclaimed touches leave nothing behind";
}

TEST_F(EventsTest, SwallowingStopsOtherNodesAndOnlyClaimersGetLaterPhases) {
    Node* top = box(scene, 0, 0, 10, 10, 2);
    Node* mid = box(scene, 0, 0, 10, 10, 1);
    Node* bottom = box(scene, 0, 0, 10, 10, 0);
    listen(top, "top", true, false);      // claims, lets it through
    listen(mid, "mid", false);            // declines
    listen(bottom, "bottom", true, true); // claims and swallows
    listen(scene, "scene", true);         // never asked
    director().touchBegan(1, {5, 5});
    director().touchMoved(1, {6, 6});
    director().touchEnded(1, {6, 6});
    // Both claimers get every later phase, topmost first; mid declined and so drops out after its
    // began.
    EXPECT_EQ(log, (Log{"top began", "mid began", "bottom began", "top moved", "bottom moved", "top ended",
                        "bottom ended"}));
}

TEST_F(EventsTest, SameNodeListenersAreAllAskedInTheOrderAdded) {
    Node* n = box(scene, 0, 0, 10, 10);
    listen(n, "first", true, true);
    // The first listener swallows, yet this one is still asked: swallowing shuts out other nodes,
    // here the scene, not listeners on the same node.
    listen(n, "second", true, false);
    listen(scene, "scene", true);
    tap();
    EXPECT_EQ(log, (Log{"first began", "second began", "first ended", "second ended"}));
}

TEST_F(EventsTest, EndedVersusCancelled) {
    Node* n = box(scene, 0, 0, 10, 10);
    auto l = listen(n, "n");
    tap();
    director().touchBegan(2, {1, 1});
    director().touchCancelled(2);
    director().touchBegan(3, {1, 1});
    // The listener hears cancelled in place of ended, and the real end that follows finds no claim
    // left to report to.
    EXPECT_TRUE(director().events().cancelTouch(3, l.get()));
    director().touchEnded(3, {1, 1});   // already given up
    EXPECT_EQ(log, (Log{"n began", "n ended", "n began", "n cancelled", "n began", "n cancelled"}));
}

TEST_F(EventsTest, TouchCarriesLocationsInDesignUnits) {
    Node* n = box(scene, 0, 0, 10, 10);
    auto l = TouchListener::make();
    std::vector<Touch> seen;
    l->onBegan = [&](const Touch& t) { seen.push_back(t); return true; };
    l->onMoved = [&](const Touch& t) { seen.push_back(t); };
    l->onEnded = [&](const Touch& t) { seen.push_back(t); };
    director().events().addTouchListener(l, n);
    director().touchBegan(4, {10, 20});
    director().touchMoved(4, {15, 22});
    director().touchEnded(4, {18, 30});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].id, 4);
    // The delta runs from the previous location to the current one: (15, 22) less (10, 20). The
    // start stays at (10, 20) through all phases.
    EXPECT_EQ(seen[1].delta(), Vec2(5, 2));
    EXPECT_EQ(seen[2].previous, Vec2(15, 22));
    EXPECT_EQ(seen[2].start, Vec2(10, 20));
    EXPECT_EQ(seen[2].location, Vec2(18, 30));
}

TEST_F(EventsTest, HiddenAncestorsAndDisabledListenersHearNothing) {
    Node* panel = box(scene, 0, 0, 100, 100);
    Node* button = box(panel, 0, 0, 10, 10);
    auto b = listen(button, "button");
    // Lies behind the button and catches what it misses, so the log shows that the first two taps
    // were delivered and merely passed the button by.
    listen(scene, "scene", true);
    panel->setVisible(false);
    tap();
    panel->setVisible(true);
    b->setEnabled(false);
    tap();
    b->setEnabled(true);
    tap();
    EXPECT_EQ(log, (Log{"scene began", "scene ended", "scene began", "scene ended", "button began",
                        "button ended"}));
}

TEST_F(EventsTest, AButtonRemovedInItsOwnCallbackGetsNoMorePhases) {
    struct Case { const char* phase; Log expect; };
    // Two moves are sent, so removal in the first one must leave a single "b moved", while removal
    // in ended still lets both through.
    const Case cases[] = {
        {"began", {"b began"}},
        {"moved", {"b began", "b moved"}},
        {"ended", {"b began", "b moved", "b moved", "b ended"}},
    };
    for (const Case& c : cases) {
        log.clear();
        Node* button = box(scene, 0, 0, 10, 10);
        auto l = listen(button, "b");
        std::string phase = c.phase;
        auto remove = [button] { button->removeFromParent(); };
        // The logging callback is copied out before the member is overwritten, so the replacement
        // can log the phase first and then remove the button.
        auto began = l->onBegan;
        if (phase == "began") l->onBegan = [began, remove](const Touch& t) { began(t); remove(); return true; };
        auto moved = l->onMoved;
        if (phase == "moved") l->onMoved = [moved, remove](const Touch& t) { moved(t); remove(); };
        auto ended = l->onEnded;
        if (phase == "ended") l->onEnded = [ended, remove](const Touch& t) { ended(t); remove(); };
        director().touchBegan(1, {5, 5});
        director().touchMoved(1, {6, 6});
        director().touchMoved(1, {7, 7});
        director().touchEnded(1, {7, 7});
        director().step(kFrame);   // the button is deleted here
        // The same id is used again after the button is deleted: a claim left over from the first
        // touch would show as an extra log line or a live touch.
        director().touchBegan(1, {5, 5});
        director().touchEnded(1, {5, 5});
        EXPECT_EQ(log, c.expect) << "removed in " << c.phase;
        EXPECT_EQ(director().events().touchListenerCount(), 0u);
        EXPECT_EQ(director().events().activeTouchCount(), 0u);
    }
}

TEST_F(EventsTest, ReplacingTheSceneMidTouchEndsTheOldListenersPhases) {
    Node* n = box(scene, 0, 0, 10, 10);
    listen(n, "old");
    director().touchBegan(1, {5, 5});
    director().replaceScene(create<Scene>());
    // The step swaps the scenes while touch 1 is still down, so its later phases find no listener
    // and log neither an end nor a cancel.
    director().step(kFrame);
    director().touchMoved(1, {6, 6});
    director().touchEnded(1, {6, 6});
    EXPECT_EQ(log, (Log{"old began"}));
}

// A container (a scroll view) watches touches claimed inside it and takes a
// drag from its child button, whose touch is then cancelled.
TEST_F(EventsTest, AContainerTakesADragFromItsChildButton) {
    Node* view = box(scene, 0, 0, 200, 200);
    Node* content = box(view, 0, 0, 200, 400);
    Node* button = box(content, 10, 10, 50, 50);
    auto viewListener = listen(view, "view", true, true);
    viewListener->setWatchesDescendants(true);
    // It has no watch flag of its own, but is asked along with the view's watching listener
    // because both sit on the same node. Once that flag is cleared below, neither is asked.
    listen(view, "measure", true, false);   // an extra listener on the view
    listen(button, "button", true, true);
    listen(scene, "scene", true, true);     // below the view: never asked

    director().touchBegan(1, {20, 20});
    director().touchMoved(1, {20, 25});
    // Taking the touch costs only the button its claim: it hears cancelled and nothing more, while
    // both listeners on the view go on to moved and ended.
    EXPECT_TRUE(director().events().takeTouch(1, viewListener.get()));
    director().touchMoved(1, {20, 60});
    director().touchEnded(1, {20, 60});
    EXPECT_EQ(log, (Log{"button began", "view began", "measure began", "button moved", "view moved",
                        "measure moved", "button cancelled", "view moved", "measure moved", "view ended",
                        "measure ended"}));

    // Without the watch flag the swallowing button hides the touch from the view.
    log.clear();
    viewListener->setWatchesDescendants(false);
    tap({20, 20});
    EXPECT_EQ(log, (Log{"button began", "button ended"}));
    EXPECT_FALSE(director().events().takeTouch(9, viewListener.get())) << "no such touch";
}

TEST_F(EventsTest, ListenersDieWithTheirNode) {
    Node* n = box(scene, 0, 0, 10, 10);
    auto l = listen(n, "n");
    auto k = KeyListener::make();
    director().events().addKeyListener(k, n);
    // A listener belongs to one node at a time, so the counts must stay at none for the scene and
    // one for the first node.
    director().events().addTouchListener(l, scene);   // already bound: refused
    EXPECT_EQ(director().events().touchListenerCountOf(scene), 0u);
    EXPECT_EQ(director().events().touchListenerCountOf(n), 1u);
    n->removeFromParent();
    // No frame has been stepped since the removal, so it is the removal that unregisters, not the
    // later deletion of the node.
    EXPECT_FALSE(l->isRegistered());
    EXPECT_FALSE(k->isRegistered());
    EXPECT_EQ(director().events().touchListenerCount(), 0u);
    EXPECT_EQ(director().events().keyListenerCount(), 0u);
    // A null listener or a null node adds nothing.
    director().events().addTouchListener(nullptr, scene);
    director().events().addTouchListener(TouchListener::make(), nullptr);
    EXPECT_EQ(director().events().touchListenerCount(), 0u);
}

TEST_F(EventsTest, KeysReachEveryRunningListenerAndTouchesNeverBlockThem) {
    Node* dialog = box(scene, 0, 0, 10, 10, 5);
    listen(dialog, "dialog", true, true);   // swallows every touch
    // The Ref keeps this node alive without a parent; its listener can be added but hears no key,
    // as the node is not running.
    Ref<Node> away(create<Node>());          // not in the scene
    std::vector<std::string> keys;
    auto add = [&](Node* n, const std::string& who) {
        auto k = KeyListener::make();
        // The name is captured by copy because the parameter is gone when the callback runs; the
        // key list outlives the dispatches and is captured by reference.
        k->onPressed = [&keys, who](int code) { keys.push_back(who + " pressed " + std::to_string(code)); };
        k->onReleased = [&keys, who](int code) { keys.push_back(who + " released " + std::to_string(code)); };
        director().events().addKeyListener(k, n);
        return k;
    };
    add(scene, "table");
    add(dialog, "dialog");
    add(away.get(), "away");
    // Held down across both keys, so a touch claimed and swallowed by the dialog is live while
    // they are sent.
    director().touchBegan(1, {5, 5});
    director().keyReleased(kKeyBack);
    director().keyPressed(kKeyMenu);
    director().touchEnded(1, {5, 5});
    // Keys go topmost first like touches, but no listener can stop them: the dialog at z 5 hears
    // each one before the scene does.
    EXPECT_EQ(keys, (std::vector<std::string>{"dialog released 6", "table released 6", "dialog pressed 18",
                                              "table pressed 18"}));
}

TEST_F(EventsTest, ASecondBeganForALiveTouchAndStrayPhasesAreIgnored) {
    Node* n = box(scene, 0, 0, 10, 10);
    listen(n, "n");
    // Touch 5 never began, so none of these phases has a claimer.
    director().touchMoved(5, {1, 1});
    director().touchEnded(5, {1, 1});
    director().touchCancelled(5);
    director().touchBegan(1, {1, 1});
    // Touch 1 is still down, so this began is dropped instead of starting it afresh; one end then
    // closes it.
    director().touchBegan(1, {2, 2});
    director().touchEnded(1, {2, 2});
    EXPECT_EQ(log, (Log{"n began", "n ended"}));
}

TEST_F(EventsTest, AListenerAddedDuringBeganWaitsForTheNextTouch) {
    Node* n = box(scene, 0, 0, 10, 10);
    Node* m = box(scene, 0, 0, 10, 10);
    auto l = TouchListener::make();
    l->onBegan = [&](const Touch&) {
        // The empty log limits this to the first touch. The new listener's node lies above this
        // one, yet is not asked in that round. On the second tap it comes first and swallows, so
        // "n began" appears only once.
        if (log.empty()) listen(m, "late", true);
        log.push_back("n began");
        return false;
    };
    director().events().addTouchListener(l, n);
    tap();
    tap();
    EXPECT_EQ(log, (Log{"n began", "late began", "late ended"}));
}

}  // namespace

// From the moment its replacement is asked for, a scene hears nothing more:
// no new touch, no key, and a touch held down is cancelled rather than ended
// (a button does not act). That holds inside one dispatch too: the listener
// that asks for the replacement stops the ones after it. The new scene hears
// input once it runs.
TEST_F(EventsTest, AGoingSceneTakesNoMoreInput) {
    Node* a = box(scene, 0, 0, 100, 100);
    listen(a, "a");
    auto first = KeyListener::make();   // on the child: asked before the scene
    first->onReleased = [this](int code) {
        log.push_back("first " + std::to_string(code));
        // Runs in the middle of the key dispatch: the request alone must keep the scene's own
        // listener, next in line, from hearing this same key.
        director().replaceScene(create<Scene>());
    };
    director().events().addKeyListener(first, a);
    auto second = KeyListener::make();
    second->onReleased = [this](int code) { log.push_back("second " + std::to_string(code)); };
    director().events().addKeyListener(second, scene);

    director().touchBegan(2, {10, 10});   // held down across the request
    director().keyReleased(kKeyBack);
    // The swap waits for the next step, so the old scene is still there for this tap and the next
    // key, and must ignore both. Touch 2, held since before the request, yields one cancelled and
    // no moved or ended.
    tap();
    director().keyReleased(kKeyMenu);
    director().touchMoved(2, {12, 12});
    director().touchEnded(2, {12, 12});
    EXPECT_EQ(log, (Log{"a began", "first 6", "a cancelled"}));
    EXPECT_TRUE(director().isLeaving(a));

    // Without this the step below would delete the node along with its scene, and it could not be
    // asked about afterwards.
    Ref<Node> held(a);   // the old scene's node, kept past its scene
    frames(1);
    EXPECT_FALSE(director().isLeaving(director().runningScene()));
    EXPECT_TRUE(director().isLeaving(a)) << "a node of a scene that went";
    log.clear();
    listen(box(director().runningScene(), 0, 0, 100, 100), "b");
    tap();
    EXPECT_EQ(log, (Log{"b began", "b ended"}));
}
