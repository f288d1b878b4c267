// A push button with up to three pictures: normal, pressed and disabled, all
// from picture files or all from atlas frames -- the caller always says which,
// there is no default (an empty name means none). The pressed
// picture shows while a held touch is over the button; the disabled one while
// the button is dim (not bright) or disabled. A missing picture falls back to the
// normal one. The content size is the normal picture's (else the pressed, else
// the disabled one's); each picture is drawn at its own size, centred.
// Children (captions) draw over the pictures.
#pragma once

#include <string>

#include "sprites/picture.h"
#include "widgets/widget.h"

namespace eng {

class Button : public Widget {
public:
    enum class Look { Normal, Pressed, Disabled };

    Button() = default;
    static Button* create();
    static Button* create(PictureSource source, const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");

    // Reloads all three pictures (an empty name clears that one).
    void loadPictures(PictureSource source, const std::string& normal, const std::string& pressed = "",
                      const std::string& disabled = "");
    void loadNormalPicture(PictureSource source, const std::string& name);
    void loadPressedPicture(PictureSource source, const std::string& name);
    void loadDisabledPicture(PictureSource source, const std::string& name);

    const Picture& normalPicture() const { return normal_; }
    const Picture& pressedPicture() const { return pressed_; }
    const Picture& disabledPicture() const { return disabled_; }

    Look look() const;
    // The picture drawn for the current look (may be empty).
    const Picture& shownPicture() const;

    void draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) override;

protected:
    ~Button() override = default;

private:
    void fitSize();

    Picture normal_;
    Picture pressed_;
    Picture disabled_;
};

}  // namespace eng
