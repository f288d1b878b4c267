/*
 * Checks the node tree: child order, lookup, adding and removing, enter and exit hooks, lifetime,
 * coordinate spaces, opacity and drawing. Probe nodes write their hooks, draws and destruction to
 * a log owned by the fixture, so the order of effects can be compared as text. A removed node
 * leaves the tree at once but is deleted at the end of the frame step, unless a Ref holds it or it
 * has been added elsewhere by then. Removal with clean-up also ends the actions, schedules,
 * listeners and observers of the whole subtree; removal without it leaves them in place for a node
 * that may return.
 */
#include <string>
#include <vector>

#include "actions/actions.h"
#include "core/render.h"
#include "engine/core/fixture.h"
#include "nodes/scene.h"
#include "services/log.h"
#include "services/notifications.h"

using namespace eng;
using enginetest::kFrame;

namespace {

class NodeTest : public enginetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The sink captures this fixture, so it has to be unset in TearDown before the fixture is
        // destroyed.
        setLogSink([this](LogPriority, const std::string& tag, const std::string& line) {
            logs.push_back(tag + ": " + line);
        });
    }
    void TearDown() override {
        setLogSink(nullptr);
        SceneTest::TearDown();
    }
    Node* named(Node* parent, const std::string& name, int z = 0) {
        auto* n = create<Node>();
        parent->addChild(n, z, name);
        return n;
    }
    // Reads the children in the order the parent keeps them, which is sorted by z and not by when
    // they were added.
    std::vector<std::string> names(const Node* parent) {
        std::vector<std::string> out;
        for (const Node* c : parent->children()) out.push_back(c->name());
        return out;
    }
    std::vector<std::string> logs;
    std::vector<std::string> log;   // outlives the probes that write to it
};

class Probe : public Node {
public:
    // The log is borrowed and must outlive the probe, whose destructor still writes to it.
    explicit Probe(std::vector<std::string>* log) : log_(log) {}
    ~Probe() override { log_->push_back("destroyed " + name()); }
    // Logged before the base call, so a node's own line comes ahead of anything that call leads
    // to.
    void onEnter() override { log_->push_back("enter " + name()); Node::onEnter(); }
    void onExit() override { log_->push_back("exit " + name()); Node::onExit(); }
    void draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) override {
        // The opacity handed down by the visit becomes the alpha of the fill, which lets a test
        // read it back from the recorded commands.
        canvas.fillRect(toWorld, {0, 0, 1, 1}, {0, 0, 0, opacity});
        log_->push_back("draw " + name());
    }

private:
    std::vector<std::string>* log_;
};

TEST_F(NodeTest, ChildrenAreOrderedByZThenInsertion) {
    named(scene, "a", 1);
    named(scene, "b", -1);
    named(scene, "c", 1);
    Node* d = named(scene, "d", 0);
    named(scene, "e", -1);
    // The two at -1 come first, then 0, then the two at 1, each pair in the order it was added.
    EXPECT_EQ(names(scene), (std::vector<std::string>{"b", "e", "d", "a", "c"}));
    d->setLocalZOrder(5);
    EXPECT_EQ(d->localZOrder(), 5);
    EXPECT_EQ(names(scene), (std::vector<std::string>{"b", "e", "a", "c", "d"}));
    d->setLocalZOrder(1);   // ties keep the order of insertion, not of the change
    EXPECT_EQ(names(scene), (std::vector<std::string>{"b", "e", "a", "c", "d"}));
}

TEST_F(NodeTest, LookupByNameTagAndPath) {
    Node* first = named(scene, "word");
    Node* second = named(scene, "word", -5);   // drawn earlier, but younger
    Node* panel = named(scene, "panel");
    Node* row = named(panel, "row");
    Node* cell = named(row, "cell");
    auto* tagged = create<Node>();
    scene->addChild(tagged, 0, 42);
    EXPECT_EQ(scene->childByName("word"), first) << "the oldest of same-named siblings";
    EXPECT_EQ(scene->childByTag(42), tagged);
    EXPECT_EQ(tagged->tag(), 42);
    EXPECT_EQ(scene->findByPath("panel/row/cell"), cell);
    EXPECT_EQ(scene->findByPath("panel/row"), row);
    // A path is matched one child name at a time from the starting node, so an empty step, a
    // leading slash or a step past the last node finds nothing. "cell" alone fails too: deeper
    // levels are not searched.
    for (const char* missing : {"panel/none", "panel//row", "", "/panel", "panel/row/cell/x", "cell"})
        EXPECT_EQ(scene->findByPath(missing), nullptr) << missing;
    EXPECT_EQ(scene->childByName("none"), nullptr);
    EXPECT_EQ(scene->childByTag(7), nullptr);
    EXPECT_EQ(cell->scene(), scene);
    // Only the oldest match goes, which leaves the younger one to be found next.
    scene->removeChildByName("word");
    EXPECT_EQ(scene->childByName("word"), second);
    scene->removeChildByTag(42);
    EXPECT_EQ(scene->childByTag(42), nullptr);
}

TEST_F(NodeTest, RemovingNullOrAStrangerDoesNothing) {
    Node* a = named(scene, "a");
    Node* other = named(a, "other");
    scene->removeChild(nullptr);
    scene->removeChild(other);        // a grandchild, not a child
    scene->removeChildByName("none");
    scene->removeChildByTag(99);
    auto* loose = create<Node>();
    loose->removeFromParent();
    EXPECT_EQ(scene->childCount(), 1u);
    EXPECT_EQ(a->childCount(), 1u);
    a->removeAllChildren();
    EXPECT_EQ(a->childCount(), 0u);
}

TEST_F(NodeTest, BadAddsAreRefusedWithALogLine) {
    Node* a = named(scene, "a");
    Node* b = named(a, "b");
    auto* s2 = create<Scene>();
    a->addChild(nullptr);
    a->addChild(a);
    b->addChild(a);          // would make a loop
    scene->addChild(b);      // already has a parent
    a->addChild(s2);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(a->parent(), scene);
    EXPECT_EQ(a->childCount(), 1u);
    // Each of the five refusals writes exactly one line, and the tree stays as it was: the scene
    // holds a, and a holds b.
    EXPECT_EQ(logs.size(), 5u);
}

TEST_F(NodeTest, EnterExitFollowTheRunningScene) {
    auto* p = create<Probe>(&log);
    p->setName("p");
    auto* c = create<Probe>(&log);
    c->setName("c");
    p->addChild(c);
    EXPECT_FALSE(p->isRunning());
    scene->addChild(p);
    EXPECT_TRUE(c->isRunning());
    p->removeFromParent();
    EXPECT_FALSE(c->isRunning());
    // The exits were logged by the removal; the deletions wait for this step. The parent's line
    // comes first because a derived destructor's body runs before its base part is torn down.
    director().step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"enter p", "enter c", "exit p", "exit c", "destroyed p",
                                             "destroyed c"}));
}

// A node whose exit hook removes it again (a screen tidying up) is removed once.
class SelfRemoving : public Node {
public:
    void onExit() override {
        // Called while the removal is already under way, so it has to find nothing left to do;
        // otherwise the hook would run again or the parent's reference would be dropped twice.
        removeFromParent();
        ++exits;
        Node::onExit();
    }
    int exits = 0;
};

TEST_F(NodeTest, RemovalAskedForDuringTheSameRemovalHappensOnce) {
    Ref<SelfRemoving> n(create<SelfRemoving>());
    scene->addChild(n.get());
    scene->removeChild(n.get());
    EXPECT_EQ(n->exits, 1);
    EXPECT_EQ(n->parent(), nullptr);
    // Just the local Ref is left. A second release by the parent would have brought the count to
    // zero and deleted the node.
    EXPECT_EQ(n->referenceCount(), 1);
    scene->addChild(n.get());
    // The same hook by the other route: the child asks to be removed while its parent is clearing
    // all its children.
    scene->removeAllChildren();
    EXPECT_EQ(n->exits, 2);
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST_F(NodeTest, ANodeRemovedInItsOwnCallbackLivesUntilTheFrameEnds) {
    auto* p = create<Probe>(&log);
    p->setName("p");
    scene->addChild(p);
    p->runAction(call([&] {
        p->removeFromParent();
        p->setName("still here");   // valid: deleted only at the end of the frame
        log.push_back("after removal");
    }));
    director().step(kFrame);
    // The destructor logs the new name, which shows that it ran after the callback had returned.
    EXPECT_EQ(log, (std::vector<std::string>{"enter p", "exit p", "after removal", "destroyed still here"}));
}

TEST_F(NodeTest, RefsKeepNodesAliveAndCountTheLiving) {
    // The running scene and other live nodes count too, so the checks compare against this
    // starting number.
    const std::size_t before = NodeCount();
    Ref<Node> held(create<Node>());
    // Held by nobody and given no parent, so the next step collects it.
    create<Node>();
    EXPECT_EQ(NodeCount(), before + 2);
    director().step(kFrame);
    EXPECT_EQ(NodeCount(), before + 1) << "the unheld one is collected";
    {
        Ref<Node> copy = held;
        // Two handles make two references; the one that kept the new node alive for its first
        // frame went with the step above.
        EXPECT_EQ(held->referenceCount(), 2);
    }
    scene->addChild(held.get());
    held->removeFromParent();
    director().step(kFrame);
    EXPECT_EQ(NodeCount(), before + 1);
    held.reset();
    director().step(kFrame);
    EXPECT_EQ(NodeCount(), before);
}

TEST_F(NodeTest, MovingToAnotherParentInOneFrameNeedsNoRef) {
    Node* a = named(scene, "a");
    Node* b = named(scene, "b");
    Node* c = named(a, "c");
    c->runAction(moveBy(1, {60, 0}));
    // Without clean-up the action survives the move, and adding the node to its new parent before
    // the step saves it from collection. Half of the one-second move by 60 then gives x = 30.
    a->removeChild(c, false);
    b->addChild(c);
    director().step(0.5);
    EXPECT_EQ(c->parent(), b);
    EXPECT_NEAR(c->positionX(), 30, 1e-3);
}

TEST_F(NodeTest, BoundingBoxAndSpaceConversion) {
    struct Case { Vec2 pos, anchor; float sx, sy, rot; Rect box; };
    // In the third case 40 by 20 scaled by 2 and 0.5 is 80 by 10, and the centred anchor puts the
    // corner at 100 - 40 = 60 and 50 - 5 = 45. In the last, a negative x scale mirrors the node
    // about its right edge at x = 0, so the box runs from 0 to 40 and not from -40 to 0.
    const Case cases[] = {
        {{100, 50}, {0, 0}, 1, 1, 0, {100, 50, 40, 20}},
        {{100, 50}, {0.5f, 0.5f}, 1, 1, 0, {80, 40, 40, 20}},
        {{100, 50}, {0.5f, 0.5f}, 2, 0.5f, 0, {60, 45, 80, 10}},
        {{100, 50}, {0, 0}, 1, 1, 90, {100, 10, 20, 40}},      // clockwise: x axis points down
        {{0, 0}, {1, 1}, -1, 1, 0, {0, -20, 40, 20}},
    };
    for (const Case& c : cases) {
        auto* n = create<Node>();
        n->setContentSize({40, 20});
        n->setPosition(c.pos);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        scene->addChild(n);
        Rect b = n->boundingBox();
        EXPECT_NEAR(b.minX(), c.box.minX(), 1e-3);
        EXPECT_NEAR(b.minY(), c.box.minY(), 1e-3);
        EXPECT_NEAR(b.size.width, c.box.size.width, 1e-3);
        EXPECT_NEAR(b.size.height, c.box.size.height, 1e-3);
        // Going out to world space and back must return the same point, which checks the inverse
        // under mirroring and rotation as well.
        Vec2 w = n->convertToWorldSpace({7, 3});
        Vec2 back = n->convertToNodeSpace(w);
        EXPECT_NEAR(back.x, 7, 1e-3);
        EXPECT_NEAR(back.y, 3, 1e-3);
    }
}

TEST_F(NodeTest, NestedConversionAndDegenerateScale) {
    Node* outer = box(scene, 100, 100, 200, 200);
    outer->setScale(2);
    Node* inner = box(outer, 10, 20, 10, 10);
    Vec2 w = inner->convertToWorldSpace({1, 1});
    // The point lies at 10 + 1 = 11 in the outer node, is doubled to 22 and shifted by 100, giving
    // 122; y gives 142 in the same way.
    EXPECT_NEAR(w.x, 100 + 2 * 11, 1e-3);
    EXPECT_NEAR(w.y, 100 + 2 * 21, 1e-3);
    // A zero scale has no inverse, so no particular point is expected, only finite numbers and not
    // a division by zero.
    outer->setScale(0);
    Vec2 p = inner->convertToNodeSpace({5, 5});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(NodeTest, ColourLayerScalesAboutItsCentreAndDoesNotCascadeOpacity) {
    auto* layer = create<ColourLayer>(Color4{0, 0, 0, 125});
    scene->addChild(layer);
    EXPECT_EQ(layer->contentSize(), Size(960, 640));
    EXPECT_EQ(layer->opacity(), 125);
    layer->setScale(0.5f);
    Rect b = layer->boundingBox();
    // Half of 960 by 640 kept about the centre leaves a margin of 240 at the left and 160 at the
    // bottom.
    EXPECT_NEAR(b.minX(), 240, 1e-3);
    EXPECT_NEAR(b.minY(), 160, 1e-3);
    EXPECT_NEAR(b.size.width, 480, 1e-3);
    layer->setScale(1);
    layer->setPosition(10, 20);   // position places the bottom-left corner
    EXPECT_NEAR(layer->boundingBox().minX(), 10, 1e-3);
    EXPECT_NEAR(layer->boundingBox().minY(), 20, 1e-3);

    Node* onLayer = box(layer, 0, 0, 1, 1);
    layer->setOpacity(0);
    EXPECT_EQ(onLayer->displayedOpacity(), 255) << "the dialog's content stays visible";

    Node* plain = box(scene, 0, 0, 1, 1);
    Node* kid = box(plain, 0, 0, 1, 1);
    plain->setOpacity(128);
    kid->setOpacity(128);
    // Opacities multiply along the parents: 128 * 128 / 255 is about 64.
    EXPECT_EQ(kid->displayedOpacity(), 64);
}

TEST_F(NodeTest, VisitDrawsInOrderAndSkipsHiddenSubtrees) {
    auto add = [&](Node* parent, const char* name, int z) {
        auto* p = create<Probe>(&log);
        p->setName(name);
        parent->addChild(p, z);
        return p;
    };
    Probe* root = add(scene, "root", 0);
    add(root, "behind", -1);
    add(root, "front2", 2);
    add(root, "front1", 1);
    Probe* hidden = add(root, "hidden", 3);
    add(hidden, "under-hidden", 0);
    hidden->setVisible(false);
    root->setOpacity(128);
    // Adding the probes logged their enter lines; only the draws are of interest from here on.
    log.clear();
    RecordingBackend backend;
    director().setRenderBackend(&backend);
    director().step(kFrame);
    // Children below zero are drawn before their parent and the rest after it by rising z. Hiding
    // a node drops its subtree as well, so four commands remain.
    EXPECT_EQ(log, (std::vector<std::string>{"draw behind", "draw root", "draw front1", "draw front2"}));
    ASSERT_EQ(backend.last.commands.size(), 4u);
    EXPECT_EQ(backend.last.commands[1].colour.a, 128);
    EXPECT_EQ(backend.last.commands[0].colour.a, 128) << "children show the cascaded opacity";
    EXPECT_EQ(backend.frames, 1u);
}

// Dialogs keep pointers to their nodes across frames; a weak handle reads null
// once the node is deleted, whichever way it went.
TEST_F(NodeTest, AWeakRefClearsWhenItsNodeDies) {
    Node* kept = box(scene, 0, 0, 1, 1);
    Node* child = box(kept, 0, 0, 1, 1);
    WeakRef<Node> weak(kept);
    WeakRef<Node> weakChild(child);
    WeakRef<Node> copy = weak;
    WeakRef<Node> none;
    EXPECT_EQ(weak.get(), kept);
    // A handle that never had a node is not expired; that word is kept for one whose node has
    // died.
    EXPECT_FALSE(none.expired());
    EXPECT_EQ(none.get(), nullptr);

    kept->removeFromParent();
    EXPECT_EQ(weak.get(), kept) << "alive until the end of the frame";
    director().step(kFrame);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(weakChild.get(), nullptr) << "its subtree went with it";

    // A Ref keeps the node, and the weak handle with it, until it goes.
    Node* held = box(scene, 0, 0, 1, 1);
    WeakRef<Node> weakHeld(held);
    {
        Ref<Node> ref(held);
        held->removeFromParent();
        director().step(kFrame);
        EXPECT_EQ(weakHeld.get(), held);
    }
    // The Ref has gone out of scope and the node has no parent, so nothing keeps it past this
    // step.
    director().step(kFrame);
    EXPECT_EQ(weakHeld.get(), nullptr);
}

// An observer keyed by a node never runs after the node is cleaned up or
// deleted, even though its callback captured the node.
TEST_F(NodeTest, NotificationsKeyedByANodeEndWithIt) {
    Notifications& n = Notifications::instance();
    int calls = 0;
    Node* dialog = box(scene, 0, 0, 1, 1);
    Node* row = box(dialog, 0, 0, 1, 1);
    // The callbacks use raw node pointers, so a call after the deletion would write to freed
    // memory; the observer must end no later than its node.
    n.addObserver(dialog, "refresh_data", [&calls, dialog](void*) { ++calls; dialog->setTag(1); });
    n.addObserver(row, "refresh_data", [&calls, row](void*) { ++calls; row->setTag(2); });
    n.post("refresh_data");
    EXPECT_EQ(calls, 2);
    dialog->removeFromParent();   // with clean-up: its subtree's observers go at once
    // Checked before any step: the clean-up ends both observers, the row's included, while the
    // nodes still exist.
    EXPECT_EQ(n.observerCount("refresh_data"), 0u);
    director().step(kFrame);
    n.post("refresh_data");
    EXPECT_EQ(calls, 2);

    // Removed without clean-up and then deleted: gone with the node.
    Node* loose = box(scene, 0, 0, 1, 1);
    n.addObserver(loose, "refresh_data", [&calls](void*) { ++calls; });
    loose->removeFromParent(false);
    // Without clean-up the observer stays for as long as the node does, which is until the next
    // step since no Ref holds it.
    EXPECT_EQ(n.observerCount("refresh_data"), 1u);
    director().step(kFrame);
    EXPECT_EQ(n.observerCount("refresh_data"), 0u);
    n.post("refresh_data");
    EXPECT_EQ(calls, 2);

    // Ending the scene ends the observers of everything on it.
    Node* onScene = box(scene, 0, 0, 1, 1);
    n.addObserver(onScene, "refresh_data", [&calls](void*) { ++calls; });
    director().replaceScene(create<Scene>());
    // The swap happens here and takes the old scene with its nodes, so the post below finds no
    // observer.
    director().step(kFrame);
    n.post("refresh_data");
    EXPECT_EQ(calls, 2);
}

TEST_F(NodeTest, CleanupOnRemovalReachesTheWholeSubtree) {
    Node* parent = box(scene, 0, 0, 1, 1);
    Node* child = box(parent, 0, 0, 1, 1);
    child->runAction(delay(5));
    child->schedule([](float) {}, 1, "k");
    auto l = TouchListener::make();
    director().events().addTouchListener(l, child);
    auto k = KeyListener::make();
    director().events().addKeyListener(k, child);
    scene->removeAllChildren();
    // No step has run since the removal, so the child still exists and can be asked directly.
    EXPECT_EQ(child->numberOfRunningActions(), 0);
    EXPECT_FALSE(child->isScheduled("k"));
    EXPECT_FALSE(l->isRegistered());
    EXPECT_FALSE(k->isRegistered());
}

}  // namespace
