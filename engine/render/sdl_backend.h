// Drawing the scene through SDL2's 2D renderer, over any SDL_Renderer (a
// window's, or a software renderer on a surface for offscreen pictures).
//
// Every node is drawn as a transformed quad with SDL_RenderGeometry, so
// position, anchor, separate x/y scale, rotation, the orbit squash and the flip
// all hold; atlas frames stored turned and flipped pictures become texture
// coordinates. Colour and opacity modulate the vertices. The clip stack maps to
// the renderer's clip rectangle; the fade of a scene change is a full-screen
// rectangle drawn after the scene, and the director's top layer (toasts) last.
//
// Pictures are uploaded once per Texture object (not per cache name) and kept
// while the engine's texture lives and was drawn recently; text is rasterised
// by SDL2_ttf in white, cached by font, pixel size, text and wrap width, and
// tinted when drawn. Both caches drop what was not drawn for `kKeepFrames`
// frames.
//
// Design units become pixels through PixelMapping (core/render.h), from the
// frame's visible size and the renderer's output size. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/render.h"

struct SDL_Renderer;

namespace eng {

class SdlBackend : public RenderBackend {
public:
    static constexpr uint64_t kKeepFrames = 120;

    // Not owned; must outlive the backend.
    explicit SdlBackend(SDL_Renderer* renderer);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Clears to black, draws the scene and the fade; does not present (the
    // target decides: a window presents, an offscreen target reads pixels).
    void renderFrame(Scene* scene, const FrameInfo& info) override;

    std::size_t uploadedTextures() const;
    std::size_t cachedTexts() const;
    // Drops every upload and rasterised text (their SDL textures are freed).
    void clearCaches();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
