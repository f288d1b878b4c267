/*
 * Moves an inner container behind a fixed window, either by code, by a finger or by a timed
 * spring-back. A touch starts as a plain press; its first move past the threshold decides once
 * whether it becomes a drag or is left to others. While dragging, the container's position is
 * worked out from where the touch and the container started. Letting go outside the limits starts
 * the spring-back, and resizing, positioning by code or a new press stops it.
 */
#include "widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "core/director.h"
#include "core/render.h"

namespace eng {

namespace {
const char* const kBounceKey = "scrollview.bounce";
}  // namespace

ScrollView::ScrollView() {
    setAnchorPoint({0, 0});
    // Offered the touches that the buttons inside claim, so that a drag can be
    // taken over from them.
    listener_->setWatchesDescendants(true);
}

ScrollView* ScrollView::create() { return eng::create<ScrollView>(); }

bool ScrollView::init() {
    inner_ = eng::create<Node>();
    if (!inner_) return false;
    inner_->setAnchorPoint({0, 0});
    // Ordinary children are redirected to the container by `childHost`, so the container itself
    // has to be added as the view's own child.
    addOwnChild(inner_.get());
    fitInner();
    return true;
}

Node* ScrollView::content() {
    if (inner_ && inner_->parent() != this) {
        inner_->removeFromParent(false);
        addOwnChild(inner_.get());
    }
    return inner_.get();
}

// ---- geometry ----

void ScrollView::setContentSize(Size viewSize) {
    Widget::setContentSize(viewSize);
    fitInner();
}

void ScrollView::setInnerContainerSize(Size size) {
    requestedInner_ = size;
    fitInner();
}

Size ScrollView::innerContainerSize() const { return inner_ ? inner_->contentSize() : Size(); }

void ScrollView::fitInner() {
    // A content size can be set before `init` has made the container; `init` then calls this
    // again.
    if (!inner_) return;
    Size view = contentSize();
    inner_->setContentSize({std::max(view.width, requestedInner_.width), std::max(view.height, requestedInner_.height)});
    // The position is reset below, and a spring-back still running would overwrite it on its next
    // step.
    stopBounce();
    // The top-left corners meet.
    inner_->setPosition(0, view.height - inner_->contentSize().height);
}

Vec2 ScrollView::lowestPosition() const {
    Size view = contentSize();
    Size in = innerContainerSize();
    // The y axis points up: a view 400 high over a container 1000 high gives -600, which shows the
    // top, while 0 shows the bottom. The cap at 0 also keeps the lower bound from exceeding the
    // upper one in `clamped`, which `std::clamp` requires.
    return {std::min(0.0f, view.width - in.width), std::min(0.0f, view.height - in.height)};
}

Vec2 ScrollView::clamped(Vec2 p) const {
    Vec2 low = lowestPosition();
    return {std::clamp(p.x, low.x, 0.0f), std::clamp(p.y, low.y, 0.0f)};
}

void ScrollView::setInnerContainerPosition(Vec2 position) {
    stopBounce();
    if (inner_) inner_->setPosition(clamped(position));
}

Vec2 ScrollView::innerContainerPosition() const { return inner_ ? inner_->position() : Vec2(); }

void ScrollView::jumpToTop() { setInnerContainerPosition({innerContainerPosition().x, lowestPosition().y}); }
void ScrollView::jumpToBottom() { setInnerContainerPosition({innerContainerPosition().x, 0}); }
void ScrollView::jumpToLeft() { setInnerContainerPosition({0, innerContainerPosition().y}); }
void ScrollView::jumpToRight() { setInnerContainerPosition({lowestPosition().x, innerContainerPosition().y}); }

bool ScrollView::viewContains(Vec2 world) const {
    Vec2 p = convertToNodeSpace(world);
    Size s = contentSize();
    return Rect(0, 0, s.width, s.height).contains(p);
}

// ---- content ----

Node* ScrollView::childHost() const {
    // The cast is needed because `content` may have to put the container back into the tree.
    // Before `init` there is no container, and the view hosts its children itself.
    Node* c = const_cast<ScrollView*>(this)->content();
    return c ? c : const_cast<ScrollView*>(this);
}

const std::vector<Node*>& ScrollView::children() const {
    // Static, so the returned reference stays valid when there is no container.
    static const std::vector<Node*> none;
    return inner_ ? inner_->children() : none;
}

std::size_t ScrollView::childCount() const { return inner_ ? inner_->childCount() : 0; }

// ---- drawing ----

void ScrollView::visit(Canvas& canvas, const Affine& parentToWorld, uint8_t parentOpacity, bool parentCascades) {
    if (!isVisible()) return;
    if (!clipping_) {
        Widget::visit(canvas, parentToWorld, parentOpacity, parentCascades);
        return;
    }
    Affine toWorld = parentToWorld * nodeToParentTransform();
    Size s = contentSize();
    // The clip covers the view's own window in world space and is popped after the whole subtree
    // has been drawn, so siblings drawn later are not cut.
    canvas.pushClip(toWorld.applyToRect(Rect(0, 0, s.width, s.height)));
    Widget::visit(canvas, parentToWorld, parentOpacity, parentCascades);
    canvas.popClip();
}

void ScrollView::cleanup() {
    Widget::cleanup();   // also ends the spring-back schedule
    bouncing_ = false;
    active_ = dragging_ = passedOn_ = false;
    observersHolding_.clear();
}

// ---- touches ----

void ScrollView::addTouchObserver(std::shared_ptr<TouchListener> observer) {
    if (observer) observers_.push_back(std::move(observer));
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    observersHolding_.clear();
    auto offered = observers_;   // an observer may add another
    for (auto& o : offered) {
        if (!o->isEnabled() || !o->onBegan) continue;
        if (o->onBegan(touch)) observersHolding_.push_back(o);
    }
    // Decided apart from the observers: one of them may claim a touch that the view itself does
    // not handle, for instance one on a button. The later phases therefore test `active_` after
    // serving the observers.
    active_ = canTakeTouchAt(touch.location);
    if (active_) {
        dragging_ = false;
        passedOn_ = false;
        stopBounce();
        startInner_ = innerContainerPosition();
        setHighlighted(true);
        report(TouchPhase::Began);
    }
    return active_ || !observersHolding_.empty();
}

void ScrollView::onTouchMoved(const Touch& touch) {
    for (auto o : observersHolding_)
        if (o->onMoved) o->onMoved(touch);
    if (!active_) return;

    Vec2 total = touch.location - touch.start;
    // The direction is judged once per touch. A move of (6, 7) is about 9.2 long and passes the
    // threshold: a vertical view starts a drag, a horizontal one sets `passedOn_` and ignores the
    // direction from then on. An exact diagonal counts as vertical.
    if (!dragging_ && !passedOn_ && total.length() > kDragThreshold) {
        bool along = direction_ == Direction::Both ||
                     (direction_ == Direction::Vertical ? std::fabs(total.y) >= std::fabs(total.x)
                                                        : std::fabs(total.x) > std::fabs(total.y));
        if (along)
            startDrag(touch.id);
        else
            passedOn_ = true;
    }
    if (!active_) return;   // a view around this one took the touch meanwhile
    if (dragging_ && inner_) {
        Vec2 delta(direction_ == Direction::Vertical ? 0 : total.x, direction_ == Direction::Horizontal ? 0 : total.y);
        // Uses the whole distance from the start, not the last step, so pulling past an end and
        // back returns the content to the same place. From y -100 with the finger 140 up, `wanted`
        // is 40 and `inside` is 0; with bounce the content sits at 20.
        Vec2 wanted = startInner_ + delta;
        Vec2 inside = clamped(wanted);
        // Past an end the content follows at half speed with bounce, not at all
        // without.
        Vec2 p = bounce_ ? inside + (wanted - inside) * 0.5f : inside;
        inner_->setPosition(p);
    }
    setHighlighted(hitTest(touch.location) && !isClippedOut(touch.location));
    report(TouchPhase::Moved);
}

void ScrollView::startDrag(int touchId) {
    dragging_ = true;
    EventDispatcher& events = Director::instance().events();
    // Keep ourselves alive: the take-over runs other handlers.
    Ref<ScrollView> keep(this);
    events.takeTouch(touchId, listener_.get());
    // Outer scroll views are cancelled separately after the take-over, and only those still
    // claiming this touch.
    for (ScrollView* outer = parentScrollView(); outer; outer = outer->parentScrollView()) {
        if (events.isClaiming(touchId, outer->touchListener())) events.cancelTouch(touchId, outer->touchListener());
    }
}

void ScrollView::finishTouch() {
    active_ = false;
    dragging_ = false;
    passedOn_ = false;
    // Without bounce a drag keeps the position clamped, so this normally starts a spring-back only
    // after a pull past an end.
    if (inner_ && !(clamped(inner_->position()) == inner_->position())) startBounce();
}

void ScrollView::onTouchEnded(const Touch& touch) {
    // The list is moved out before the handlers run, so one that causes a new touch or a cleanup
    // cannot alter the list being walked.
    auto holding = std::move(observersHolding_);
    observersHolding_.clear();
    for (auto& o : holding)
        if (o->onEnded) o->onEnded(touch);
    if (!active_) return;
    // The touch state is cleared before reporting, so a handler that asks `isDragging` gets false
    // and may reposition the content, which also stops the spring-back.
    finishTouch();
    bool inside = hitTest(touch.location) && !isClippedOut(touch.location);
    setHighlighted(false);
    report(inside ? TouchPhase::Ended : TouchPhase::Cancelled);
}

void ScrollView::onTouchCancelled(const Touch& touch) {
    auto holding = std::move(observersHolding_);
    observersHolding_.clear();
    for (auto& o : holding)
        if (o->onCancelled) o->onCancelled(touch);
    if (!active_) return;
    finishTouch();
    setHighlighted(false);
    report(TouchPhase::Cancelled);
}

// ---- spring back ----

void ScrollView::startBounce() {
    if (!inner_) return;
    bouncing_ = true;
    bounceFrom_ = inner_->position();
    bounceTo_ = clamped(bounceFrom_);
    bounceElapsed_ = 0;
    // The key lets `stopBounce` remove this one schedule without touching others on the node.
    schedule([this](float dt) { bounceStep(dt); }, 0, kBounceKey);
}

void ScrollView::stopBounce() {
    if (!bouncing_) return;
    bouncing_ = false;
    unschedule(kBounceKey);
}

void ScrollView::bounceStep(float dt) {
    bounceElapsed_ += dt;
    // Capped at 1 so that a long frame lands exactly on the target instead of passing it.
    float t = std::min(1.0f, bounceElapsed_ / kBounceSeconds);
    // Fast at first, then slowing: halfway through the time `eased` is 1 - 0.125 = 0.875, so
    // content pulled 20 past its end has 2.5 left to go.
    float eased = 1 - (1 - t) * (1 - t) * (1 - t);   // cubic ease-out
    inner_->setPosition(bounceFrom_ + (bounceTo_ - bounceFrom_) * eased);
    if (t >= 1) stopBounce();
}

}  // namespace eng
