// The base of the touchable controls (button, scroll view, slider).
//
// A widget owns one touch listener, bound to it at its scene-graph priority and
// registered when it enters a scene (again after a clean-up removed it). A touch
// is taken when it begins on the widget: inside its content rectangle (so
// anchor, scale and rotation count), not cut away by the clipping of an ancestor
// scroll view, with every ancestor visible, and with the widget both enabled and
// touch-enabled. A taken touch is swallowed.
//
// The owner hears the touch phases through one handler: began; moved; ended
// when the touch is released on the widget, cancelled when it is released
// elsewhere or taken away (a parent scroll view starting to drag takes it).
// While a touch is held the widget is "highlighted" exactly when it is over the
// widget. A widget removed inside its own handler stays valid until the
// handler returns and hears nothing more of the touch.
//
// Subclasses may override the four `onTouch...` steps; calling the base step
// keeps the behaviour above.
#pragma once

#include <functional>
#include <memory>

#include "events/events.h"
#include "nodes/node.h"

namespace eng {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class ScrollView;

class Widget : public Node {
public:
    using TouchHandler = std::function<void(Widget* sender, TouchPhase phase)>;

    // Replaces the handler; an empty one removes it.
    void addTouchEventListener(TouchHandler handler) { handler_ = std::move(handler); }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // A dim widget shows its disabled look; touches are governed by the flags above.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    bool isHighlighted() const { return highlighted_; }
    // A touch is held by this widget right now.
    bool isTouchHeld() const { return held_; }

    // World (design) point inside the content rectangle.
    bool hitTest(Vec2 world) const;
    // World point cut away by the clipping of an ancestor scroll view.
    bool isClippedOut(Vec2 world) const;
    // Everything `onTouchBegan` checks before taking a touch at `world`.
    bool canTakeTouchAt(Vec2 world) const;

    TouchListener* touchListener() const { return listener_.get(); }
    // The touch being held (valid while `isTouchHeld`).
    const Touch& currentTouch() const { return touch_; }

    void onEnter() override;
    // Also forgets a held touch: a cleaned-up widget hears no more of it.
    void cleanup() override;

    // The nearest ancestor that is a scroll view, or null.
    ScrollView* parentScrollView() const;

protected:
    Widget();
    ~Widget() override = default;

    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);

    // Calls the owner's handler (the widget stays alive while it runs).
    void report(TouchPhase phase);
    // The look changed (highlight, bright or enabled); widgets with pictures
    // pick the one to show here.
    virtual void lookChanged() {}
    void setHighlighted(bool h);

    std::shared_ptr<TouchListener> listener_;

private:
    void registerListener();

    TouchHandler handler_;
    Touch touch_;
    bool touchEnabled_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool held_ = false;
};

}  // namespace eng
