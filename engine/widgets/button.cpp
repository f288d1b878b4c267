/*
 * Chooses one of three pictures from the bright, enabled and highlighted state each time the
 * button is drawn, so a state change needs no call to switch pictures. The loaders replace one or
 * all pictures and then refit the content size. Drawing goes from the look to the shown picture,
 * which is centred in that size.
 */
#include "widgets/button.h"

namespace eng {

Button* Button::create() { return eng::create<Button>(); }

Button* Button::create(PictureSource source, const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    Button* b = create();
    if (b) b->loadPictures(source, normal, pressed, disabled);
    return b;
}

void Button::loadPictures(PictureSource source, const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    normal_ = Picture::load(normal, source);
    pressed_ = Picture::load(pressed, source);
    disabled_ = Picture::load(disabled, source);
    fitSize();
}

void Button::loadNormalPicture(PictureSource source, const std::string& name) {
    normal_ = Picture::load(name, source);
    fitSize();
}

void Button::loadPressedPicture(PictureSource source, const std::string& name) {
    pressed_ = Picture::load(name, source);
    fitSize();
}

void Button::loadDisabledPicture(PictureSource source, const std::string& name) {
    disabled_ = Picture::load(name, source);
    fitSize();
}

void Button::fitSize() {
    // The choice goes by order, not by size: a 100x40 normal picture with a 120x50 pressed one
    // gives 100x40, and the pressed picture overhangs the edges.
    const Picture* basis = !normal_.empty() ? &normal_ : !pressed_.empty() ? &pressed_ : &disabled_;
    setContentSize(basis->empty() ? Size() : basis->size);
}

Button::Look Button::look() const {
    // Tested before the highlight, so a disabled button does not look pressed while a touch is
    // held on it.
    if (!isBright() || !isEnabled()) return Look::Disabled;
    return isHighlighted() ? Look::Pressed : Look::Normal;
}

const Picture& Button::shownPicture() const {
    switch (look()) {
        case Look::Disabled: return disabled_.empty() ? normal_ : disabled_;
        case Look::Pressed: return pressed_.empty() ? normal_ : pressed_;
        case Look::Normal: break;
    }
    return normal_;
}

void Button::draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) {
    shownPicture().drawCentred(canvas, toWorld, contentSize(), tintOf(color(), opacity));
}

}  // namespace eng
