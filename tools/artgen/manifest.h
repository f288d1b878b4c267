// The art manifest (resources/art-manifest.txt): every picture, atlas frame,
// character map, font, sound and text of the game, one entry a line. Read by
// the generator, which makes each entry, and by the tests, which check that
// each was made and that the screens ask for nothing else.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace art {

enum class Kind { Frame, File, CharMap, Font, Sound, Text, Names };

struct Entry {
    Kind kind = Kind::Frame;
    std::string name;      // as the game asks for it ("tao3.png", "sound/boy/men3", a text key)
    std::string pattern;   // the name with %d where the manifest wrote a {a..b} range; else the name
    std::string atlas;     // frames: the atlas they belong to
    int width = 0, height = 0;   // pictures; character maps: the cell size
    std::string role;      // frames and files: what is drawn; sounds: voice, effect or music
    std::map<std::string, std::string> attrs;
    std::string text;      // texts and names: the value
    int line = 0;

    std::string attr(const std::string& key, const std::string& fallback = "") const {
        auto it = attrs.find(key);
        return it == attrs.end() ? fallback : it->second;
    }
    int attrInt(const std::string& key, int fallback = 0) const;
};

struct Manifest {
    std::map<std::string, std::string> style;
    std::vector<std::string> atlases;   // in the order the manifest gives them
    std::vector<Entry> entries;

    std::vector<const Entry*> of(Kind kind) const;
    const Entry* find(Kind kind, const std::string& name) const;
    std::string styleOf(const std::string& key, const std::string& fallback = "") const;
};

// Reads the manifest; on a malformed line, answers nothing and puts "line N: why" in `error`.
std::optional<Manifest> readManifest(const std::string& path, std::string& error);
std::optional<Manifest> parseManifest(const std::string& text, std::string& error);

// A character map's glyph list as code points (UTF-8 decoded).
std::vector<std::string> glyphsOf(const Entry& charmap);

// The folder of a sound file under the resource root and its file name with ".mp3".
std::string soundFile(const Entry& sound);

}  // namespace art
