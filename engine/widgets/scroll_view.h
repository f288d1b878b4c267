// A clipped view onto a larger inner container that the finger drags.
//
// The view's content size is the visible window; the inner container is never
// smaller than it and starts with its top-left corner at the view's top-left
// corner (so a vertical list shows its top, a horizontal row its left end).
// Anchor (0, 0) by default.
//
// Children given to the view go into the inner container, through a
// `ScrollView*` or a plain `Node*` alike (addChild, childByName, childByTag,
// findByPath and the removals); `children()` and `childCount()` through a
// `ScrollView*` list the container's children, through a `Node*` the real tree
// (the container).
//
// Touches: the view takes a touch that begins inside its window (and is not cut
// away by an ancestor view). Once the finger has moved more than
// `kDragThreshold` from where it began, the view decides: a move along its
// direction starts a drag -- the touch is taken from everything inside the view
// (a button being pressed gets cancelled) and from scroll views around it -- and
// any other move is left to the views around it (a horizontal row inside a
// vertical list passes vertical drags on to the list). With bounce the content
// can be pulled past its ends (at half the finger's speed) and springs back when
// released; without, it stops at its ends. The view reports its own touch
// phases like any widget: began, moved (every move), ended when released over the
// view, cancelled otherwise or when taken.
//
// Observers: a listener given to `addTouchObserver` is offered every touch the
// view is offered, including touches that begin on a button inside it, and
// hears each phase of the touches it claims just before the view handles that
// phase itself (so it can measure a swipe that the view's own handler then
// reads). Its swallow flag is not used.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "widgets/widget.h"

namespace eng {

class ScrollView : public Widget {
public:
    enum class Direction { Vertical, Horizontal, Both };
    static constexpr float kDragThreshold = 8;
    static constexpr float kBounceSeconds = 0.3f;

    ScrollView();
    static ScrollView* create();
    bool init() override;

    void setDirection(Direction d) { direction_ = d; }
    Direction direction() const { return direction_; }
    void setBounceEnabled(bool bounce) { bounce_ = bounce; }
    bool isBounceEnabled() const { return bounce_; }
    void setClippingEnabled(bool clip) { clipping_ = clip; }
    bool isClippingEnabled() const { return clipping_; }

    // The size of the view's window.
    void setContentSize(Size viewSize) override;
    // The size asked for; the container gets at least the window's size.
    void setInnerContainerSize(Size size);
    Size innerContainerSize() const;
    Node* innerContainer() const { return inner_.get(); }
    // The container's position in the view (its bottom-left corner); kept
    // within its ends.
    void setInnerContainerPosition(Vec2 position);
    Vec2 innerContainerPosition() const;
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();

    // World point inside the view's window.
    bool viewContains(Vec2 world) const;
    bool isDragging() const { return dragging_; }
    bool isBouncing() const { return bouncing_; }

    void addTouchObserver(std::shared_ptr<TouchListener> observer);

    // ---- content: the inner container's children ----
    const std::vector<Node*>& children() const;
    std::size_t childCount() const;

    void visit(Canvas& canvas, const Affine& parentToWorld, uint8_t parentOpacity, bool parentCascades) override;
    void cleanup() override;

protected:
    ~ScrollView() override = default;
    Node* childHost() const override;

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;

private:
    Node* content();   // the inner container, put back if something took it away
    void fitInner();
    Vec2 lowestPosition() const;   // the most negative position on each axis
    Vec2 clamped(Vec2 p) const;
    void startDrag(int touchId);
    void finishTouch();
    void startBounce();
    void stopBounce();
    void bounceStep(float dt);

    Ref<Node> inner_;
    Size requestedInner_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    bool clipping_ = true;

    bool active_ = false;       // the view's own handling of the held touch
    bool dragging_ = false;
    bool passedOn_ = false;     // the move went another way: left to others
    Vec2 startInner_;

    bool bouncing_ = false;
    Vec2 bounceFrom_, bounceTo_;
    float bounceElapsed_ = 0;

    std::vector<std::shared_ptr<TouchListener>> observers_;
    std::vector<std::shared_ptr<TouchListener>> observersHolding_;
};

}  // namespace eng
