// Touch and key input. Listeners are bound to a node and live as long as it
// does: removing the node with clean-up (or destroying it) removes them, and a
// node that is not in the running scene hears nothing.
//
// Touch order follows the scene graph, topmost first: the reverse of drawing
// order, so children come before their parent, a higher z before a lower one and
// a later sibling before an earlier one (a child with negative z is behind its
// parent and comes after it). Listeners of a node, or of a node with a hidden
// ancestor, that is hidden are skipped. Several listeners on one node are offered
// the touch in the order they were added.
//
// A touch begins: each listener in order is asked `onBegan`; answering true
// claims the touch, and the moved, ended and cancelled phases then go only to the
// listeners that claimed it. A claiming listener that swallows stops the offer to
// the listeners of other nodes; still asked are the other listeners of its own
// node, and every listener of an ancestor node that has a listener watching
// descendants (a scroll view, together with any extra listener put on it).
// Ended is a release; cancelled is a touch taken away (by `takeTouch`, by
// `cancelTouch`, or by the system). A listener removed during a callback, or
// whose node left the scene, gets no further phases.
//
// Keys go to every enabled key listener of a running node, in the same order;
// touches never block keys.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "nodes/geometry.h"

namespace eng {

class Node;

// Key codes as the host sends them.
enum KeyCode : int {
    kKeyBack = 6,
    kKeyMenu = 18,
};

struct Touch {
    int id = 0;
    Vec2 location;    // design units, origin at the bottom-left
    Vec2 previous;    // location at the previous phase
    Vec2 start;       // location when it began

    Vec2 delta() const { return location - previous; }
};

class TouchListener {
public:
    static std::shared_ptr<TouchListener> make() { return std::make_shared<TouchListener>(); }

    std::function<bool(const Touch&)> onBegan;   // answer true to claim the touch
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool swallowsTouches() const { return swallow_; }
    // A disabled listener is not offered new touches (claimed ones go on).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Also offered the touches that a listener on a descendant node claimed,
    // swallowed or not, so that a container can take over a drag.
    void setWatchesDescendants(bool watch) { watchDescendants_ = watch; }
    bool watchesDescendants() const { return watchDescendants_; }

    Node* node() const { return node_; }
    bool isRegistered() const { return node_ != nullptr; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    bool enabled_ = true;
    bool watchDescendants_ = false;
    Node* node_ = nullptr;
};

class KeyListener {
public:
    static std::shared_ptr<KeyListener> make() { return std::make_shared<KeyListener>(); }

    std::function<void(int code)> onPressed;
    std::function<void(int code)> onReleased;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* node() const { return node_; }
    bool isRegistered() const { return node_ != nullptr; }

private:
    friend class EventDispatcher;
    bool enabled_ = true;
    Node* node_ = nullptr;
};

class EventDispatcher {
public:
    // Binds the listener to the node. A listener already bound, a null listener
    // or a null node is refused with a log line.
    void addTouchListener(const std::shared_ptr<TouchListener>& listener, Node* node);
    void addKeyListener(const std::shared_ptr<KeyListener>& listener, Node* node);
    void removeTouchListener(TouchListener* listener);
    void removeKeyListener(KeyListener* listener);
    // Every listener bound to this node (not its children).
    void removeListenersOf(Node* node);
    std::size_t touchListenerCount() const { return touch_.size(); }
    std::size_t keyListenerCount() const { return keys_.size(); }
    std::size_t touchListenerCountOf(const Node* node) const;

    // Input, in design units. `root` is the running scene. A phase for an unknown
    // touch id, or a second began for a live id, is ignored.
    void touchBegan(Node* root, int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id);                    // the system took the touch
    void keyPressed(Node* root, int code);
    void keyReleased(Node* root, int code);

    // A container takes a touch from what lies inside it: every listener on a
    // node below the taker's node that claimed the touch gets `onCancelled` and
    // nothing more of it; claims of the taker's own node and of its ancestors
    // stay. The taker must hold a claim; answers whether it did.
    bool takeTouch(int id, TouchListener* taker);
    // This listener alone gives the touch up: it gets `onCancelled` now.
    bool cancelTouch(int id, TouchListener* listener);
    // Whether this listener holds a claim on a touch in progress.
    bool isClaiming(int id, const TouchListener* listener) const;
    std::size_t activeTouchCount() const { return active_.size(); }
    // True while a touch or key callback is running.
    bool isDispatching() const { return dispatching_ > 0; }

    // The gate: while it answers false, no listener is offered a new touch or a
    // key, and a touch in progress that ends is cancelled instead (a button
    // held down does not act). Checked before every callback, so a callback
    // that closes the gate stops the rest of the same dispatch. Empty: open.
    void setInputGate(std::function<bool()> open) { gate_ = std::move(open); }
    bool inputOpen() const { return !gate_ || gate_(); }

    // Drops every listener and touch in progress (tests, shutdown).
    void clear();

private:
    struct Active {
        Touch touch;
        std::vector<std::shared_ptr<TouchListener>> claimers;
    };
    void endTouch(int id, Vec2 location, bool cancelled);
    void keyEvent(Node* root, int code, bool pressed);
    void ordered(Node* root, std::vector<Node*>& out) const;

    std::vector<std::shared_ptr<TouchListener>> touch_;   // in order added
    std::vector<std::shared_ptr<KeyListener>> keys_;
    std::map<int, Active> active_;
    int dispatching_ = 0;
    std::function<bool()> gate_;
};

}  // namespace eng
