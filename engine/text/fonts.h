// Fonts and text measurement, through SDL2_ttf (which needs no display).
//
// The system font -- an empty font name, or any name that is not a font file --
// is the CJK font installed from Debian, so Chinese text measures (and later
// draws) properly. A font file that cannot be found or opened falls back to the
// system font with a log line. If even the system font is missing the sizes are
// estimated from the font size, so nothing fails. Main-thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nodes/geometry.h"

struct _TTF_Font;

namespace eng {

inline constexpr const char* kSystemFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// Text cut into lines for a box.
struct TextLayout {
    std::vector<std::string> lines;
    std::vector<float> widths;   // of each line
    float lineHeight = 0;
    Size size;                   // widest line x (lines x lineHeight)
};

class Fonts {
public:
    static Fonts& instance();

    // The font file to use for a label: a TTF name resolved through FileUtils,
    // else the system font. `systemFont` true skips the file lookup (system font
    // names such as "Arial" are not files).
    std::string resolve(const std::string& fontName, bool systemFont);

    // Width and height of one line of UTF-8 text (no line breaks).
    Size measureLine(const std::string& fontFile, float size, const std::string& text);
    // Distance from one line to the next.
    float lineHeight(const std::string& fontFile, float size);

    // Lines of `text`: broken at "\n" and, when `wrapWidth` > 0, wherever a line
    // would grow wider than it -- after the last space that fits, or between two
    // characters when a word (or a run of Chinese) is wider than the box.
    TextLayout layout(const std::string& fontFile, float size, const std::string& text, float wrapWidth);

    // The open font for drawing at a size in points (the system font when the
    // file does not open); null when not even that opens.
    _TTF_Font* font(const std::string& fontFile, float size);

    // Whether the font file opens (the system font answers false when missing).
    bool canOpen(const std::string& fontFile, float size);
    // Drops the open fonts (tests).
    void closeAll();

    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

private:
    Fonts() = default;
    struct Impl;
    Impl* impl();
    Impl* impl_ = nullptr;
};

// UTF-8 helpers. Invalid bytes count as one character each.
std::vector<uint32_t> decodeUtf8(const std::string& text);
// The byte offsets where characters start, plus text.size() at the end.
std::vector<std::size_t> utf8Boundaries(const std::string& text);

}  // namespace eng
