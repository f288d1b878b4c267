/*
 * Keeps one Picture and draws it over the node's content size. The setters that take a name, a
 * frame or a texture build a Picture and pass it to setPicture(const Picture&), which alone stores
 * it and resizes the node; they then answer from hasPicture().
 */
#include "sprites/sprite.h"

#include "services/log.h"

namespace eng {

namespace {
// pictureName() returns a reference, so its empty case needs a string that outlives the call.
const std::string kNoName;
}  // namespace

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite* Sprite::create() { return eng::create<Sprite>(); }

Sprite* Sprite::create(const std::string& pictureFile) { return create(pictureFile, PictureSource::File); }

Sprite* Sprite::createWithFrameName(const std::string& frameName) { return create(frameName, PictureSource::Frame); }

Sprite* Sprite::create(const std::string& name, PictureSource source) {
    Sprite* s = create();
    if (s) s->setPicture(name, source);
    return s;
}

Sprite* Sprite::createWithFrame(SpriteFramePtr frame) {
    Sprite* s = create();
    if (s) s->setFrame(std::move(frame));
    return s;
}

Sprite* Sprite::createWithTexture(TexturePtr texture) {
    Sprite* s = create();
    if (s) s->setTexture(std::move(texture));
    return s;
}

bool Sprite::setPicture(const std::string& pictureFile) { return setPicture(pictureFile, PictureSource::File); }

bool Sprite::setFrame(const std::string& frameName) { return setPicture(frameName, PictureSource::Frame); }

bool Sprite::setPicture(const std::string& name, PictureSource source) {
    if (name.empty()) logf(LogPriority::Debug, "sprite", "empty picture name");
    setPicture(Picture::load(name, source));
    return hasPicture();
}

bool Sprite::setFrame(SpriteFramePtr frame) {
    if (!frame) logf(LogPriority::Debug, "sprite", "no frame given");
    setPicture(Picture::fromFrame(std::move(frame)));
    return hasPicture();
}

bool Sprite::setTexture(TexturePtr texture) {
    if (!texture) logf(LogPriority::Debug, "sprite", "no texture given");
    setPicture(Picture::fromTexture(std::move(texture)));
    return hasPicture();
}

void Sprite::setPicture(const Picture& picture) {
    picture_ = picture;
    // Runs on every change of picture, so a content size set by hand lasts only until the next
    // one, including the next frame of a FrameAnimation.
    setContentSize(picture_.empty() ? Size() : picture_.size);
}

void Sprite::clearPicture() { setPicture(Picture()); }

// A picture that failed to load still holds the name asked for, so the test is on the texture and
// not on the name.
const std::string& Sprite::pictureName() const { return picture_.empty() ? kNoName : picture_.name; }

void Sprite::draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) {
    if (picture_.empty()) return;
    // Passes the node's content size and not the picture's own, so a size set after the picture
    // stretches it.
    canvas.drawImage(toWorld, picture_.draw(contentSize(), flipX_, tintOf(color(), opacity)));
}

}  // namespace eng
