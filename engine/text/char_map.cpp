/*
 * Maps character codes to the cells of a grid laid over a picture. make() counts the whole cells,
 * indexOf() checks a code against that count, and glyph() turns the index into a rectangle in
 * pixels.
 */
#include "text/char_map.h"

namespace eng {

CharMap CharMap::make(int pictureWidth, int pictureHeight, int cellWidth, int cellHeight, int first) {
    CharMap m;
    m.cellWidth = cellWidth;
    m.cellHeight = cellHeight;
    m.first = first;
    if (cellWidth > 0 && cellHeight > 0 && pictureWidth > 0 && pictureHeight > 0) {
        // Integer division drops a partial cell at the edge: 100 pixels with cells of 16 give 6
        // columns.
        m.columns = pictureWidth / cellWidth;
        m.rows = pictureHeight / cellHeight;
    }
    return m;
}

int CharMap::indexOf(uint32_t character) const {
    // In 64 bits: a code point minus a negative or large `first` cannot wrap.
    int64_t index = static_cast<int64_t>(character) - static_cast<int64_t>(first);
    if (index < 0 || index >= static_cast<int64_t>(glyphCount())) return -1;
    return static_cast<int>(index);
}

std::optional<Rect> CharMap::glyph(uint32_t character) const {
    int index = indexOf(character);
    if (index < 0) return std::nullopt;
    // An empty grid has already returned, so `columns` is not zero here. With 16 columns, index 20
    // is column 4 of row 1.
    int col = index % columns;
    int row = index / columns;
    return Rect(static_cast<float>(col * cellWidth), static_cast<float>(row * cellHeight),
                static_cast<float>(cellWidth), static_cast<float>(cellHeight));
}

}  // namespace eng
