// Named frames of atlas pictures.
//
// An atlas is a picture plus a property list in the common "frames"/"metadata"
// layout: "frames" maps each frame name to its place in the picture, and
// "metadata" names the picture ("textureFileName") and the layout ("format").
// The four layouts in use are read:
//   0: x, y, width, height, offsetX, offsetY, originalWidth, originalHeight
//   1: frame "{{x,y},{w,h}}", offset "{x,y}", sourceSize "{w,h}"
//   2: as 1, plus rotated (bool) and sourceColorRect
//   3: textureRect, spriteOffset, spriteSourceSize, textureRotated, aliases
// Frames live in one namespace: a name added again (by any atlas) replaces the
// older frame. Removing an atlas removes the frames it still owns.
//
// A frame whose place lies partly outside its picture is cut to the picture
// (and logged); one wholly outside is skipped, so nothing ever reads outside a
// picture. Main-thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nodes/geometry.h"
#include "textures/texture.h"

namespace eng {

class PlistValue;

struct SpriteFrame {
    std::string name;
    std::string atlas;          // the property list it came from; "" when added in code
    TexturePtr texture;         // never null for a frame in the cache
    // The frame's upright size at its place in the picture (pixels, origin at
    // the top-left). A rotated frame is stored a quarter turn clockwise, so the
    // area it covers in the picture is rect.height wide and rect.width high;
    // `pictureArea` answers that area.
    Rect rect;
    bool rotated = false;
    // Trimmed frames: the centre of `rect` relative to the centre of the
    // untrimmed picture, y up.
    Vec2 offset;
    // The untrimmed size; the content size of a sprite showing the frame.
    Size originalSize;

    Rect pictureArea() const {
        return rotated ? Rect(rect.origin, Size(rect.size.height, rect.size.width)) : rect;
    }
};

using SpriteFramePtr = std::shared_ptr<const SpriteFrame>;

class FrameCache {
public:
    static FrameCache& instance();

    // Adds the frames of an atlas list found through FileUtils, with the picture
    // the list names (loaded through the TextureCache, or taken from it when
    // already there). False, with a log line, when the list or its picture is
    // missing or unreadable; nothing is added then. Adding a list that is
    // already loaded does nothing and answers true.
    bool addFramesFromFile(const std::string& plistName);
    // The same with the picture given by name.
    bool addFramesFromFile(const std::string& plistName, const std::string& textureName);
    // Adds the frames of a list already read, over `texture`.
    bool addFrames(const std::string& atlasName, const PlistValue& list, TexturePtr texture);
    // One frame made in code; it replaces a frame of that name.
    void addFrame(const std::string& name, SpriteFrame frame);

    bool isAtlasLoaded(const std::string& plistName) const;
    void removeFramesFromFile(const std::string& plistName);
    void removeFrame(const std::string& name);
    void removeAll();

    SpriteFramePtr frame(const std::string& name) const;   // null when unknown
    bool has(const std::string& name) const { return frame(name) != nullptr; }
    std::size_t count() const { return frames_.size(); }
    // The names an atlas added that are still its own.
    std::vector<std::string> framesOf(const std::string& plistName) const;

private:
    FrameCache() = default;
    std::map<std::string, SpriteFramePtr> frames_;
    std::map<std::string, std::vector<std::string>> atlases_;
};

// The number forms of the lists: "{x,y}" and "{{x,y},{w,h}}", spaces allowed.
// Empty when the text does not hold exactly the numbers the form needs.
std::optional<Vec2> parsePointText(const std::string& text);
std::optional<Size> parseSizeText(const std::string& text);
std::optional<Rect> parseRectText(const std::string& text);

}  // namespace eng
