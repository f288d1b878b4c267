// The glyph grid of a character-map picture: cells of a fixed size, read from
// the top-left corner row by row, the first cell drawing `first` and each further
// cell the next character code. A character before `first` or past the last
// whole cell has no glyph: it takes its cell's width but draws nothing, so no
// glyph ever reaches outside the picture.
#pragma once

#include <cstdint>
#include <optional>

#include "nodes/geometry.h"

namespace eng {

struct CharMap {
    int cellWidth = 0;
    int cellHeight = 0;
    int first = 0;
    int columns = 0;   // whole cells across the picture
    int rows = 0;      // whole cells down the picture

    // Cell sizes of 0 or less make a map without glyphs.
    static CharMap make(int pictureWidth, int pictureHeight, int cellWidth, int cellHeight, int first);

    int glyphCount() const { return columns * rows; }
    // The cell index of a character, or -1 when it has none.
    int indexOf(uint32_t character) const;
    // The cell of a character in the picture (pixels, origin top-left).
    std::optional<Rect> glyph(uint32_t character) const;
};

}  // namespace eng
