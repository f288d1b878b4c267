// Pictures by name, decoded once and shared.
//
// Names resolve through FileUtils (search paths, resource root). A texture is
// kept under the name it was asked for; removing it from the cache does not
// invalidate nodes that still hold it (they share it).
//
// Asynchronous loads decode on one worker thread and complete on the main
// thread: the completion is posted to the MainQueue, so it runs at the start of
// a later frame, in the order the decodes finished. Every request gets exactly
// one completion -- with the texture, or with null when the picture is missing or
// cannot be decoded (a log line says which). A request for a picture that is
// already cached completes on the next frame too, never inside the call.
//
// Everything but the decoding is main-thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "textures/texture.h"

namespace eng {

class TextureCache {
public:
    static TextureCache& instance();

    using Completion = std::function<void(TexturePtr)>;

    // The cached texture, or decoded now; null (and a log line) when missing.
    TexturePtr load(const std::string& name);
    // Decodes on the worker thread; `done` runs on the main thread.
    void loadAsync(const std::string& name, Completion done);
    // Requests whose completion has not run yet.
    std::size_t pendingLoads() const { return pending_; }

    // Puts a picture made in memory under `key` (replacing one of that key).
    // `pixels` is RGBA with width * height * 4 bytes, or empty for a size-only
    // texture; any other length is refused with a log line (null answer).
    TexturePtr add(const std::string& key, int width, int height, std::vector<uint8_t> pixels = {});

    TexturePtr get(const std::string& key) const;   // never loads
    bool has(const std::string& key) const { return get(key) != nullptr; }
    void remove(const std::string& key);
    void removeAll();
    std::size_t count() const;
    std::vector<std::string> keys() const;

    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::size_t pending_ = 0;
    void finishAsync(const std::string& key, std::shared_ptr<Texture> decoded, const Completion& done);
};

// Decodes a picture file (PNG, JPEG, BMP, ... whatever SDL2_image reads) into
// RGBA. Null when the file cannot be read; any thread.
std::shared_ptr<Texture> decodePictureFile(const std::string& path);

}  // namespace eng
