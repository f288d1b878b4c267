/*
 * Computes which part of a sprite's picture to show from a percentage, a midpoint and a change
 * rate, and draws only that part. The setters bring their input into range, so the geometry needs
 * no checks of its own. Each draw goes from fractions to a rectangle in node space and then to a
 * cut of the picture.
 */
#include "widgets/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "services/log.h"

namespace eng {

namespace {
// Clamping alone would let NaN through. Infinity also becomes 0, not 1.
float unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

ProgressBar::ProgressBar() { setAnchorPoint({0.5f, 0.5f}); }

ProgressBar* ProgressBar::create(Sprite* sprite) {
    ProgressBar* bar = eng::create<ProgressBar>();
    if (bar) bar->setSprite(sprite);
    return bar;
}

void ProgressBar::setSprite(Sprite* sprite) {
    if (!sprite) logf(LogPriority::Debug, "progress", "progress bar without a sprite");
    sprite_ = sprite;
    // The size is copied here, so a later resize of the sprite is not followed until the sprite is
    // set again.
    setContentSize(sprite ? sprite->contentSize() : Size());
}

void ProgressBar::setPercentage(float percent) {
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
}

void ProgressBar::setMidpoint(Vec2 midpoint) { midpoint_ = {unit(midpoint.x), unit(midpoint.y)}; }

void ProgressBar::setChangeRate(Vec2 rate) { rate_ = {unit(rate.x), unit(rate.y)}; }

Rect ProgressBar::shownFraction() const {
    float alpha = percent_ / 100.0f;
    auto axis = [&](float mid, float rate, float& lo, float& hi) {
        // With rate 0.5, midpoint 0.5 and 40 percent, `shown` is 0.5 * 0.4 + 0.5 = 0.7, and the
        // part runs from 0.15 to 0.85.
        float shown = rate * alpha + (1 - rate);
        lo = mid * (1 - shown);
        hi = lo + shown;
    };
    float x0, x1, y0, y1;
    axis(midpoint_.x, rate_.x, x0, x1);
    axis(midpoint_.y, rate_.y, y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect ProgressBar::shownRect() const {
    Rect f = shownFraction();
    Size s = contentSize();
    return {f.minX() * s.width, f.minY() * s.height, f.size.width * s.width, f.size.height * s.height};
}

void ProgressBar::draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) {
    if (!sprite_ || !sprite_->hasPicture()) return;
    Rect shown = shownRect();
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    bool ok = false;
    // Colour and horizontal flip are read from the sprite on each draw; the opacity is the one
    // passed to this bar.
    Color3 c = sprite_->color();
    ImageDraw d = sprite_->picture().drawPart(contentSize(), shown, sprite_->isFlippedX(), tintOf(c, opacity), &ok);
    if (ok) canvas.drawImage(toWorld, d);
}

}  // namespace eng
