// Pictures: atlas pictures with their frame lists, picture files, character
// maps and the contact sheet.
#include "pictures.h"

#include <cairo.h>
#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>

#include "draw.h"

namespace fs = std::filesystem;

namespace art {

namespace {

// Empty pixels between neighbouring frames and along the sheet's edges, so that smoothed scaling
// at a frame's border does not pull in its neighbour.
constexpr int kPad = 2;
// The limit at which a row wraps, not the width of every sheet: pack reports the width really
// used, and a single wider frame still gets a row and widens the sheet.
constexpr int kAtlasWidth = 2048;

// A frame with the top-left corner that pack gives it. The entry is borrowed from the manifest.
struct Placed {
    const Entry* entry;
    int x = 0, y = 0;
};

bool ensureParent(const fs::path& file, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool writePng(cairo_surface_t* s, const fs::path& file, std::string& error) {
    if (!ensureParent(file, error)) return false;
    cairo_surface_flush(s);
    if (cairo_surface_write_to_png(s, file.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// Shelf packing, tallest first: rows of frames across a fixed width.
int pack(std::vector<Placed>& frames, int& usedWidth) {
    // The sort is stable, so frames of equal height keep the manifest's order and the same
    // manifest gives the same layout.
    std::stable_sort(frames.begin(), frames.end(),
                     [](const Placed& a, const Placed& b) { return a.entry->height > b.entry->height; });
    int x = kPad, y = kPad, rowH = 0;
    usedWidth = 0;
    for (auto& f : frames) {
        int w = f.entry->width, h = f.entry->height;
        // With three frames 1000 wide, the first lands at 2, the second at 1004 because 1004 +
        // 1000 + 2 = 2006 fits, and the third, due at 2006, starts a new row. The test against
        // kPad keeps an overwide frame from leaving an empty row above it.
        if (x + w + kPad > kAtlasWidth && x > kPad) {
            x = kPad;
            y += rowH + kPad;
            rowH = 0;
        }
        f.x = x;
        f.y = y;
        x += w + kPad;
        rowH = std::max(rowH, h);
        // By now x includes the gap after the frame, so the right margin is counted: a lone 100 by
        // 50 frame gives a sheet of 104 by 54.
        usedWidth = std::max(usedWidth, x);
    }
    return y + rowH + kPad;
}

std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
           "}}";
}
std::string sizeText(int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; }

}  // namespace

bool writePlist(plist_t root, const std::string& path, std::string& error) {
    fs::path file(path);
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(root, &xml, &len);
    bool ok = false;
    if (xml && ensureParent(file, error)) {
        if (FILE* f = std::fopen(file.c_str(), "wb")) {
            ok = std::fwrite(xml, 1, len, f) == len;
            // fclose is called first, so the file is closed even after a short write. Its result
            // counts because buffered bytes may fail to reach the disk only at this point.
            ok = std::fclose(f) == 0 && ok;
        }
        if (!ok) error = "cannot write " + file.string();
    }
    if (xml) std::free(xml);
    return ok;
}

namespace {

// Packs the atlas's frames, draws them on one surface and writes it with a list of the same
// positions. The surface is not destroyed here, since the records in `made` point to it and
// contactSheet reads it later; make takes it over.
bool drawAtlas(const Manifest& m, const std::string& atlas, const fs::path& ui, std::vector<Made>& made,
               std::string& error) {
    std::vector<Placed> frames;
    for (const auto& e : m.entries)
        if (e.kind == Kind::Frame && e.atlas == atlas) frames.push_back({&e});
    int width = 0;
    int height = pack(frames, width);
    width = std::max(width, 4);
    // Without frames pack gives width 0 and height 4; the minimum of 4 still yields a valid
    // picture, and make then reports the atlas as empty.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, std::max(height, 4));
    cairo_t* cr = cairo_create(s);
    plist_t framesDict = plist_new_dict();
    bool ok = true;
    for (const auto& f : frames) {
        cairo_save(cr);
        cairo_translate(cr, f.x, f.y);
        cairo_rectangle(cr, 0, 0, f.entry->width, f.entry->height);
        // The clip stops a drawing from spilling over its neighbours, and the restore below undoes
        // both the clip and the shift.
        cairo_clip(cr);
        // drawEntry stands on the left so that the remaining frames are still drawn after a
        // failure. Nothing is written in that case, because the chain at the end stops at a false
        // `ok`.
        ok = drawEntry(cr, *f.entry, m, error) && ok;
        cairo_restore(cr);
        plist_t fr = plist_new_dict();
        plist_dict_set_item(fr, "frame", plist_new_string(rectText(f.x, f.y, f.entry->width, f.entry->height).c_str()));
        plist_dict_set_item(fr, "offset", plist_new_string("{0,0}"));
        plist_dict_set_item(fr, "rotated", plist_new_bool(0));
        plist_dict_set_item(fr, "sourceColorRect",
                            plist_new_string(rectText(0, 0, f.entry->width, f.entry->height).c_str()));
        plist_dict_set_item(fr, "sourceSize", plist_new_string(sizeText(f.entry->width, f.entry->height).c_str()));
        plist_dict_set_item(framesDict, f.entry->name.c_str(), fr);
        made.push_back({f.entry, s, f.x, f.y});
    }
    cairo_destroy(cr);
    plist_t meta = plist_new_dict();
    plist_dict_set_item(meta, "format", plist_new_uint(2));
    std::string png = atlas + ".png";
    plist_dict_set_item(meta, "textureFileName", plist_new_string(png.c_str()));
    plist_dict_set_item(meta, "realTextureFileName", plist_new_string(png.c_str()));
    plist_dict_set_item(meta, "size", plist_new_string(sizeText(width, height).c_str()));
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "frames", framesDict);
    plist_dict_set_item(root, "metadata", meta);
    ok = ok && writePng(s, ui / png, error) && writePlist(root, (ui / (atlas + ".plist")).string(), error);
    // Each plist_dict_set_item handed its node to the dictionary, so freeing the root frees the
    // whole tree.
    plist_free(root);
    return ok;
}

}  // namespace

Pictures::~Pictures() {
    for (auto* s : surfaces_) cairo_surface_destroy(s);
}

// The records kept here point into m.entries, so the manifest must stay alive and unchanged until
// contactSheet has run.
bool Pictures::make(const Manifest& m, const std::string& root, std::string& error) {
    fs::path ui = fs::path(root) / "ui";
    for (const auto& atlas : m.atlases) {
        std::size_t before = made_.size();
        if (!drawAtlas(m, atlas, ui, made_, error)) return false;
        if (made_.size() > before) {
            // All frames of an atlas share one surface, so it is stored once; storing it for each
            // frame would make the destructor release it repeatedly.
            surfaces_.push_back(made_.back().surface);
        } else {
            error = "atlas '" + atlas + "' has no frames";
            return false;
        }
    }
    for (const auto& e : m.entries) {
        if (e.kind != Kind::File && e.kind != Kind::CharMap) continue;
        int w = e.width, h = e.height;
        // A character map's width is that of one cell: 10 glyphs of width 24 make a picture 240
        // wide.
        if (e.kind == Kind::CharMap) w = e.width * static_cast<int>(glyphsOf(e).size());
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        bool ok = true;
        if (e.kind == Kind::CharMap) drawCharMap(cr, e, m);
        else ok = drawEntry(cr, e, m, error);
        cairo_destroy(cr);
        // Stored before the checks, so the destructor releases the surface even when drawing or
        // writing fails.
        surfaces_.push_back(s);
        if (!ok || !writePng(s, ui / e.name, error)) return false;
        made_.push_back({&e, s, 0, 0});
    }
    return true;
}

bool Pictures::contactSheet(const Manifest& m, const std::string& file, std::string& error) const {
    // Every picture scaled into a cell of its own with its name under it.
    const int cell = 150, label = 30, columns = 16;
    // Rounds up: 33 pictures give (33 + 15) / 16 = 3 rows.
    int rows = static_cast<int>((made_.size() + columns - 1) / columns);
    int W = columns * cell, H = rows * (cell + label) + 60;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.82, 0.82, 0.84);
    cairo_paint(cr);
    double ink[4] = {0.1, 0.1, 0.1, 1};
    drawText(cr, m, "artgen contact sheet: " + std::to_string(made_.size()) + " pictures", W / 2.0, 30, W - 40, 32,
             ink, nullptr, 0, true);
    for (std::size_t i = 0; i < made_.size(); ++i) {
        const Made& p = made_[i];
        int col = static_cast<int>(i % columns), row = static_cast<int>(i / columns);
        double x0 = col * cell, y0 = 60 + row * (cell + label);
        // A checkerboard shows transparency.
        for (int cy = 0; cy < cell; cy += 10)
            for (int cx = 0; cx < cell; cx += 10) {
                bool dark = ((cx + cy) / 10) % 2;
                cairo_set_source_rgb(cr, dark ? 0.7 : 0.9, dark ? 0.7 : 0.9, dark ? 0.72 : 0.92);
                cairo_rectangle(cr, x0 + cx, y0 + cy, 10, 10);
                cairo_fill(cr);
            }
        int w = p.entry->kind == Kind::CharMap ? p.entry->width * static_cast<int>(glyphsOf(*p.entry).size())
                                               : p.entry->width;
        int h = p.entry->height;
        // Pictures shrink to fit but are never enlarged. One of 284 by 71 gets min(1, 142/284,
        // 142/71) = 0.5 and is drawn 142 by 35.5, centred in its cell.
        double scale = std::min(1.0, std::min((cell - 8.0) / w, (cell - 8.0) / h));
        cairo_save(cr);
        cairo_translate(cr, x0 + (cell - w * scale) / 2, y0 + (cell - h * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        // The negative offset brings the entry's corner to the origin; the clip above hides the
        // rest of the atlas around it.
        cairo_set_source_surface(cr, p.surface, -p.x, -p.y);
        cairo_paint(cr);
        cairo_restore(cr);
        std::string name = p.entry->name;
        std::size_t slash = name.rfind('/');
        if (slash != std::string::npos) name = name.substr(slash + 1);
        drawText(cr, m, name, x0 + cell / 2.0, y0 + cell + label / 2.0, cell - 6, 13, ink, nullptr, 0, false);
    }
    cairo_destroy(cr);
    bool ok = writePng(sheet, file, error);
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace art
