/*
 * Draws a scene through an SDL renderer by handing the nodes a Canvas whose calls all end in
 * textured or plain quads. For each frame renderFrame works out the mapping to pixels, resets the
 * clip stack, lets the scene draw, adds the overlay and the top layer, and then prunes the caches.
 * Pictures and rasterised text are turned into SDL textures on first use and stamped with the
 * current frame number, which is what pruning goes by. The mapping must be set before any clip or
 * draw call, as both convert through it.
 */
#include "render/sdl_backend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "nodes/scene.h"
#include "services/log.h"
#include "text/fonts.h"

namespace eng {

namespace {

// Owns the SDL texture, which is destroyed by hand in clear, prune or upload; dropping an entry
// without that would leak it. The weak pointer lets the cache notice a dead picture without
// keeping it alive.
struct Upload {
    std::weak_ptr<const Texture> owner;   // tells a new texture at a reused address apart
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
};

struct RasterText {
    SDL_Texture* texture = nullptr;   // null: nothing to draw (empty raster)
    int width = 0, height = 0;        // pixels
    uint64_t lastUsed = 0;
};

SDL_Color sdlColour(Color4 c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

}  // namespace

struct SdlBackend::Impl : public Canvas {
    SDL_Renderer* renderer = nullptr;
    PixelMapping map;
    Size pixels;
    uint64_t frame = 0;
    std::unordered_map<const Texture*, Upload> uploads;
    std::unordered_map<std::string, RasterText> texts;
    std::vector<SDL_Rect> clips;   // pixel rectangles, each inside the one below
    std::size_t baseClips = 0;     // the visible area's own clip when bars are left
    // Set when the top clip has no area. SDL's clip is then left as it was, so quad must drop
    // every draw itself.
    bool clipEmpty = false;

    ~Impl() override { clear(); }

    void clear() {
        for (auto& [k, u] : uploads)
            if (u.texture) SDL_DestroyTexture(u.texture);
        uploads.clear();
        for (auto& [k, t] : texts)
            if (t.texture) SDL_DestroyTexture(t.texture);
        texts.clear();
    }

    void prune() {
        for (auto it = uploads.begin(); it != uploads.end();) {
            // A texture last drawn in frame 10 survives the prune of frame 130 and goes in frame
            // 131. An expired owner goes at once, whatever its age.
            if (it->second.owner.expired() || it->second.lastUsed + kKeepFrames < frame) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = uploads.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = texts.begin(); it != texts.end();) {
            if (it->second.lastUsed + kKeepFrames < frame) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    SDL_Texture* upload(const TexturePtr& t) {
        // Four bytes are expected for each pixel, so a 2x2 picture needs exactly 16. The check
        // also keeps SDL_UpdateTexture from reading past the end of the pixels.
        if (!t || t->width <= 0 || t->height <= 0 ||
            t->pixels.size() != static_cast<std::size_t>(t->width) * t->height * 4)
            return nullptr;   // a size-only texture has nothing to show
        auto it = uploads.find(t.get());
        // The address alone is not proof: the lock must give the very texture asked for. A
        // mismatch means the address now belongs to another picture, and the stale upload is
        // replaced below.
        if (it != uploads.end() && it->second.owner.lock() == t) {
            it->second.lastUsed = frame;
            return it->second.texture;
        }
        if (it != uploads.end()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            uploads.erase(it);
        }
        SDL_Texture* tex =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->width, t->height);
        if (!tex) {
            logf(LogPriority::Warn, "render", "picture '%s' (%dx%d) cannot be uploaded: %s", t->key.c_str(), t->width,
                 t->height, SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(tex, nullptr, t->pixels.data(), t->width * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        // Only a successful upload is stored, so a failed one is tried again, and logged again, at
        // the next draw.
        uploads[t.get()] = Upload{t, tex, frame};
        return tex;
    }

    SDL_FPoint toPixels(const Affine& toWorld, Vec2 local) const {
        Vec2 p = map.toPixels(toWorld.apply(local));
        return SDL_FPoint{p.x, p.y};
    }

    // A quad of node-space corners (bottom-left, bottom-right, top-left,
    // top-right) with texture coordinates in the same order.
    // `turned`: the texture coordinates run a quarter turn round or mirrored.
    // SDL's software renderer reads a pair of triangles that form a rectangle
    // as a plain copy and loses such a turn, so those quads go as two separate
    // triangles.
    void quad(const Affine& toWorld, const Vec2 corners[4], const SDL_FPoint uv[4], SDL_Color colour,
              SDL_Texture* texture, bool turned = false) {
        if (clipEmpty) return;
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{toPixels(toWorld, corners[i]), colour, uv[i]};
        // The two triangles share the diagonal from bottom-right to top-left. The order relies on
        // the corner order given above, which rectCorners follows.
        static const int indices[6] = {0, 1, 2, 2, 1, 3};
        if (!turned) {
            SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
            return;
        }
        SDL_Vertex first[3] = {v[0], v[1], v[2]}, second[3] = {v[2], v[1], v[3]};
        SDL_RenderGeometry(renderer, texture, first, 3, nullptr, 0);
        SDL_RenderGeometry(renderer, texture, second, 3, nullptr, 0);
    }

    static void rectCorners(const Rect& r, Vec2 out[4]) {
        out[0] = {r.minX(), r.minY()};
        out[1] = {r.maxX(), r.minY()};
        out[2] = {r.minX(), r.maxY()};
        out[3] = {r.maxX(), r.maxY()};
    }

    // ---- Canvas ----
    void fillRect(const Affine& toWorld, const Rect& local, Color4 colour) override {
        if (colour.a == 0) return;
        Vec2 c[4];
        rectCorners(local, c);
        // Without a texture the coordinates are not used and the vertex colour alone fills the
        // quad.
        SDL_FPoint uv[4] = {};
        quad(toWorld, c, uv, sdlColour(colour), nullptr);
    }

    void drawImage(const Affine& toWorld, const ImageDraw& image) override {
        if (image.tint.a == 0 || image.dest.size.width <= 0 || image.dest.size.height <= 0) return;
        SDL_Texture* tex = upload(image.texture);
        if (!tex) return;
        const float tw = static_cast<float>(image.texture->width), th = static_cast<float>(image.texture->height);
        const Rect& s = image.source;
        Vec2 c[4];
        rectCorners(image.dest, c);
        // Upright place of each corner in the source part: u from its left, v
        // from its top. A flip mirrors u.
        const float up[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        SDL_FPoint uv[4];
        for (int i = 0; i < 4; ++i) {
            // The flip is applied before the turn, so it mirrors the upright picture even when the
            // atlas stores it on its side.
            float u = image.flipX ? 1 - up[i][0] : up[i][0], v = up[i][1];
            float px, py;
            if (!image.rotated) {
                px = s.minX() + u * s.size.width;
                py = s.minY() + v * s.size.height;
            } else {
                // Stored a quarter turn clockwise: the upright top row is the
                // stored right column, the upright left column the stored top row.
                px = s.minX() + (1 - v) * s.size.width;
                py = s.minY() + u * s.size.height;
            }
            // SDL wants texture coordinates as fractions of the whole texture, not pixels.
            uv[i] = SDL_FPoint{px / tw, py / th};
        }
        quad(toWorld, c, uv, sdlColour(image.tint), tex, image.rotated || image.flipX);
    }

    // The returned pointer stays good while other texts are added, since an unordered_map does not
    // move its elements, but not after prune or clear.
    RasterText* raster(const TextDraw& t, int points, int wrapPixels) {
        // The separators keep the numbers apart: size 12 with wrap 3 would otherwise share a key
        // with size 1 and wrap 23.
        std::string key = t.font + '\x1f' + std::to_string(points) + '\x1f' + std::to_string(wrapPixels) + '\x1f' + t.text;
        auto it = texts.find(key);
        if (it != texts.end()) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        RasterText r;
        r.lastUsed = frame;
        if (TTF_Font* font = Fonts::instance().font(t.font, static_cast<float>(points))) {
            // Vertex colours multiply the texture, so white glyphs take on exactly the drawn
            // colour and one raster serves every colour.
            SDL_Color white{255, 255, 255, 255};
            SDL_Surface* s = wrapPixels > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, t.text.c_str(), white, wrapPixels)
                                            : TTF_RenderUTF8_Blended(font, t.text.c_str(), white);
            if (s) {
                r.texture = SDL_CreateTextureFromSurface(renderer, s);
                r.width = s->w;
                r.height = s->h;
                SDL_FreeSurface(s);
                if (r.texture) SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
            }
        }
        // An entry is stored even when no texture came out, so a missing font or empty raster is
        // not attempted again on each frame.
        return &(texts[key] = r);
    }

    void drawText(const Affine& toWorld, const TextDraw& t) override {
        // Written as a negation so that a NaN size is refused along with zero and negative ones.
        if (t.text.empty() || t.colour.a == 0 || !(t.fontSize > 0)) return;
        // Text is rasterised at its final pixel size to stay sharp: size 20 at scale 1.5 is
        // rendered at 30.
        int points = std::max(1, static_cast<int>(std::lround(t.fontSize * map.scale)));
        // A wrap of 0 means a single line to raster, so a wrapped text with a tiny box gets at
        // least 1.
        int wrap = t.wrap ? std::max(1, static_cast<int>(std::lround(t.dest.size.width * map.scale))) : 0;
        RasterText* r = raster(t, points, wrap);
        if (!r->texture) return;
        // Dividing by the scale gives design units; the mapping multiplies it back, so an unscaled
        // node shows the raster at its own pixel size.
        float w = static_cast<float>(r->width) / map.scale, h = static_cast<float>(r->height) / map.scale;
        const Rect& d = t.dest;
        // For a box from 100 to 300 and text 50 wide, left gives 100, right 250 and centre 175.
        // Text wider than the box runs over its edges.
        float x = t.hAlign < 0 ? d.minX() : t.hAlign > 0 ? d.maxX() - w : d.midX() - w / 2;
        float y = t.vAlign > 0 ? d.maxY() - h : t.vAlign < 0 ? d.minY() : d.midY() - h / 2;
        Vec2 c[4];
        rectCorners(Rect(x, y, w, h), c);
        SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        quad(toWorld, c, uv, sdlColour(t.colour), r->texture);
    }

    void applyClip() {
        clipEmpty = false;
        if (clips.empty()) {
            SDL_RenderSetClipRect(renderer, nullptr);
            return;
        }
        const SDL_Rect& r = clips.back();
        clipEmpty = r.w <= 0 || r.h <= 0;
        if (!clipEmpty) SDL_RenderSetClipRect(renderer, &r);
    }

    // Nothing is drawn into the bars beside the visible area: a node placed
    // past the design's edge stays out of sight as it would on the phone.
    void startClips(Size visible) {
        clips.clear();
        baseClips = 0;
        if (map.offsetX > 0 || map.offsetY > 0) {
            // The base clip is pushed while baseClips is 0 and counted afterwards, which is what
            // stops popClip from removing it.
            pushClip(Rect({0, 0}, visible));
            baseClips = 1;
        }
        applyClip();
    }

    void pushClip(const Rect& world) override {
        // World y points up and pixel y down, so the top-left pixel comes from minX and maxY.
        Vec2 a = map.toPixels({world.minX(), world.maxY()});   // top-left in pixels
        Vec2 b = map.toPixels({world.maxX(), world.minY()});
        // Edges are rounded rather than sizes, so two areas that meet in the design also meet in
        // pixels, with no gap or overlap.
        int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
        int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
        if (!clips.empty()) {
            const SDL_Rect& o = clips.back();
            x0 = std::max(x0, o.x);
            y0 = std::max(y0, o.y);
            x1 = std::min(x1, o.x + o.w);
            y1 = std::min(y1, o.y + o.h);
        }
        // Areas that do not meet would give a negative size. A child from 150 to 200 inside a
        // parent from 0 to 100 ends up 0 wide, and anything pushed on top of it stays empty too.
        clips.push_back(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
        applyClip();
    }

    void popClip() override {
        // A pop beyond what was pushed is ignored, so the bars stay protected during the frame.
        if (clips.size() > baseClips) clips.pop_back();
        applyClip();
    }
};

SdlBackend::SdlBackend(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>()) { impl_->renderer = renderer; }

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares. Impl's destructor frees the cached textures, so the renderer must still exist.
SdlBackend::~SdlBackend() = default;

void SdlBackend::renderFrame(Scene* scene, const FrameInfo& info) {
    Impl& m = *impl_;
    if (!m.renderer) return;
    // Advanced before drawing, so everything used in this frame carries its number when prune runs
    // at the end.
    ++m.frame;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m.renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        // When the renderer cannot give a usable size, the frame's own pixel size stands in.
        w = static_cast<int>(info.pixelSize.width);
        h = static_cast<int>(info.pixelSize.height);
    }
    m.pixels = Size(static_cast<float>(w), static_cast<float>(h));
    m.map = PixelMapping::of(info.visibleSize, m.pixels);
    m.startClips(info.visibleSize);
    // Quads without a texture blend by the renderer's mode, so translucent fills and the overlay
    // depend on this.
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    // SDL clears the whole target regardless of the clip, so the bars turn black as well.
    SDL_RenderClear(m.renderer);
    if (scene) scene->visit(m, Affine::identity(), 255, true);
    // Starts the stack afresh, so a clip the scene left behind cannot cut the overlay or the top
    // layer.
    m.startClips(info.visibleSize);
    if (info.overlay.a > 0) m.fillRect(Affine::identity(), Rect({0, 0}, info.visibleSize), info.overlay);
    if (info.top) info.top->visit(m, Affine::identity(), 255, true);
    // Leaves the renderer without a clip for whoever draws next.
    m.clips.clear();
    m.baseClips = 0;
    m.applyClip();
    // Comes last because drawing is what refreshes the stamps; pruning earlier could drop a
    // texture this frame is about to use.
    m.prune();
}

std::size_t SdlBackend::uploadedTextures() const { return impl_->uploads.size(); }
std::size_t SdlBackend::cachedTexts() const { return impl_->texts.size(); }
// Nothing else needs resetting: the next draw finds the caches empty and builds each texture
// again.
void SdlBackend::clearCaches() { impl_->clear(); }

}  // namespace eng
