/*
 * Decodes UTF-8, opens fonts through SDL_ttf, and measures and wraps text. Impl, made on first
 * use, caches the fonts by file and point size. measureLine() and lineHeight() take theirs from
 * fontFor(), which falls back to the system font, and they estimate sizes when that does not open
 * either. layout() builds its lines on these two. closeAll() closes the cached fonts, so pointers
 * obtained from font() must not be used after it.
 */
#include "text/fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "platform/file_utils.h"
#include "services/log.h"

namespace eng {

// ---- UTF-8 ----

namespace {

// Length of the well-formed sequence starting at i, or 0 when it is not one.
std::size_t sequenceLength(const std::string& s, std::size_t i, uint32_t* cp) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    if (b < 0x80) {
        *cp = b;
        return 1;
    }
    // The high bits of the first byte give the length. A continuation byte in this place matches
    // no pattern and gives 0.
    std::size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    // The mask keeps the value bits of the first byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. Example: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    uint32_t v = b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        v = (v << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not text.
    static const uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Example of an overlong form: C0 AF decodes to 0x2F, below the 0x80 that two bytes must
    // reach.
    if (v < least[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *cp = v;
    return len;
}

// The text with every invalid byte replaced by '?', so the font library only
// ever sees well-formed UTF-8.
std::string sanitised(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        uint32_t cp = 0;
        std::size_t n = sequenceLength(s, i, &cp);
        // A zero character is replaced too, because the text is passed on as a C string, which
        // would end there.
        if (n == 0 || cp == 0) {
            out.push_back('?');
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        std::size_t n = sequenceLength(text, i, &cp);
        if (n == 0) {
            out.push_back(0xFFFD);
            // Skips a single byte, so that well-formed text right after a bad byte is still
            // decoded.
            ++i;
        } else {
            out.push_back(cp);
            i += n;
        }
    }
    return out;
}

std::vector<std::size_t> utf8Boundaries(const std::string& text) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < text.size();) {
        out.push_back(i);
        uint32_t cp = 0;
        std::size_t n = sequenceLength(text, i, &cp);
        // Steps exactly as decodeUtf8() does, so there is one boundary per decoded character, plus
        // the end of the text. An "a" followed by a two-byte character gives 0, 1, 3.
        i += n == 0 ? 1 : n;
    }
    out.push_back(text.size());
    return out;
}

// ---- fonts ----

struct Fonts::Impl {
    bool ready = false;
    bool initFailed = false;
    std::map<std::pair<std::string, int>, TTF_Font*> open;   // null: tried and failed
    std::set<std::string> reported;

    bool init() {
        if (ready) return true;
        if (initFailed) return false;
        // A library that is already running is used as it is. A failed start is remembered, so it
        // is tried and logged once.
        if (TTF_WasInit() || TTF_Init() == 0) {
            ready = true;
            return true;
        }
        initFailed = true;
        logf(LogPriority::Warn, "font", "the font library does not start: %s", TTF_GetError());
        return false;
    }

    void reportOnce(const std::string& what) {
        if (reported.insert(what).second) logf(LogPriority::Debug, "font", "%s", what.c_str());
    }

    TTF_Font* openFont(const std::string& file, int points) {
        if (!init()) return nullptr;
        auto key = std::make_pair(file, points);
        auto it = open.find(key);
        if (it != open.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(file.c_str(), points);
        // A failure is stored as null as well, so a file that does not open is not tried again at
        // this size until closeAll().
        open[key] = f;
        return f;
    }

    // The font for a file at a size, falling back to the system font.
    TTF_Font* fontFor(const std::string& file, float size) {
        // Sizes round to whole points, at least 1, so 12.4 and 12 share one cached font. A size
        // that is not finite counts as 1, since lround() has no defined result for it.
        int points = std::max(1, static_cast<int>(std::lround(std::isfinite(size) ? size : 1.0f)));
        if (TTF_Font* f = openFont(file, points)) return f;
        if (file != kSystemFontFile) {
            // In strict mode this reports on every call, while reportOnce() logs each message once
            // until closeAll().
            if (strictMode()) reportMissing("font", file, " (does not open)");
            reportOnce("font file '" + file + "' does not open; using the system font");
            if (TTF_Font* f = openFont(kSystemFontFile, points)) return f;
        }
        if (strictMode()) reportMissing("font", kSystemFontFile, " (the system font)");
        reportOnce("the system font does not open; text sizes are estimated");
        return nullptr;
    }
};

Fonts& Fonts::instance() {
    static Fonts fonts;
    return fonts;
}

Fonts::Impl* Fonts::impl() {
    if (!impl_) impl_ = new Impl;
    return impl_;
}

Fonts::~Fonts() {
    closeAll();
    delete impl_;
}

void Fonts::closeAll() {
    if (!impl_) return;
    for (auto& [key, f] : impl_->open)
        if (f) TTF_CloseFont(f);
    // Clearing also forgets the failed opens, so those files get another try. The library itself
    // stays started.
    impl_->open.clear();
    impl_->reported.clear();
}

std::string Fonts::resolve(const std::string& fontName, bool systemFont) {
    if (systemFont || fontName.empty()) return kSystemFontFile;
    std::string path = FileUtils::instance().fullPath(fontName);
    if (path.empty()) {
        reportMissing("font", fontName, "; using the system font");
        return kSystemFontFile;
    }
    return path;
}

_TTF_Font* Fonts::font(const std::string& fontFile, float size) { return impl()->fontFor(fontFile, size); }

// Asks openFont() and not fontFor(), so the system font cannot stand in for the file and a failure
// is not reported as a missing font.
bool Fonts::canOpen(const std::string& fontFile, float size) {
    int points = std::max(1, static_cast<int>(std::lround(size)));
    return impl()->openFont(fontFile, points) != nullptr;
}

namespace {
float estimatedHeight(float size) { return std::ceil(std::max(1.0f, size) * 1.25f); }
}  // namespace

Size Fonts::measureLine(const std::string& fontFile, float size, const std::string& text) {
    TTF_Font* font = impl()->fontFor(fontFile, size);
    if (!font) {
        float w = 0;
        // ASCII characters count as half the size and others as the full size: at size 20, one of
        // each gives a width of 30, and the estimated height is 25.
        for (uint32_t cp : decodeUtf8(text)) w += cp < 0x80 ? size * 0.5f : size;
        return {std::ceil(w), estimatedHeight(size)};
    }
    if (text.empty()) return {0, static_cast<float>(TTF_FontHeight(font))};
    std::string clean = sanitised(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, clean.c_str(), &w, &h) != 0) return {0, static_cast<float>(TTF_FontHeight(font))};
    return {static_cast<float>(w), static_cast<float>(h)};
}

float Fonts::lineHeight(const std::string& fontFile, float size) {
    TTF_Font* font = impl()->fontFor(fontFile, size);
    if (!font) return estimatedHeight(size);
    // Takes the larger of the two, so that lines do not overlap in a font whose line skip is
    // smaller than its height.
    return static_cast<float>(std::max(TTF_FontLineSkip(font), TTF_FontHeight(font)));
}

TextLayout Fonts::layout(const std::string& fontFile, float size, const std::string& text, float wrapWidth) {
    TextLayout out;
    out.lineHeight = lineHeight(fontFile, size);
    if (text.empty()) return out;

    auto emit = [&](const std::string& line) {
        out.lines.push_back(line);
        out.widths.push_back(measureLine(fontFile, size, line).width);
    };

    std::size_t from = 0;
    for (;;) {
        // Each newline ends a paragraph, and a text that ends in one gets an empty last line:
        // "a\n" gives two lines.
        std::size_t nl = text.find('\n', from);
        std::string para = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        if (!para.empty() && para.back() == '\r') para.pop_back();

        // Written as a negation so that a NaN width, like zero or less, means no wrapping.
        if (!(wrapWidth > 0) || measureLine(fontFile, size, para).width <= wrapWidth) {
            emit(para);
        } else {
            std::vector<std::size_t> at = utf8Boundaries(para);
            std::size_t chars = at.size() - 1;
            // a and b count characters; at[] turns them into byte offsets, so a cut never falls
            // inside a multi-byte character.
            auto width = [&](std::size_t a, std::size_t b) {
                return measureLine(fontFile, size, para.substr(at[a], at[b] - at[a])).width;
            };
            auto isSpace = [&](std::size_t k) { return para[at[k]] == ' '; };
            std::size_t start = 0;
            // Each round moves `start` on by at least one character, even when that character
            // alone is wider than the wrap width, so the loop ends.
            while (start < chars) {
                // The longest run from `start` that fits; at least one character.
                std::size_t end = start + 1;
                while (end < chars && width(start, end + 1) <= wrapWidth) ++end;
                std::size_t next = end;
                if (end < chars) {
                    // Prefer to break at the last space of the run (or the one
                    // right after it) so that words stay whole.
                    for (std::size_t k = end; k > start; --k) {
                        // Looks for the first space after a word. Example: when "one tw" is what
                        // fits of "one two", end is 6 and the search goes back to k = 3, so the
                        // line is "one" and the next one starts at "two". Without such a space the
                        // run is cut where it stopped fitting.
                        if (isSpace(k) && !isSpace(k - 1)) {
                            end = k;
                            next = k;
                            break;
                        }
                    }
                }
                std::size_t stop = end;
                while (stop > start && isSpace(stop - 1)) --stop;
                emit(para.substr(at[start], at[stop] - at[start]));
                // The spaces at the break are skipped below, so they neither end this line nor
                // indent the next.
                start = next;
                while (start < chars && isSpace(start)) ++start;
            }
        }
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    for (float w : out.widths) out.size.width = std::max(out.size.width, w);
    out.size.height = out.lineHeight * static_cast<float>(out.lines.size());
    return out;
}

}  // namespace eng
