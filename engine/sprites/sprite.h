// A node that shows a picture file or an atlas frame at its natural size.
//
// Sprites are anchored at their centre. A missing picture or frame never fails:
// the sprite is made (or becomes) empty, with no size, and a debug line names
// what was missing. The picture can be changed at any time; the content size
// follows it.
#pragma once

#include <string>

#include "nodes/node.h"
#include "sprites/picture.h"

namespace eng {

class Sprite : public Node {
public:
    Sprite();

    static Sprite* create();                                     // empty; give it a frame later
    static Sprite* create(const std::string& pictureFile);
    static Sprite* createWithFrameName(const std::string& frameName);
    static Sprite* createWithFrame(SpriteFramePtr frame);
    static Sprite* createWithTexture(TexturePtr texture);
    static Sprite* create(const std::string& name, PictureSource source);

    // Each answers whether the picture was found; when not, the sprite is empty.
    bool setPicture(const std::string& pictureFile);
    bool setFrame(const std::string& frameName);
    bool setFrame(SpriteFramePtr frame);
    bool setTexture(TexturePtr texture);
    bool setPicture(const std::string& name, PictureSource source);
    void setPicture(const Picture& picture);
    void clearPicture();

    const Picture& picture() const { return picture_; }
    bool hasPicture() const { return !picture_.empty(); }
    // The frame or file name shown ("" when empty).
    const std::string& pictureName() const;

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    bool isFlippedX() const { return flipX_; }

    void draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) override;

protected:
    ~Sprite() override = default;

private:
    Picture picture_;
    bool flipX_ = false;
};

}  // namespace eng
