// Drawing of one manifest picture with cairo and pango, by its role.
#pragma once

#include <cairo.h>

#include <string>

#include "manifest.h"

namespace art {

// Draws `e` into `cr`, whose clip and origin cover exactly e.width x e.height.
// False (with `error`) for a role the drawer does not know.
bool drawEntry(cairo_t* cr, const Entry& e, const Manifest& m, std::string& error);

// A character-map strip: one cell a glyph, left to right.
void drawCharMap(cairo_t* cr, const Entry& e, const Manifest& m);

// One line of text centred in a box, shrunk to fit (used by the contact sheet too).
void drawText(cairo_t* cr, const Manifest& m, const std::string& text, double cx, double cy, double maxW,
              double maxH, double rgba[4], double outline[4], double outlineWidth, bool bold);

}  // namespace art
