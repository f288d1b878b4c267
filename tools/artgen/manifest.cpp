/*
 * Turns manifest text into a list of entries and answers lookups on the result. Each line is split
 * into fields, checked according to its first word, built into a base entry, and then copied once
 * for each name its range yields. Two things carry over from line to line: the current atlas,
 * which later frames join, and the table of names already seen. Parsing stops at the first bad
 * line and gives back no manifest, only an error text with the line number.
 */
#include "manifest.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace art {

namespace {

// Indexed directly by the range value, so the table must cover 0 to 10 without gaps.
const char* const kChineseNumbers[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

// Splits a line into fields; "quoted" fields keep their blanks and take the
// escapes \n, \t, \" and \\. A '#' that begins a field and is followed by a
// blank (or ends the line) starts a comment; "#1f6e4a" is a field.
bool splitFields(const std::string& line, std::vector<std::string>& out, std::string& error) {
    // Reads `number` by reference, so the message carries the line being parsed at the moment of
    // the call. The nullopt it returns lets a caller write `return fail(...)`.
    out.clear();
    std::size_t i = 0;
    // Quotes may open in the middle of a field: glyphs="0 1" comes out as the single field
    // glyphs=0 1. A bare "" still yields an empty field, because the push happens whatever the
    // field holds.
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        if (line[i] == '#' && (i + 1 >= line.size() || std::isspace(static_cast<unsigned char>(line[i + 1])))) break;
        std::string field;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            if (line[i] == '"') {
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    char c = line[i++];
                    if (c == '"') {
                        closed = true;
                        break;
                    }
                    if (c == '\\' && i < line.size()) {
                        char e = line[i++];
                        field += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    } else {
                        field += c;
                    }
                }
                if (!closed) {
                    error = "unclosed quote";
                    return false;
                }
            } else {
                field += line[i++];
            }
        }
        out.push_back(field);
    }
    return true;
}

// Accepts WxH with both sides from 1 to 8192. The first number must stop exactly at the 'x' and
// the second at the end of the string, so "64x32" gives 64 and 32 while "64x32px" is refused. `w`
// and `h` are written only on success.
bool parseSize(const std::string& s, int& w, int& h) {
    std::size_t x = s.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
    char* end = nullptr;
    long a = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + x) return false;
    long b = std::strtol(s.c_str() + x + 1, &end, 10);
    if (*end != '\0' || a <= 0 || b <= 0 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // Steps past the inserted text, so a replacement that contains `from` is not replaced again.
    for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
    return s;
}

// "{a..b}" in a name: the range and the text around it.
bool findRange(const std::string& name, std::size_t& at, std::size_t& len, int& from, int& to) {
    std::size_t open = name.find('{');
    if (open == std::string::npos) return false;
    std::size_t close = name.find('}', open);
    std::size_t dots = name.find("..", open);
    if (close == std::string::npos || dots == std::string::npos || dots > close) return false;
    from = std::atoi(name.substr(open + 1, dots - open - 1).c_str());
    to = std::atoi(name.substr(dots + 2, close - dots - 2).c_str());
    at = open;
    len = close - open + 1;
    // A range yields at most 1000 names: {0..999} passes, {0..1000} does not.
    return from <= to && to - from < 1000;
}

}  // namespace

// A missing or empty attribute gives the fallback, but text that is not a number gives 0, as atoi
// does.
int Entry::attrInt(const std::string& key, int fallback) const {
    auto it = attrs.find(key);
    if (it == attrs.end() || it->second.empty()) return fallback;
    return std::atoi(it->second.c_str());
}

// The pointers refer to elements of `entries`, in manifest order, and must not be used after that
// container changes or goes away.
std::vector<const Entry*> Manifest::of(Kind kind) const {
    std::vector<const Entry*> out;
    for (const auto& e : entries)
        if (e.kind == kind) out.push_back(&e);
    return out;
}

const Entry* Manifest::find(Kind kind, const std::string& name) const {
    for (const auto& e : entries)
        if (e.kind == kind && e.name == name) return &e;
    return nullptr;
}

// A key set to an empty value returns that empty value, not the fallback.
std::string Manifest::styleOf(const std::string& key, const std::string& fallback) const {
    auto it = style.find(key);
    return it == style.end() ? fallback : it->second;
}

std::optional<Manifest> parseManifest(const std::string& text, std::string& error) {
    Manifest m;
    std::istringstream in(text);
    std::string line, atlas;
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    std::map<std::string, int> seen;   // kind:name -> line
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> f;
        std::string why;
        if (!splitFields(line, f, why)) return fail(why);
        if (f.empty()) continue;
        const std::string& word = f[0];
        if (word == "style") {
            if (f.size() < 3) return fail("style needs a key and a value");
            std::string value = f[2];
            // Unquoted words are joined with single blanks, so a value of several words works
            // without quotes. A later line with the same key replaces the value.
            for (std::size_t i = 3; i < f.size(); ++i) value += " " + f[i];
            m.style[f[1]] = value;
            continue;
        }
        if (word == "atlas") {
            if (f.size() != 2) return fail("atlas needs one name");
            atlas = f[1];
            for (const auto& a : m.atlases)
                if (a == atlas) return fail("atlas '" + atlas + "' given twice");
            m.atlases.push_back(atlas);
            continue;
        }
        Entry base;
        base.line = number;
        std::size_t firstAttr = 2;
        if (word == "frame" || word == "file") {
            if (f.size() < 4) return fail(word + " needs a name, a size and a role");
            base.kind = word == "frame" ? Kind::Frame : Kind::File;
            if (!parseSize(f[2], base.width, base.height)) return fail("bad size '" + f[2] + "'");
            base.role = f[3];
            firstAttr = 4;
            if (base.kind == Kind::Frame) {
                // A frame belongs to the nearest atlas line above it; a file entry keeps no atlas.
                if (atlas.empty()) return fail("frame outside an atlas");
                base.atlas = atlas;
            }
        } else if (word == "charmap") {
            base.kind = Kind::CharMap;
            base.role = "digits";
        } else if (word == "font") {
            base.kind = Kind::Font;
        } else if (word == "sound") {
            if (f.size() < 3) return fail("sound needs a name and a kind");
            base.kind = Kind::Sound;
            base.role = f[2];
            if (base.role != "voice" && base.role != "effect" && base.role != "music")
                return fail("sound kind must be voice, effect or music");
            firstAttr = 3;
        } else if (word == "text" || word == "names") {
            if (f.size() != 3) return fail(word + " needs a key and one quoted value");
            base.kind = word == "text" ? Kind::Text : Kind::Names;
            base.text = f[2];
            firstAttr = 3;
        } else {
            return fail("unknown entry '" + word + "'");
        }
        // The charmap and font branches have not checked the field count, and f[1] is read below.
        if (f.size() < 2) return fail(word + " needs a name");
        for (std::size_t i = firstAttr; i < f.size(); ++i) {
            std::size_t eq = f[i].find('=');
            if (eq == std::string::npos || eq == 0) return fail("expected key=value, got '" + f[i] + "'");
            // Splits at the first '=', so the value may contain more of them. A repeated key keeps
            // its last value.
            base.attrs[f[i].substr(0, eq)] = f[i].substr(eq + 1);
        }
        // These checks wait until the attributes are gathered, since a charmap takes its width and
        // height from cell= and not from a field of its own.
        if (base.kind == Kind::CharMap) {
            if (!parseSize(base.attr("cell"), base.width, base.height)) return fail("charmap needs cell=WxH");
            if (base.attr("first").size() != 1) return fail("charmap needs first=C (one character)");
            if (base.attr("glyphs").empty()) return fail("charmap needs glyphs=\"...\"");
        }
        if (base.kind == Kind::Font && base.attr("from").empty()) return fail("font needs from=PATH");

        const std::string& name = f[1];
        std::size_t at = 0, len = 0;
        int from = 0, to = -1;
        std::vector<std::pair<std::string, int>> names;
        if (findRange(name, at, len, from, to)) {
            for (int v = from; v <= to; ++v)
                names.emplace_back(name.substr(0, at) + std::to_string(v) + name.substr(at + len), v);
            // "card{1..3}" gives the names card1, card2 and card3, which all share the pattern
            // "card%d".
            base.pattern = name.substr(0, at) + "%d" + name.substr(at + len);
        } else {
            // The -1 marks a name without a range, which leaves $v and $cn in its attributes
            // untouched.
            names.emplace_back(name, -1);
            base.pattern = name;
        }
        for (const auto& [n, v] : names) {
            Entry e = base;
            e.name = n;
            if (v >= 0) {
                // With v = 3, $v becomes "3" and $cn becomes "三"; from 11 on both give plain
                // digits.
                std::string cn = v <= 10 ? kChineseNumbers[v] : std::to_string(v);
                for (auto& [k, val] : e.attrs)
                    val = replaceAll(replaceAll(val, "$cn", cn), "$v", std::to_string(v));
            }
            // The kind is part of the key, so a frame and a file may share a name. Checking after
            // expansion also catches a plain "card2" that collides with "card{1..3}".
            std::string key = std::to_string(static_cast<int>(e.kind)) + ":" + n;
            if (seen.count(key)) return fail("'" + n + "' given twice (first on line " + std::to_string(seen[key]) + ")");
            seen[key] = number;
            m.entries.push_back(std::move(e));
        }
    }
    return m;
}

// Fails by itself only when the file cannot be opened; other errors come from the parser. Binary
// mode leaves a '\r' at line ends, which the field splitter skips as a blank.
std::optional<Manifest> readManifest(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parseManifest(ss.str(), error);
}

// Splits UTF-8 text into characters by the lead byte: in "0元", 0x30 takes one byte and 0xE5 takes
// three, giving two glyphs. A sequence cut short at the end yields the bytes that remain.
std::vector<std::string> glyphsOf(const Entry& charmap) {
    std::vector<std::string> out;
    const std::string s = charmap.attr("glyphs");
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Uses the expanded name, so "hit{1..2}" leads to hit1.mp3 and hit2.mp3.
std::string soundFile(const Entry& sound) { return sound.name + ".mp3"; }

}  // namespace art
