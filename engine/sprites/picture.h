// What a sprite or a widget shows: a whole picture file or one atlas frame,
// resolved once into the texture and the place in it. An empty Picture shows
// nothing and has no size.
#pragma once

#include <string>

#include "core/render.h"
#include "nodes/geometry.h"
#include "textures/frame_cache.h"
#include "textures/texture.h"

namespace eng {

// Where a picture name is looked up: a picture file (through the texture cache
// and the search paths) or a frame of a loaded atlas (the frame cache).
enum class PictureSource { File, Frame };

struct Picture {
    std::string name;        // as asked for; "" for none
    PictureSource source = PictureSource::File;
    TexturePtr texture;
    SpriteFramePtr frame;    // set for atlas frames
    Rect rect;               // upright size at its place in the picture (see SpriteFrame)
    bool rotated = false;
    Vec2 offset;             // trim offset, y up
    Size size;               // untrimmed size: the content size it gives

    bool empty() const { return texture == nullptr; }

    // Empty (with a log line naming it) when the file or frame is missing; an
    // empty name gives an empty picture without a log line.
    static Picture load(const std::string& name, PictureSource source);
    static Picture fromFile(const std::string& name) { return load(name, PictureSource::File); }
    static Picture fromFrame(const std::string& name) { return load(name, PictureSource::Frame); }
    static Picture fromFrame(SpriteFramePtr frame);
    static Picture fromTexture(TexturePtr texture);

    // Where the picture's pixels land in a node whose content size is `content`
    // (trimmed frames sit at their offset; a content size other than the
    // picture's stretches it).
    Rect placeIn(Size content) const;

    // The draw of the whole picture into `content`, or of the part of it that
    // lies inside `visible` (node space; a progress bar shows part of its
    // picture). `ok` is false when nothing of it is visible.
    ImageDraw draw(Size content, bool flipX, Color4 tint) const;
    ImageDraw drawPart(Size content, const Rect& visible, bool flipX, Color4 tint, bool* ok) const;

    // Draws the picture at its own size, centred in a box of size `box` (how
    // buttons and menu items show their looks). Nothing for an empty picture.
    void drawCentred(Canvas& canvas, const Affine& toWorld, Size box, Color4 tint) const;
};

// Colour times opacity as a draw tint.
inline Color4 tintOf(Color3 colour, uint8_t opacity) { return {colour.r, colour.g, colour.b, opacity}; }

}  // namespace eng
