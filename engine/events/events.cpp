/*
 * Routes touches and keys to listeners bound to nodes of the running scene. A beginning touch is
 * offered in reverse drawing order, and those that claim it are recorded in `active_`; the later
 * phases go by that record, which taking or cancelling a touch edits. Callbacks may remove
 * listeners or clear the dispatcher, so the loops that call out hold their own shared pointers and
 * check the binding again before each call. A null `node_` marks a listener as removed.
 */
#include "events/events.h"

#include <algorithm>

#include "nodes/node.h"
#include "services/log.h"

namespace eng {

namespace {
// A count rather than a flag, because a callback may feed in another event: dispatching lasts
// until the outermost one returns. The destructor covers the early returns too.
struct Dispatching {
    int& depth;
    explicit Dispatching(int& d) : depth(d) { ++depth; }
    ~Dispatching() { --depth; }
};

// Scene graph in drawing order (children with z < 0, the node, the others).
void drawOrder(Node* n, std::vector<Node*>& out) {
    // Relies on the children being sorted by z, since the first one at 0 or above ends the group
    // behind the node. Children with z -1, 0 and 2 give: child -1, the node, child 0, child 2.
    const auto& kids = n->children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) drawOrder(kids[i], out);
    out.push_back(n);
    for (; i < kids.size(); ++i) drawOrder(kids[i], out);
}
}  // namespace

void EventDispatcher::addTouchListener(const std::shared_ptr<TouchListener>& listener, Node* node) {
    // A listener has one binding at a time; to move it to another node, remove it first.
    if (!listener || !node || listener->node_) {
        logf(LogPriority::Warn, "events", "touch listener refused (%s)",
             !listener ? "null listener" : !node ? "null node" : "already bound");
        return;
    }
    listener->node_ = node;
    touch_.push_back(listener);
}

void EventDispatcher::addKeyListener(const std::shared_ptr<KeyListener>& listener, Node* node) {
    if (!listener || !node || listener->node_) {
        logf(LogPriority::Warn, "events", "key listener refused (%s)",
             !listener ? "null listener" : !node ? "null node" : "already bound");
        return;
    }
    listener->node_ = node;
    keys_.push_back(listener);
}

void EventDispatcher::removeTouchListener(TouchListener* listener) {
    if (!listener) return;
    auto it = std::find_if(touch_.begin(), touch_.end(), [&](const auto& l) { return l.get() == listener; });
    if (it == touch_.end()) return;
    // Unbound before the erase, which may release the last owner of the listener.
    listener->node_ = nullptr;
    touch_.erase(it);
    // Claims go as well, so binding the listener again during the same touch does not revive them.
    // The touch itself stays recorded, even with no claimers left, until it ends or is cancelled.
    for (auto& [id, a] : active_)
        std::erase_if(a.claimers, [&](const auto& l) { return l.get() == listener; });
}

void EventDispatcher::removeKeyListener(KeyListener* listener) {
    if (!listener) return;
    auto it = std::find_if(keys_.begin(), keys_.end(), [&](const auto& l) { return l.get() == listener; });
    if (it == keys_.end()) return;
    listener->node_ = nullptr;
    keys_.erase(it);
}

void EventDispatcher::removeListenersOf(Node* node) {
    if (!node) return;
    // Collected first, because each removal erases from the vector being walked.
    std::vector<TouchListener*> t;
    for (auto& l : touch_)
        if (l->node_ == node) t.push_back(l.get());
    for (auto* l : t) removeTouchListener(l);
    std::vector<KeyListener*> k;
    for (auto& l : keys_)
        if (l->node_ == node) k.push_back(l.get());
    for (auto* l : k) removeKeyListener(l);
}

std::size_t EventDispatcher::touchListenerCountOf(const Node* node) const {
    return std::count_if(touch_.begin(), touch_.end(), [&](const auto& l) { return l->node_ == node; });
}

void EventDispatcher::ordered(Node* root, std::vector<Node*>& out) const {
    out.clear();
    if (!root) return;
    drawOrder(root, out);
    std::reverse(out.begin(), out.end());   // topmost first
}

void EventDispatcher::touchBegan(Node* root, int id, Vec2 location) {
    Dispatching guard(dispatching_);
    if (active_.count(id)) return;   // a second began for a live touch
    Touch touch{id, location, location, location};
    std::vector<Node*> nodes;
    ordered(root, nodes);

    // Who may be offered it, fixed before any callback runs.
    struct Offer { std::shared_ptr<TouchListener> l; Node* node; };
    std::vector<Offer> offers;
    for (Node* n : nodes) {
        if (!n->isRunning() || !n->isVisibleInTree()) continue;
        for (auto& l : touch_)
            if (l->node_ == n) offers.push_back({l, n});
    }

    // Recorded before the first callback, so that a claim made early in this offer can already be
    // queried, taken or cancelled by a later callback.
    Active& act = active_[id];
    act.touch = touch;
    std::vector<Node*> claimedNodes;       // nodes whose listener claimed
    Node* swallowedAt = nullptr;           // node of the first swallowing claim
    for (auto& o : offers) {
        TouchListener& l = *o.l;
        // The offers are a snapshot: an earlier callback may have unbound or disabled this
        // listener, or stopped its node.
        if (l.node_ != o.node || !l.enabled_ || !o.node->isRunning() || !l.onBegan) continue;
        // Closing the gate ends the offer but keeps the claims already made; the clean-up after
        // the loop still runs.
        if (!inputOpen()) break;
        if (swallowedAt && o.node != swallowedAt) {
            // Past a swallow only watching ancestors of a claimer are asked.
            bool watching = std::any_of(touch_.begin(), touch_.end(), [&](const auto& w) {
                return w->node_ == o.node && w->watchDescendants_;
            });
            bool above = std::any_of(claimedNodes.begin(), claimedNodes.end(),
                                     [&](Node* c) { return o.node->isAncestorOf(c); });
            if (!watching || !above) continue;
        }
        Touch copy = touch;
        bool claimed = l.onBegan(copy);
        // Looked up again instead of using `act`, which dangles if the callback erased the entry.
        auto it = active_.find(id);
        if (it == active_.end()) return;   // the dispatcher was cleared meanwhile
        if (!claimed || l.node_ != o.node) continue;   // removed during its began
        it->second.claimers.push_back(o.l);
        claimedNodes.push_back(o.node);
        // Only the first swallow sets the boundary; a watching ancestor that swallows later does
        // not move it.
        if (l.swallow_ && !swallowedAt) swallowedAt = o.node;
    }
    // A touch nobody claimed is forgotten: its later phases are ignored and its id is free for a
    // new began.
    auto it = active_.find(id);
    if (it != active_.end() && it->second.claimers.empty()) active_.erase(it);
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    Dispatching guard(dispatching_);
    auto it = active_.find(id);
    if (it == active_.end()) return;
    // Shifted once, before the calls, so every claimer sees the same delta: (10, 5) to (14, 5)
    // gives (4, 0).
    it->second.touch.previous = it->second.touch.location;
    it->second.touch.location = location;
    Touch touch = it->second.touch;
    auto claimers = it->second.claimers;   // callbacks may change the list
    for (auto& l : claimers) {
        if (!inputOpen()) break;
        // The claim is checked first because it implies a binding: removal drops both, so `node_`
        // is not null after it.
        if (!isClaiming(id, l.get()) || !l->node_->isRunning()) continue;
        if (l->onMoved) {
            Touch copy = touch;
            l->onMoved(copy);
        }
    }
}

void EventDispatcher::touchEnded(int id, Vec2 location) { endTouch(id, location, false); }

void EventDispatcher::touchCancelled(int id) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    // A cancel brings no position, so the last one is reused and the listeners see a delta of
    // zero.
    endTouch(id, it->second.touch.location, true);
}

void EventDispatcher::endTouch(int id, Vec2 location, bool cancelled) {
    Dispatching guard(dispatching_);
    auto it = active_.find(id);
    if (it == active_.end()) return;
    // Taken out before the callbacks run, so the same id may begin again from inside them, and the
    // claims of the ending touch can no longer be taken or cancelled.
    Active act = std::move(it->second);
    active_.erase(it);
    act.touch.previous = act.touch.location;
    act.touch.location = location;
    for (auto& l : act.claimers) {
        if (!l->node_ || !l->node_->isRunning()) continue;   // removed meanwhile
        // The gate is asked for each listener: if the first `onEnded` closes it, the remaining
        // claimers get `onCancelled`.
        auto& fn = cancelled || !inputOpen() ? l->onCancelled : l->onEnded;
        if (fn) {
            Touch copy = act.touch;
            fn(copy);
        }
    }
}

bool EventDispatcher::isClaiming(int id, const TouchListener* listener) const {
    auto it = active_.find(id);
    if (it == active_.end()) return false;
    return std::any_of(it->second.claimers.begin(), it->second.claimers.end(),
                       [&](const auto& l) { return l.get() == listener; });
}

bool EventDispatcher::takeTouch(int id, TouchListener* taker) {
    Dispatching guard(dispatching_);
    if (!isClaiming(id, taker) || !taker->node_) return false;
    Node* top = taker->node_;
    // The claim just checked proves that the id exists, so the lookup by `[]` cannot create an
    // empty record.
    auto& claimers = active_[id].claimers;
    auto inside = [&](const std::shared_ptr<TouchListener>& l) {
        return l->node_ && top->isAncestorOf(l->node_);
    };
    std::vector<std::shared_ptr<TouchListener>> others;
    for (auto& l : claimers)
        if (inside(l)) others.push_back(l);
    // Dropped before any `onCancelled` runs, so these listeners no longer count as claiming inside
    // it. `others` keeps them alive meanwhile.
    std::erase_if(claimers, inside);
    // Copied now, as a callback may erase the record.
    Touch touch = active_[id].touch;
    for (auto& l : others) {
        if (!l->node_ || !l->node_->isRunning() || !l->onCancelled) continue;
        Touch copy = touch;
        l->onCancelled(copy);
    }
    return true;
}

bool EventDispatcher::cancelTouch(int id, TouchListener* listener) {
    Dispatching guard(dispatching_);
    if (!isClaiming(id, listener)) return false;
    auto it = active_.find(id);
    // Keeps the listener alive through its own callback, which may unregister it.
    std::shared_ptr<TouchListener> keep;
    for (auto& l : it->second.claimers)
        if (l.get() == listener) keep = l;
    std::erase_if(it->second.claimers, [&](const auto& l) { return l.get() == listener; });
    Touch touch = it->second.touch;
    // When the last claim goes, so does the record: later phases are ignored, and the id may begin
    // again.
    if (it->second.claimers.empty()) active_.erase(it);
    if (keep->node_ && keep->node_->isRunning() && keep->onCancelled) {
        Touch copy = touch;
        keep->onCancelled(copy);
    }
    return true;
}

void EventDispatcher::keyEvent(Node* root, int code, bool pressed) {
    Dispatching guard(dispatching_);
    std::vector<Node*> nodes;
    ordered(root, nodes);
    std::vector<std::pair<std::shared_ptr<KeyListener>, Node*>> offers;
    for (Node* n : nodes) {
        // Visibility is not checked here, unlike for touches: a hidden node that is running still
        // hears keys.
        if (!n->isRunning()) continue;
        for (auto& l : keys_)
            if (l->node_ == n) offers.push_back({l, n});
    }
    // A callback may remove or disable later listeners: check each again.
    for (auto& [l, n] : offers) {
        if (l->node_ != n || !l->enabled_ || !n->isRunning()) continue;
        if (!inputOpen()) break;
        auto& callback = pressed ? l->onPressed : l->onReleased;
        if (callback) callback(code);
    }
}

void EventDispatcher::keyPressed(Node* root, int code) { keyEvent(root, code, true); }

void EventDispatcher::keyReleased(Node* root, int code) { keyEvent(root, code, false); }

void EventDispatcher::clear() {
    // Unbinding matters beyond the lists: a dispatch still under way holds copies and skips
    // listeners without a node, and a listener its owner keeps can be added again. The gate stays
    // set.
    for (auto& l : touch_) l->node_ = nullptr;
    for (auto& l : keys_) l->node_ = nullptr;
    touch_.clear();
    keys_.clear();
    active_.clear();
}

}  // namespace eng
