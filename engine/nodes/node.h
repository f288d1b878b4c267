// The scene-graph node: a transform (position, anchor, scale, rotation), looks
// (visibility, opacity, colour), identity (name, tag), a z-order among its
// siblings, a content size, and children that it owns.
//
// Lifetime. Nodes are counted references. A new node starts with a count of 0
// and is "unowned"; adding it to a parent takes a reference, removing it drops
// that reference, and a `Ref<T>` handle holds one as long as it lives. A node
// whose count is 0 is never deleted on the spot: it is deleted by
// `Node::collectUnowned()`, which the director calls once at the very end of
// every frame (after rendering). So
//   - a node removed during one of its own callbacks (a touch handler, an action
//     step, a schedule tick) stays valid until that callback returns, and in fact
//     until the frame ends;
//   - a node made but never added anywhere is deleted at the end of the frame;
//   - moving a node to another parent within one frame is safe without a Ref.
// Never `delete` a node and never put one on the stack. Everything here is
// main-thread only.
//
// Running. A node is "running" while it is in the running scene (between
// `onEnter` and `onExit`). Actions, schedules and listeners of a node that is not
// running are paused; removing a node with clean-up (the default) stops them for
// good, for the node and all its descendants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "nodes/geometry.h"

namespace eng {

class Action;
class Canvas;
class Scene;
using ActionPtr = std::unique_ptr<Action>;

class Node {
public:
    static constexpr int kNoTag = -1;

    Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Set-up after construction; `create<T>()` calls it and gives up the node
    // when it answers false.
    virtual bool init() { return true; }

    // ---- lifetime ----
    void retain();
    void release();
    int referenceCount() const { return refs_; }
    // Nodes alive right now (for leak tests).
    static std::size_t liveCount();
    // Deletes every node that nobody holds. Called by the director at the end of
    // each frame; tests without a director may call it themselves, but never from
    // inside a node callback.
    static void collectUnowned();

    // ---- transform ----
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    Vec2 position() const { return position_; }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }

    // (0, 0) bottom-left .. (1, 1) top-right of the content.
    void setAnchorPoint(Vec2 a);
    Vec2 anchorPoint() const { return anchor_; }
    Vec2 anchorPointInPoints() const;
    // When set, `position` places the bottom-left corner whatever the anchor is;
    // the anchor is then only the pivot of scale and rotation (colour layers).
    void setIgnoreAnchorForPosition(bool ignore);
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }

    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float scale() const { return scaleX_; }   // the x scale when they differ
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }

    // Degrees, clockwise positive.
    void setRotation(float degrees);
    float rotation() const { return rotation_; }

    // ---- looks ----
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t opacity() const { return opacity_; }
    // Own opacity times the displayed opacity of a parent that cascades.
    uint8_t displayedOpacity() const;
    void setCascadeOpacity(bool cascade) { cascadeOpacity_ = cascade; }
    bool cascadesOpacity() const { return cascadeOpacity_; }

    virtual void setColor(Color3 colour) { colour_ = colour; }
    Color3 color() const { return colour_; }

    // ---- identity and order ----
    void setName(const std::string& name) { name_ = name; }
    const std::string& name() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    // Order among siblings: lower first (drawn below, touched later); negative
    // is behind the parent. Equal z keeps the order of insertion.
    void setLocalZOrder(int z);
    int localZOrder() const { return z_; }

    virtual void setContentSize(Size size);
    Size contentSize() const { return contentSize_; }

    // ---- children ----
    // Adding null, the node itself, one of its ancestors or a node that already
    // has a parent is refused with a log line.
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    void addChild(Node* child, int z, const std::string& name);

    Node* parent() const { return parent_; }
    // In drawing order: by z-order, then by insertion.
    const std::vector<Node*>& children() const;
    std::size_t childCount() const { return children_.size(); }
    // First direct child with that name or tag; among equals the oldest.
    Node* childByName(const std::string& name) const;
    Node* childByTag(int tag) const;
    // A name path through several levels, "a/b/c"; null when a step is missing.
    Node* findByPath(const std::string& path) const;
    bool isAncestorOf(const Node* other) const;
    // The scene this node is under (itself when it is one), or null.
    Scene* scene() const;

    // Removing null or a node that is not a child does nothing. `cleanup` stops
    // the removed subtree's actions, schedules and listeners.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);

    // ---- geometry ----
    Affine nodeToParentTransform() const;
    Affine parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Content rectangle in the parent's space (axis-aligned bounds).
    Rect boundingBox() const;

    // ---- running in a scene ----
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops the actions, schedules and listeners of this node and its subtree.
    virtual void cleanup();

    // ---- drawing (the renderer walks the tree through these) ----
    // Draws children with z < 0, then itself, then the rest; skips hidden nodes.
    virtual void visit(Canvas& canvas, const Affine& parentToWorld, uint8_t parentOpacity,
                       bool parentCascades);
    // Draws this node only. Plain nodes draw nothing.
    virtual void draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity);

    // ---- actions (see actions/action.h) ----
    // Starts the action on this node at once (it takes its start state now) and
    // answers it; its first step comes with the next frame. Null is ignored.
    Action* runAction(ActionPtr action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* actionByTag(int tag) const;
    // Started and not yet finished or stopped.
    int numberOfRunningActions() const;

    // ---- schedules ----
    // The call gets the time since the previous call (since the start for the
    // first). The first call comes after one interval; an interval of 0 calls
    // every frame. Scheduling a key again replaces its function and interval and
    // keeps the time already accumulated; it never adds a second entry.
    using Tick = std::function<void(float)>;
    void schedule(Tick fn, float interval, const std::string& key);
    void scheduleOnce(Tick fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // Keyed callables: a member function of any object, called on that object
    // (which need not be this node: a screen may tick a method of its own class
    // on a child node). The member function itself is the key, so scheduling it
    // again updates the entry and unscheduling by the function finds it. The
    // object must outlive the schedule or unschedule it (a node's own methods
    // are safe: its schedules end with it).
    template <class T>
    void schedule(T* object, void (T::*fn)(float), float interval = 0) {
        if (!object) return;
        schedule([object, fn](float dt) { (object->*fn)(dt); }, interval, memberKey(fn));
    }
    template <class T>
    void scheduleOnce(T* object, void (T::*fn)(float), float delay) {
        if (!object) return;
        scheduleOnce([object, fn](float dt) { (object->*fn)(dt); }, delay, memberKey(fn));
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) { unschedule(memberKey(fn)); }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const { return isScheduled(memberKey(fn)); }

    // Unique key of a member function (its bytes); never collides with a text key
    // because it starts with a zero byte.
    template <class T>
    static std::string memberKey(void (T::*fn)(float)) {
        static_assert(std::is_trivially_copyable_v<decltype(fn)>);
        std::string key(1 + sizeof(fn), '\0');
        std::memcpy(key.data() + 1, &fn, sizeof(fn));
        return key;
    }

    // ---- weak handles (see WeakRef) ----
    // The cell a WeakRef reads; it holds this node until the node is deleted,
    // then null.
    const std::shared_ptr<Node*>& weakCell();

    // ---- the orbit's squash ----
    // A factor on the x scale used only for drawing and hit testing: the orbit
    // action turns a node about its vertical axis through it, so the node's own
    // scale is never touched and two orbits in a row start from the same width.
    void setOrbitSquash(float factor) { orbitSquash_ = factor; }
    float orbitSquash() const { return orbitSquash_; }

protected:
    // Deleted only by collectUnowned(); subclasses keep a virtual destructor.
    virtual ~Node();

    // Where children given to this node land and are looked up: the node itself,
    // or an inner container (a scroll view's). addChild, childByName, childByTag,
    // findByPath and the removals go there even through a plain `Node*`;
    // `children()` and drawing always see the real tree.
    virtual Node* childHost() const { return const_cast<Node*>(this); }
    // Adds to this very node, whatever childHost says (a container's own parts).
    void addOwnChild(Node* child, int z = 0);

private:
    bool canAdopt(const Node* child) const;
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);
    void sortChildren() const;

    Vec2 position_;
    Vec2 anchor_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = true;
    uint8_t opacity_ = 255;
    Color3 colour_;
    std::string name_;
    int tag_ = kNoTag;
    int z_ = 0;
    uint64_t arrival_ = 0;      // insertion stamp: ties of z keep this order
    Size contentSize_;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;

    float orbitSquash_ = 1;
    std::shared_ptr<Node*> weak_;

    int refs_ = 0;
    bool inPool_ = false;
    bool detaching_ = false;    // inside its own removal (onExit, clean-up)
};

// A counted handle; keeps a node (and its subtree) alive while it is held.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p) { if (p_) p_->retain(); }            // NOLINT: implicit by design
    Ref(const Ref& o) : p_(o.p_) { if (p_) p_->retain(); }
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}
    ~Ref() { if (p_) p_->release(); }
    Ref& operator=(Ref o) noexcept { std::swap(p_, o.p_); return *this; }
    void reset() { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const Ref& o) const { return p_ == o.p_; }

private:
    T* p_ = nullptr;
};

// A handle that does not keep its node alive: it reads null once the node has
// been deleted. For pointers kept across frames by objects that do not own the
// node (a dialog's buttons, a reward answer waiting for its dialog). Main thread.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) : cell_(p ? static_cast<Node*>(p)->weakCell() : nullptr) {}   // NOLINT: implicit by design
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakRef(const WeakRef<U>& o) : WeakRef(o.get()) {}
    T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Whether it was given a node that has died since.
    bool expired() const { return cell_ && !*cell_; }
    void reset() { cell_.reset(); }

private:
    std::shared_ptr<Node*> cell_;
};

// Makes a node and runs its `init`; null when `init` refuses (the node is then
// collected at the end of the frame).
template <class T, class... Args>
T* create(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    if (!node->init()) return nullptr;
    return node;
}

// Live node count, for leak tests.
inline std::size_t NodeCount() { return Node::liveCount(); }

}  // namespace eng
