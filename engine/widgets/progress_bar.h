// A bar-type progress node over a sprite's picture: it shows the part of the
// picture that the percentage uncovers.
//
// Per axis, `changeRate` 1 makes the shown part grow with the percentage and 0
// shows the whole extent; `midpoint` is where the growth starts (0 the left or
// bottom end, 1 the right or top end, 0.5 the middle). So midpoint (0, y) with
// rate (1, 0) fills from the left, midpoint (x, 0) with rate (0, 1) from the
// bottom. The percentage is a float clamped to 0..100. The node takes the
// sprite's content size, is anchored at its centre, and may have children of its
// own (the sprite itself is held, not added as a child).
#pragma once

#include "nodes/node.h"
#include "sprites/sprite.h"

namespace eng {

class ProgressBar : public Node {
public:
    ProgressBar();
    // Null sprite: an empty bar without size (and a log line).
    static ProgressBar* create(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* sprite() const { return sprite_.get(); }

    void setPercentage(float percent);
    float percentage() const { return percent_; }
    void setMidpoint(Vec2 midpoint);
    Vec2 midpoint() const { return midpoint_; }
    void setChangeRate(Vec2 rate);
    Vec2 changeRate() const { return rate_; }

    // The shown part as fractions of the content (0..1, y up).
    Rect shownFraction() const;
    // The same in the node's own space.
    Rect shownRect() const;

    void draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) override;

protected:
    ~ProgressBar() override = default;

private:
    Ref<Sprite> sprite_;
    float percent_ = 0;
    Vec2 midpoint_{0, 0};
    Vec2 rate_{1, 0};
};

}  // namespace eng
