// Draws every picture of the manifest into the resource folder: one PNG and
// one frame list (the "frames"/"metadata" layout, format 2) per atlas, one PNG
// per picture file and character map, and a contact sheet of all of them.
#pragma once

#include <cairo.h>
#include <plist/plist.h>

#include <string>
#include <vector>

#include "manifest.h"

namespace art {

struct Made {
    const Entry* entry;
    cairo_surface_t* surface;   // the atlas picture or the file's own picture
    int x, y;                   // the entry's place in it
};

// Writes a property list as XML, making its folder; false with `error`.
bool writePlist(plist_t root, const std::string& file, std::string& error);

class Pictures {
public:
    Pictures() = default;
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;
    ~Pictures();

    // Writes everything under root/ui; false with `error` on the first failure.
    bool make(const Manifest& m, const std::string& root, std::string& error);
    bool contactSheet(const Manifest& m, const std::string& file, std::string& error) const;
    std::size_t count() const { return made_.size(); }

private:
    std::vector<Made> made_;
    std::vector<cairo_surface_t*> surfaces_;
};

}  // namespace art
