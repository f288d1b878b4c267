/*
 * Turns atlas lists into shared, read-only frames that are looked up by name. Adding from a file
 * reads the list, finds its picture and hands both to addFrames, which reads each entry, fits it
 * to the picture and stores it. Two maps carry the state: one from name to frame, one from atlas
 * to the names it added. A name in the second is no proof of ownership, because another atlas or
 * code may have replaced the frame, so removal and listing also compare the frame's own atlas
 * field.
 */
#include "textures/frame_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "plist/plist.h"
#include "services/log.h"
#include "textures/texture_cache.h"

namespace eng {

namespace {

// All numbers of a "{..}" text, or false when something else is in it.
bool numbersOf(const std::string& text, std::vector<float>& out) {
    // Braces and commas become blanks, so nesting is not checked: "{{1,2},{3,4}}" and "1 2 3 4"
    // both give four numbers. Blank text succeeds with none, which is why the callers test the
    // count.
    out.clear();
    std::string s = text;
    for (char& c : s)
        if (c == '{' || c == '}' || c == ',') c = ' ';
    const char* p = s.c_str();
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        if (!*p) break;
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // No progress means a stray character. The finite test refuses "nan", "inf" and numbers
        // too large for a float.
        if (end == p || !std::isfinite(v)) return false;
        out.push_back(v);
        p = end;
    }
    return true;
}

std::string directoryOf(const std::string& name) {
    std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string withPngEnding(const std::string& name) {
    std::size_t slash = name.rfind('/');
    std::size_t dot = name.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/menu" becomes "v1.2/menu.png", while
    // "ui/menu.plist" becomes "ui/menu.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ".png";
    return name.substr(0, dot) + ".png";
}

bool hasKey(const PlistValue& dict, const char* key) { return !dict[key].isNone(); }

// One frame entry in any of the layouts; false when it is unusable.
bool readFrame(const PlistValue& entry, int format, SpriteFrame& f, std::vector<std::string>& aliases) {
    if (entry.kind() != PlistValue::Kind::Dict) return false;
    // Without a stated format the keys decide. An entry with "frame" is taken as layout 2, so that
    // its rotated flag is read; an entry with none of these keys ends in the default case.
    if (format < 0) {
        format = hasKey(entry, "textureRect") ? 3 : hasKey(entry, "frame") ? 2 : hasKey(entry, "x") ? 0 : -1;
    }
    switch (format) {
        case 0: {
            f.rect = Rect(static_cast<float>(entry["x"].asReal()), static_cast<float>(entry["y"].asReal()),
                          static_cast<float>(entry["width"].asReal()), static_cast<float>(entry["height"].asReal()));
            f.offset = Vec2(static_cast<float>(entry["offsetX"].asReal()), static_cast<float>(entry["offsetY"].asReal()));
            float ow = std::fabs(static_cast<float>(entry["originalWidth"].asReal()));
            float oh = std::fabs(static_cast<float>(entry["originalHeight"].asReal()));
            f.originalSize = Size(ow > 0 ? ow : f.rect.size.width, oh > 0 ? oh : f.rect.size.height);
            f.rotated = false;
            return true;
        }
        case 1:
        case 2: {
            auto r = parseRectText(entry["frame"].asString());
            if (!r) return false;
            f.rect = *r;
            f.rotated = format == 2 && entry["rotated"].asBool(false);
            auto src = parseSizeText(entry["sourceSize"].asString());
            f.originalSize = src ? *src : r->size;
            // An explicit offset wins. Otherwise it comes from the trimmed rectangle, with y
            // flipped: {{10,20},{40,30}} in a 100x80 source has its centre at (30,35), giving (30
            // - 50, 40 - 35) = (-20,5).
            if (auto off = parsePointText(entry["offset"].asString())) {
                f.offset = *off;
            } else if (auto colour = parseRectText(entry["sourceColorRect"].asString())) {
                // The trimmed rectangle inside the source, origin top-left.
                f.offset = Vec2(colour->midX() - f.originalSize.width / 2, f.originalSize.height / 2 - colour->midY());
            }
            return true;
        }
        case 3: {
            auto r = parseRectText(entry["textureRect"].asString());
            if (!r) return false;
            f.rect = *r;
            // spriteSize replaces only the size, and must do so before the source size is read,
            // whose fallback is the final frame size.
            if (auto sz = parseSizeText(entry["spriteSize"].asString())) f.rect.size = *sz;
            f.rotated = entry["textureRotated"].asBool(false);
            auto src = parseSizeText(entry["spriteSourceSize"].asString());
            f.originalSize = src ? *src : f.rect.size;
            auto off = parsePointText(entry["spriteOffset"].asString());
            f.offset = off ? *off : Vec2();
            for (const PlistValue& a : entry["aliases"].array()) {
                std::string alias = a.asString();
                if (!alias.empty()) aliases.push_back(alias);
            }
            return true;
        }
        default:
            return false;
    }
}

// Keeps the frame's picture area inside the picture; false when nothing is left.
bool fitToPicture(SpriteFrame& f, const Texture& tex, const std::string& atlas) {
    if (f.rect.size.width < 0 || f.rect.size.height < 0) return false;
    Rect area = f.pictureArea();
    float x0 = std::max(0.0f, area.minX()), y0 = std::max(0.0f, area.minY());
    float x1 = std::min(static_cast<float>(tex.width), area.maxX());
    float y1 = std::min(static_cast<float>(tex.height), area.maxY());
    if (x0 == area.minX() && y0 == area.minY() && x1 == area.maxX() && y1 == area.maxY()) return true;
    if (x1 <= x0 || y1 <= y0) {
        logf(LogPriority::Warn, "frames", "frame '%s' of %s lies outside its %dx%d picture; skipped", f.name.c_str(),
             atlas.c_str(), tex.width, tex.height);
        return false;
    }
    logf(LogPriority::Warn, "frames", "frame '%s' of %s overhangs its %dx%d picture; cut to it", f.name.c_str(),
         atlas.c_str(), tex.width, tex.height);
    // The area is measured as it lies in the picture, so a rotated frame's sides are swapped back.
    // A rotated 30x50 frame at (80,10) in a 100x100 picture covers 50x30, is cut to 20x30 and ends
    // as 30x20.
    f.rect.origin = Vec2(x0, y0);
    f.rect.size = f.rotated ? Size(y1 - y0, x1 - x0) : Size(x1 - x0, y1 - y0);
    return true;
}

}  // namespace

std::optional<Vec2> parsePointText(const std::string& text) {
    std::vector<float> n;
    if (!numbersOf(text, n) || n.size() != 2) return std::nullopt;
    return Vec2(n[0], n[1]);
}

std::optional<Size> parseSizeText(const std::string& text) {
    std::vector<float> n;
    if (!numbersOf(text, n) || n.size() != 2) return std::nullopt;
    return Size(n[0], n[1]);
}

std::optional<Rect> parseRectText(const std::string& text) {
    std::vector<float> n;
    if (!numbersOf(text, n) || n.size() != 4) return std::nullopt;
    return Rect(n[0], n[1], n[2], n[3]);
}

FrameCache& FrameCache::instance() {
    static FrameCache cache;
    return cache;
}

bool FrameCache::addFramesFromFile(const std::string& plistName) { return addFramesFromFile(plistName, ""); }

bool FrameCache::addFramesFromFile(const std::string& plistName, const std::string& textureName) {
    // Matched by list name alone: a second call with another textureName keeps the first picture.
    if (isAtlasLoaded(plistName)) return true;
    PlistValue list = readPlistFile(plistName);
    if (list.kind() != PlistValue::Kind::Dict || list["frames"].kind() != PlistValue::Kind::Dict) {
        logf(firstReport(plistName) ? LogPriority::Error : LogPriority::Debug, "frames",
             "atlas list '%s' is missing or has no frames", plistName.c_str());
        return false;
    }

    std::vector<std::string> candidates;
    if (!textureName.empty()) {
        candidates.push_back(textureName);
    } else {
        const PlistValue& meta = list["metadata"];
        std::string named = meta["textureFileName"].asString();
        if (named.empty()) named = meta["realTextureFileName"].asString();
        if (named.empty()) named = withPngEnding(plistName);
        // A picture named beside a list in a folder is looked for in that folder
        // first.
        std::string dir = directoryOf(plistName);
        if (!dir.empty() && named.find('/') == std::string::npos) candidates.push_back(dir + named);
        candidates.push_back(named);
    }
    TextureCache& textures = TextureCache::instance();
    TexturePtr tex;
    // Pictures already in the cache are tried for all candidates before any file is read. One held
    // as "menu.png" is therefore used even when "ui/menu.png" comes first among the candidates.
    for (const auto& c : candidates)
        if ((tex = textures.get(c))) break;
    for (std::size_t i = 0; !tex && i < candidates.size(); ++i) tex = textures.load(candidates[i]);
    if (!tex) {
        logf(firstReport(plistName) ? LogPriority::Error : LogPriority::Debug, "frames",
             "picture '%s' of atlas '%s' is missing", candidates.back().c_str(), plistName.c_str());
        return false;
    }
    return addFrames(plistName, list, tex);
}

bool FrameCache::addFrames(const std::string& atlasName, const PlistValue& list, TexturePtr texture) {
    if (!texture || list["frames"].kind() != PlistValue::Kind::Dict) {
        logf(LogPriority::Debug, "frames", "atlas '%s' refused: %s", atlasName.c_str(),
             texture ? "no frames" : "no picture");
        return false;
    }
    // Here a loaded atlas is replaced, unlike in addFramesFromFile. Removing it first keeps names
    // absent from the new list from lingering.
    if (isAtlasLoaded(atlasName)) removeFramesFromFile(atlasName);
    int format = static_cast<int>(list["metadata"]["format"].asInt(-1));

    // The atlas counts as loaded from here on, even when every entry is then skipped.
    std::vector<std::string>& names = atlases_[atlasName];
    for (const auto& [name, entry] : list["frames"].dict()) {
        SpriteFrame f;
        std::vector<std::string> aliases;
        if (!readFrame(entry, format, f, aliases)) {
            logf(LogPriority::Warn, "frames", "frame '%s' of %s cannot be read; skipped", name.c_str(),
                 atlasName.c_str());
            continue;
        }
        f.name = name;
        f.atlas = atlasName;
        f.texture = texture;
        if (!fitToPicture(f, *texture, atlasName)) continue;
        auto shared = std::make_shared<const SpriteFrame>(std::move(f));
        frames_[name] = shared;
        names.push_back(name);
        // Aliases share the same object, so a frame found by alias still carries its main name.
        for (const auto& alias : aliases) {
            frames_[alias] = shared;
            names.push_back(alias);
        }
    }
    return true;
}

// A refused frame leaves an older one of that name in place. The name is not entered under any
// atlas, and the frame's atlas field stays as the caller set it.
void FrameCache::addFrame(const std::string& name, SpriteFrame frame) {
    frame.name = name;
    if (!frame.texture) {
        logf(LogPriority::Warn, "frames", "frame '%s' refused: no picture", name.c_str());
        return;
    }
    if (!fitToPicture(frame, *frame.texture, "(code)")) return;
    frames_[name] = std::make_shared<const SpriteFrame>(std::move(frame));
}

bool FrameCache::isAtlasLoaded(const std::string& plistName) const { return atlases_.count(plistName) != 0; }

void FrameCache::removeFramesFromFile(const std::string& plistName) {
    auto it = atlases_.find(plistName);
    if (it == atlases_.end()) return;
    for (const auto& name : it->second) {
        auto f = frames_.find(name);
        // When two atlases add "star", the later one owns it, and removing the earlier leaves it
        // alone.
        if (f != frames_.end() && f->second->atlas == plistName) frames_.erase(f);
    }
    atlases_.erase(it);
}

// The name stays in its atlas's list, where later lookups pass over it. The atlas still counts as
// loaded, so adding its file again does not bring the frame back.
void FrameCache::removeFrame(const std::string& name) { frames_.erase(name); }

void FrameCache::removeAll() {
    // Both maps go together; otherwise the lists would still count as loaded and addFramesFromFile
    // would not read them again.
    frames_.clear();
    atlases_.clear();
}

SpriteFramePtr FrameCache::frame(const std::string& name) const {
    // The caller shares ownership, so a frame in use and its picture stay alive after removal from
    // the cache.
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

std::vector<std::string> FrameCache::framesOf(const std::string& plistName) const {
    std::vector<std::string> out;
    auto it = atlases_.find(plistName);
    if (it == atlases_.end()) return out;
    for (const auto& name : it->second) {
        auto f = frames_.find(name);
        if (f != frames_.end() && f->second->atlas == plistName) out.push_back(name);
    }
    return out;
}

}  // namespace eng
