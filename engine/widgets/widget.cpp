/*
 * Turns the dispatcher's raw touches into widget state and owner callbacks. Each listener callback
 * records the touch and the held flag, then calls the matching virtual step, which updates the
 * highlight and reports a phase. The held flag is therefore right even for subclasses that replace
 * a step entirely. Registration happens on entering a scene or on enabling touch while running,
 * and clean-up clears the held flag and the highlight.
 */
#include "widgets/widget.h"

#include "core/director.h"
#include "widgets/scroll_view.h"

namespace eng {

Widget::Widget() {
    setAnchorPoint({0.5f, 0.5f});
    listener_ = TouchListener::make();
    listener_->setSwallowTouches(true);
    // The listener dies with the node (the dispatcher drops it when the node is
    // cleaned up or destroyed), so `this` never outlives it.
    listener_->onBegan = [this](const Touch& t) {
        touch_ = t;
        // Set before the step runs, so handlers called inside it already see the touch as held; a
        // refusal takes it back.
        held_ = true;
        bool took = onTouchBegan(t);
        if (!took) held_ = false;
        return took;
    };
    listener_->onMoved = [this](const Touch& t) {
        touch_ = t;
        onTouchMoved(t);
    };
    listener_->onEnded = [this](const Touch& t) {
        touch_ = t;
        // Cleared first, so a handler hearing the end of the touch finds it no longer held.
        held_ = false;
        onTouchEnded(t);
    };
    listener_->onCancelled = [this](const Touch& t) {
        touch_ = t;
        held_ = false;
        onTouchCancelled(t);
    };
}

void Widget::registerListener() {
    // Entering a scene and enabling touch can both get here with the listener still registered;
    // the test keeps it from being added twice.
    if (!listener_->isRegistered()) Director::instance().events().addTouchListener(listener_, this);
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerListener();
}

void Widget::cleanup() {
    Node::cleanup();
    held_ = false;
    setHighlighted(false);
}

// Disabling leaves the listener registered and relies on the flag being tested when a touch
// begins, so a touch already held goes on. Before the widget runs only the flag is stored, and
// `onEnter` acts on it.
void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (enabled && isRunning()) registerListener();
}

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    lookChanged();
}

void Widget::setBright(bool bright) {
    if (bright_ == bright) return;
    bright_ = bright;
    lookChanged();
}

void Widget::setHighlighted(bool h) {
    if (highlighted_ == h) return;
    highlighted_ = h;
    lookChanged();
}

bool Widget::hitTest(Vec2 world) const {
    Vec2 p = convertToNodeSpace(world);
    Size s = contentSize();
    return Rect(0, 0, s.width, s.height).contains(p);
}

// Walks the whole chain of ancestors, since with nested scroll views an outer one can cut away a
// point that the inner one shows.
bool Widget::isClippedOut(Vec2 world) const {
    for (Node* p = parent(); p; p = p->parent()) {
        auto* view = dynamic_cast<ScrollView*>(p);
        if (view && view->isClippingEnabled() && !view->viewContains(world)) return true;
    }
    return false;
}

bool Widget::canTakeTouchAt(Vec2 world) const {
    return isRunning() && touchEnabled_ && enabled_ && isVisibleInTree() && hitTest(world) && !isClippedOut(world);
}

ScrollView* Widget::parentScrollView() const {
    for (Node* p = parent(); p; p = p->parent())
        if (auto* view = dynamic_cast<ScrollView*>(p)) return view;
    return nullptr;
}

bool Widget::onTouchBegan(const Touch& touch) {
    if (!canTakeTouchAt(touch.location)) return false;
    setHighlighted(true);
    report(TouchPhase::Began);
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    setHighlighted(hitTest(touch.location) && !isClippedOut(touch.location));
    report(TouchPhase::Moved);
}

void Widget::onTouchEnded(const Touch& touch) {
    bool inside = hitTest(touch.location) && !isClippedOut(touch.location);
    setHighlighted(false);
    report(inside ? TouchPhase::Ended : TouchPhase::Cancelled);
}

void Widget::onTouchCancelled(const Touch&) {
    setHighlighted(false);
    report(TouchPhase::Cancelled);
}

void Widget::report(TouchPhase phase) {
    if (!handler_) return;
    // The handler may drop the last other reference to this widget.
    Ref<Widget> keep(this);
    TouchHandler handler = handler_;   // the handler may replace itself
    handler(this, phase);
}

}  // namespace eng
