// artgen: makes the game's pictures, sounds, fonts and texts from the art
// manifest into a resource folder.
//
//   artgen --manifest resources/art-manifest.txt --out build/resources
//          [--sheet FILE] [--no-sounds] [--jobs N] [--stamp FILE]
//
// Layout of the folder (the engine's search paths): ui/ pictures and atlases,
// raw/ strings.plist and PlayerName.plist, sound/ effects and music,
// sound/boy/ and sound/grils/ the two voices, font/ the two font names.
#include <plist/plist.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "manifest.h"
#include "pictures.h"
#include "sounds.h"

namespace fs = std::filesystem;

namespace {

bool writeDict(const std::vector<const art::Entry*>& entries, const fs::path& file, std::string& error) {
    plist_t dict = plist_new_dict();
    for (const art::Entry* e : entries) plist_dict_set_item(dict, e->name.c_str(), plist_new_string(e->text.c_str()));
    bool ok = art::writePlist(dict, file.string(), error);
    plist_free(dict);
    return ok;
}

// The font names are links to installed fonts; SDL_ttf opens a font
// collection by its first face whatever the name ends in.
bool linkFonts(const art::Manifest& m, const fs::path& root, std::string& error) {
    for (const art::Entry* e : m.of(art::Kind::Font)) {
        fs::path target = e->attr("from"), link = root / e->name;
        std::error_code ec;
        if (!fs::exists(target)) {
            error = "font " + e->name + ": " + target.string() + " is not installed";
            return false;
        }
        fs::create_directories(link.parent_path(), ec);
        fs::remove(link, ec);
        fs::create_symlink(target, link, ec);
        if (ec) {
            error = "cannot link " + link.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: artgen --manifest FILE --out DIR [--sheet FILE] [--no-sounds] [--jobs N] [--stamp FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestPath, out, sheet, stamp;
    bool sounds = true;
    int jobs = 3;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--manifest") manifestPath = value();
        else if (a == "--out") out = value();
        else if (a == "--sheet") sheet = value();
        else if (a == "--stamp") stamp = value();
        else if (a == "--no-sounds") sounds = false;
        else if (a == "--jobs") jobs = std::max(1, std::atoi(value().c_str()));
        else return usage();
    }
    if (manifestPath.empty() || out.empty()) return usage();
    auto started = std::chrono::steady_clock::now();
    std::string error;
    auto m = art::readManifest(manifestPath, error);
    if (!m) {
        std::fprintf(stderr, "artgen: %s: %s\n", manifestPath.c_str(), error.c_str());
        return 1;
    }
    fs::path root(out);
    if (sheet.empty()) sheet = (root / "contact-sheet.png").string();
    art::Pictures pictures;
    if (!pictures.make(*m, out, error) || !pictures.contactSheet(*m, sheet, error) ||
        !writeDict(m->of(art::Kind::Text), root / "raw" / "strings.plist", error) ||
        !writeDict(m->of(art::Kind::Names), root / "raw" / "PlayerName.plist", error) || !linkFonts(*m, root, error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    int made = 0, kept = 0;
    if (sounds && !art::makeSounds(*m, out, jobs, error, made, kept)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("artgen: %zu pictures in %zu atlases and files, %d sounds made, %d kept, in %.1f s; contact sheet %s\n",
                pictures.count(), m->atlases.size(), made, kept, seconds, sheet.c_str());
    if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
    return 0;
}
