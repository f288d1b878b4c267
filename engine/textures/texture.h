// A decoded picture as the engine keeps it: CPU-side RGBA pixels and a size.
// The renderer uploads what it needs later, looked up by `key`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nodes/geometry.h"

namespace eng {

struct Texture {
    std::string key;              // the name it was loaded (or added) under
    std::string path;             // the file it came from; "" when made in memory
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA, 4 bytes a pixel, rows from the top; may be empty

    Size size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    // The colour of one pixel (x from the left, y from the top); a point outside
    // the picture, or a texture without pixels, answers transparent black.
    Color4 pixel(int x, int y) const;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace eng
