/*
 * Resolves a name, a frame or a texture into a Picture and works out which part of the texture
 * lands where in a node. load() asks one of the two caches and hands the result to fromFrame() or
 * fromTexture(). draw() and drawCentred() both end in drawPart(), which clips the rectangle from
 * placeIn() and maps what is left back to pixels of the texture.
 */
#include "sprites/picture.h"

#include <algorithm>

#include "services/log.h"
#include "textures/texture_cache.h"

namespace eng {

Picture Picture::load(const std::string& name, PictureSource source) {
    Picture p;
    if (name.empty()) return p;
    if (source == PictureSource::Frame) {
        SpriteFramePtr f = FrameCache::instance().frame(name);
        if (!f) {
            reportMissing("frame", name);
            // The result keeps the name and source asked for, yet counts as empty because its
            // texture is null.
            Picture none;
            none.name = name;
            none.source = source;
            return none;
        }
        p = fromFrame(f);
    } else {
        TexturePtr t = TextureCache::instance().load(name);
        if (!t) {
            reportMissing("picture", name);
            Picture none;
            none.name = name;
            none.source = source;
            return none;
        }
        p = fromTexture(t);
    }
    p.name = name;
    p.source = source;
    return p;
}

Picture Picture::fromFrame(SpriteFramePtr frame) {
    Picture p;
    if (!frame || !frame->texture) return p;
    p.name = frame->name;
    p.source = PictureSource::Frame;
    p.texture = frame->texture;
    p.frame = frame;
    p.rect = frame->rect;
    p.rotated = frame->rotated;
    p.offset = frame->offset;
    p.size = frame->originalSize;
    return p;
}

Picture Picture::fromTexture(TexturePtr texture) {
    Picture p;
    if (!texture) return p;
    p.name = texture->key;
    p.source = PictureSource::File;
    p.texture = texture;
    p.rect = Rect({0, 0}, texture->size());
    p.size = texture->size();
    return p;
}

Rect Picture::placeIn(Size content) const {
    // The trimmed rectangle centred in the untrimmed one, moved by the offset.
    Rect r((size.width - rect.size.width) / 2 + offset.x, (size.height - rect.size.height) / 2 + offset.y,
           rect.size.width, rect.size.height);
    // A picture with a zero side skips the scaling, which would divide by it. Example: a 40x20
    // rect in a 100x80 picture with offset (10, 0) sits at (40, 30); in a 200x80 content it moves
    // to (80, 30) and becomes 80x20.
    if (size.width > 0 && size.height > 0 && !(content == size)) {
        float sx = content.width / size.width, sy = content.height / size.height;
        r = Rect(r.origin.x * sx, r.origin.y * sy, r.size.width * sx, r.size.height * sy);
    }
    return r;
}

ImageDraw Picture::draw(Size content, bool flipX, Color4 tint) const {
    bool ok = false;
    // The visible rectangle is so large that it clips nothing, so the whole picture is drawn.
    return drawPart(content, Rect(-1e30f, -1e30f, 2e30f, 2e30f), flipX, tint, &ok);
}

ImageDraw Picture::drawPart(Size content, const Rect& visible, bool flipX, Color4 tint, bool* ok) const {
    ImageDraw d;
    *ok = false;
    if (empty()) return d;
    d.texture = texture;
    d.rotated = rotated;
    d.flipX = flipX;
    d.tint = tint;

    Rect place = placeIn(content);
    // Flipping mirrors the picture about the middle of the content.
    if (flipX) place.origin.x = content.width - place.maxX();
    float x0 = std::max(place.minX(), visible.minX()), x1 = std::min(place.maxX(), visible.maxX());
    float y0 = std::max(place.minY(), visible.minY()), y1 = std::min(place.maxY(), visible.maxY());
    // Leaves with `ok` still false. The size test also keeps the divisions below from dividing by
    // zero.
    if (x1 <= x0 || y1 <= y0 || place.size.width <= 0 || place.size.height <= 0) return d;
    d.dest = Rect(x0, y0, x1 - x0, y1 - y0);

    // The same part as fractions of the upright picture: u from the left, v from
    // the top (the picture's rows run downwards, node space upwards).
    float u0 = (x0 - place.minX()) / place.size.width, u1 = (x1 - place.minX()) / place.size.width;
    float v0 = (place.maxY() - y1) / place.size.height, v1 = (place.maxY() - y0) / place.size.height;
    // The left part of a mirrored picture shows its right part: the fractions 0 to 0.25 become
    // 0.75 to 1.
    if (flipX) {
        float a = 1 - u1, b = 1 - u0;
        u0 = a;
        u1 = b;
    }
    // `rect` holds the upright size even for a rotated frame, so the stored width is h and the
    // stored height is w. Example for a rotated 40x20 frame: its top half (v from 0 to 0.5) is
    // read from x + 10, 10 wide and 40 high.
    float w = rect.size.width, h = rect.size.height;
    if (!rotated) {
        d.source = Rect(rect.minX() + u0 * w, rect.minY() + v0 * h, (u1 - u0) * w, (v1 - v0) * h);
    } else {
        // Stored a quarter turn clockwise: the upright top row is the stored
        // right column, the upright left column the stored top row.
        d.source = Rect(rect.minX() + (1 - v1) * h, rect.minY() + u0 * w, (v1 - v0) * h, (u1 - u0) * w);
    }
    *ok = true;
    return d;
}

void Picture::drawCentred(Canvas& canvas, const Affine& toWorld, Size box, Color4 tint) const {
    if (empty()) return;
    ImageDraw d = draw(size, false, tint);
    // Half the spare room goes on each side: a picture 40 wide in a box 100 wide moves right by
    // 30. A picture larger than the box gets a negative shift and sticks out evenly.
    d.dest.origin += Vec2((box.width - size.width) / 2, (box.height - size.height) / 2);
    canvas.drawImage(toWorld, d);
}

}  // namespace eng
