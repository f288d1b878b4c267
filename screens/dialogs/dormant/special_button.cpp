#include "screens/dialogs/dormant/special_button.h"

#include "actions/actions.h"
#include "services/log.h"

namespace {
constexpr const char* kTag = "HSpecialButton";
// The breath actions carry this tag, so a new breath replaces the one running.
constexpr int kBreathTag = 9106;
}  // namespace

HSpecialButton::~HSpecialButton() = default;

HSpecialButton* HSpecialButton::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled, eng::PictureSource source) {
    auto* button = new HSpecialButton();
    if (!button->init()) return nullptr;   // collected at the end of the frame
    button->loadPictures(source, normal, pressed, disabled);
    if (button->normalPicture().empty()) {
        eng::logf(eng::LogPriority::Warn, kTag, "no picture %s: no button", normal.c_str());
        return nullptr;
    }
    button->initShape();
    return button;
}

void HSpecialButton::initShape() { setButtonType(BT_Breathing); }

void HSpecialButton::setButtonType(int type) {
    m_buttonType = type;
    // The previous kind's animation ends here, all of it: its actions, the
    // breathing repeat and a long press still pending.
    stopAllActions();
    unschedule(kBreathKey);
    unschedule(kLongKey);
    if (m_floating) {
        setPosition(m_floatRest);
        m_floating = false;
    }
    setScale(scaled(m_curScale));
    if (type == BT_Breathing)
        landscapeScale();
    else if (type == BT_Floating)
        portraitFlow();
}

void HSpecialButton::landscapeScale() { refreshSchedule(); }

void HSpecialButton::breathOnce() {
    stopActionByTag(kBreathTag);
    const float r = m_curScale;
    eng::ActionPtr breath = eng::sequence(eng::scaleTo(kBreathSeconds, scaled(r - kBreathSwing), scaled(r)),
                                          eng::scaleTo(kBreathSeconds, scaled(r + kBreathSwing), scaled(r)));
    breath->setTag(kBreathTag);
    runAction(std::move(breath));
}

void HSpecialButton::refreshSchedule() {
    if (isScheduled(kBreathKey)) unschedule(kBreathKey);
    breathOnce();
    schedule([this](float) { breathOnce(); }, 2 * kBreathSeconds, kBreathKey);
}

void HSpecialButton::portraitFlow() {
    if (!m_floating) {
        m_floatRest = position();
        m_floating = true;
    }
    runAction(eng::repeatForever(eng::sequence(eng::moveBy(kFloatSeconds, {0, kFloatHeight}),
                                               eng::moveBy(kFloatSeconds, {0, -kFloatHeight}))));
}

void HSpecialButton::moveAsJam() {
    if (isScheduled(kBreathKey)) unschedule(kBreathKey);
    stopAllActions();
    const float r = m_curScale;
    setScale(scaled(r));
    runAction(eng::sequence(eng::scaleTo(0.1, scaled(r - 0.1f)), eng::scaleTo(0.1, scaled(r + 0.1f)),
                            eng::scaleTo(0.1, scaled(r)), eng::scaleTo(0.1, scaled(r + 0.05f)),
                            eng::scaleTo(0.1, scaled(r)), eng::call([this] { refreshSchedule(); })));
}

void HSpecialButton::longSchedule() {
    if (isScheduled(kLongKey)) unschedule(kLongKey);
    scheduleOnce(
        [this](float) {
            setCurScale(kPressedScale);
            moveAsJam();
        },
        kLongPressSeconds, kLongKey);
}

float HSpecialButton::getCurScale() const { return m_curScale; }

HSpecialButton* HSpecialButton::setCurScale(float scale) {
    m_curScale = scale;
    return this;
}

void HSpecialButton::setBaseScale(float scale) {
    m_baseScale = scale;
    setScale(scaled(m_curScale));
    if (m_buttonType == BT_Breathing) refreshSchedule();
}

bool HSpecialButton::hits(eng::Vec2 world) const {
    // The box is in the parent's space: the touch is taken there too, so a
    // button on a moved or scaled parent is hit where it is drawn.
    const eng::Vec2 local = parent() ? parent()->convertToNodeSpace(world) : world;
    return boundingBox().contains(local);
}

bool HSpecialButton::onTouchBegan(const eng::Touch& touch) {
    // The pressed look and 'began' to the owner when the touch is on the button.
    const bool began = eng::Button::onTouchBegan(touch);
    const eng::Rect box = boundingBox();
    eng::logf(eng::LogPriority::Debug, kTag, "%f,%f", box.origin.x, box.origin.y);
    eng::logf(eng::LogPriority::Debug, kTag, "%f,%f", box.origin.x + box.size.width, box.origin.y + box.size.height);
    eng::logf(eng::LogPriority::Debug, kTag, "%f,%f", touch.location.x, touch.location.y);
    const bool hit = began && hits(touch.location);
    bool take = false;
    if (m_buttonType == BT_Breathing) {
        if (hit) longSchedule();
        take = hit;
    } else if (m_buttonType == BT_Floating) {
        take = hit;
    }
    if (began && !take) {
        // Told 'began' but not taking the touch: the owner hears its end now.
        setHighlighted(false);
        report(eng::TouchPhase::Cancelled);
    }
    return take;
}

void HSpecialButton::released() {
    setCurScale(1.0f);
    if (m_buttonType != BT_Breathing) return;
    if (isScheduled(kLongKey)) unschedule(kLongKey);
    moveAsJam();
}

void HSpecialButton::onTouchEnded(const eng::Touch& touch) {
    released();
    eng::Button::onTouchEnded(touch);
}

void HSpecialButton::onTouchCancelled(const eng::Touch& touch) {
    // Taken away by the system: the press ends as a release does, or the
    // button would stay shrunk with its long press pending.
    released();
    eng::Button::onTouchCancelled(touch);
}
