// Text nodes, anchored at their centre, whose content size follows the text.
//
// Three kinds:
//   - system font: the installed CJK font (the font name is not a file and is
//     only kept);
//   - TTF: a font file at a size, found through the search paths; a missing
//     file falls back to the system font with a log line;
//   - character map: glyphs cut from a picture in fixed cells (see CharMap);
//     every character takes one cell's width, and one outside the map is blank.
// A text label may have a box: with a box width the text wraps inside it, and
// the box's size is the content size (a box height of 0 lets the height follow
// the text). Lines align left, centre or right in the box, and the block of lines
// top, centre or bottom. Without a box the content size is the widest line by
// the number of lines.
//
// Every text raster is bounded, whatever the text: a label shows at most
// kMaxCharacters characters, kMaxLines lines and lines kMaxLineWidth wide (or
// its box's width); what is cut ends with an ellipsis. A damaged or enormous
// text (a stored name of 200,000 letters) costs no more than a screenful.
#pragma once

#include <string>

#include "nodes/node.h"
#include "sprites/picture.h"
#include "text/char_map.h"
#include "text/fonts.h"

namespace eng {

class Label : public Node {
public:
    enum class Kind { SystemFont, TrueType, CharMap };
    static constexpr float kDefaultFontSize = 24;
    static constexpr std::size_t kMaxCharacters = 2048;
    static constexpr std::size_t kMaxLines = 64;
    static constexpr float kMaxLineWidth = 2048;
    static constexpr const char* kEllipsis = "\xE2\x80\xA6";   // U+2026

    Label();

    // An empty system-font label at the default size.
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float size,
                                       Size box = {}, HAlign hAlign = HAlign::Left, VAlign vAlign = VAlign::Top);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size, Size box = {},
                                HAlign hAlign = HAlign::Left, VAlign vAlign = VAlign::Top);
    // `pictureFile` through the texture cache; a missing picture leaves the label
    // empty (no size) with a log line.
    static Label* createWithCharMap(const std::string& text, const std::string& pictureFile, int cellWidth,
                                    int cellHeight, int firstCharacter);

    void setText(const std::string& text);
    const std::string& text() const { return text_; }

    void setTextColor(Color4 colour);
    Color4 textColor() const { return textColour_; }

    void setDimensions(Size box);
    Size dimensions() const { return box_; }
    void setHorizontalAlignment(HAlign a);
    HAlign horizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(VAlign a);
    VAlign verticalAlignment() const { return vAlign_; }
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }

    Kind kind() const { return kind_; }
    // The font file the text is measured (and drawn) with.
    const std::string& fontFile() const { return fontFile_; }
    const std::string& fontName() const { return fontName_; }
    const TextLayout& layout() const { return layout_; }
    const CharMap& charMap() const { return charMap_; }
    const Picture& charMapPicture() const { return mapPicture_; }

    void draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) override;

protected:
    ~Label() override = default;

private:
    void relayout();
    TextLayout boundedLayout() const;
    void drawText(Canvas& canvas, const Affine& toWorld, uint8_t opacity);
    void drawCharMap(Canvas& canvas, const Affine& toWorld, uint8_t opacity);

    Kind kind_ = Kind::SystemFont;
    std::string text_;
    std::string fontName_;
    std::string fontFile_;
    float fontSize_ = kDefaultFontSize;
    Size box_;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    Color4 textColour_{255, 255, 255, 255};
    TextLayout layout_;

    Picture mapPicture_;
    CharMap charMap_;
};

}  // namespace eng
