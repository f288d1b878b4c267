// Shared by the picture, text and widget suites: a scratch resource folder that
// FileUtils searches, PNG pictures and atlas lists written on the spot, a log
// capture (the engine suites' own), and a fixture that leaves the engine's caches and director clean.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sandbox.h"
#include "engine/services/service_test_support.h"
#include "core/director.h"
#include "nodes/scene.h"
#include "platform/file_utils.h"
#include "services/log.h"
#include "services/main_queue.h"
#include "textures/frame_cache.h"
#include "textures/texture_cache.h"

namespace pic_test {

using eng_test::LogCapture;
using eng_test::ScratchDir;

// A w x h PNG whose pixel (x, y) (y from the top) has the colour `colour(x, y)`.
inline bool writePng(const std::string& path, int w, int h,
                     const std::function<SDL_Color(int, int)>& colour = {}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            SDL_Color c = colour ? colour(x, y) : SDL_Color{200, 100, 50, 255};
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// An XML property list with one <dict> holding the frames (already written as
// "<key>name</key><dict>...</dict>" items) and the metadata items.
inline std::string atlasPlist(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>\n";
}

// A format-2 frame entry.
inline std::string frame2(const std::string& name, const std::string& rect, bool rotated = false,
                          const std::string& offset = "{0,0}", const std::string& sourceSize = "") {
    std::string src = sourceSize;
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           (src.empty() ? "" : "<key>sourceSize</key><string>" + src + "</string>") + "</dict>";
}

inline std::string meta2(const std::string& texture) {
    return "<key>format</key><integer>2</integer><key>textureFileName</key><string>" + texture + "</string>";
}

// A frame of `texture` at `rect`, untrimmed, made in code.
inline void addFrame(const std::string& name, eng::TexturePtr texture, eng::Rect rect) {
    eng::SpriteFrame f;
    f.texture = std::move(texture);
    f.rect = rect;
    f.originalSize = rect.size;
    eng::FrameCache::instance().addFrame(name, f);
}

// The sandbox's resource folder as `dir`; the sandbox empties the caches, the
// queue and the director around each test and counts the nodes at its end.
class EngineFixture : public enginetest::SandboxTest {
protected:

    // A scene run by the director, for nodes that need to be in the running scene.
    eng::Scene* runScene() {
        eng::Scene* s = eng::create<eng::Scene>();
        eng::Director::instance().runWithScene(s);
        return s;
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) eng::Director::instance().step(1.0 / 60.0);
    }
    // Steps frames (with a short real wait between) until `done` or 10 s.
    bool stepUntil(const std::function<bool()>& done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frames();
        }
        return true;
    }

    std::string png(const std::string& name, int w, int h, const std::function<SDL_Color(int, int)>& colour = {}) {
        std::string full = dir.prepare(name);
        EXPECT_TRUE(writePng(full, w, h, colour)) << name;
        return full;
    }

    eng::TempDir& dir = sandbox.resources();
};

}  // namespace pic_test
