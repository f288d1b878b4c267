/*
 * Turns touches into a whole percent and draws the slider from it. The listener set up by the base
 * widget calls the touch steps, which map the finger's world point to the slider's own space and
 * then to a percent. That percent is the only position kept: the thumb's place and the width of
 * the progress picture are worked out from it at each use. Handlers run in the middle of these
 * steps and may remove the slider, so later work first asks whether the touch is still held.
 */
#include "widgets/slider.h"

#include <algorithm>
#include <cmath>

namespace eng {

Slider* Slider::create() { return eng::create<Slider>(); }

Slider* Slider::create(PictureSource source, const std::string& bar, const std::string& thumb,
                       const std::string& progress) {
    Slider* s = create();
    if (!s) return nullptr;
    s->loadBarPicture(source, bar);
    s->loadThumbPictures(source, thumb);
    s->loadProgressPicture(source, progress);
    return s;
}

void Slider::loadBarPicture(PictureSource source, const std::string& name) {
    bar_ = Picture::load(name, source);
    setContentSize(bar_.empty() ? Size() : bar_.size);
}

void Slider::loadThumbPictures(PictureSource source, const std::string& normal, const std::string& pressed,
                               const std::string& disabled) {
    thumbNormal_ = Picture::load(normal, source);
    thumbPressed_ = Picture::load(pressed, source);
    thumbDisabled_ = Picture::load(disabled, source);
}

void Slider::loadProgressPicture(PictureSource source, const std::string& name) {
    progress_ = Picture::load(name, source);
}

void Slider::setPercent(int percent) { percent_ = std::clamp(percent, 0, 100); }

int Slider::percentAt(Vec2 local) const {
    float w = contentSize().width;
    // The negated test also turns away a NaN width, which `w <= 0` would let through to the
    // division.
    if (!(w > 0)) return 0;
    // At width 300, x = 100 gives 33.3 and so 33, while x = -20 gives -7 and is clamped to 0.
    double p = std::round(static_cast<double>(local.x) / w * 100.0);
    // A clamp passes NaN on, and casting that to int is undefined.
    if (!std::isfinite(p)) return 0;
    return static_cast<int>(std::clamp(p, 0.0, 100.0));
}

Vec2 Slider::thumbCentre() const {
    Size s = contentSize();
    return {s.width * static_cast<float>(percent_) / 100.0f, s.height / 2};
}

const Picture& Slider::thumbPicture() const {
    // The disabled look wins over the pressed one; a state without its own picture falls through
    // to the normal thumb.
    if ((!isBright() || !isEnabled()) && !thumbDisabled_.empty()) return thumbDisabled_;
    if (isHighlighted() && !thumbPressed_.empty()) return thumbPressed_;
    return thumbNormal_;
}

bool Slider::overSlider(Vec2 world) const {
    if (hitTest(world)) return true;
    // The thumb may stand out of the bar; touches on it count.
    const Picture& t = thumbPicture();
    if (t.empty()) return false;
    Vec2 local = convertToNodeSpace(world);
    Vec2 c = thumbCentre();
    return Rect(c.x - t.size.width / 2, c.y - t.size.height / 2, t.size.width, t.size.height).contains(local);
}

void Slider::followFinger(Vec2 world) {
    int p = percentAt(convertToNodeSpace(world));
    // The new percent is stored before the event goes out, so the handler reads the new value.
    if (p == percent_) return;
    percent_ = p;
    send(Event::PercentChanged);
}

void Slider::send(Event e) {
    if (!events_) return;
    Ref<Slider> keep(this);
    EventHandler h = events_;
    h(this, e);
}

bool Slider::onTouchBegan(const Touch& touch) {
    Vec2 at = touch.location;
    if (!(isRunning() && isTouchEnabled() && isEnabled() && isVisibleInTree() && overSlider(at) && !isClippedOut(at)))
        return false;
    setHighlighted(true);
    report(TouchPhase::Began);
    // The handler just called may have cleaned the slider up, which clears the held flag.
    if (isTouchHeld()) followFinger(at);
    return true;
}

void Slider::onTouchMoved(const Touch& touch) {
    followFinger(touch.location);
    if (!isTouchHeld()) return;   // removed or taken in the handler
    report(TouchPhase::Moved);
}

void Slider::onTouchEnded(const Touch& touch) {
    // Measured before the highlight drops, because the thumb's touch area follows the picture
    // shown, and the pressed one may differ in size.
    bool inside = overSlider(touch.location) && !isClippedOut(touch.location);
    setHighlighted(false);
    report(inside ? TouchPhase::Ended : TouchPhase::Cancelled);
    send(inside ? Event::Ended : Event::Cancelled);
}

void Slider::onTouchCancelled(const Touch& touch) {
    Widget::onTouchCancelled(touch);
    send(Event::Cancelled);
}

void Slider::draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) {
    Color4 tint = tintOf(color(), opacity);
    Size s = contentSize();
    if (!bar_.empty()) canvas.drawImage(toWorld, bar_.draw(s, false, tint));
    if (!progress_.empty() && percent_ > 0) {
        bool ok = false;
        // At width 200 and 25 percent the shown part is 50 wide.
        Rect shown(0, 0, s.width * static_cast<float>(percent_) / 100.0f, s.height);
        ImageDraw d = progress_.drawPart(s, shown, false, tint, &ok);
        if (ok) canvas.drawImage(toWorld, d);
    }
    const Picture& t = thumbPicture();
    if (!t.empty()) {
        ImageDraw d = t.draw(t.size, false, tint);
        Vec2 c = thumbCentre();
        d.dest.origin += Vec2(c.x - t.size.width / 2, c.y - t.size.height / 2);
        canvas.drawImage(toWorld, d);
    }
}

}  // namespace eng
