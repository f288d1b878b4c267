// The seam between the scene graph and whatever draws it. The director hands
// the running scene to a `RenderBackend` once per frame; a backend that draws
// walks the tree with `Node::visit`, which calls back into a `Canvas`. Nothing
// here knows about a window or a pixel format.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "nodes/geometry.h"
#include "textures/texture.h"

namespace eng {

class Node;
class Scene;

// A picture (or part of one) drawn into a node's local rectangle. The draw
// carries the picture itself: a node keeps showing what it was given after
// the texture cache dropped or replaced that name.
struct ImageDraw {
    TexturePtr texture;    // never null in a draw handed to a canvas
    Rect source;           // pixels of the picture, origin top-left
    Rect dest;             // node space
    bool rotated = false;  // source stored turned 90 degrees (atlas frames)
    bool flipX = false;
    Color4 tint;           // colour and displayed opacity
};

// A text drawn into a node's local box.
struct TextDraw {
    std::string text;      // UTF-8
    std::string font;      // font file path
    float fontSize = 0;
    Rect dest;             // node space
    int hAlign = 0;        // -1 left, 0 centre, 1 right
    int vAlign = 0;        // -1 bottom, 0 centre, 1 top
    bool wrap = false;
    Color4 colour;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void fillRect(const Affine& toWorld, const Rect& local, Color4 colour) = 0;
    virtual void drawImage(const Affine& toWorld, const ImageDraw& image) = 0;
    virtual void drawText(const Affine& toWorld, const TextDraw& text) = 0;
    // Clips what follows to a rectangle in world (design) units, nested.
    virtual void pushClip(const Rect& world) = 0;
    virtual void popClip() = 0;
};

struct FrameInfo {
    uint64_t frame = 0;
    Size visibleSize;      // design units
    Size pixelSize;        // of the target (window or offscreen picture)
    // A whole-screen colour drawn over the scene (scene fades); alpha 0 = none.
    Color4 overlay{0, 0, 0, 0};
    // Nodes drawn over everything, the fade included (the host's toasts); they
    // belong to no scene, so a scene change leaves them. May be null.
    Node* top = nullptr;
};

// Design units to pixels, written down once. The visible area is fitted whole
// into the target with one factor for both axes (pixels per unit) and centred:
// where the target's shape differs from the visible area's (a desktop window
// of any shape showing the 960 x 640 design), bars are left on two sides.
// Under the fixed-width policy the shapes agree and there are no bars. Design y
// runs up from the bottom-left, pixel y down from the top-left. The window's
// mouse goes back through `toDesign`.
struct PixelMapping {
    float scale = 1;         // pixels per design unit
    float pixelHeight = 0;
    float offsetX = 0;       // the bar left of the visible area, pixels
    float offsetY = 0;       // the bar above it (and below), pixels

    static PixelMapping of(Size visibleSize, Size pixelSize) {
        PixelMapping m;
        m.pixelHeight = pixelSize.height;
        if (!(visibleSize.width > 0) || !(visibleSize.height > 0)) return m;
        float sx = pixelSize.width / visibleSize.width, sy = pixelSize.height / visibleSize.height;
        m.scale = std::min(sx, sy);
        // Bars under half a pixel are rounding, not a different shape.
        float barX = (pixelSize.width - visibleSize.width * m.scale) / 2;
        float barY = (pixelSize.height - visibleSize.height * m.scale) / 2;
        m.offsetX = barX >= 0.5f ? barX : 0;
        m.offsetY = barY >= 0.5f ? barY : 0;
        return m;
    }
    Vec2 toPixels(Vec2 design) const {
        return {offsetX + design.x * scale, pixelHeight - offsetY - design.y * scale};
    }
    Vec2 toDesign(Vec2 pixel) const { return {(pixel.x - offsetX) / scale, (pixelHeight - offsetY - pixel.y) / scale}; }
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Called once per frame, after the frame's updates; scene may be null.
    virtual void renderFrame(Scene* scene, const FrameInfo& info) = 0;
};

// Draws nothing; counts frames.
class NullBackend : public RenderBackend {
public:
    void renderFrame(Scene*, const FrameInfo& info) override { ++frames_; last_ = info; }
    uint64_t frames() const { return frames_; }
    const FrameInfo& lastFrame() const { return last_; }

private:
    uint64_t frames_ = 0;
    FrameInfo last_;
};

// Keeps a list of what would be drawn, in world units; for tests of draw order,
// clipping and looks.
class RecordingCanvas : public Canvas {
public:
    struct Command {
        enum class Kind { Rect, Image, Text, PushClip, PopClip } kind;
        Rect world;            // bounds in world units (the clip for PushClip)
        Color4 colour;         // fill, tint or text colour
        std::string what;      // texture key or text
    };
    void fillRect(const Affine& toWorld, const Rect& local, Color4 colour) override;
    void drawImage(const Affine& toWorld, const ImageDraw& image) override;
    void drawText(const Affine& toWorld, const TextDraw& text) override;
    void pushClip(const Rect& world) override;
    void popClip() override;

    std::vector<Command> commands;
};

// Visits the scene into a RecordingCanvas every frame; `last` holds the latest.
class RecordingBackend : public RenderBackend {
public:
    void renderFrame(Scene* scene, const FrameInfo& info) override;
    RecordingCanvas last;
    FrameInfo lastInfo;
    uint64_t frames = 0;
};

}  // namespace eng
