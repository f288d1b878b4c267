/*
 * Builds text nodes, measures their text when it changes and keeps the result for drawing. The
 * factories and the setters that affect size store their fields and then call relayout, which sets
 * the content size from the text, box and font, or from the map's cells. For font text,
 * boundedLayout cuts the lines to the limits, and drawing reuses those lines and widths without
 * measuring again. Colour and alignment take effect only at draw time, so changing them needs no
 * new layout.
 */
#include "text/label.h"

#include <algorithm>
#include <cmath>

#include "core/render.h"
#include "services/log.h"

namespace eng {

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
    fontFile_ = kSystemFontFile;
}

Label* Label::create() {
    Label* l = eng::create<Label>();
    if (l) l->relayout();
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float size, Size box,
                                   HAlign hAlign, VAlign vAlign) {
    Label* l = eng::create<Label>();
    if (!l) return nullptr;
    l->kind_ = Kind::SystemFont;
    l->fontName_ = fontName;
    l->fontFile_ = Fonts::instance().resolve(fontName, true);
    l->fontSize_ = size;
    l->box_ = box;
    l->hAlign_ = hAlign;
    l->vAlign_ = vAlign;
    l->text_ = text;
    l->relayout();
    return l;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size, Size box,
                            HAlign hAlign, VAlign vAlign) {
    Label* l = createWithSystemFont(text, fontFile, size, box, hAlign, vAlign);
    if (!l) return nullptr;
    // The label arrives here laid out with the system font. Once the font file changes those
    // widths may no longer apply, so it is laid out a second time.
    l->kind_ = Kind::TrueType;
    l->fontFile_ = Fonts::instance().resolve(fontFile, false);
    l->relayout();
    return l;
}

Label* Label::createWithCharMap(const std::string& text, const std::string& pictureFile, int cellWidth,
                                int cellHeight, int firstCharacter) {
    Label* l = eng::create<Label>();
    if (!l) return nullptr;
    l->kind_ = Kind::CharMap;
    l->fontName_ = pictureFile;
    l->fontFile_.clear();
    l->mapPicture_ = Picture::fromFile(pictureFile);
    int w = 0, h = 0;
    if (!l->mapPicture_.empty()) {
        w = l->mapPicture_.texture->width;
        h = l->mapPicture_.texture->height;
    }
    l->charMap_ = CharMap::make(w, h, cellWidth, cellHeight, firstCharacter);
    if (!l->mapPicture_.empty() && l->charMap_.glyphCount() == 0)
        logf(LogPriority::Debug, "label", "character map '%s' has no whole %dx%d cell", pictureFile.c_str(), cellWidth,
             cellHeight);
    l->text_ = text;
    l->relayout();
    return l;
}

void Label::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setTextColor(Color4 colour) { textColour_ = colour; }

void Label::setDimensions(Size box) {
    // fmax turns a negative side into 0, and a NaN as well, since it returns the operand that is a
    // number. A side of 0 means that the text decides it.
    box_ = Size(std::fmax(0.0f, box.width), std::fmax(0.0f, box.height));
    relayout();
}

void Label::setHorizontalAlignment(HAlign a) { hAlign_ = a; }
void Label::setVerticalAlignment(VAlign a) { vAlign_ = a; }

void Label::setFontSize(float size) {
    fontSize_ = size;
    relayout();
}

TextLayout Label::boundedLayout() const {
    Fonts& fonts = Fonts::instance();
    // Far more characters than any box shows are never measured.
    const std::vector<std::size_t> marks = utf8Boundaries(text_);
    // marks holds one entry more than there are characters. With 2049 characters it has 2050
    // entries, which exceeds 2049, and marks[2048] is the byte where character 2049 starts, so the
    // cut keeps 2048 whole characters.
    const bool tooLong = marks.size() > kMaxCharacters + 1;
    const std::string text = tooLong ? text_.substr(0, marks[kMaxCharacters]) + kEllipsis : text_;
    TextLayout layout = fonts.layout(fontFile_, fontSize_, text, box_.width);
    bool cut = false;
    if (layout.lines.size() > kMaxLines) {
        layout.lines.resize(kMaxLines);
        layout.widths.resize(kMaxLines);
        cut = true;
    }
    std::size_t marked = layout.lines.size();   // the line that gained an ellipsis, if any
    if ((tooLong || cut) && !layout.lines.empty()) {
        marked = layout.lines.size() - 1;
        // The last line shown says that the text goes on.
        std::string& last = layout.lines.back();
        const std::string ending = kEllipsis;
        // A text shortened above may already end in the ellipsis, which must not appear twice.
        if (last.size() < ending.size() || last.compare(last.size() - ending.size(), ending.size(), ending) != 0)
            last += ending;
    }
    const float widest = box_.width > 0 ? std::min(box_.width, kMaxLineWidth) : kMaxLineWidth;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        std::string& line = layout.lines[i];
        // Stored widths were taken before an ellipsis was added, so the marked line is measured
        // again. When no line is marked, marked equals the line count and matches no index.
        float w = i == marked ? fonts.measureLine(fontFile_, fontSize_, line).width : layout.widths[i];
        if (w > widest) {
            // The longest start of the line that fits with the ellipsis.
            const std::vector<std::size_t> at = utf8Boundaries(line);
            // Binary search over character boundaries, so no UTF-8 sequence is split. lo is the
            // longest start found to fit, or 0 untested: if not even one character fits, the line
            // becomes the ellipsis alone.
            std::size_t lo = 0, hi = at.size() - 1;
            while (lo < hi) {
                // Rounding up keeps the loop moving: with lo 3 and hi 4, mid is 4, whereas
                // rounding down would give 3 and lo = mid would repeat forever.
                const std::size_t mid = (lo + hi + 1) / 2;
                if (fonts.measureLine(fontFile_, fontSize_, line.substr(0, at[mid]) + kEllipsis).width <= widest)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            line = line.substr(0, at[lo]) + kEllipsis;
            w = fonts.measureLine(fontFile_, fontSize_, line).width;
        }
        layout.widths[i] = w;
    }
    float wide = 0;
    for (float w : layout.widths) wide = std::max(wide, w);
    layout.size = {wide, layout.lineHeight * static_cast<float>(layout.lines.size())};
    return layout;
}

void Label::relayout() {
    if (kind_ == Kind::CharMap) {
        layout_ = TextLayout();
        std::size_t n = decodeUtf8(text_).size();
        if (mapPicture_.empty() || n == 0) {
            setContentSize({});
        } else {
            setContentSize({static_cast<float>(n) * static_cast<float>(std::max(0, charMap_.cellWidth)),
                            static_cast<float>(std::max(0, charMap_.cellHeight))});
        }
        return;
    }
    layout_ = boundedLayout();
    // Each side is chosen on its own. A 200x0 box around three lines of height 20 gives 200x60.
    setContentSize({box_.width > 0 ? box_.width : layout_.size.width,
                    box_.height > 0 ? box_.height : layout_.size.height});
}

void Label::draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) {
    if (kind_ == Kind::CharMap)
        drawCharMap(canvas, toWorld, opacity);
    else
        drawText(canvas, toWorld, opacity);
}

void Label::drawText(Canvas& canvas, const Affine& toWorld, uint8_t opacity) {
    if (layout_.lines.empty()) return;
    Size content = contentSize();
    float lh = layout_.lineHeight;
    float block = lh * static_cast<float>(layout_.lines.size());
    // y runs upwards and top is the upper edge of the block. With a content height of 100 and two
    // lines of 20, it is 100 for top, 40 for bottom and 70 for centre.
    float top = vAlign_ == VAlign::Top      ? content.height
                : vAlign_ == VAlign::Bottom ? block
                                            : (content.height + block) / 2;
    Color3 tint = color();
    // The node's colour scales the text colour and drops the fraction, while alpha is rounded: 150
    // at opacity 200 gives 30127 / 255 = 118, not 117.
    Color4 colour{static_cast<uint8_t>(textColour_.r * tint.r / 255), static_cast<uint8_t>(textColour_.g * tint.g / 255),
                  static_cast<uint8_t>(textColour_.b * tint.b / 255),
                  static_cast<uint8_t>((textColour_.a * unsigned(opacity) + 127) / 255)};
    for (std::size_t i = 0; i < layout_.lines.size(); ++i) {
        float w = layout_.widths[i];
        float x = hAlign_ == HAlign::Left ? 0 : hAlign_ == HAlign::Right ? content.width - w : (content.width - w) / 2;
        // The bottom of line i lies i + 1 line heights below top. In a box 50 high with top at 50
        // and lines of 20, the third line spans -10 to 10 and is still drawn, while the fourth
        // spans -30 to -10 and is left out.
        Rect dest(x, top - lh * static_cast<float>(i + 1), w, lh);
        // In a box of fixed height, lines wholly outside it are not drawn.
        if (box_.height > 0 && (dest.maxY() <= 0 || dest.minY() >= content.height)) continue;
        if (layout_.lines[i].empty()) continue;
        TextDraw t;
        t.text = layout_.lines[i];
        t.font = fontFile_;
        t.fontSize = fontSize_;
        t.dest = dest;
        t.hAlign = -1;
        t.vAlign = 0;
        t.wrap = false;
        t.colour = colour;
        canvas.drawText(toWorld, t);
    }
}

void Label::drawCharMap(Canvas& canvas, const Affine& toWorld, uint8_t opacity) {
    if (mapPicture_.empty()) return;
    // The picture is tinted with the node's colour; the text colour plays no part in this kind.
    Color4 tint = tintOf(color(), opacity);
    float cw = static_cast<float>(charMap_.cellWidth), ch = static_cast<float>(charMap_.cellHeight);
    std::vector<uint32_t> chars = decodeUtf8(text_);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        auto cell = charMap_.glyph(chars[i]);
        if (!cell) continue;   // blank: takes its width, draws nothing
        ImageDraw d;
        d.texture = mapPicture_.texture;
        d.source = *cell;
        d.dest = Rect(cw * static_cast<float>(i), 0, cw, ch);
        d.tint = tint;
        canvas.drawImage(toWorld, d);
    }
}

}  // namespace eng
