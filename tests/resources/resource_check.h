// Shared helpers of the resource tests: the generated folder, the manifest,
// PNG sizes and pixels, and the check of the names that screen code asks for.
#pragma once

#include <cairo.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "manifest.h"
#include "platform/file_utils.h"

namespace restest {

inline std::string artDir() { return DDZ_ART_DIR; }

inline const art::Manifest& manifest() {
    static const art::Manifest m = [] {
        std::string error;
        auto read = art::readManifest(DDZ_ART_MANIFEST, error);
        if (!read) throw std::runtime_error(error);
        return *read;
    }();
    return m;
}

// The engine looks for files as the game sets it up at launch.
inline void useGameSearchPaths() {
    eng::FileUtils& files = eng::FileUtils::instance();
    files.setResourceRoot(artDir());
    files.setSearchPaths({"ui", "raw", "sound/boy", "sound", "sound/grils"});
}

// A PNG read through cairo; empty (width 0) when it does not load.
struct Png {
    cairo_surface_t* s = nullptr;
    explicit Png(const std::string& path) {
        s = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            s = nullptr;
        }
    }
    ~Png() {
        if (s) cairo_surface_destroy(s);
    }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    int width() const { return s ? cairo_image_surface_get_width(s) : 0; }
    int height() const { return s ? cairo_image_surface_get_height(s) : 0; }
    // The pixels of a rectangle, row by row.
    std::string pixels(int x, int y, int w, int h) const {
        std::string out;
        if (!s) return out;
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int r = y; r < y + h && r < height(); ++r)
            out.append(reinterpret_cast<const char*>(data + r * stride + x * 4), static_cast<std::size_t>(w) * 4);
        return out;
    }
};

// Every resource name a screen source file writes as a string literal: names
// ending in ".png", ".plist", ".mp3" or ".ttf", printf patterns included.
inline std::vector<std::string> resourceLiterals(const std::string& source) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] != '"') continue;
        std::string text;
        std::size_t j = i + 1;
        for (; j < source.size() && source[j] != '"' && source[j] != '\n'; ++j) {
            if (source[j] == '\\' && j + 1 < source.size()) ++j;
            text += source[j];
        }
        if (j >= source.size() || source[j] != '"') break;
        i = j;
        for (const char* ext : {".png", ".plist", ".mp3", ".ttf"}) {
            std::size_t n = std::strlen(ext);
            // An ending alone (put after a name built in code) names nothing.
            if (text.size() > n && text.compare(text.size() - n, n, ext) == 0 && text.front() != '.')
                out.push_back(text);
        }
    }
    return out;
}

// Whether `name` fits a printf pattern: %d (with flags or a width) stands for
// digits, %s for any text.
inline bool fitsPattern(const std::string& pattern, std::size_t p, const std::string& name, std::size_t n) {
    if (p == pattern.size()) return n == name.size();
    if (pattern[p] == '%') {
        std::size_t q = p + 1;
        while (q < pattern.size() && (std::isdigit(static_cast<unsigned char>(pattern[q])) || pattern[q] == '.')) ++q;
        if (q < pattern.size() && (pattern[q] == 'd' || pattern[q] == 'i' || pattern[q] == 'u')) {
            for (std::size_t k = n; k < name.size() && std::isdigit(static_cast<unsigned char>(name[k])); ++k)
                if (fitsPattern(pattern, q + 1, name, k + 1)) return true;
            return false;
        }
        if (q < pattern.size() && pattern[q] == 's') {
            for (std::size_t k = n; k <= name.size(); ++k)
                if (fitsPattern(pattern, q + 1, name, k)) return true;
            return false;
        }
    }
    return n < name.size() && pattern[p] == name[n] && fitsPattern(pattern, p + 1, name, n + 1);
}

// The names the manifest makes, as a screen asks for them: frames, picture
// files and character maps by name, atlases by their ".plist", the two text
// files, fonts by name, sounds by their file name (found through the search
// paths, so without their folder).
inline std::set<std::string> askableNames(const art::Manifest& m) {
    std::set<std::string> names = {"strings.plist", "PlayerName.plist"};
    for (const auto& a : m.atlases) names.insert(a + ".plist"), names.insert(a + ".png");
    for (const auto& e : m.entries) {
        switch (e.kind) {
            case art::Kind::Frame:
            case art::Kind::File:
            case art::Kind::CharMap:
            case art::Kind::Font: names.insert(e.name); break;
            case art::Kind::Sound: {
                std::string file = art::soundFile(e);
                names.insert(file.substr(file.rfind('/') + 1));
                break;
            }
            default: break;
        }
    }
    return names;
}

// True when a literal names something the manifest makes; a printf pattern
// ("tao%d.png", "GameRoom/img_day0%d.png", "%s.plist") matches when any made
// name fits it.
inline bool isMade(const std::string& literal, const std::set<std::string>& names) {
    if (names.count(literal)) return true;
    if (literal.find('%') == std::string::npos) return false;
    for (const auto& n : names)
        if (fitsPattern(literal, 0, n, 0)) return true;
    return false;
}

// The literals of every C++ source below `dir` that name nothing the manifest
// makes, as "file: name". A missing folder has none.
inline std::vector<std::string> unknownScreenNames(const std::string& dir, const art::Manifest& m) {
    namespace fs = std::filesystem;
    std::vector<std::string> unknown;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return unknown;
    std::set<std::string> names = askableNames(m);
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string ext = it->path().extension().string();
        if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc")) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto& name : resourceLiterals(text))
            if (!isMade(name, names)) unknown.push_back(it->path().filename().string() + ": " + name);
    }
    return unknown;
}

}  // namespace restest
