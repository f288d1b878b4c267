// The generated pictures: atlases and their frame lists, picture files,
// character maps, card faces and fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "platform/file_utils.h"
#include "plist/plist.h"
#include "resource_check.h"
#include "text/fonts.h"
#include "textures/frame_cache.h"
#include "textures/texture_cache.h"

namespace fs = std::filesystem;

namespace {

struct FramePlace {
    std::string atlas;
    eng::Rect rect;
    bool rotated = false;
};

// Every frame of every generated atlas list, read from the files themselves.
const std::map<std::string, FramePlace>& generatedFrames() {
    static const std::map<std::string, FramePlace> frames = [] {
        std::map<std::string, FramePlace> out;
        for (const auto& atlas : restest::manifest().atlases) {
            std::string bytes;
            eng::FileUtils::instance().readFile(restest::artDir() + "/ui/" + atlas + ".plist", bytes);
            eng::PlistValue list = eng::parsePlist(bytes);
            for (const auto& [name, entry] : list["frames"].dict()) {
                auto r = eng::parseRectText(entry["frame"].asString());
                if (!r) continue;
                // Frame names live in one namespace: a second atlas with the same name would hide the first.
                EXPECT_EQ(out.count(name), 0u) << name << " is in " << out[name].atlas << " and " << atlas;
                out[name] = {atlas, *r, entry["rotated"].asBool(false)};
            }
        }
        return out;
    }();
    return frames;
}

TEST(Atlases, EveryFrameOfTheManifestIsInItsAtlasInsideItsPicture) {
    const auto& frames = generatedFrames();
    std::map<std::string, std::unique_ptr<restest::Png>> pictures;
    for (const auto& atlas : restest::manifest().atlases) {
        pictures[atlas] = std::make_unique<restest::Png>(restest::artDir() + "/ui/" + atlas + ".png");
        ASSERT_GT(pictures[atlas]->width(), 0) << atlas << ".png does not load";
    }
    for (const art::Entry* e : restest::manifest().of(art::Kind::Frame)) {
        auto it = frames.find(e->name);
        ASSERT_NE(it, frames.end()) << e->name << " is not in " << e->atlas << ".plist";
        EXPECT_EQ(it->second.atlas, e->atlas) << e->name;
        const eng::Rect& r = it->second.rect;
        EXPECT_EQ(r.size.width, e->width) << e->name;
        EXPECT_EQ(r.size.height, e->height) << e->name;
        const restest::Png& png = *pictures[e->atlas];
        EXPECT_GE(r.minX(), 0) << e->name;
        EXPECT_GE(r.minY(), 0) << e->name;
        EXPECT_LE(r.maxX(), png.width()) << e->name;
        EXPECT_LE(r.maxY(), png.height()) << e->name;
        EXPECT_FALSE(it->second.rotated) << e->name;
    }
    EXPECT_EQ(frames.size(), restest::manifest().of(art::Kind::Frame).size()) << "an atlas holds a frame the manifest lacks";
}

TEST(Atlases, TheEngineLoadsAllTwentyNineAtlasesItsFrameCacheWay) {
    // The 28 of the loading page, then "loading" itself.
    const char* names[] = {"cards",  "csy",      "endpack",   "endgame",   "everyday", "exchange",  "gameover",
                           "help",   "holecards", "hosting",  "laizi",     "lose",     "main",      "mission",
                           "notecard", "person", "perverse",  "plane",     "play",     "rocket",    "returnhall",
                           "service", "setting", "store",     "turnover",  "bombAni",  "doubleshun", "singleshun",
                           "loading"};
    restest::useGameSearchPaths();
    eng::FrameCache& cache = eng::FrameCache::instance();
    for (const char* n : names) {
        std::string list = std::string(n) + ".plist";
        ASSERT_TRUE(cache.addFramesFromFile(list)) << list;
        EXPECT_FALSE(cache.framesOf(list).empty()) << list;
    }
    // A few frames the screens rely on, at the size the table's touch selection takes a card.
    for (const char* card : {"tao3.png", "xin14.png", "fang15.png", "mei10.png", "wang16.png", "wang17.png",
                             "laizi9.png", "bg0.png", "img_kp_hui.png"}) {
        auto f = cache.frame(card);
        ASSERT_TRUE(f) << card;
        EXPECT_EQ(f->originalSize.width, 126) << card;
        EXPECT_EQ(f->originalSize.height, 171) << card;
    }
    EXPECT_TRUE(cache.has("img_loading_jdt_ls.png"));
    EXPECT_TRUE(cache.has("img_bomb_ani_23.png"));
    cache.removeAll();
    eng::TextureCache::instance().removeAll();
}

TEST(Cards, EveryCardPictureHasTheCardSize) {
    const auto& frames = generatedFrames();
    std::vector<std::string> names = {"bg0.png", "img_kp_hui.png", "wang16.png", "wang17.png"};
    for (const char* suit : {"tao", "xin", "mei", "fang", "laizi"})
        for (int v = 3; v <= 15; ++v) names.push_back(suit + std::to_string(v) + ".png");
    for (const auto& n : names) {
        auto it = frames.find(n);
        ASSERT_NE(it, frames.end()) << n;
        EXPECT_EQ(it->second.rect.size.width, 126) << n;
        EXPECT_EQ(it->second.rect.size.height, 171) << n;
    }
}

TEST(Cards, TheFiftyFourFacesAreFiftyFourDifferentPictures) {
    const auto& frames = generatedFrames();
    restest::Png png(restest::artDir() + "/ui/cards.png");
    ASSERT_GT(png.width(), 0);
    std::map<std::string, std::string> seen;   // pixels -> card
    std::vector<std::string> faces = {"wang16.png", "wang17.png"};
    for (const char* suit : {"tao", "xin", "mei", "fang"})
        for (int v = 3; v <= 15; ++v) faces.push_back(suit + std::to_string(v) + ".png");
    ASSERT_EQ(faces.size(), 54u);
    for (const auto& f : faces) {
        const eng::Rect& r = frames.at(f).rect;
        std::string pixels = png.pixels(static_cast<int>(r.minX()), static_cast<int>(r.minY()),
                                        static_cast<int>(r.size.width), static_cast<int>(r.size.height));
        ASSERT_EQ(pixels.size(), 126u * 171u * 4u) << f;
        auto [it, fresh] = seen.emplace(pixels, f);
        EXPECT_TRUE(fresh) << f << " looks exactly like " << it->second;
    }
    EXPECT_EQ(seen.size(), 54u);
}

TEST(Pictures, EveryPictureFileHasItsSize) {
    for (const art::Entry* e : restest::manifest().of(art::Kind::File)) {
        restest::Png png(restest::artDir() + "/ui/" + e->name);
        ASSERT_GT(png.width(), 0) << e->name << " is missing";
        EXPECT_EQ(png.width(), e->width) << e->name;
        EXPECT_EQ(png.height(), e->height) << e->name;
    }
}

TEST(CharacterMaps, EachHasTheCellsItsLabelsUse) {
    // The cell size, first character and the cells the labels reach: the
    // digits, and the extra cells after them (a colon, a per-cent sign, a
    // decimal point, a multiplication sign) or before them (the '.' and '/'
    // cells standing for minus and plus).
    struct Map {
        const char* name;
        int w, h;
        char first;
        int cells;
    };
    const Map maps[] = {
        {"img_beishu_nub.png", 27, 47, '0', 11},    {"img_difen_nub.png", 17, 21, '0', 10},
        {"img_ddz_nb_time.png", 23, 30, '0', 10},   {"img_time_nub.png", 22, 27, '0', 11},
        {"img_grxx_nub01.png", 14, 18, '0', 11},    {"img_grxx_nub.png", 17, 19, '0', 11},
        {"img_sc_zi_nub.png", 21, 29, '0', 11},     {"img_ddz_jb_number.png", 36, 47, '.', 12},
        {"img_jg_text_nb.png", 36, 49, '.', 12},    {"img_jinbi_nub.png", 11, 14, '0', 10},
        {"img_ddz_cj_nb01.png", 18, 24, '0', 11},   {"img_ddz_cj_nub_01.png", 31, 42, '0', 10},
        {"img_ddz_cj_nub_02.png", 31, 42, '0', 10}, {"img_ddz_cj_nub_03.png", 31, 42, '0', 10},
        {"img_sc_yuan_nub.png", 25, 32, '0', 11},
    };
    EXPECT_EQ(restest::manifest().of(art::Kind::CharMap).size(), std::size(maps));
    for (const auto& map : maps) {
        const art::Entry* e = restest::manifest().find(art::Kind::CharMap, map.name);
        ASSERT_TRUE(e) << map.name;
        EXPECT_EQ(e->width, map.w) << map.name;
        EXPECT_EQ(e->height, map.h) << map.name;
        EXPECT_EQ(e->attr("first"), std::string(1, map.first)) << map.name;
        EXPECT_EQ(art::glyphsOf(*e).size(), static_cast<std::size_t>(map.cells)) << map.name;
        restest::Png png(restest::artDir() + "/ui/" + map.name);
        EXPECT_EQ(png.width(), map.w * map.cells) << map.name;
        EXPECT_EQ(png.height(), map.h) << map.name;
        // Every cell draws something: no glyph the labels use is blank.
        for (int c = 0; c < map.cells; ++c) {
            std::string cell = png.pixels(c * map.w, 0, map.w, map.h);
            bool inked = false;
            for (std::size_t i = 3; i < cell.size() && !inked; i += 4) inked = cell[i] != 0;
            EXPECT_TRUE(inked) << map.name << " cell " << c << " is empty";
        }
    }
}

// The pixels of one picture of the manifest: a frame cut from its atlas or a
// picture file; empty when it cannot be read.
std::string picturePixels(const art::Entry& e) {
    if (e.kind == art::Kind::File) {
        restest::Png png(restest::artDir() + "/ui/" + e.name);
        return png.pixels(0, 0, png.width(), png.height());
    }
    static std::map<std::string, std::unique_ptr<restest::Png>> atlases;
    auto& png = atlases[e.atlas];
    if (!png) png = std::make_unique<restest::Png>(restest::artDir() + "/ui/" + e.atlas + ".png");
    const auto it = generatedFrames().find(e.name);
    if (it == generatedFrames().end()) return {};
    const eng::Rect& r = it->second.rect;
    return png->pixels(static_cast<int>(r.minX()), static_cast<int>(r.minY()), static_cast<int>(r.size.width),
                       static_cast<int>(r.size.height));
}

bool isPressedPicture(const art::Entry& e) {
    return (e.role == "button" && e.attr("state") == "pressed") || (e.role == "caption" && e.attr("pressed") == "1");
}

// The normal picture a pressed one stands in for: the "btn_normal_" name of a
// "btn_pressed_" one, else the one picture of the same kind, size, text,
// icon and shape in the same atlas or folder (of the same colour if several).
const art::Entry* normalOf(const art::Entry& pressed) {
    const art::Manifest& m = restest::manifest();
    const std::string prefix = "btn_pressed_";
    if (pressed.name.rfind(prefix, 0) == 0)
        if (const art::Entry* n = m.find(pressed.kind, "btn_normal_" + pressed.name.substr(prefix.size()))) return n;
    auto folder = [](const art::Entry& e) {
        return e.kind == art::Kind::Frame ? e.atlas : e.name.substr(0, e.name.rfind('/') + 1);
    };
    std::vector<const art::Entry*> alike;
    for (const art::Entry* e : m.of(pressed.kind))
        if (!isPressedPicture(*e) && e->role == pressed.role && folder(*e) == folder(pressed) &&
            e->width == pressed.width && e->height == pressed.height && e->attr("text") == pressed.attr("text") &&
            e->attr("icon") == pressed.attr("icon") && e->attr("shape") == pressed.attr("shape"))
            alike.push_back(e);
    if (alike.size() > 1)
        for (const art::Entry* e : alike)
            if (e->attr("color") == pressed.attr("color")) return e;
    return alike.empty() ? nullptr : alike.front();
}

// A pressed picture must read as pressed: over the pixels where either
// picture draws something, the colours (summed over the four channels)
// differ on average by a good step.
TEST(Pictures, EveryPressedPictureDiffersVisiblyFromItsNormalOne) {
    int pairs = 0;
    for (const art::Entry& e : restest::manifest().entries) {
        if ((e.kind != art::Kind::Frame && e.kind != art::Kind::File) || !isPressedPicture(e)) continue;
        SCOPED_TRACE(e.name);
        const art::Entry* normal = normalOf(e);
        ASSERT_NE(normal, nullptr) << "no normal picture to compare with";
        const std::string a = picturePixels(e), b = picturePixels(*normal);
        ASSERT_FALSE(a.empty());
        ASSERT_EQ(a.size(), b.size()) << "pressed and normal (" << normal->name << ") differ in size";
        double sum = 0;
        int drawn = 0;
        for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
            const auto* pa = reinterpret_cast<const unsigned char*>(a.data() + i);
            const auto* pb = reinterpret_cast<const unsigned char*>(b.data() + i);
            if (pa[3] < 64 && pb[3] < 64) continue;
            ++drawn;
            for (int c = 0; c < 4; ++c) sum += std::abs(pa[c] - pb[c]);
        }
        ASSERT_GT(drawn, 0);
        // About 20 a channel: a slight shade or a shift of a pixel or two
        // (what looked the same on the screen) stays well below.
        EXPECT_GE(sum / drawn, 80) << "against " << normal->name;
        ++pairs;
    }
    EXPECT_GT(pairs, 40) << "the manifest's pressed pictures were not found";
}

// The screens draw the digit maps small (the table's coin maps at 0.4, the
// settlement's at 0.64), so every digit's ink fills nearly the whole height
// of its cell and the digits of one map stand equally tall.
TEST(CharacterMaps, EveryDigitFillsItsCellsHeight) {
    for (const art::Entry* e : restest::manifest().of(art::Kind::CharMap)) {
        SCOPED_TRACE(e->name);
        restest::Png png(restest::artDir() + "/ui/" + e->name);
        ASSERT_GT(png.width(), 0);
        const std::vector<std::string> glyphs = art::glyphsOf(*e);
        int lowest = e->height, highest = 0;
        for (std::size_t c = 0; c < glyphs.size(); ++c) {
            if (glyphs[c].size() != 1 || glyphs[c][0] < '0' || glyphs[c][0] > '9') continue;
            const std::string cell = png.pixels(static_cast<int>(c) * e->width, 0, e->width, e->height);
            int top = e->height, bottom = -1;
            for (int y = 0; y < e->height; ++y)
                for (int x = 0; x < e->width; ++x)
                    if (static_cast<unsigned char>(cell[(y * e->width + x) * 4 + 3]) >= 128) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            const int inkHeight = bottom - top + 1;
            lowest = std::min(lowest, inkHeight);
            highest = std::max(highest, inkHeight);
        }
        EXPECT_GE(lowest, e->height - std::max(3, e->height / 10)) << "a digit's ink is " << lowest << " of " << e->height;
        EXPECT_LE(highest - lowest, std::max(2, e->height / 10));
    }
}

TEST(Fonts, BothFontNamesOpenThroughTheSearchPaths) {
    restest::useGameSearchPaths();
    eng::FileUtils& files = eng::FileUtils::instance();
    for (const art::Entry* e : restest::manifest().of(art::Kind::Font)) {
        std::string path = files.fullPath(e->name);
        ASSERT_FALSE(path.empty()) << e->name;
        EXPECT_TRUE(eng::Fonts::instance().canOpen(path, 16)) << e->name;
    }
    eng::Fonts::instance().closeAll();
}

TEST(ContactSheet, ShowsThePictures) {
    restest::Png png(restest::artDir() + "/contact-sheet.png");
    EXPECT_GT(png.width(), 1000);
    EXPECT_GT(png.height(), 1000);
}

}  // namespace
