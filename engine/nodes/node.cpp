/*
 * Keeps the scene tree: ownership, placement, opacity and the order in which nodes enter, leave
 * and draw. The adding functions pass through canAdopt() to insertChild(), which takes one count
 * on the child; the removals end in detachChild(), which gives it back. A count that falls to 0
 * only puts the node on a shared list, and collectUnowned() deletes from there. Callbacks may
 * change the tree, so the loops that run them walk copies. Actions, schedules and listeners sit in
 * outside services under the node's address, which is why both cleanup() and the destructor clear
 * them.
 */
#include "nodes/node.h"

#include <algorithm>
#include <cmath>

#include "actions/action.h"
#include "core/director.h"
#include "core/render.h"
#include "nodes/scene.h"
#include "services/log.h"
#include "services/notifications.h"

namespace eng {

namespace {
constexpr double kPi = 3.14159265358979323846;

std::size_t g_live = 0;
// One counter for all parents, so stamps are unique and a child that is removed and added again
// counts as the newest.
uint64_t g_arrivals = 0;
// Nodes whose count fell to 0 (or never rose); deleted at the end of the frame.
std::vector<Node*>& unowned() {
    // Allocated and not freed, so a node released while statics are being destroyed still finds a
    // usable list.
    static auto* list = new std::vector<Node*>();
    return *list;
}
}  // namespace

Node::Node() {
    ++g_live;
    // The count starts at 0 without passing through release(), so the node has to list itself here
    // or it would not be collected if nobody adds it.
    inPool_ = true;
    unowned().push_back(this);
}

Node::~Node() {
    // The director may hold entries for us if we die without a clean-up.
    Director& d = Director::instance();
    d.actions().stopAll(this);
    d.scheduler().unscheduleAll(this);
    d.events().removeListenersOf(this);
    Notifications::instance().removeAllObservers(this);
    // WeakRefs share this cell and can outlive the node; null is what they read from now on.
    if (weak_) *weak_ = nullptr;
    // A child that someone else still holds lives on as a root, so its parent link must go; the
    // others join the unowned list.
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    // True when the node rejoined the list during the current collecting pass. With a parent and
    // its child in one batch, deleting the parent first relists the child, and the same pass then
    // deletes it.
    if (inPool_) std::erase(unowned(), this);
    --g_live;
}

// ---- lifetime ----
void Node::retain() { ++refs_; }

void Node::release() {
    // Stopping here keeps the count at 0; a negative count would not match the test for 0 in
    // collectUnowned().
    if (refs_ <= 0) {
        logf(LogPriority::Error, "node", "release of a node nobody holds (name \"%s\")", name_.c_str());
        return;
    }
    // Retaining a node does not take it off the list, so it may still be there; a second entry
    // would get it deleted twice.
    if (--refs_ == 0 && !inPool_) {
        inPool_ = true;
        unowned().push_back(this);
    }
}

std::size_t Node::liveCount() { return g_live; }

const std::shared_ptr<Node*>& Node::weakCell() {
    if (!weak_) weak_ = std::make_shared<Node*>(this);
    return weak_;
}

void Node::collectUnowned() {
    auto& list = unowned();
    // Deleting a node releases its children, which join the list; go on until
    // nothing is left.
    while (!list.empty()) {
        std::vector<Node*> batch;
        // Destructors push onto the list, so the loops below need a vector that does not change
        // under them.
        batch.swap(list);
        for (Node* n : batch) n->inPool_ = false;
        // Nodes that gained a holder since they were listed are just dropped from the list;
        // release() lists them again when their count returns to 0.
        for (Node* n : batch)
            if (n->refs_ == 0) delete n;
    }
}

// ---- transform ----
void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }
Vec2 Node::anchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}
void Node::setIgnoreAnchorForPosition(bool ignore) { ignoreAnchor_ = ignore; }
void Node::setScale(float s) { scaleX_ = scaleY_ = s; }
void Node::setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setContentSize(Size size) { contentSize_ = size; }

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// Stops climbing at the first parent that does not cascade. Adding 127 rounds to nearest: 128
// under 127 gives 16383 / 255 = 64, where plain division would give 63. visit() uses the same
// formula, so the two must change together.
uint8_t Node::displayedOpacity() const {
    if (parent_ && parent_->cascadeOpacity_) {
        unsigned p = parent_->displayedOpacity();
        return static_cast<uint8_t>((opacity_ * p + 127) / 255);
    }
    return opacity_;
}

void Node::setLocalZOrder(int z) {
    if (z == z_) return;
    z_ = z;
    // The sort waits until the order is next needed, so many changes in a row cost one sort.
    if (parent_) parent_->childrenDirty_ = true;
}

// ---- children ----
bool Node::canAdopt(const Node* child) const {
    // Null is tested first because the later tests read the child. The ancestor test catches a
    // parentless root of this very tree; adopting it would close a loop, and walks up through
    // parent_ would not end.
    const char* why = nullptr;
    if (!child) why = "null child";
    else if (child == this) why = "a node cannot be its own child";
    else if (child->parent_) why = "child already has a parent";
    else if (child->isAncestorOf(this)) why = "child is an ancestor";
    else if (dynamic_cast<const Scene*>(child)) why = "a scene cannot be a child";
    if (why) {
        logf(LogPriority::Warn, "node", "addChild refused: %s", why);
        return false;
    }
    return true;
}

void Node::insertChild(Node* child, int z) {
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = ++g_arrivals;
    children_.push_back(child);
    childrenDirty_ = true;
    // Comes last so that onEnter() finds the child fully attached and may even remove it. Under a
    // parent that is not running, the child waits for the parent's own onEnter().
    if (running_) child->onEnter();
}

void Node::addOwnChild(Node* child, int z) {
    if (canAdopt(child)) insertChild(child, z);
}

void Node::addChild(Node* child) {
    Node* host = childHost();
    if (host->canAdopt(child)) host->insertChild(child, child->z_);
}

void Node::addChild(Node* child, int z) {
    Node* host = childHost();
    if (host->canAdopt(child)) host->insertChild(child, z);
}

void Node::addChild(Node* child, int z, int tag) {
    Node* host = childHost();
    if (!host->canAdopt(child)) return;
    // Set after the check, so a refused child keeps its old tag, and before insertion, so
    // onEnter() sees the new one.
    child->tag_ = tag;
    host->insertChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    Node* host = childHost();
    if (!host->canAdopt(child)) return;
    child->name_ = name;
    host->insertChild(child, z);
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    // The stamp matters even in a stable sort. If A (stamp 1) goes from z 0 to 1 and back beside B
    // (stamp 2), the vector may hold B, A; comparing stamps restores A, B.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// The reference is to the live vector, so copy it before adding or removing children in a loop.
const std::vector<Node*>& Node::children() const {
    sortChildren();
    return children_;
}

Node* Node::childByName(const std::string& name) const {
    // The vector may be in z-order, so the first match need not be the oldest; the smallest stamp
    // decides.
    Node* best = nullptr;
    for (Node* c : childHost()->children_)
        if (c->name_ == name && (!best || c->arrival_ < best->arrival_)) best = c;
    return best;
}

// Untagged children carry kNoTag, so asking for that value finds the oldest of them.
Node* Node::childByTag(int tag) const {
    Node* best = nullptr;
    for (Node* c : childHost()->children_)
        if (c->tag_ == tag && (!best || c->arrival_ < best->arrival_)) best = c;
    return best;
}

Node* Node::findByPath(const std::string& path) const {
    const Node* at = this;
    std::size_t pos = 0;
    if (path.empty()) return nullptr;
    // The "<=" lets "a/" reach an empty last step and answer null; with "<" it would answer a.
    while (at && pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        std::string step = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (step.empty()) return nullptr;
        at = at->childByName(step);
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return const_cast<Node*>(at);
}

bool Node::isAncestorOf(const Node* other) const {
    for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

Scene* Node::scene() const {
    for (const Node* n = this; n; n = n->parent_)
        if (auto* s = dynamic_cast<const Scene*>(n)) return const_cast<Scene*>(s);
    return nullptr;
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive through its onExit and clean-up, which still see it
    // attached; a removal asked for from inside them is the same removal.
    Ref<Node> keep(child);
    child->detaching_ = true;
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // Looked up only now, since the callbacks above may have re-sorted or changed the children.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    child->detaching_ = false;
    // Gives back the count from insertChild(). If nobody else holds the child, the count reaches 0
    // when keep goes out of scope.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->detaching_) return;
    Node* host = childHost();
    if (child == host) return;   // a container's own inner part stays
    if (child->parent_ == this) {
        detachChild(child, cleanup);
        return;
    }
    if (host != this && child->parent_ == host) host->detachChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(childByName(name), cleanup); }

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(childByTag(tag), cleanup); }

void Node::removeAllChildren(bool cleanup) {
    Node* host = childHost();
    // The handles keep every child valid while callbacks run; the test below skips those that a
    // sibling's callback has already removed or moved.
    std::vector<Ref<Node>> kids(host->children_.begin(), host->children_.end());
    for (auto& c : kids)
        if (c->parent_ == host && !c->detaching_) host->detachChild(c.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// ---- geometry ----
Affine Node::nodeToParentTransform() const {
    Vec2 ap = anchorPointInPoints();
    // With y pointing up, a positive angle turns counter-clockwise, hence the minus sign.
    float rad = static_cast<float>(-rotation_ * kPi / 180.0);   // clockwise positive
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine m;
    float sx = scaleX_ * orbitSquash_;
    m.a = cs * sx;
    m.b = sn * sx;
    m.c = -sn * scaleY_;
    m.d = cs * scaleY_;
    // Translate so the anchor lands on the position (or, ignoring the anchor,
    // so the bottom-left lands there when unscaled).
    Vec2 pivot = ignoreAnchor_ ? position_ + ap : position_;
    // Size 200x100, anchor (0.5, 0.5), scale 2 and position (300, 200) give ap (100, 50) and a
    // translation of (100, 100), so the local point (100, 50) lands on (300, 200).
    m.tx = pivot.x - (m.a * ap.x + m.c * ap.y);
    m.ty = pivot.y - (m.b * ap.x + m.d * ap.y);
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect({0, 0}, contentSize_));
}

// ---- running ----
void Node::onEnter() {
    // Set before the loop so that a child added by a callback is entered through insertChild();
    // the copy below does not contain it.
    running_ = true;
    std::vector<Ref<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added during the exit is not started.
    running_ = false;
    std::vector<Ref<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    Director& d = Director::instance();
    d.actions().stopAll(this);
    d.scheduler().unscheduleAll(this);
    d.events().removeListenersOf(this);
    Notifications::instance().removeAllObservers(this);
    std::vector<Ref<Node>> kids(children_.begin(), children_.end());
    // Unlike onEnter() and onExit(), this does not check the parent: a child detached by a
    // sibling's clean-up is still cleaned.
    for (auto& c : kids) c->cleanup();
}

// ---- drawing ----
void Node::visit(Canvas& canvas, const Affine& parentToWorld, uint8_t parentOpacity, bool parentCascades) {
    // Returning before the children hides the whole subtree.
    if (!visible_) return;
    Affine toWorld = parentToWorld * nodeToParentTransform();
    uint8_t shown = parentCascades ? static_cast<uint8_t>((opacity_ * unsigned(parentOpacity) + 127) / 255)
                                   : opacity_;
    sortChildren();
    std::vector<Node*> kids = children_;   // a draw must not change the tree, but be safe
    std::size_t i = 0;
    // After sorting, negative z values form a prefix. For z of -2, -1, 0 and 3 this loop stops at
    // i = 2, the node draws itself, and the last loop goes on from there.
    for (; i < kids.size() && kids[i]->z_ < 0; ++i) kids[i]->visit(canvas, toWorld, shown, cascadeOpacity_);
    draw(canvas, toWorld, shown);
    for (; i < kids.size(); ++i) kids[i]->visit(canvas, toWorld, shown, cascadeOpacity_);
}

void Node::draw(Canvas&, const Affine&, uint8_t) {}

// ---- actions ----
Action* Node::runAction(ActionPtr action) {
    if (!action) return nullptr;
    return Director::instance().actions().run(this, std::move(action));
}
void Node::stopAction(Action* action) {
    // Compared by address only: the action may have finished and be gone.
    Director::instance().actions().stop(this, action);
}
void Node::stopActionByTag(int tag) { Director::instance().actions().stopByTag(this, tag); }
void Node::stopAllActions() { Director::instance().actions().stopAll(this); }
Action* Node::actionByTag(int tag) const { return Director::instance().actions().byTag(this, tag); }
int Node::numberOfRunningActions() const { return Director::instance().actions().runningCount(this); }

// ---- schedules ----
void Node::schedule(Tick fn, float interval, const std::string& key) {
    // The last argument separates repeating entries from one-shot ones; both use the same node and
    // key, so unschedule() and isScheduled() serve either kind.
    Director::instance().scheduler().schedule(this, key, std::move(fn), interval, true);
}
void Node::scheduleOnce(Tick fn, float delay, const std::string& key) {
    Director::instance().scheduler().schedule(this, key, std::move(fn), delay, false);
}
void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(this, key); }
void Node::unscheduleAll() { Director::instance().scheduler().unscheduleAll(this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(this, key);
}

}  // namespace eng
