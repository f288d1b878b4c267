/*
 * Draws one manifest entry, or one strip of glyph cells, as vector graphics on a cairo context,
 * with Pango for the words. drawEntry picks a drawing function from a table by the entry's role
 * and hands it a Pen: the context, the manifest's styles, the entry's attributes and the picture's
 * size. Each drawing function works from the top left corner at (0, 0), builds a path, sets a
 * colour or gradient as the source and then fills or strokes. The cairo context is the state they
 * share, so paint order decides what covers what, and a path left unconsumed joins the next shape.
 * Text goes through drawText, which shrinks a string to its room, while drawCharMap sizes and
 * narrows its glyphs by their measured ink.
 */
#include "draw.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;
// How much a pressed button or caption darkens, and how far a pressed caption
// sinks (its button sinks by the house shadow's depth).
constexpr double kPressedDarken = 0.3;
constexpr double kCaptionSink = 3;

// Channels run from 0 to 1, as cairo expects, and a default Rgb is black. Nothing here clamps
// them, so a helper called with a share outside 0 to 1 can leave that range.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Reads exactly the form #rrggbb and answers black for anything else, a short form such as #fff
// included. For #ff8000 the shifts give 255, 128 and 0, which become 1.0, about 0.502 and 0.
// strtol stops at the first character that is no hex digit, so a bad digit in the middle yields a
// wrong colour, not an error.
Rgb hex(const std::string& s) {
    Rgb c;
    if (s.size() == 7 && s[0] == '#') {
        long v = std::strtol(s.c_str() + 1, nullptr, 16);
        c.r = ((v >> 16) & 255) / 255.0;
        c.g = ((v >> 8) & 255) / 255.0;
        c.b = (v & 255) / 255.0;
    }
    return c;
}

// A straight blend: t = 0 gives a and t = 1 gives b. lighter and darker blend towards white and
// black, so darker(white, 0.3) is 0.7 in each channel, and black stays black however much it is
// darkened.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

// Everything one drawing needs: the context, the size and the style.
struct Pen {
    // The context, manifest and entry are borrowed, the last two as references. A Pen must not
    // outlive them, and an entry made on the spot, as the splash picture does, has to be a named
    // variable that lives as long as its Pen.
    cairo_t* cr;
    const Manifest& m;
    const Entry& e;
    double w, h;

    // The fallback goes to styleOf for a key the manifest does not set. A value that comes back in
    // some other form than #rrggbb turns black instead, because hex has its own default.
    Rgb style(const std::string& key, const std::string& fallback = "#808080") const {
        return hex(m.styleOf(key, fallback));
    }
    // Maps the colour words used in entries to style keys. White is fixed, "dark" stands for the
    // style felt-dark, and a word outside the list becomes orange, so a misspelt colour shows as
    // an orange picture and raises no error. Style keys missing from the list, such as gold-dark,
    // must be fetched through style().
    Rgb named(const std::string& name) const {
        if (name == "white") return {1, 1, 1};
        if (name == "paper" || name == "felt" || name == "ink" || name == "gold" || name == "red" ||
            name == "yellow" || name == "blue" || name == "green" || name == "grey" || name == "orange" ||
            name == "purple" || name == "black" || name == "rim")
            return style(name);
        if (name == "dark") return style("felt-dark");
        return style("orange");
    }
    // The three house measures are read from the manifest's text at each call. atof gives 0 for
    // text that is not a number, which here means square corners or no shadow.
    double radius() const { return std::atof(m.styleOf("radius", "14").c_str()); }
    double shadow() const { return std::atof(m.styleOf("shadow", "4").c_str()); }
    double shadowAlpha() const { return std::atof(m.styleOf("shadow-alpha", "0.35").c_str()); }

    // Sets the source for later fills and strokes. It stays in force until another colour or
    // gradient replaces it or a cairo_restore brings back the earlier one, and several drawings
    // rely on that to colour more than one shape.
    void rgb(Rgb c, double a = 1) const { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }
};

// Adds a closed rounded rectangle to the current path and paints nothing. The four arcs run
// clockwise from the top right corner, since y grows downwards, and cairo joins them with straight
// edges.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is held between 0 and half the shorter side, so callers may ask for more than
    // fits: a box of 100 by 20 with radius 50 gets 10 and becomes a pill. A negative side gives
    // radius 0, where cairo would otherwise be handed a negative one.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without a new sub-path the first arc would be joined by a line to whatever point the path
    // had last reached.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Makes a top to bottom gradient the source; the caller still has to fill or stroke. Above y0 and
// below y1 the end colours simply continue, as is cairo's default for gradients. The span is in
// the user space of the moment, so under a rotation the gradient turns too.
void vertical(const Pen& p, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(p.cr, g);
    // The context holds its own reference once the pattern is its source, so this gives up only
    // the local one.
    cairo_pattern_destroy(g);
}

// The gradient runs from `inner` at the centre to `outer` at distance r and keeps the outer values
// beyond it. With a1 = 0 the colour fades out at r and everything farther stays transparent, which
// the glows use to fill a whole rectangle without a visible edge.
void radial(const Pen& p, double cx, double cy, double r, Rgb inner, Rgb outer, double a0 = 1, double a1 = 1) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, inner.r, inner.g, inner.b, a0);
    cairo_pattern_add_color_stop_rgba(g, 1, outer.r, outer.g, outer.b, a1);
    cairo_set_source(p.cr, g);
    cairo_pattern_destroy(g);
}

// A rounded box with the house shadow, face gradient and rim.
void box(const Pen& p, double x, double y, double w, double h, double r, Rgb face, Rgb rim, double rimWidth,
         bool withShadow = true) {
    cairo_t* cr = p.cr;
    // The shadow is at most a tenth of the shorter side, so a box 20 pixels high gets 2 even where
    // the style says 4.
    double s = withShadow ? std::min(p.shadow(), std::min(w, h) / 10) : 0;
    if (s > 0) {
        roundRect(cr, x + s * 0.5, y + s, w - s * 0.5, h - s, r);
        cairo_set_source_rgba(cr, 0, 0, 0, p.shadowAlpha());
        cairo_fill(cr);
    }
    // The body gives up the shadow's room, so body and shadow together fill the given rectangle. A
    // box of 100 by 40 with shadow 4 has a body of 98 by 36 and a shadow of the same size moved by
    // (2, 4), ending at 100 and 40. Callers that place something inside a box have to count the
    // missing strips at the right and bottom. The rim is stroked on the body's edge, so half its
    // width lies outside.
    double bw = w - s * 0.5, bh = h - s;
    roundRect(cr, x, y, bw, bh, r);
    vertical(p, y, y + bh, lighter(face, 0.25), darker(face, 0.12));
    cairo_fill_preserve(cr);
    if (rimWidth > 0) {
        p.rgb(rim);
        cairo_set_line_width(cr, rimWidth);
        cairo_stroke(cr);
    } else {
        // The fill above kept the path for a rim. With no rim to stroke, the path has to be
        // dropped here, or it would become part of the next shape.
        cairo_new_path(cr);
    }
}

// --- text --------------------------------------------------------------------

PangoLayout* layoutFor(cairo_t* cr, const Manifest& m, const std::string& text, double px, bool bold) {
    // Returns a new layout that the caller must release with g_object_unref. It belongs to the
    // context it was made from and carries no position; that comes from the context's current
    // point when its path is taken.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* d = pango_font_description_new();
    std::string family = m.styleOf("font", "WenQuanYi Zen Hei");
    pango_font_description_set_family(d, family.c_str());
    pango_font_description_set_weight(d, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size counts in pixels of the context, not in points, and Pango wants it
    // multiplied by PANGO_SCALE. The floor of 1 keeps a vanishing or negative room from asking for
    // a font of no size.
    pango_font_description_set_absolute_size(d, std::max(1.0, px) * PANGO_SCALE);
    pango_layout_set_font_description(layout, d);
    // The layout has taken its own copy of the description, so the local one can go.
    pango_font_description_free(d);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

}  // namespace

// Draws `text` centred on (cx, cy), at the largest tried size that fits maxW by about maxH. rgba
// must point to four values; outline may be null. The current path should be empty on entry,
// because the glyphs are added to it and would be painted together with anything still there.
void drawText(cairo_t* cr, const Manifest& m, const std::string& text, double cx, double cy, double maxW, double maxH,
              double rgba[4], double outline[4], double outlineWidth, bool bold) {
    if (text.empty()) return;
    double px = maxH;
    PangoLayout* layout = nullptr;
    PangoRectangle ink, logical;
    for (int tries = 0; tries < 40; ++tries) {
        if (layout) g_object_unref(layout);
        layout = layoutFor(cr, m, text, px, bold);
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        double tw = logical.width + outlineWidth * 2, th = logical.height + outlineWidth * 2;
        // The logical height includes the font's space above and below the letters, so a quarter
        // more than maxH is let through. Holding it to maxH would make captions smaller than their
        // visible ink needs.
        if ((tw <= maxW && th <= maxH * 1.25) || px < 4) break;
        px *= 0.92;
    }
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Centre on the ink, so that captions sit in the middle of their picture.
    double x = cx - (ink.x + ink.width / 2.0);
    double y = cy - (ink.y + ink.height / 2.0);
    cairo_save(cr);
    // The path of a layout begins with its top left corner at the current point, so the offset of
    // the ink within the layout has to be taken off beforehand, as x and y do.
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    if (outline && outlineWidth > 0) {
        cairo_set_source_rgba(cr, outline[0], outline[1], outline[2], outline[3]);
        // A stroke lies half inside and half outside the letter's edge. It is made twice as wide
        // and the fill is painted over its inner half, which leaves outlineWidth visible outside
        // and the letter at full weight. Stroking after the fill would thin the letters.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3]);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

namespace {

// The short form for opaque text: it packs the two colours into the arrays drawText takes. An
// outline width of 0, the default, means no outline, whatever the outline colour.
void text(const Pen& p, const std::string& s, double cx, double cy, double maxW, double maxH, Rgb fill,
          double outlineWidth = 0, Rgb outline = {}, bool bold = true) {
    double f[4] = {fill.r, fill.g, fill.b, 1};
    double o[4] = {outline.r, outline.g, outline.b, 1};
    drawText(p.cr, p.m, s, cx, cy, maxW, maxH, f, o, outlineWidth, bold);
}

// A gold or white word with a dark outline, the house caption look.
void captionText(const Pen& p, const std::string& s, double cx, double cy, double maxW, double maxH,
                 const std::string& colour, bool pressed) {
    Rgb fill{1, 1, 1}, outline = p.style("ink");
    // The outline grows with the caption and is at least 1.5 pixels: a room 28 high gives 2, and
    // 21 or less gives the minimum. The two dark looks below, ink and red, set it to 0.
    double ow = std::max(1.5, maxH / 14);
    if (colour == "gold") {
        fill = p.style("gold");
        outline = darker(p.style("rim"), 0.3);
    } else if (colour == "grey") {
        fill = {0.85, 0.85, 0.85};
        outline = {0.4, 0.4, 0.4};
    } else if (colour == "ink") {
        fill = p.style("ink");
        ow = 0;
    } else if (colour == "red") {
        fill = p.style("red");
        ow = 0;
    } else if (colour == "orange" || colour == "green" || colour == "blue" || colour == "purple") {
        // These words name the button the caption belongs to: the letters stay white and the
        // colour goes into the outline. A word that matches no branch keeps the white letters and
        // ink outline set at the top.
        fill = {1, 1, 1};
        outline = darker(p.named(colour), 0.3);
    }
    // A pressed caption sinks by a fixed number of pixels without getting less room, so the
    // picture needs that much space under the text.
    if (pressed) {
        fill = darker(fill, kPressedDarken);
        outline = darker(outline, kPressedDarken);
        cy += kCaptionSink;
    }
    text(p, s, cx, cy, maxW, maxH, fill, ow, outline);
}

// The fill and outline of a character-map glyph: the caption look, with a
// dark outline around every light colour.
struct GlyphLook {
    // `outline` is the visible width in pixels around the glyph, and 0 turns the outline off.
    // glyphAt doubles it for the stroke.
    Rgb fill, edge;
    double outline = 0;
};

// A word without a branch gives white on an ink edge. Both callers replace a positive outline by a
// width that suits their picture's height, so for them the widths set here mean only whether there
// is an outline at all.
GlyphLook glyphLook(const Pen& p, const std::string& colour) {
    GlyphLook g{{1, 1, 1}, p.style("ink"), 1.5};
    if (colour == "gold") {
        g.fill = p.style("gold");
        g.edge = darker(p.style("rim"), 0.45);
    } else if (colour == "grey") {
        // Dark on the grey of a locked button: dim, but it reads.
        g.fill = {0.2, 0.2, 0.2};
        g.edge = {0.85, 0.85, 0.85};
        g.outline = 1;
    } else if (colour == "ink") {
        g.fill = p.style("ink");
        g.outline = 0;
    } else if (colour == "red") {
        // Deep red, for digits on a light clock face.
        g.fill = darker(p.style("red"), 0.25);
        g.edge = {1, 1, 1};
        g.outline = 1;
    }
    return g;
}

// The ink box of a glyph, in (fractional) pixels.
struct InkBox {
    double x = 0, y = 0, width = 0, height = 0;
};

// Uses the layout's own units, 1024 to the pixel, and not the whole-pixel extents that drawText is
// content with: ink 10752 units high is 10.5 pixels. In a cell of 14 pixels a rounded box would
// put a digit visibly off centre or make it needlessly small.
InkBox inkBox(PangoLayout* layout) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    const double u = PANGO_SCALE;
    return {ink.x / u, ink.y / u, ink.width / u, ink.height / u};
}

// The ink box of `s` at font size `px`.
InkBox inkOf(const Pen& p, const std::string& s, double px) {
    // Measures in bold, as glyphAt draws, so that measured and drawn ink agree. Each call builds
    // and frees a layout.
    PangoLayout* layout = layoutFor(p.cr, p.m, s, px, true);
    const InkBox ink = inkBox(layout);
    g_object_unref(layout);
    return ink;
}

// The largest font size at which every one of `glyphs` has ink at most
// maxH pixels high (and, with `maxW` > 0, maxW wide).
double inkFitSize(const Pen& p, const std::vector<std::string>& glyphs, double maxW, double maxH) {
    // Starts above maxH because a digit's ink is lower than its font size, then goes down 3
    // percent a try. If ink is three quarters of the size and maxH is 20, it starts at 32 and
    // stops at 26.7, after six steps. The answer is the first tried size that fits, so it can lie
    // up to 3 percent below the true limit. When 60 tries or the floor of 3 pixels end the search,
    // the size returned may not fit. An empty list fits at once.
    double px = maxH * 1.6;
    for (int tries = 0; tries < 60 && px > 3; ++tries) {
        bool fits = true;
        for (const std::string& g : glyphs) {
            const InkBox ink = inkOf(p, g, px);
            if ((maxW > 0 && ink.width > maxW) || ink.height > maxH) {
                fits = false;
                break;
            }
        }
        if (fits) break;
        px *= 0.97;
    }
    return px;
}

// One glyph at font size `px`, its ink centred on (cx, cy) and narrowed
// (never below 0.6) to at most maxW wide.
void glyphAt(const Pen& p, const std::string& s, double px, double cx, double cy, double maxW, const GlyphLook& look) {
    PangoLayout* layout = layoutFor(p.cr, p.m, s, px, true);
    const InkBox ink = inkBox(layout);
    // With room for 12, ink 15 wide is scaled to 0.8 and ink 20 wide to 0.6; anything wider stops
    // at 0.6 and overflows. That is why callers let inkFitSize choose a size with maxW / 0.6 as
    // its width limit: what passes there fits here after narrowing.
    const double sx = ink.width > maxW ? std::max(0.6, maxW / ink.width) : 1.0;
    cairo_save(p.cr);
    cairo_translate(p.cr, cx, cy);
    cairo_scale(p.cr, sx, 1);
    cairo_move_to(p.cr, -(ink.x + ink.width / 2.0), -(ink.y + ink.height / 2.0));
    pango_cairo_layout_path(p.cr, layout);
    // cairo keeps a path through a restore, with its points already transformed. Undoing the scale
    // before the stroke leaves the pen round, so a narrowed glyph still has an outline of equal
    // width on all sides.
    cairo_restore(p.cr);
    cairo_save(p.cr);
    if (look.outline > 0) {
        p.rgb(look.edge);
        cairo_set_line_width(p.cr, look.outline * 2);
        cairo_set_line_join(p.cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(p.cr);
    }
    p.rgb(look.fill);
    cairo_fill(p.cr);
    cairo_restore(p.cr);
    g_object_unref(layout);
}

// --- suit pips -----------------------------------------------------------------

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    // The four suit paths are built around (cx, cy) in fractions of s and only add to the path;
    // pip colours and fills them. This one starts at the lower tip, rises over the left lobe to
    // the notch and comes back over the right one.
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.28);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
    cairo_close_path(cr);
}
void diamondPath(cairo_t* cr, double cx, double cy, double s) {
    // The control points lie a little inside the straight line between two tips, which bends the
    // four edges inwards.
    cairo_move_to(cr, cx, cy - s * 0.55);
    cairo_curve_to(cr, cx + s * 0.18, cy - s * 0.25, cx + s * 0.3, cy - s * 0.1, cx + s * 0.42, cy);
    cairo_curve_to(cr, cx + s * 0.3, cy + s * 0.1, cx + s * 0.18, cy + s * 0.25, cx, cy + s * 0.55);
    cairo_curve_to(cr, cx - s * 0.18, cy + s * 0.25, cx - s * 0.3, cy + s * 0.1, cx - s * 0.42, cy);
    cairo_curve_to(cr, cx - s * 0.3, cy - s * 0.1, cx - s * 0.18, cy - s * 0.25, cx, cy - s * 0.55);
    cairo_close_path(cr);
}
void spadePath(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy - s * 0.5);
    // The right lobe ends just beside the middle, the foot widens down to 0.55 s, and the left
    // lobe mirrors the way back to the top, so leaf and stalk are one outline.
    cairo_curve_to(cr, cx + s * 0.9, cy + s * 0.05, cx + s * 0.45, cy + s * 0.6, cx + s * 0.04, cy + s * 0.2);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.55);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.55);
    cairo_line_to(cr, cx - s * 0.04, cy + s * 0.2);
    cairo_curve_to(cr, cx - s * 0.45, cy + s * 0.6, cx - s * 0.9, cy + s * 0.05, cx, cy - s * 0.5);
    cairo_close_path(cr);
}
void clubPath(cairo_t* cr, double cx, double cy, double s) {
    // Three circles and a stalk as separate outlines. The upper circle overlaps the lower two:
    // their centres are 0.4 s apart and two radii make 0.44 s. All outlines run the same way
    // round, and filling them without holes needs the winding rule that pip sets.
    double r = s * 0.22;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy - s * 0.24, r, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx - s * 0.24, cy + s * 0.08, r, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + s * 0.24, cy + s * 0.08, r, 0, 2 * kPi);
    cairo_move_to(cr, cx - s * 0.06, cy);
    cairo_line_to(cr, cx + s * 0.06, cy);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.55);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.55);
    cairo_close_path(cr);
}

// Draws one suit mark about s high. A suit name that is not heart, diamond or club gives a black
// spade.
void pip(const Pen& p, const std::string& suit, double cx, double cy, double s, bool upsideDown = false) {
    cairo_t* cr = p.cr;
    cairo_save(cr);
    if (upsideDown) {
        // Moving the centre to the origin, turning by half a circle and moving back turns the mark
        // on the spot. The gradient is set while the turn is in force, so the mark's light top
        // turns with it.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, kPi);
        cairo_translate(cr, -cx, -cy);
    }
    if (suit == "heart") heartPath(cr, cx, cy, s);
    else if (suit == "diamond") diamondPath(cr, cx, cy, s);
    else if (suit == "club") clubPath(cr, cx, cy, s);
    else spadePath(cr, cx, cy, s);
    bool red = suit == "heart" || suit == "diamond";
    Rgb c = red ? p.style("red") : p.style("black");
    // The overlapping circles of the club would show holes under the even-odd rule. The rule is
    // named here so that the result does not hang on what the caller had set.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    vertical(p, cy - s / 2, cy + s / 2, lighter(c, 0.15), darker(c, 0.15));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Card values run past the face cards in order of strength: 14 is the ace and 15 the two, which
// beats it. Jokers, 16 and 17, have no text of their own here and would come out as numbers, so
// callers deal with them first.
std::string rankText(int v) {
    switch (v) {
        case 11: return "J";
        case 12: return "Q";
        case 13: return "K";
        case 14: return "A";
        case 15: return "2";
        default: return std::to_string(v);
    }
}

// Pip places of the number cards, in units of the pip area (0..1 each way).
std::vector<std::pair<double, double>> pipLayout(int n) {
    // u is the column and v the row, from 0 at the top to 1 at the bottom; drawCard scales them to
    // the card. A number outside 2 to 10 gives a single pip in the middle.
    const double L = 0.18, C = 0.5, R = 0.82;
    switch (n) {
        case 2: return {{C, 0}, {C, 1}};
        case 3: return {{C, 0}, {C, 0.5}, {C, 1}};
        case 4: return {{L, 0}, {R, 0}, {L, 1}, {R, 1}};
        case 5: return {{L, 0}, {R, 0}, {C, 0.5}, {L, 1}, {R, 1}};
        case 6: return {{L, 0}, {R, 0}, {L, 0.5}, {R, 0.5}, {L, 1}, {R, 1}};
        case 7: return {{L, 0}, {R, 0}, {C, 0.25}, {L, 0.5}, {R, 0.5}, {L, 1}, {R, 1}};
        case 8: return {{L, 0}, {R, 0}, {C, 0.25}, {L, 0.5}, {R, 0.5}, {C, 0.75}, {L, 1}, {R, 1}};
        case 9: return {{L, 0}, {R, 0}, {L, 1.0 / 3}, {R, 1.0 / 3}, {C, 0.5}, {L, 2.0 / 3}, {R, 2.0 / 3}, {L, 1}, {R, 1}};
        case 10:
            return {{L, 0}, {R, 0}, {C, 1.0 / 6}, {L, 1.0 / 3}, {R, 1.0 / 3}, {L, 2.0 / 3}, {R, 2.0 / 3}, {C, 5.0 / 6},
                    {L, 1}, {R, 1}};
        default: return {{C, 0.5}};
    }
}

void cardBase(const Pen& p, Rgb face) {
    cairo_t* cr = p.cr;
    // The line is 2 wide and centred 1.5 from the edge, so it covers 0.5 to 2.5 and is not cut
    // off. The corners outside the curve stay transparent.
    roundRect(cr, 1.5, 1.5, p.w - 3, p.h - 3, 10);
    vertical(p, 0, p.h, lighter(face, 0.3), face);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.45, 0.45, 0.5, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A court card's picture: a framed portrait of our own, a crown with the
// rank's letter, in the suit's colour.
void courtPicture(const Pen& p, const std::string& suit, int value, double x, double y, double w, double h) {
    cairo_t* cr = p.cr;
    bool red = suit == "heart" || suit == "diamond";
    // Painted from back to front: frame, robe, face, crown, features, letter and pip, each
    // covering the edge of the one before. Moving a step changes what is hidden.
    Rgb ink = red ? p.style("red") : p.style("black");
    // Values 11 and 12 get blue and purple robes and any other value an orange one. The same
    // colour, darkened, outlines the letter, so the white letter stands out on each robe.
    Rgb robe = value == 11 ? p.style("blue") : value == 12 ? p.style("purple") : p.style("orange");
    roundRect(cr, x, y, w, h, 6);
    vertical(p, y, y + h, lighter(p.style("gold"), 0.6), lighter(p.style("gold"), 0.2));
    cairo_fill_preserve(cr);
    p.rgb(ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    double cx = x + w / 2;
    // Robe.
    cairo_move_to(cr, cx - w * 0.38, y + h - 3);
    cairo_curve_to(cr, cx - w * 0.36, y + h * 0.55, cx - w * 0.2, y + h * 0.5, cx, y + h * 0.5);
    cairo_curve_to(cr, cx + w * 0.2, y + h * 0.5, cx + w * 0.36, y + h * 0.55, cx + w * 0.38, y + h - 3);
    cairo_close_path(cr);
    vertical(p, y + h * 0.5, y + h, lighter(robe, 0.2), darker(robe, 0.2));
    cairo_fill(cr);
    // Face.
    cairo_arc(cr, cx, y + h * 0.4, w * 0.16, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1.0, 0.86, 0.72);
    cairo_fill_preserve(cr);
    p.rgb(darker(ink, 0.2));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Crown.
    double cy = y + h * 0.22, cw = w * 0.36;
    cairo_move_to(cr, cx - cw / 2, cy + 8);
    cairo_line_to(cr, cx - cw / 2, cy - 4);
    cairo_line_to(cr, cx - cw / 4, cy + 2);
    cairo_line_to(cr, cx, cy - 8);
    cairo_line_to(cr, cx + cw / 4, cy + 2);
    cairo_line_to(cr, cx + cw / 2, cy - 4);
    cairo_line_to(cr, cx + cw / 2, cy + 8);
    cairo_close_path(cr);
    p.rgb(p.style("gold"));
    cairo_fill_preserve(cr);
    p.rgb(p.style("gold-dark"));
    // No width is set here: the crown's edge uses the 1 pixel chosen for the face.
    cairo_stroke(cr);
    // Eyes and smile.
    p.rgb({0.2, 0.15, 0.1});
    cairo_arc(cr, cx - w * 0.06, y + h * 0.39, 1.4, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, cx + w * 0.06, y + h * 0.39, 1.4, 0, 2 * kPi);
    cairo_fill(cr);
    // With y growing downwards, angles between 0 and half a circle lie below the centre, so this
    // arc is a smile. It has the colour of the eyes, still the source.
    cairo_arc(cr, cx, y + h * 0.43, w * 0.06, 0.2 * kPi, 0.8 * kPi);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The letter on the robe and a suit pip.
    text(p, rankText(value), cx, y + h * 0.78, w * 0.4, h * 0.26, {1, 1, 1}, 1.5, darker(robe, 0.5));
    pip(p, suit, x + w * 0.82, y + h * 0.14, w * 0.16);
}

// Three layouts share this function. The joker and the wild card return from their own branches,
// and what follows them is the ordinary card of a suit, chosen by its value: 11 to 13 a court
// picture, 14 one large pip, 15 two pips with a figure, anything else the pip table.
void drawCard(const Pen& p) {
    std::string suit = p.e.attr("suit");
    int value = p.e.attrInt("value");
    cairo_t* cr = p.cr;
    if (suit == "joker") {
        // 17 is the big joker, in red and gold; any other joker value is drawn as the small one,
        // in black and grey.
        bool big = value == 17;
        cardBase(p, {1, 1, 1});
        Rgb ink = big ? p.style("red") : p.style("black");
        // Corner letters read "JOKER" down the side.
        const char* letters[] = {"J", "O", "K", "E", "R"};
        // The left column goes down from 18 in steps of 17. The right one is filled from the
        // bottom up with the letters in reverse: i = 0 puts R at p.h - 18 and i = 4 puts J at p.h
        // - 86, so that both columns read downwards.
        for (int i = 0; i < 5; ++i) {
            text(p, letters[i], 15, 18 + i * 17, 18, 17, ink, 0, {}, true);
            text(p, letters[4 - i], p.w - 15, p.h - 18 - i * 17 - 0, 18, 17, ink, 0, {}, true);
        }
        // A jester's hat over a smiling face, of our own design.
        double cx = p.w / 2, cy = p.h * 0.42;
        // Hat and face are drawn in fixed pixels around (cx, cy). On a larger card they move to
        // the right place but keep their size.
        Rgb hat1 = big ? p.style("red") : p.style("black");
        Rgb hat2 = big ? p.style("gold") : p.style("grey");
        cairo_move_to(cr, cx - 26, cy + 16);
        cairo_curve_to(cr, cx - 28, cy - 8, cx - 24, cy - 26, cx - 34, cy - 32);
        cairo_curve_to(cr, cx - 14, cy - 28, cx - 6, cy - 16, cx, cy - 2);
        cairo_curve_to(cr, cx + 6, cy - 16, cx + 14, cy - 28, cx + 34, cy - 32);
        cairo_curve_to(cr, cx + 24, cy - 26, cx + 28, cy - 8, cx + 26, cy + 16);
        cairo_close_path(cr);
        vertical(p, cy - 32, cy + 16, lighter(hat1, 0.2), darker(hat1, 0.2));
        cairo_fill(cr);
        cairo_move_to(cr, cx, cy - 2);
        cairo_curve_to(cr, cx - 4, cy - 22, cx - 2, cy - 34, cx, cy - 40);
        cairo_curve_to(cr, cx + 2, cy - 34, cx + 4, cy - 22, cx, cy - 2);
        p.rgb(hat2);
        cairo_fill(cr);
        // The bells sit on the three tips of the hat: the outer curves end 34 to each side and 32
        // up, the middle one 40 up. A change to those curves has to be repeated here.
        for (double bx : {-34.0, 0.0, 34.0}) {
            double by = bx == 0 ? cy - 40 : cy - 32;
            cairo_arc(cr, cx + bx, by, 5, 0, 2 * kPi);
            p.rgb(p.style("gold"));
            cairo_fill_preserve(cr);
            p.rgb(p.style("gold-dark"));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        roundRect(cr, cx - 28, cy + 13, 56, 11, 5);
        p.rgb(hat2);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy + 38, 15, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1.0, 0.88, 0.76);
        cairo_fill_preserve(cr);
        p.rgb(darker(hat1, 0.2));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_arc(cr, cx - 5, cy + 35, 1.6, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, cx + 5, cy + 35, 1.6, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy + 40, 7, 0.15 * kPi, 0.85 * kPi);
        cairo_stroke(cr);
        text(p, big ? "大王" : "小王", cx, p.h - 22, 60, 20, ink, 0, {}, true);
        return;
    }
    bool wild = suit == "wild";
    cardBase(p, wild ? lighter(p.style("gold"), 0.55) : Rgb{1, 1, 1});
    std::string pipSuit = wild ? "diamond" : suit;
    bool red = suit == "heart" || suit == "diamond";
    Rgb ink = wild ? darker(p.style("orange"), 0.25) : red ? p.style("red") : p.style("black");
    std::string rank = rankText(value);
    // Index corners.
    text(p, rank, 17, 20, 28, 28, ink, 0, {}, true);
    // The lower index stands upright like the upper one; only the small pip beside it is turned
    // over.
    text(p, rank, p.w - 17, p.h - 20, 28, 28, ink, 0, {}, true);
    if (wild) {
        // The wild mark: a gold seal with the word for wild in it.
        cairo_arc(cr, 17, 48, 12, 0, 2 * kPi);
        p.rgb(p.style("orange"));
        cairo_fill(cr);
        text(p, "癞", 17, 48, 18, 18, {1, 1, 1}, 0, {}, true);
        cairo_arc(cr, p.w - 17, p.h - 48, 12, 0, 2 * kPi);
        p.rgb(p.style("orange"));
        cairo_fill(cr);
        text(p, "癞", p.w - 17, p.h - 48, 18, 18, {1, 1, 1}, 0, {}, true);
        // Centre: a starburst with the rank.
        double cx = p.w / 2, cy = p.h / 2;
        cairo_move_to(cr, cx + 42, cy);
        // Points follow every 15 degrees, at radius 30 for odd i and 42 for even i, which makes
        // twelve spikes. The last point falls on the starting one.
        for (int i = 1; i <= 24; ++i) {
            double a = i * kPi / 12, r = (i % 2) ? 30 : 42;
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
        radial(p, cx, cy, 42, p.style("gold"), p.style("orange"));
        cairo_fill(cr);
        text(p, rank, cx, cy, 50, 46, {1, 1, 1}, 2.5, darker(p.style("orange"), 0.4));
        text(p, "癞子", cx, p.h - 22, 60, 18, ink, 0, {}, true);
        return;
    }
    pip(p, pipSuit, 16, 43, 16);
    pip(p, pipSuit, p.w - 16, p.h - 43, 16, true);
    // The middle area leaves 30 pixels at each side and 28 above and below for the index corners.
    // A card of 100 by 140 has an area of 40 by 84 that starts at (30, 28).
    double ax = 30, ay = 28, aw = p.w - 60, ah = p.h - 56;
    if (value >= 11 && value <= 13) {
        courtPicture(p, suit, value, ax - 4, ay - 4, aw + 8, ah + 8);
    } else if (value == 14) {
        pip(p, pipSuit, p.w / 2, p.h / 2, 62);
    } else if (value == 15) {
        // The two: two pips and a ribbon, so it reads as the high card it is here.
        pip(p, pipSuit, p.w / 2, ay + 16, 34);
        pip(p, pipSuit, p.w / 2, ay + ah - 16, 34, true);
        text(p, "2", p.w / 2, p.h / 2, 40, 34, ink, 0, {}, true);
    } else {
        // Pips get smaller as rows are added. On a card 140 high the rows share 64 pixels, so the
        // thirds used by nine and ten are 21.3 apart and pips of 21 just clear each other.
        double ps = value >= 9 ? 21 : value >= 7 ? 24 : 28;
        for (auto [u, v] : pipLayout(value)) {
            // Pip centres stay 10 pixels inside the area at top and bottom. For a card 140 high
            // this is 38 + 64 v, so v = 0.5 lands on 70, the exact middle.
            double x = ax + u * aw, y = ay + 10 + v * (ah - 20);
            // Pips below the middle are turned over. The limit is a little above one half so that
            // a pip on the middle row stays upright.
            pip(p, pipSuit, x, y, ps, v > 0.55);
        }
    }
}

void drawBack(const Pen& p) {
    cairo_t* cr = p.cr;
    cardBase(p, {1, 1, 1});
    double m = 8;
    roundRect(cr, m, m, p.w - 2 * m, p.h - 2 * m, 6);
    vertical(p, m, p.h - m, lighter(p.style("blue"), 0.1), darker(p.style("blue"), 0.35));
    cairo_fill_preserve(cr);
    // The clip takes over the inner panel's outline, which the fill had kept, and holds the
    // lattice inside it. The restore after the stroke lifts the clip again; without it the round
    // emblem and later drawings would be cut as well.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    // The diagonals start one height to the left of the card so that slanted lines also reach its
    // lower and upper left corners. All go into one path with a single stroke, so crossings are no
    // brighter than the lines; separate half-transparent strokes would add up.
    for (double d = -p.h; d < p.w + p.h; d += 12) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + p.h, p.h);
        cairo_move_to(cr, d, p.h);
        cairo_line_to(cr, d + p.h, 0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_arc(cr, p.w / 2, p.h / 2, 30, 0, 2 * kPi);
    radial(p, p.w / 2, p.h / 2, 30, p.style("gold"), p.style("gold-dark"));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    text(p, "斗", p.w / 2, p.h / 2, 40, 36, {1, 1, 1}, 2, p.style("rim"));
}

void drawFlipCard(const Pen& p) {
    cardBase(p, lighter(p.style("gold"), 0.6));
    // Without a text attribute only the pale gold face is drawn.
    std::string t = p.e.attr("text");
    if (!t.empty()) text(p, t, p.w / 2, p.h / 2, p.w - 20, 26, p.style("ink"));
}

void drawOverlay(const Pen& p) {
    // The same inset and corner radius as cardBase, so the veil covers a card of the same size
    // without showing at its corners. Change the two together.
    roundRect(p.cr, 1.5, 1.5, p.w - 3, p.h - 3, 10);
    cairo_set_source_rgba(p.cr, 0.15, 0.15, 0.25, 0.45);
    cairo_fill(p.cr);
}

// --- buttons, captions, panels ---------------------------------------------------

void drawIconGlyph(const Pen& p, const std::string& icon, double cx, double cy, double s, Rgb c) {
    // Draws a white-line sign about s wide around (cx, cy). A name without a branch draws nothing,
    // so the button stays plain. Line caps and joins are set here because cairo's default ends are
    // cut square, and the save and restore keep them from reaching the caption drawn next.
    cairo_t* cr = p.cr;
    cairo_save(cr);
    p.rgb(c);
    cairo_set_line_width(cr, std::max(2.0, s * 0.14));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (icon == "cross") {
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.3);
        cairo_line_to(cr, cx + s * 0.3, cy + s * 0.3);
        cairo_move_to(cr, cx + s * 0.3, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.3, cy + s * 0.3);
        cairo_stroke(cr);
    } else if (icon == "plus") {
        cairo_move_to(cr, cx - s * 0.32, cy);
        cairo_line_to(cr, cx + s * 0.32, cy);
        cairo_move_to(cr, cx, cy - s * 0.32);
        cairo_line_to(cr, cx, cy + s * 0.32);
        cairo_stroke(cr);
    } else if (icon == "back") {
        cairo_move_to(cr, cx + s * 0.3, cy);
        cairo_line_to(cr, cx - s * 0.3, cy);
        cairo_move_to(cr, cx - s * 0.05, cy - s * 0.28);
        cairo_line_to(cr, cx - s * 0.32, cy);
        cairo_line_to(cr, cx - s * 0.05, cy + s * 0.28);
        cairo_stroke(cr);
    } else if (icon == "gear") {
        int teeth = 8;
        cairo_new_path(cr);
        for (int i = 0; i < teeth * 2; ++i) {
            double a = i * kPi / teeth, r = (i % 2) ? s * 0.3 : s * 0.42;
            double a2 = a + kPi / teeth;
            if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
            cairo_line_to(cr, cx + r * std::cos(a2), cy + r * std::sin(a2));
        }
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx, cy, s * 0.13, 0, -2 * kPi);
        // Under the even-odd rule the inner circle is left out of the fill, so the button's face
        // shows through the hub.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawButton(const Pen& p) {
    cairo_t* cr = p.cr;
    std::string state = p.e.attr("state", "normal");
    std::string shape = p.e.attr("shape", "pill");
    Rgb c = p.named(p.e.attr("color", "yellow"));
    // The grey replaces the entry's own colour before any shade is derived, so face, rim and
    // caption outline of a disabled button all become grey.
    if (state == "disabled") c = p.style("grey");
    // Pressed, every kind alike: the body sinks onto its shadow (drawn lower
    // by the shadow's depth, no shadow left under it) and darkens.
    const bool pressed = state == "pressed";
    if (pressed) c = darker(c, kPressedDarken);
    // The rim stays inside the picture, so a button at a screen edge shows
    // its whole outline.
    const double line = std::max(1.5, (p.h - p.shadow()) / 30), m = line / 2 + 1.5;
    // The body gives up the shadow's depth in each state, pressed or not, so both pictures have a
    // body of equal size. At height 64 with shadow 4 the rim is 2 and the margin 2.5: the body is
    // 55 high and starts at 2.5, or pressed at 6.5, which ends at 61.5 with the rim still inside.
    // Icon and caption are placed from y0 and so sink with it.
    const double depth = p.shadow();
    double sh = pressed ? 0 : depth;
    double w = p.w - 2 * m, h = p.h - 2 * m - depth;
    double y0 = m + (pressed ? depth : 0);
    // The shape decides only the radius here: "round" and "tab" follow the style, and a word other
    // than those or "circle" gives the pill, half the height. It uses w and h before the circle
    // branch changes h.
    double r = shape == "circle" ? std::min(w, h) / 2 : shape == "round" ? p.radius() * 1.4
               : shape == "tab"  ? p.radius()
                                 : h / 2;
    double bx = m, bw = w;
    if (shape == "circle") {
        // A circle takes the shorter side for both measures and is centred across the picture, but
        // stays at the top of a picture that is higher than wide.
        bw = std::min(w, h);
        bx = m + (w - bw) / 2;
        h = bw;
    }
    // Shadow, body, gloss and rim.
    if (sh > 0) {
        roundRect(cr, bx, y0 + sh, bw, h, r);
        cairo_set_source_rgba(cr, 0, 0, 0, p.shadowAlpha());
        cairo_fill(cr);
    }
    roundRect(cr, bx, y0, bw, h, r);
    vertical(p, y0, y0 + h, lighter(c, 0.35), darker(c, 0.15));
    cairo_fill_preserve(cr);
    p.rgb(darker(c, 0.35));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    // The gloss is a white veil over the upper part of the body. Its radius is usually too large
    // for so flat a shape, and roundRect cuts it to half the gloss's height.
    roundRect(cr, bx + bw * 0.08, y0 + h * 0.07, bw * 0.84, h * 0.42, r * 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, state == "disabled" ? 0.15 : pressed ? 0.18 : 0.3);
    cairo_fill(cr);
    std::string icon = p.e.attr("icon"), t = p.e.attr("text");
    double cx = bx + bw / 2, cy = y0 + h / 2;
    // Icon and text are both centred on the body, so an entry that sets both gets one over the
    // other, the text on top.
    if (!icon.empty()) drawIconGlyph(p, icon, cx, cy, std::min(bw, h) * 0.8, pressed ? darker({1, 1, 1}, kPressedDarken) : Rgb{1, 1, 1});
    if (!t.empty()) {
        bool g = state == "disabled";
        Rgb fill = g ? Rgb{0.92, 0.92, 0.92} : pressed ? darker({1, 1, 1}, kPressedDarken) : Rgb{1, 1, 1};
        // A circle is narrow at the height of its words, so its caption starts from 0.3 of the
        // height and not from half.
        double size = shape == "circle" ? h * 0.3 : h * 0.5;
        text(p, t, cx, cy, bw * 0.82, size, fill, std::max(1.5, size / 12), darker(c, 0.45));
    }
}

void drawCaption(const Pen& p) {
    // A size of 0 or none means 82 percent of the picture's height; a given size is capped at the
    // height.
    double size = p.e.attrInt("size", 0);
    double maxH = size > 0 ? std::min(size, p.h) : p.h * 0.82;
    // squeeze=1: a caption of a set that must all stand equally tall (the
    // rooms' coin ranges) is narrowed to its width instead of shrunk.
    if (p.e.attr("squeeze") == "1") {
        GlyphLook look = glyphLook(p, p.e.attr("color", "white"));
        if (look.outline > 0) look.outline = std::max(1.5, p.h / 16);
        // The width limit is the free width divided by 0.6, the strongest narrowing glyphAt
        // applies. In a picture 100 wide with outline 2, 92 pixels are free and up to 153 are
        // accepted: a text 130 wide keeps its height and is drawn at 0.71 of its width. Only a
        // still longer one gets a smaller font.
        const double px = inkFitSize(p, {p.e.attr("text")}, (p.w - 2 * look.outline - 4) / 0.6,
                                     std::min(maxH, p.h - 2 * look.outline - 2));
        glyphAt(p, p.e.attr("text"), px, p.w / 2, p.h / 2, p.w - 2 * look.outline - 4, look);
        return;
    }
    captionText(p, p.e.attr("text"), p.w / 2, p.h / 2, p.w - 4, maxH, p.e.attr("color", "white"),
                p.e.attr("pressed") == "1");
}

void drawTextPicture(const Pen& p) {
    std::string t = p.e.attr("text");
    Rgb ink = p.named(p.e.attr("color", "ink"));
    double size = p.e.attrInt("size", 24);
    std::vector<std::string> lines;
    // Splits at line breaks and adds at least one line even for an empty text, so the division by
    // the number of lines below does not meet 0. A break at the very end adds an empty line that
    // takes its share of the height.
    for (std::size_t s = 0;;) {
        std::size_t n = t.find('\n', s);
        lines.push_back(t.substr(s, n == std::string::npos ? std::string::npos : n - s));
        if (n == std::string::npos) break;
        s = n + 1;
    }
    // The lines share the height evenly: three lines in 120 pixels have their centres at 20, 60
    // and 100 and are at most 36 high. Each is fitted by itself, so one long line can come out
    // smaller than its neighbours.
    double lh = p.h / lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        text(p, lines[i], p.w / 2, lh * (i + 0.5), p.w - 6, std::min(size, lh * 0.9), ink, 0, {}, false);
}

void drawMark(const Pen& p) {
    cairo_t* cr = p.cr;
    Rgb c = p.named(p.e.attr("color", "orange"));
    if (p.e.attr("shape") == "circle") {
        double r = std::min(p.w, p.h) / 2 - 2;
        cairo_arc(cr, p.w / 2, p.h / 2, r, 0, 2 * kPi);
        // The gradient's centre is raised by a third of the radius, which puts the light on the
        // upper part, and its reach of 1.3 r nearly covers the longer way to the lower edge.
        radial(p, p.w / 2, p.h / 2 - r / 3, r * 1.3, lighter(c, 0.35), darker(c, 0.15));
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else {
        box(p, 1, 1, p.w - 2, p.h - 2, p.h / 2.5, c, {1, 1, 1}, 2, false);
    }
    // A given size is used as it stands, not capped by the picture's height as in drawCaption;
    // only the width limit can still shrink the text.
    double size = p.e.attrInt("size", 0);
    text(p, p.e.attr("text"), p.w / 2, p.h / 2, p.w * 0.9, size > 0 ? size : p.h * 0.62, {1, 1, 1}, 1.2,
         darker(c, 0.4));
}

void drawBadge(const Pen& p) {
    cairo_t* cr = p.cr;
    box(p, 2, 2, p.w - 4, p.h - 4, 10, p.style("felt-dark"), p.style("gold"), 2.5);
    cairo_new_path(cr);
    // The words take one line at the top edge, 14 pixels high, and the rest of the plate stays
    // plain.
    text(p, p.e.attr("text"), p.w / 2, 14, p.w - 10, 14, p.style("gold"), 0, {}, false);
}

void drawPanel(const Pen& p) {
    cairo_t* cr = p.cr;
    std::string colour = p.e.attr("color", "paper");
    // The felt pages carry gold and white numbers: their baize is deeper than
    // the table's, so those read clearly on it.
    // color=ink: a dark leather page for long texts in the warm brown ink,
    // which reads on dark better than on paper.
    const bool deep = colour == "felt" || colour == "dark" || colour == "ink";
    Rgb face = colour == "paper" ? p.style("paper") : colour == "felt" ? darker(p.style("felt"), 0.3) : colour == "dark" ? darker(p.style("felt-dark"), 0.3) : colour == "ink" ? darker(p.style("ink"), 0.72) : lighter(p.named(colour), 0.1);
    // Paper and the dark leather get the wooden rim, the two felts a dark gold one, and any other
    // colour a darker shade of itself.
    Rgb rim = colour == "paper" || colour == "ink" ? p.style("rim") : deep ? p.style("gold-dark") : darker(p.named(colour), 0.35);
    // rim=thin: a page whose text runs close to its sides keeps a narrow
    // border, so the face reaches under all of the text.
    const bool thin = p.e.attr("rim") == "thin";
    // A fortieth of the shorter side, at least 4 pixels. A panel 400 high has a rim measure of 10
    // and its face starts 18 from the edge; the thin variant has 4 and 8.
    double rimW = thin ? 4.0 : std::max(4.0, std::min(p.w, p.h) / 40);
    // Outer wooden rim, then the face.
    box(p, 0, 0, p.w, p.h, p.radius() * 1.6, rim, darker(rim, 0.35), 2);
    double inset = rimW * (thin ? 2.0 : 1.8);
    double s = p.shadow();
    // The outer box keeps strips free for its shadow, s at the bottom and half of that at the
    // right, and the face leaves out the same strips so that the rim looks equally wide on all
    // sides.
    roundRect(cr, inset, inset, p.w - 2 * inset - s * 0.5, p.h - 2 * inset - s, p.radius());
    if (deep) {
        // A deep page is lit from its centre and falls off to the edges. The leather gets much
        // less light than the felts, because the brown text on it depends on the page staying
        // dark.
        radial(p, p.w / 2, p.h / 2, std::max(p.w, p.h) * 0.7, lighter(face, colour == "ink" ? 0.03 : 0.15), darker(face, 0.35));
    } else {
        vertical(p, inset, p.h - inset, lighter(face, 0.4), face);
    }
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Corner studs.
    for (double x : {inset * 1.6, p.w - inset * 1.6 - s * 0.5})
        for (double y : {inset * 1.6, p.h - inset * 1.6 - s}) {
            // The studs on the right and bottom are moved in by the shadow's strips, so all four
            // sit alike on the body.
            cairo_arc(cr, x, y, rimW * 0.5, 0, 2 * kPi);
            p.rgb(p.style("gold"));
            cairo_fill(cr);
        }
    std::string title = p.e.attr("title");
    if (!title.empty()) {
        // The title's band lies on the top rim, so the dialog's own words
        // below it (placed from the top edge down) keep their room.
        double bw = std::min(p.w * 0.5, 60.0 + 44.0 * (title.size() / 3)), bh = 48;
        // title.size() counts bytes, and a Chinese character takes three in UTF-8, so a third of
        // it is the number of characters: four of them give 60 + 4 x 44 = 236 pixels, limited to
        // half the panel. A Latin title gets a shorter band for its length, and captionText
        // shrinks the words to what there is.
        double bx = (p.w - bw) / 2, by = 3;
        box(p, bx, by, bw, bh, bh / 2, p.style("orange"), darker(p.style("orange"), 0.4), 2);
        // With a shadow of 4 the visible band is 44 of the 48 pixels high, so its middle lies 2
        // above the middle of the rectangle.
        captionText(p, title, p.w / 2, by + bh / 2 - 2, bw - 20, 34, "white", false);
    }
}

void drawRibbon(const Pen& p) {
    cairo_t* cr = p.cr;
    Rgb c = p.style("red");
    double tail = p.h * 0.5;
    // Two notched tails, the right one the mirror of the left.
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        if (side) {
            // Moving to the right edge and flipping x sends each x to p.w - x, so the same path
            // draws the other tail.
            cairo_translate(cr, p.w, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_move_to(cr, 0, p.h * 0.25);
        cairo_line_to(cr, tail * 1.4, p.h * 0.25);
        cairo_line_to(cr, tail * 1.4, p.h * 0.95);
        cairo_line_to(cr, 0, p.h * 0.95);
        cairo_line_to(cr, tail * 0.5, p.h * 0.6);
        cairo_close_path(cr);
        p.rgb(darker(c, 0.3));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The band keeps a clear strip above it: a ribbon hung over a dialog's
    // top edge keeps its top when the dialog stands near the screen's edge.
    const double top = p.h * 0.14;
    // The tails reach in to 1.4 times the point where the band begins, and the band, painted
    // later, covers their inner ends and leaves no gap.
    roundRect(cr, tail, top, p.w - 2 * tail, p.h * 0.8 - top + 2, 6);
    vertical(p, top, p.h * 0.8, lighter(c, 0.25), darker(c, 0.1));
    cairo_fill_preserve(cr);
    p.rgb(p.style("gold"));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        double x = p.w / 2 + (i - 2) * p.w * 0.12;
        cairo_arc(cr, x, p.h * 0.47, p.h * 0.07, 0, 2 * kPi);
        p.rgb(p.style("gold"));
        cairo_fill(cr);
    }
}

void drawBanner(const Pen& p) {
    cairo_t* cr = p.cr;
    Rgb c = p.named(p.e.attr("color", "orange"));
    // The banner fills the height from 0.2 to 0.9, and the notches meet its middle at 0.55, the
    // height at which the caption is centred.
    cairo_move_to(cr, 0, p.h * 0.2);
    cairo_line_to(cr, p.w, p.h * 0.2);
    cairo_line_to(cr, p.w - p.h * 0.35, p.h * 0.55);
    cairo_line_to(cr, p.w, p.h * 0.9);
    cairo_line_to(cr, 0, p.h * 0.9);
    cairo_line_to(cr, p.h * 0.35, p.h * 0.55);
    cairo_close_path(cr);
    vertical(p, 0, p.h, lighter(c, 0.3), darker(c, 0.15));
    cairo_fill_preserve(cr);
    p.rgb(darker(c, 0.4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    captionText(p, p.e.attr("text"), p.w / 2, p.h * 0.55, p.w * 0.7, p.h * 0.55, "white", false);
}

void drawRow(const Pen& p) {
    std::string colour = p.e.attr("color", "paper");
    Rgb face = colour == "paper" ? p.style("paper") : p.named(colour);
    box(p, 0, 0, p.w, p.h, p.radius(), colour == "paper" ? face : lighter(face, 0.3), p.style("rim"), 2);
}

// The kind selects one of several unrelated bars, each with its own return. A kind without a
// branch falls through to the plate at the end.
void drawStrip(const Pen& p) {
    cairo_t* cr = p.cr;
    std::string kind = p.e.attr("kind");
    if (kind == "title-band") {
        vertical(p, 0, p.h, darker(p.style("lobby"), 0.1), darker(p.style("lobby"), 0.45), 0.92);
        cairo_rectangle(cr, 0, 0, p.w, p.h);
        cairo_fill(cr);
        vertical(p, p.h - 6, p.h, p.style("gold"), p.style("gold-dark"));
        cairo_rectangle(cr, 0, p.h - 6, p.w, 6);
        cairo_fill(cr);
        return;
    }
    if (kind == "header") {
        Rgb c = p.e.attr("color") == "purple" ? darker(p.style("purple"), 0.3) : p.style("felt-dark");
        // The shape begins 20 pixels above the picture, so its upper edge and most of its upper
        // corners are cut away and the header looks as if it hung from the screen's edge. The
        // height of p.h + 18 brings the lower edge to p.h - 2, inside the picture.
        roundRect(cr, 2, -20, p.w - 4, p.h + 18, p.radius() * 1.5);
        vertical(p, 0, p.h, lighter(c, 0.15), darker(c, 0.3), 0.92);
        cairo_fill_preserve(cr);
        p.rgb(p.style("gold"));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        return;
    }
    if (kind == "counter") {
        box(p, 0, 0, p.w, p.h, p.radius(), darker(p.style("purple"), 0.4), p.style("gold"), 2);
        // Rank headings over the fifteen count labels (placed by the table at x = 582 - 31 v).
        for (int v = 3; v <= 17; ++v) {
            // Higher ranks stand farther left: value 3 is at 489 and 17 at 55, 31 pixels apart.
            // These are fixed pixels tied to the places of the labels on the table, so neither the
            // picture's width nor this formula can change alone.
            double x = 582 - 31 * v;
            std::string r = v == 17 ? "大" : v == 16 ? "小" : rankText(v);
            text(p, r, x + 6, p.h - 48, 26, 20, v >= 16 ? p.style("red") : Rgb{1, 1, 1}, 0, {}, true);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
            cairo_rectangle(cr, x + 21, p.h - 60, 1, 50);
            cairo_fill(cr);
        }
        return;
    }
    if (kind == "tip") {
        roundRect(cr, 0, 0, p.w, p.h, p.h / 2);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
        cairo_fill(cr);
        return;
    }
    if (kind == "edge") {
        box(p, 0, 0, p.w, p.h, p.radius(), p.style("rim"), darker(p.style("rim"), 0.3), 2);
        return;
    }
    // plate and field: a rounded bar. A plate carries light names and
    // digits drawn small, so it is nearly black and nearly opaque: they read
    // on it over any table or panel colour.
    Rgb c = kind == "field" ? Rgb{1, 1, 1} : darker(p.style("felt-dark"), 0.55);
    roundRect(cr, 1, 1, p.w - 2, p.h - 2, p.h / 2);
    if (kind == "field") {
        // Darker at the top and white below, which makes the field look sunk, the reverse of the
        // raised boxes.
        vertical(p, 0, p.h, {0.93, 0.9, 0.85}, {1, 1, 1});
    } else {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.94);
    }
    cairo_fill_preserve(cr);
    p.rgb(kind == "field" ? p.style("rim") : p.style("gold-dark"));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void drawBar(const Pen& p) {
    cairo_t* cr = p.cr;
    std::string part = p.e.attr("part");
    bool vert = p.e.attr("vertical") == "1";
    // The end radius comes from the side that the vertical flag names as the short one, not from
    // comparing the two.
    double r = (vert ? p.w : p.h) / 2;
    if (part == "trough") {
        roundRect(cr, 0, 0, p.w, p.h, r);
        cairo_set_source_rgba(cr, 0.1, 0.06, 0.03, 0.7);
        cairo_fill(cr);
    } else if (part == "fill") {
        Rgb c = p.named(p.e.attr("color", "orange"));
        // The filling is 2 pixels smaller on each side and its radius is smaller by the same
        // amount, so its ends run parallel to those of the trough.
        roundRect(cr, 2, 2, p.w - 4, p.h - 4, r - 2);
        if (vert) {
            // A vertical bar needs its shading across the width, which the helper cannot do. The
            // lightest stop at 0.4 puts the shine left of the middle.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, p.w, 0);
            cairo_pattern_add_color_stop_rgb(g, 0, darker(c, 0.1).r, darker(c, 0.1).g, darker(c, 0.1).b);
            cairo_pattern_add_color_stop_rgb(g, 0.4, lighter(c, 0.4).r, lighter(c, 0.4).g, lighter(c, 0.4).b);
            cairo_pattern_add_color_stop_rgb(g, 1, darker(c, 0.2).r, darker(c, 0.2).g, darker(c, 0.2).b);
            cairo_set_source(cr, g);
            cairo_pattern_destroy(g);
        } else {
            vertical(p, 0, p.h, lighter(c, 0.45), darker(c, 0.15));
        }
        cairo_fill(cr);
    } else if (part == "glow") {
        // The light is down to nothing at half the width, so the rectangle filled with it shows no
        // edge and its corners stay clear.
        radial(p, p.w / 2, p.h / 2, p.w / 2, {1, 1, 0.9}, lighter(p.style("gold"), 0.3), 0.9, 0);
        cairo_rectangle(cr, 0, 0, p.w, p.h);
        cairo_fill(cr);
    } else {   // frame
        roundRect(cr, 1.5, 1.5, p.w - 3, p.h - 3, r - 1.5);
        p.rgb(p.style("gold"));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        roundRect(cr, 4, 3, p.w - 8, p.h * 0.35, r * 0.7);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_fill(cr);
    }
}

// A coin of radius r around (cx, cy). The light comes from the upper left; the far edge is about
// 1.42 r from that point, so a gradient of 1.4 r is fully dark there. The hole is painted dark and
// is not transparent.
void coin(const Pen& p, double cx, double cy, double r) {
    cairo_t* cr = p.cr;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    radial(p, cx - r * 0.3, cy - r * 0.3, r * 1.4, lighter(p.style("gold"), 0.5), p.style("gold-dark"));
    cairo_fill_preserve(cr);
    p.rgb(darker(p.style("gold-dark"), 0.2));
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * kPi);
    p.rgb(p.style("gold-dark"));
    cairo_set_line_width(cr, std::max(1.0, r * 0.06));
    cairo_stroke(cr);
    // The square hole of an old coin.
    cairo_rectangle(cr, cx - r * 0.22, cy - r * 0.22, r * 0.44, r * 0.44);
    p.rgb(darker(p.style("gold-dark"), 0.25));
    cairo_fill(cr);
}

void drawIcon(const Pen& p) {
    cairo_t* cr = p.cr;
    std::string kind = p.e.attr("kind");
    double cx = p.w / 2, cy = p.h / 2, s = std::min(p.w, p.h);
    int step = p.e.attrInt("step", 1);
    if (kind == "coin") {
        coin(p, cx, cy, s / 2 - 2);
    } else if (kind == "coinpile" || kind == "coin-row") {
        // A row has 2 + step coins and a pile 1 + 2 x step, so step 1 gives three coins in both,
        // and step 3 gives five and seven.
        int n = kind == "coin-row" ? 2 + step : 1 + step * 2;
        double r = kind == "coin-row" ? p.h * 0.4 : s * 0.2;
        for (int i = 0; i < n; ++i) {
            // In a row the first centre is at r + 2 and the last at p.w - r - 2, with equal gaps
            // and overlaps as needed; the floor of 1 avoids dividing by 0 for a single coin. In a
            // pile i % 3 chooses one of three columns around the middle.
            double x = kind == "coin-row" ? r + 2 + i * (p.w - 2 * r - 4) / std::max(1, n - 1)
                                          : cx + (i % 3 - 1) * r * 1.2;
            // i / 3 is the layer, each 0.8 r higher, and the middle column stands 0.4 r above its
            // neighbours. Five coins make a full layer of three and two above. Later coins cover
            // earlier ones, so the layers must be drawn from the bottom up.
            double y = kind == "coin-row" ? cy : p.h - r - 4 - (i / 3) * r * 0.8 - (i % 3 == 1 ? r * 0.4 : 0);
            coin(p, x, y, r);
        }
    } else if (kind == "clock") {
        double r = s * 0.4;
        // The two bells are drawn first so that the clock's face covers their lower parts.
        for (int side : {-1, 1}) {
            cairo_arc(cr, cx + side * r * 0.7, cy - r * 0.95, r * 0.28, 0, 2 * kPi);
            p.rgb(p.style("red"));
            cairo_fill(cr);
        }
        cairo_arc(cr, cx, cy + 2, r, 0, 2 * kPi);
        radial(p, cx, cy, r, {1, 1, 1}, {0.85, 0.85, 0.9});
        cairo_fill_preserve(cr);
        p.rgb(p.style("red"));
        cairo_set_line_width(cr, r * 0.14);
        cairo_stroke(cr);
    } else if (kind == "battery-case") {
        roundRect(cr, 1, 1, p.w - 6, p.h - 2, 3);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_rectangle(cr, p.w - 5, p.h * 0.3, 4, p.h * 0.4);
        cairo_fill(cr);
    } else if (kind == "battery-fill") {
        roundRect(cr, 0, 0, p.w, p.h, 2);
        vertical(p, 0, p.h, lighter(p.style("green"), 0.3), p.style("green"));
        cairo_fill(cr);
    } else if (kind == "arrow-up" || kind == "arrow-down" || kind == "arrow-right") {
        Rgb c = p.e.attr("dim") == "1" ? Rgb{0.8, 0.8, 0.8} : p.style("gold");
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        if (kind == "arrow-down") cairo_rotate(cr, kPi);
        if (kind == "arrow-right") cairo_rotate(cr, kPi / 2);
        // The arrow is built pointing up and then turned. For the right arrow a quarter turn swaps
        // the sides, so the base is measured on the picture's height and the length on its width:
        // in a picture of 20 by 30 the base is 30 and the length 20.
        double a = kind == "arrow-right" ? p.h : p.w, b = kind == "arrow-right" ? p.w : p.h;
        cairo_move_to(cr, 0, -b / 2 + 1);
        cairo_line_to(cr, a / 2 - 1, b / 2 - 1);
        cairo_line_to(cr, -a / 2 + 1, b / 2 - 1);
        cairo_close_path(cr);
        p.rgb(c);
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (kind == "lock") {
        // corner=1: the picture lies over a whole button whose number shows
        // through; the lock is a badge in its lower right corner.
        const bool corner = p.e.attr("corner") == "1";
        // The badge is 0.26 of the picture wide and keeps the proportion 48 to 56: in a picture
        // 100 wide it is 26 by 30.3 and starts at x = 69, which leaves 5 percent free at the right
        // and bottom.
        const double w = corner ? p.w * 0.26 : p.w, h = corner ? w * 56 / 48 : p.h;
        const double x0 = corner ? p.w - w - p.w * 0.05 : 0, y0 = corner ? p.h - h - p.h * 0.05 : 0;
        const double lx = x0 + w / 2;
        cairo_arc(cr, lx, y0 + h * 0.38, w * 0.28, kPi, 2 * kPi);
        cairo_line_to(cr, lx + w * 0.28, y0 + h * 0.45);
        // The arc ends on the right, so the left leg of the shackle starts as a piece of its own.
        // Both legs stop at the height where the lock's body begins.
        cairo_move_to(cr, lx - w * 0.28, y0 + h * 0.45);
        cairo_line_to(cr, lx - w * 0.28, y0 + h * 0.38);
        p.rgb({0.75, 0.75, 0.8});
        cairo_set_line_width(cr, w * 0.12);
        cairo_stroke(cr);
        box(p, x0 + w * 0.1, y0 + h * 0.45, w * 0.8, h * 0.52, 6, p.style("gold"), p.style("gold-dark"), 2);
        cairo_arc(cr, lx, y0 + h * 0.68, w * 0.08, 0, 2 * kPi);
        p.rgb(darker(p.style("gold-dark"), 0.4));
        cairo_fill(cr);
    } else if (kind == "avatar-frame") {
        // The radius leaves out half the ring's width and 1 more pixel. At 100 pixels the ring is
        // 5 wide, the radius 46.5, and the outer edge lies at 49, inside the picture.
        double line = std::max(4.0, s / 20), r = s / 2 - line / 2 - 1;
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        radial(p, cx, cy, r, lighter(p.style("felt"), 0.2), p.style("felt-dark"));
        cairo_fill_preserve(cr);
        vertical(p, 0, p.h, lighter(p.style("gold"), 0.3), p.style("gold-dark"));
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    } else if (kind == "rays" || kind == "glow") {
        if (kind == "rays") {
            for (int i = 0; i < 16; ++i) {
                // Each of the 16 rays covers 11.25 degrees and is followed by a gap of the same
                // width. The gradient fades to nothing at the outer end, so the rays have no hard
                // tips.
                double a0 = i * kPi / 8, a1 = a0 + kPi / 16;
                cairo_move_to(cr, cx, cy);
                cairo_arc(cr, cx, cy, s / 2, a0, a1);
                cairo_close_path(cr);
            }
            radial(p, cx, cy, s / 2, lighter(p.style("gold"), 0.5), p.style("gold"), 0.7, 0);
            cairo_fill(cr);
        } else {
            roundRect(cr, 2, 2, p.w - 4, p.h - 4, p.radius());
            p.rgb(p.style("gold"));
            cairo_set_line_width(cr, 5);
            cairo_stroke_preserve(cr);
            cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.25);
            cairo_fill(cr);
        }
    } else if (kind == "shade") {
        roundRect(cr, 0, 0, p.w, p.h, p.radius());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_fill(cr);
    } else if (kind == "checkbox") {
        box(p, 2, 2, p.w - 4, p.h - 4, 6, {1, 1, 1}, p.style("rim"), 2, false);
        if (p.e.attr("checked") == "1") {
            cairo_move_to(cr, p.w * 0.22, p.h * 0.5);
            cairo_line_to(cr, p.w * 0.43, p.h * 0.72);
            cairo_line_to(cr, p.w * 0.8, p.h * 0.26);
            p.rgb(p.style("green"));
            cairo_set_line_width(cr, p.w * 0.14);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    } else if (kind == "knob") {
        cairo_arc(cr, cx, cy, s / 2 - 3, 0, 2 * kPi);
        radial(p, cx - s * 0.1, cy - s * 0.1, s * 0.6, {1, 1, 1}, p.style("gold"));
        cairo_fill_preserve(cr);
        p.rgb(p.style("gold-dark"));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (kind == "pointer") {
        cairo_move_to(cr, cx, 2);
        cairo_line_to(cr, cx + p.w * 0.4, p.h * 0.62);
        // cairo joins the tip's right side to the start of this arc with a line. The arc runs
        // round the bottom to the left side, and closing the path leads back to the tip.
        cairo_arc(cr, cx, p.h * 0.7, p.w * 0.42, -0.2 * kPi, 1.2 * kPi);
        cairo_close_path(cr);
        vertical(p, 0, p.h, lighter(p.style("red"), 0.3), darker(p.style("red"), 0.2));
        cairo_fill_preserve(cr);
        p.rgb(p.style("gold"));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_arc(cr, cx, p.h * 0.7, p.w * 0.16, 0, 2 * kPi);
        p.rgb(p.style("gold"));
        cairo_fill(cr);
    } else if (kind == "sector") {
        cairo_move_to(cr, cx, p.h);
        // A wedge 45 degrees wide, centred on the upward direction with its point at the middle of
        // the lower edge. That is the width of one drawWheel sector when the list has eight
        // prizes, so a wheel with another number would need another wedge.
        cairo_arc(cr, cx, p.h, p.h - 4, -kPi / 2 - kPi / 8, -kPi / 2 + kPi / 8);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 0.95, 0.5, 0.35);
        cairo_fill_preserve(cr);
        p.rgb(p.style("gold"));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    } else if (kind == "tag") {
        cairo_move_to(cr, 0, cy);
        cairo_line_to(cr, p.h * 0.5, 2);
        cairo_line_to(cr, p.w - 2, 2);
        cairo_line_to(cr, p.w - 2, p.h - 2);
        cairo_line_to(cr, p.h * 0.5, p.h - 2);
        cairo_close_path(cr);
        vertical(p, 0, p.h, lighter(p.style("red"), 0.2), p.style("red"));
        cairo_fill(cr);
    } else if (kind == "chest" || kind == "gift") {
        // A gift goes by step through blue, purple and red, with green for any other step; a chest
        // is purple at step 2 and orange otherwise.
        Rgb c = kind == "gift" ? p.named(step == 1 ? "blue" : step == 2 ? "purple" : step == 3 ? "red" : "green")
                               : (step == 2 ? p.style("purple") : p.style("orange"));
        double bx = p.w * 0.12, by = p.h * 0.38, bw = p.w * 0.76, bh = p.h * 0.55;
        box(p, bx, by, bw, bh, 6, c, darker(c, 0.4), 2);
        // The lid is 3 pixels wider on both sides and overlaps the box's upper edge. It has to
        // come after the box, and the gold band after both, since the band runs across the two.
        box(p, bx - 3, by - p.h * 0.16, bw + 6, p.h * 0.2, 6, lighter(c, 0.1), darker(c, 0.4), 2);
        cairo_rectangle(cr, cx - bw * 0.08, by - p.h * 0.16, bw * 0.16, bh + p.h * 0.16);
        p.rgb(p.style("gold"));
        cairo_fill(cr);
        if (kind == "chest") coin(p, cx, by + bh * 0.45, std::min(bw, bh) * 0.22);
    } else if (kind == "scroll" || kind == "counter" || kind == "fortune" || kind == "medal" || kind == "flower" ||
               kind == "video") {
        Rgb c = kind == "scroll" ? p.style("paper") : kind == "counter" ? p.style("purple")
                : kind == "fortune"                 ? p.style("red")
                : kind == "flower"                  ? p.style("orange")
                : kind == "video"                   ? p.style("blue")
                                                    : p.style("gold");
        if (kind == "flower") {
            for (int i = 0; i < 5; ++i) {
                double a = i * 2 * kPi / 5;
                cairo_arc(cr, cx + s * 0.22 * std::cos(a), cy + s * 0.22 * std::sin(a), s * 0.18, 0, 2 * kPi);
                p.rgb(c);
                cairo_fill(cr);
            }
            cairo_arc(cr, cx, cy, s * 0.14, 0, 2 * kPi);
            p.rgb(p.style("gold"));
            cairo_fill(cr);
        } else if (kind == "scroll") {
            box(p, p.w * 0.12, p.h * 0.15, p.w * 0.76, p.h * 0.7, 4, c, p.style("rim"), 2);
            for (double x : {p.w * 0.1, p.w * 0.9}) {
                roundRect(cr, x - 6, p.h * 0.08, 12, p.h * 0.84, 6);
                p.rgb(p.style("rim"));
                cairo_fill(cr);
            }
            for (int i = 0; i < 3; ++i) {
                cairo_rectangle(cr, p.w * 0.25, p.h * (0.32 + i * 0.14), p.w * 0.5, 2);
                p.rgb(p.style("ink"));
                cairo_fill(cr);
            }
        } else if (kind == "counter") {
            box(p, s * 0.15, s * 0.12, s * 0.7, s * 0.76, 10, c, darker(c, 0.4), 2);
            for (int i = 0; i < 3; ++i)
                text(p, i == 0 ? "A 4" : i == 1 ? "K 3" : "2 1", cx, s * (0.3 + i * 0.2), s * 0.55, s * 0.16,
                     {1, 1, 1}, 0, {}, true);
        } else if (kind == "fortune") {
            cairo_arc(cr, cx, cy, s * 0.42, 0, 2 * kPi);
            radial(p, cx, cy, s * 0.42, lighter(c, 0.3), darker(c, 0.2));
            cairo_fill(cr);
            text(p, "财", cx, cy, s * 0.6, s * 0.5, p.style("gold"), 2, darker(c, 0.5));
        } else if (kind == "video") {
            box(p, 2, 2, p.w - 4, p.h - 4, p.radius(), c, darker(c, 0.4), 2);
            // A small play mark and the words as large as the rest allows:
            // the settlement shows this picture at 0.6.
            cairo_move_to(cr, p.w * 0.1, p.h * 0.32);
            cairo_line_to(cr, p.w * 0.24, p.h * 0.5);
            cairo_line_to(cr, p.w * 0.1, p.h * 0.68);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
            // The text is centred at 0.61 with a width of 0.66, so it can reach from 0.28 to 0.94
            // and stays clear of the play mark, which ends at 0.24.
            text(p, p.e.attr("text"), p.w * 0.61, p.h * 0.5, p.w * 0.66, p.h * 0.5, {1, 1, 1}, 1.5, darker(c, 0.45));
        } else {   // medal
            cairo_arc(cr, cx, cy, s * 0.44, 0, 2 * kPi);
            radial(p, cx, cy, s * 0.44, lighter(c, 0.4), p.style("gold-dark"));
            cairo_fill(cr);
            text(p, p.e.attr("text"), cx, cy, s * 0.7, s * 0.3, {1, 1, 1}, 2, p.style("rim"));
        }
    } else {
        // A kind without a branch writes its text, or failing that the kind itself, so an unknown
        // icon shows up in the pictures as a word.
        text(p, p.e.attr("text", kind), cx, cy, p.w - 4, p.h * 0.6, p.style("ink"));
    }
}

// A round face with hair; the landlord wears a hat, the farmer a straw hat.
void face(const Pen& p, double cx, double cy, double r, bool girl, const std::string& role, bool sad) {
    // The order makes the head: long hair behind, then the skin, the fringe over it, the features,
    // and the hat last so that it covers the hair. All measures are shares of r. A hat rises to
    // about 1.6 r above the centre and the straw brim reaches 1.3 r to each side, so callers must
    // leave that much room.
    cairo_t* cr = p.cr;
    Rgb hair = girl ? Rgb{0.35, 0.18, 0.1} : Rgb{0.12, 0.1, 0.1};
    if (girl) {
        cairo_arc(cr, cx, cy + r * 0.2, r * 1.15, kPi * 0.9, kPi * 2.1);
        cairo_line_to(cr, cx + r * 1.1, cy + r * 1.3);
        cairo_line_to(cr, cx - r * 1.1, cy + r * 1.3);
        cairo_close_path(cr);
        p.rgb(hair);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1.0, 0.87, 0.74);
    cairo_fill(cr);
    // Closing the arc with a straight line cuts a cap from the top of the head; its lower edge
    // lies about a quarter of r above the centre, clear of the eyes.
    cairo_arc(cr, cx, cy - r * 0.1, r * 1.02, kPi * 1.05, kPi * 1.95);
    cairo_close_path(cr);
    p.rgb(hair);
    cairo_fill(cr);
    p.rgb({0.15, 0.1, 0.08});
    cairo_arc(cr, cx - r * 0.35, cy + r * 0.1, r * 0.1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, cx + r * 0.35, cy + r * 0.1, r * 0.1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_set_line_width(cr, std::max(1.5, r * 0.07));
    // The sad mouth is the upper part of a circle set lower on the face, drawn backwards from
    // right to left over the top, so its corners point down. The other one is the lower part of a
    // circle and its corners point up.
    if (sad) cairo_arc_negative(cr, cx, cy + r * 0.7, r * 0.3, -0.2 * kPi, -0.8 * kPi);
    else cairo_arc(cr, cx, cy + r * 0.3, r * 0.32, 0.15 * kPi, 0.85 * kPi);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 0.5, 0.5, 0.45);
    cairo_arc(cr, cx - r * 0.55, cy + r * 0.35, r * 0.14, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, cx + r * 0.55, cy + r * 0.35, r * 0.14, 0, 2 * kPi);
    cairo_fill(cr);
    if (role == "landlord") {
        cairo_rectangle(cr, cx - r * 0.7, cy - r * 1.45, r * 1.4, r * 0.6);
        p.rgb(p.style("red"));
        cairo_fill(cr);
        cairo_rectangle(cr, cx - r * 1.1, cy - r * 0.92, r * 2.2, r * 0.18);
        p.rgb(p.style("gold-dark"));
        cairo_fill(cr);
        cairo_arc(cr, cx, cy - r * 1.15, r * 0.14, 0, 2 * kPi);
        p.rgb(p.style("gold"));
        cairo_fill(cr);
    } else if (role == "farmer") {
        cairo_move_to(cr, cx - r * 1.3, cy - r * 0.75);
        cairo_curve_to(cr, cx - r * 0.6, cy - r * 1.9, cx + r * 0.6, cy - r * 1.9, cx + r * 1.3, cy - r * 0.75);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.93, 0.8, 0.45);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.6, 0.45, 0.2);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void drawAvatar(const Pen& p) {
    cairo_t* cr = p.cr;
    bool girl = p.e.attr("sex") == "girl";
    std::string role = p.e.attr("role");
    // Used for the shirt of a figure that is not a girl. Nothing is painted behind the head, so
    // the picture can lie in a frame.
    Rgb bg = role == "landlord" ? p.style("orange") : p.style("green");
    double cx = p.w / 2, s = std::min(p.w, p.h);
    // Shoulders, then the face.
    cairo_move_to(cr, cx - s * 0.42, p.h - 2);
    cairo_curve_to(cr, cx - s * 0.4, p.h * 0.68, cx - s * 0.2, p.h * 0.64, cx, p.h * 0.64);
    cairo_curve_to(cr, cx + s * 0.2, p.h * 0.64, cx + s * 0.4, p.h * 0.68, cx + s * 0.42, p.h - 2);
    cairo_close_path(cr);
    Rgb shirt = girl ? p.style("red") : bg;
    vertical(p, p.h * 0.6, p.h, lighter(shirt, 0.2), darker(shirt, 0.2));
    cairo_fill(cr);
    face(p, cx, p.h * 0.45, s * 0.26, girl, role, false);
}

void drawFigure(const Pen& p) {
    cairo_t* cr = p.cr;
    bool sad = p.e.attr("mood") == "sad";
    std::string role = p.e.attr("role");
    // The head's radius is the unit for the whole figure. Taking the smaller of the two shares
    // keeps raised arms within a narrow picture and the head within a low one.
    double cx = p.w / 2, r = std::min(p.w * 0.22, p.h * 0.16);
    double headY = p.h * 0.25;
    Rgb dress = role == "landlord" ? p.style("orange") : role == "farmer" ? p.style("green") : p.style("red");
    // Dress.
    cairo_move_to(cr, cx - r * 0.6, headY + r * 1.1);
    cairo_line_to(cr, cx + r * 0.6, headY + r * 1.1);
    cairo_line_to(cr, cx + r * 1.6, p.h * 0.92);
    cairo_line_to(cr, cx - r * 1.6, p.h * 0.92);
    cairo_close_path(cr);
    vertical(p, headY, p.h, lighter(dress, 0.25), darker(dress, 0.2));
    cairo_fill(cr);
    // Arms: raised when happy.
    cairo_set_line_width(cr, r * 0.32);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 1.0, 0.87, 0.74);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx + side * r * 0.7, headY + r * 1.5);
        // The hand ends at shoulder height or above when happy, and the fan of cards below is
        // placed at the right one of these ends. Move the two together.
        if (sad) cairo_line_to(cr, cx + side * r * 1.1, headY + r * 3.0);
        else cairo_line_to(cr, cx + side * r * 1.9, headY + r * 0.2);
        cairo_stroke(cr);
    }
    // Legs.
    cairo_set_source_rgb(cr, 0.25, 0.2, 0.3);
    for (int side : {-1, 1}) {
        // The legs keep the width and round ends set for the arms. Their upper ends come after the
        // dress and lie over its hem.
        cairo_move_to(cr, cx + side * r * 0.5, p.h * 0.9);
        cairo_line_to(cr, cx + side * r * 0.6, p.h - r * 0.2);
        cairo_stroke(cr);
    }
    // A figure without a role counts as a girl, as does the role "girl"; landlord and farmer get
    // short hair and their hats.
    face(p, cx, headY, r, role.empty() || role == "girl", role, sad);
    if (!sad && role.empty()) {
        // A fan of cards in the hand.
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            // The origin moves to the raised hand and each card is turned about that point by
            // -0.3, 0 or 0.3 radians. The cards lie wholly above the origin, so they spread like a
            // fan held at its foot.
            cairo_translate(cr, cx + r * 1.9, headY + r * 0.1);
            cairo_rotate(cr, (i - 1) * 0.3);
            roundRect(cr, -r * 0.35, -r * 1.1, r * 0.7, r * 1.0, 3);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill_preserve(cr);
            p.rgb(i == 1 ? p.style("red") : p.style("black"));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
}

void drawLogo(const Pen& p) {
    cairo_t* cr = p.cr;
    bool small = p.e.attr("small") == "1";
    std::string t = p.e.attr("text"), sub = p.e.attr("sub");
    // The small form is a plate with the title alone and leaves out the cards and the second line.
    if (small) {
        box(p, 2, 2, p.w - 4, p.h - 4, p.radius(), p.style("rim"), p.style("gold"), 2);
        captionText(p, t, p.w / 2, p.h / 2, p.w - 16, p.h * 0.45, "gold", false);
        return;
    }
    // Two fanned cards behind the title.
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        // Each card is drawn around its own centre, so it tilts in place, the left one to the left
        // and the right one to the right. Cards and pips have fixed pixel sizes, while their
        // places and the title follow the picture.
        cairo_translate(cr, p.w / 2 + (i ? 42 : -42), p.h * 0.3);
        cairo_rotate(cr, i ? 0.3 : -0.3);
        roundRect(cr, -32, -44, 64, 88, 8);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        p.rgb(p.style("rim"));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    pip(p, "heart", p.w / 2 - 46, p.h * 0.26, 30);
    pip(p, "spade", p.w / 2 + 46, p.h * 0.26, 30);
    captionText(p, t, p.w / 2, p.h * 0.58, p.w - 10, p.h * 0.36, "gold", false);
    if (!sub.empty()) {
        box(p, p.w * 0.3, p.h * 0.76, p.w * 0.4, p.h * 0.2, p.h * 0.1, p.style("red"), p.style("gold"), 2);
        text(p, sub, p.w / 2, p.h * 0.85, p.w * 0.36, p.h * 0.13, {1, 1, 1});
    }
}

void drawRoomButton(const Pen& p) {
    cairo_t* cr = p.cr;
    Rgb c = p.named(p.e.attr("color", "orange"));
    // captions=below: the screen lays the room's coin range and base score
    // over the lower third, so the cards and the name move up and that third
    // gets a dark band of its own for the small captions to read against.
    const bool below = p.e.attr("captions") == "below";
    const double cardsY = below ? 0.24 : 0.38, titleY = below ? 0.5 : 0.72;
    box(p, 0, 0, p.w, p.h, p.radius() * 1.6, c, lighter(c, 0.5), 4);
    // Sunburst and a fan of cards.
    cairo_save(cr);
    // The clip follows the inside of the rim. The sunburst's wedges are as long as the picture is
    // wide and run past the edges, and both they and the dark band would otherwise cover the rim.
    roundRect(cr, 6, 6, p.w - 12, p.h - 12, p.radius());
    cairo_clip(cr);
    for (int i = 0; i < 12; ++i) {
        cairo_move_to(cr, p.w / 2, p.h * (cardsY + 0.02));
        // Twelve wedges of 15 degrees with gaps of 15 between them, centred just below the middle
        // of the cards.
        cairo_arc(cr, p.w / 2, p.h * (cardsY + 0.02), p.w, i * kPi / 6, i * kPi / 6 + kPi / 12);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill(cr);
    if (below) {
        cairo_rectangle(cr, 0, p.h * 0.63, p.w, p.h * 0.27);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.42);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    double cw = std::min(p.w, p.h) * 0.22;
    for (int i = -1; i <= 1; ++i) {
        cairo_save(cr);
        // Neighbouring cards are 0.6 of a card apart, so each covers part of the one to its left.
        cairo_translate(cr, p.w / 2 + i * cw * 0.6, p.h * cardsY);
        cairo_rotate(cr, i * 0.3);
        roundRect(cr, -cw / 2, -cw * 0.7, cw, cw * 1.4, 5);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        p.rgb(darker(c, 0.3));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
        // Drawn after the restore, so the pip stands upright on the tilted card, and inside the
        // loop, so the next card can cover part of it as it would a printed mark.
        pip(p, i == 0 ? "heart" : i < 0 ? "spade" : "club", p.w / 2 + i * cw * 0.6, p.h * cardsY, cw * 0.5);
    }
    captionText(p, p.e.attr("text"), p.w / 2, p.h * titleY, p.w * 0.85, p.h * (below ? 0.17 : 0.2), "white", false);
    std::string sub = p.e.attr("sub");
    // The line under the name: white with a dark outline, to read on the
    // button's colour when the lobby draws the button at 0.6.
    if (!sub.empty())
        text(p, sub, p.w / 2, p.h * 0.87, p.w * 0.86, p.h * 0.1, {1, 1, 1}, std::max(1.5, p.h / 150), darker(c, 0.45));
}

void drawBackground(const Pen& p) {
    cairo_t* cr = p.cr;
    std::string kind = p.e.attr("kind");
    if (kind == "felt") {
        radial(p, p.w / 2, p.h * 0.45, std::max(p.w, p.h) * 0.7, lighter(p.style("felt"), 0.12), p.style("felt-dark"));
        // cairo_paint covers everything the clip allows and takes no notice of p.w and p.h. On a
        // surface that holds several pictures the context has to be clipped to this one before the
        // call.
        cairo_paint(cr);
        // A faint woven texture and the centre emblem.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.025);
        for (double y = 0; y < p.h; y += 4) {
            cairo_rectangle(cr, 0, y, p.w, 1);
        }
        cairo_fill(cr);
        cairo_arc(cr, p.w / 2, p.h * 0.45, p.h * 0.22, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        double f[4] = {1, 1, 1, 0.07};
        drawText(cr, p.m, "斗地主", p.w / 2, p.h * 0.45, p.h * 0.4, p.h * 0.12, f, nullptr, 0, true);
        return;
    }
    if (kind == "lobby" || kind == "loading" || kind == "splash") {
        if (kind == "splash") {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            // drawLogo reads its words from the entry, so it gets a copy whose attributes are
            // replaced as a whole. The copy also loses this picture's own attributes, and it must
            // stay alive while q refers to it.
            Entry logo = p.e;
            logo.attrs = {{"text", "斗地主"}, {"sub", "单机版"}};
            cairo_save(cr);
            cairo_translate(cr, p.w / 2 - 200, p.h * 0.1);
            // The logo is drawn 400 by 260 whatever the size of the splash picture, and the
            // translation by half of 400 centres it.
            Pen q{cr, p.m, logo, 400, 260};
            drawLogo(q);
            cairo_restore(cr);
            double f[4] = {p.style("ink").r, p.style("ink").g, p.style("ink").b, 1};
            drawText(cr, p.m, "三人对战  叫地主  抢地主  癞子玩法", p.w / 2, p.h * 0.78, p.w * 0.8, 30, f, nullptr, 0, false);
            return;
        }
        vertical(p, 0, p.h, p.style("lobby"), p.style("lobby-2"));
        cairo_paint(cr);
        // Soft lanterns and stars.
        unsigned seed = 7;
        auto rnd = [&seed]() {
            seed = seed * 1103515245u + 12345u;
            return ((seed >> 16) & 0x7fff) / 32767.0;
        };
        for (int i = 0; i < 60; ++i) {
            // Each star takes four numbers in a fixed order: place, size and brightness. One more
            // call in this loop would move all the stars after it. The stars keep to the upper 60
            // percent, above the hills.
            double x = rnd() * p.w, y = rnd() * p.h * 0.6, r = 0.8 + rnd() * 1.8;
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            cairo_set_source_rgba(cr, 1, 1, 0.9, 0.5 + rnd() * 0.4);
            cairo_fill(cr);
        }
        for (int i = 0; i < 5; ++i) {
            double x = p.w * (0.1 + i * 0.2), y = p.h * 0.12 + (i % 2) * 30;
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, y - 30);
            cairo_set_source_rgba(cr, 0.3, 0.2, 0.1, 0.8);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1.0, 0.8);
            cairo_arc(cr, 0, 0, 34, 0, 2 * kPi);
            // Restoring before the fill keeps the flattened outline but leaves the gradient round,
            // since a gradient set under the scale would be flattened too.
            cairo_restore(cr);
            radial(p, x, y, 40, {1, 0.85, 0.4}, p.style("red"));
            cairo_fill(cr);
        }
        // Rolling hills at the bottom.
        cairo_move_to(cr, 0, p.h);
        cairo_line_to(cr, 0, p.h * 0.8);
        cairo_curve_to(cr, p.w * 0.3, p.h * 0.7, p.w * 0.6, p.h * 0.9, p.w, p.h * 0.76);
        cairo_line_to(cr, p.w, p.h);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.2, 0.5);
        cairo_fill(cr);
        if (kind == "loading") {
            double f[4] = {1, 1, 1, 0.9};
            drawText(cr, p.m, "正在加载资源…", p.w / 2, p.h * 0.72, p.w * 0.5, 28, f, nullptr, 0, false);
        }
        return;
    }
    if (kind == "page" || kind == "page-overlay") {
        if (kind == "page") {
            vertical(p, 0, p.h, lighter(p.style("lobby"), 0.1), darker(p.style("lobby"), 0.2));
            cairo_paint(cr);
            // A faint lattice of the four suits.
            const char* suits[] = {"spade", "heart", "club", "diamond"};
            // The pips are opaque and go onto a layer of their own, which is then laid over the
            // page as a whole at 7 percent. This way pip needs no transparency setting.
            cairo_push_group(cr);
            // The loops run one step past the picture so that pips cut by the right and lower
            // edges are there too. Odd rows are moved by half a step of 80, like bricks.
            for (int row = 0; row * 80 < p.h + 80; ++row)
                for (int col = 0; col * 80 < p.w + 80; ++col)
                    pip(p, suits[(row + col) % 4], col * 80 + (row % 2) * 40, row * 80, 26);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.07);
        } else {
            // The overlay has no ground of its own, only faint stripes on a transparent picture.
            // They start one height left of the picture so that the slanted lines cover its upper
            // left part too.
            cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
            for (double x = -p.h; x < p.w; x += 40) {
                cairo_move_to(cr, x, p.h);
                cairo_line_to(cr, x + p.h, 0);
            }
            cairo_set_line_width(cr, 12);
            cairo_stroke(cr);
        }
        return;
    }
    // An unknown kind becomes a plain mid grey picture and no error.
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_paint(cr);
}

// The play animations: frames of a burst, a flying plane and a sweeping streak.
void drawAnim(const Pen& p) {
    cairo_t* cr = p.cr;
    std::string kind = p.e.attr("kind");
    int step = p.e.attrInt("step"), steps = std::max(1, p.e.attrInt("steps", 1));
    // t runs from 0 at the first frame to 1 at the last: step 4 of 9 frames is 0.5. Steps count
    // from 0, and a single frame is drawn in its final state. The step is not checked against the
    // number of frames.
    double t = steps > 1 ? static_cast<double>(step) / (steps - 1) : 1;
    double cx = p.w / 2, cy = p.h / 2;
    if (kind == "bomb") {
        // The first 0.3 of the time belongs to the burning fuse, the rest to the explosion, and u
        // counts each part from 0 to 1. With 11 frames, steps 0 to 2 show the bomb.
        if (t < 0.3) {
            // The bomb with a burning fuse.
            double u = t / 0.3;
            cairo_arc(cr, cx, cy + 20, 60, 0, 2 * kPi);
            radial(p, cx - 20, cy, 80, {0.45, 0.45, 0.5}, {0.05, 0.05, 0.08});
            cairo_fill(cr);
            cairo_move_to(cr, cx + 30, cy - 30);
            // The fuse's end moves from (80, -90) to (50, -70) relative to the centre, which makes
            // it burn down. The spark and its gradient use the same two expressions, so all three
            // must be changed together.
            cairo_curve_to(cr, cx + 50, cy - 70, cx + 70, cy - 60, cx + 80 - 30 * u, cy - 90 + 20 * u);
            cairo_set_source_rgb(cr, 0.6, 0.45, 0.25);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            // The sine makes the spark flicker between radius 4 and 16 from frame to frame; the
            // gradient reaches 16 and so covers the largest.
            cairo_arc(cr, cx + 80 - 30 * u, cy - 90 + 20 * u, 10 + 6 * std::sin(step * 2.0), 0, 2 * kPi);
            radial(p, cx + 80 - 30 * u, cy - 90 + 20 * u, 16, {1, 1, 0.6}, p.style("orange"), 1, 0);
            cairo_fill(cr);
        } else {
            // Expanding flash and smoke.
            double u = (t - 0.3) / 0.7;
            // The flash grows from radius 30 to 150 while it fades: the edge goes from 0.8 to
            // fully transparent, the centre only to 0.4.
            double r = 30 + u * 120;
            int spikes = 14;
            cairo_move_to(cr, cx + r, cy);
            for (int i = 1; i <= spikes * 2; ++i) {
                double a = i * kPi / spikes + u, rr = (i % 2) ? r * 0.55 : r;
                cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
            }
            cairo_close_path(cr);
            radial(p, cx, cy, r, {1, 1, 0.8}, p.style("red"), 1 - u * 0.6, (1 - u) * 0.8);
            cairo_fill(cr);
            for (int i = 0; i < 8; ++i) {
                double a = i * kPi / 4 + 0.3;
                cairo_arc(cr, cx + r * 0.9 * std::cos(a), cy + r * 0.9 * std::sin(a), 10 + u * 26, 0, 2 * kPi);
                cairo_set_source_rgba(cr, 0.3, 0.3, 0.32, 0.6 * (1 - u));
                cairo_fill(cr);
            }
            // The word grows with the flash and fades with it, and it is dropped at u = 0.7, when
            // it is 81 pixels high at most and its strength is down to 0.3.
            if (u < 0.7) {
                double f[4] = {1, 1, 1, 1 - u};
                double o[4] = {0.6, 0.1, 0.05, 1 - u};
                drawText(cr, p.m, "炸弹", cx, cy, p.w * 0.7, 60 + 30 * u, f, o, 3, true);
            }
        }
        return;
    }
    if (kind == "plane") {
        // The plane crosses from 100 pixels left of the picture to 100 right of it. It reaches 70
        // ahead of x and 75 behind, so the plane itself is out of sight at both ends. On the way
        // it makes one full wave of 14 pixels.
        double x = -100 + t * (p.w + 200), y = cy + std::sin(t * kPi * 2) * 14;
        for (int i = 0; i < 6; ++i) {
            // The smoke puffs lie behind the tail and get larger and fainter with distance, from
            // 0.5 down to 0.15.
            cairo_arc(cr, x - 90 - i * 22, y + 6, 8 + i * 2, 0, 2 * kPi);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.5 - i * 0.07);
            cairo_fill(cr);
        }
        Rgb body = p.style("blue");
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_move_to(cr, 70, 0);
        cairo_curve_to(cr, 60, -18, -50, -16, -70, -8);
        cairo_line_to(cr, -70, 8);
        cairo_curve_to(cr, -50, 16, 60, 18, 70, 0);
        vertical(p, -18, 18, lighter(body, 0.4), darker(body, 0.2));
        cairo_fill(cr);
        cairo_move_to(cr, 10, 0);
        cairo_line_to(cr, -20, -60);
        cairo_line_to(cr, -40, -60);
        cairo_line_to(cr, -20, 0);
        cairo_line_to(cr, -40, 60);
        cairo_line_to(cr, -20, 60);
        cairo_close_path(cr);
        p.rgb(p.style("red"));
        cairo_fill(cr);
        cairo_move_to(cr, -55, -6);
        cairo_line_to(cr, -75, -34);
        cairo_line_to(cr, -68, -4);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_arc(cr, 45, -4, 6, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.8, 0.95, 1);
        cairo_fill(cr);
        cairo_restore(cr);
        double f[4] = {1, 1, 1, 1};
        double o[4] = {0.1, 0.2, 0.5, 1};
        drawText(cr, p.m, "飞机", cx, p.h - 24, 120, 40, f, o, 2.5, true);
        return;
    }
    // straight and pairs: a light streak sweeping across with the play's name.
    bool pairs = kind == "pairs";
    // The head of the streak goes from 60 pixels left of the picture to 60 right of it.
    double x = -60 + t * (p.w + 120);
    cairo_pattern_t* g = cairo_pattern_create_linear(x - 200, 0, x + 20, 0);
    Rgb c = pairs ? p.style("purple") : p.style("orange");
    // The gradient moves along with the head: clear 200 pixels behind, strong at 0.8 of the way
    // and nearly white at the front.
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.8, c.r, c.g, c.b, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.95);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    // While the head is within 200 pixels of the left side the bar starts at 0 and ends at x + 20:
    // at x = 100 it covers 0 to 120. After that it is 220 wide. In the first frames the width can
    // be negative, which roundRect turns into a plain shape left of the picture.
    roundRect(cr, std::max(0.0, x - 200), cy - 20, std::min(220.0, x + 20), 40, 20);
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        double sx = x - 30 * i, sy = cy + ((i % 2) ? -28 : 28);
        cairo_arc(cr, sx, sy, 4, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 0.8, 0.8 - i * 0.12);
        cairo_fill(cr);
    }
    // The word fades in and is at full strength from t = 0.4 on.
    double alpha = std::min(1.0, t * 2.5);
    double f[4] = {1, 1, 1, alpha};
    double o[4] = {darker(c, 0.4).r, darker(c, 0.4).g, darker(c, 0.4).b, alpha};
    drawText(cr, p.m, pairs ? "连对" : "顺子", cx, cy, 160, 56, f, o, 3, true);
}

void drawWheel(const Pen& p) {
    cairo_t* cr = p.cr;
    std::vector<std::string> prizes;
    std::string list = p.e.attr("prizes");
    // Splits at the commas and adds at least one prize, so n is not 0 below. An empty list makes
    // one sector without a word that fills the wheel.
    for (std::size_t s = 0;;) {
        std::size_t n = list.find(',', s);
        prizes.push_back(list.substr(s, n == std::string::npos ? std::string::npos : n - s));
        if (n == std::string::npos) break;
        s = n + 1;
    }
    double cx = p.w / 2, cy = p.h / 2, r = std::min(p.w, p.h) / 2 - 4;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    p.rgb(p.style("gold-dark"));
    cairo_fill(cr);
    std::size_t n = prizes.size();
    // Sector k (from 1) lies under the pointer at the top after a turn of
    // -(k - 1) x 45 degrees: sector 1 is centred at the top, the next ones
    // follow clockwise.
    for (std::size_t k = 0; k < n; ++k) {
        // Here k counts from 0. With eight prizes k = 0 points up, at -90 degrees, k = 2 points
        // right, at 0, and each sector reaches 22.5 degrees to both sides. The screen that turns
        // the wheel must use the same order as the list.
        double mid = -kPi / 2 + k * 2 * kPi / n;
        double a0 = mid - kPi / n, a1 = mid + kPi / n;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r * 0.92, a0, a1);
        cairo_close_path(cr);
        // Red and paper alternate from k = 0, so with an odd number of prizes the last and the
        // first sector, which are neighbours, are both red.
        Rgb c = k % 2 ? p.style("paper") : lighter(p.style("red"), 0.1);
        p.rgb(c);
        cairo_fill_preserve(cr);
        p.rgb(p.style("gold"));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Turned by this angle, the middle of the sector points up, so a word at -0.7 r stands in
        // the sector's outer part with its top towards the rim.
        cairo_rotate(cr, mid + kPi / 2);
        // A prize of digits alone is an amount and gets a coin under it. An empty prize counts as
        // digits too, since no other character is found in it.
        bool coins = prizes[k].find_first_not_of("0123456789") == std::string::npos;
        Rgb ink = k % 2 ? p.style("red") : Rgb{1, 1, 1};
        double f[4] = {ink.r, ink.g, ink.b, 1};
        drawText(cr, p.m, prizes[k], 0, -r * 0.7, r * 0.5, r * 0.12, f, nullptr, 0, true);
        if (coins) {
            Pen q = p;
            // The turn is undone before the coin is drawn, so its square hole stands straight in
            // each sector, and its place is worked out from the angle instead. The continue skips
            // the restore at the loop's end, so each save is matched once on both ways.
            cairo_restore(cr);
            coin(q, cx + std::cos(mid) * r * 0.45, cy + std::sin(mid) * r * 0.45, r * 0.09);
            continue;
        }
        cairo_restore(cr);
    }
    // The hub comes after the sectors and hides the point where they meet. The lamps below sit at
    // 0.96 r, in the dark gold ring that the sectors, ending at 0.92 r, leave free.
    cairo_arc(cr, cx, cy, r * 0.16, 0, 2 * kPi);
    radial(p, cx, cy, r * 0.16, lighter(p.style("gold"), 0.4), p.style("gold-dark"));
    cairo_fill(cr);
    for (int i = 0; i < 24; ++i) {
        double a = i * kPi / 12;
        cairo_arc(cr, cx + std::cos(a) * r * 0.96, cy + std::sin(a) * r * 0.96, 3.5, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 1, 0.85);
        cairo_fill(cr);
    }
}

using Drawer = std::function<void(const Pen&)>;

// The table is built at the first call and only read after that. A new role needs its function and
// a line here; drawEntry refuses a role that is not in it.
const std::map<std::string, Drawer>& drawers() {
    static const std::map<std::string, Drawer> table = {
        {"card", drawCard},         {"back", drawBack},         {"overlay", drawOverlay},
        {"flipcard", drawFlipCard}, {"button", drawButton},     {"caption", drawCaption},
        {"textpic", drawTextPicture}, {"mark", drawMark},       {"badge", drawBadge},
        {"panel", drawPanel},       {"ribbon", drawRibbon},     {"banner", drawBanner},
        {"row", drawRow},           {"strip", drawStrip},       {"bar", drawBar},
        {"icon", drawIcon},         {"avatar", drawAvatar},     {"figure", drawFigure},
        {"logo", drawLogo},         {"roombutton", drawRoomButton}, {"background", drawBackground},
        {"anim", drawAnim},         {"wheel", drawWheel},
    };
    return table;
}

}  // namespace

// The caller places the context so that (0, 0) is the picture's top left corner. The restore takes
// back colours, line settings, clips and transformations, so entries can be drawn one after
// another on the same context. For an unknown role it fills `error` with the manifest line and
// returns false before touching the context.
bool drawEntry(cairo_t* cr, const Entry& e, const Manifest& m, std::string& error) {
    auto it = drawers().find(e.role);
    if (it == drawers().end()) {
        error = "line " + std::to_string(e.line) + ": no drawing for role '" + e.role + "'";
        return false;
    }
    cairo_save(cr);
    Pen p{cr, m, e, static_cast<double>(e.width), static_cast<double>(e.height)};
    it->second(p);
    cairo_restore(cr);
    return true;
}

// Draws the glyphs side by side from left to right. Here e.width and e.height are the size of one
// cell and not of the whole picture, so the surface has to be as wide as all cells together.
void drawCharMap(cairo_t* cr, const Entry& e, const Manifest& m) {
    std::vector<std::string> glyphs = glyphsOf(e);
    Pen p{cr, m, e, static_cast<double>(e.width), static_cast<double>(e.height)};
    GlyphLook look = glyphLook(p, e.attr("color", "white"));
    // outline=none: a map drawn only on the dark plates, where an outline
    // would be lost and only take height from the digits.
    if (e.attr("outline") == "none") look.outline = 0;
    // The outline follows the cell's height: a cell 29 high gets 1.6 pixels and one of 14 gets the
    // minimum of 0.8.
    if (look.outline > 0) look.outline = std::max(0.8, e.height / 18.0);
    // The screens draw these maps small (a cell of 14 or 29 pixels at half
    // size or less), so every digit is as tall as its cell allows: the font
    // size is chosen for the height of the digits' ink, not of the line, and
    // is the same for every digit, so they line up. A sign or mark that would
    // not fit at that size is drawn smaller in its own cell.
    const double pad = look.outline + 0.25, maxW = e.width - 2 * pad, maxH = e.height - 2 * pad;
    std::vector<std::string> digits;
    // Only one-byte glyphs from 0 to 9 count as digits. In a map without any, all glyphs together
    // decide the common size.
    for (const std::string& g : glyphs)
        if (g.size() == 1 && g[0] >= '0' && g[0] <= '9') digits.push_back(g);
    // Digits too wide for a narrow cell at that height are drawn narrower.
    double px = inkFitSize(p, digits.empty() ? glyphs : digits, 0, maxH);
    // As in the squeezed captions, the width limit is divided by 0.6 because glyphAt can narrow
    // that far. A cell of 20 by 36 with outline 2 leaves 15.5 by 31.5 for the ink, and digits up
    // to 25.8 wide keep their height.
    px = std::min(px, inkFitSize(p, digits.empty() ? glyphs : digits, maxW / 0.6, maxH));
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        cairo_save(cr);
        // The clip holds each glyph to its own cell. One that is too wide even at 0.6 would
        // otherwise paint into its neighbour and show up when the screen draws that cell.
        cairo_rectangle(cr, i * e.width, 0, e.width, e.height);
        cairo_clip(cr);
        const InkBox ink = inkOf(p, glyphs[i], px);
        // Only a glyph that would overflow at the common size gets a size of its own. Digits pass
        // this test whenever the search for px ended with a fit, so they stay equally tall.
        const double own = ink.width > maxW / 0.6 || ink.height > maxH ? inkFitSize(p, {glyphs[i]}, maxW / 0.6, maxH) : px;
        glyphAt(p, glyphs[i], own, i * e.width + e.width / 2.0, e.height / 2.0, maxW, look);
        cairo_restore(cr);
    }
}

}  // namespace art
