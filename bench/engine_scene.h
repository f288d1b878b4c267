// The scene both engine benchmarks run: 500 nodes -- 440 sprites from four
// pictures, each moving or turning for ever, 50 labels and 10 colour layers --
// on the director's virtual clock.
#pragma once

#include <string>
#include <vector>

#include "actions/actions.h"
#include "core/director.h"
#include "nodes/scene.h"
#include "sprites/sprite.h"
#include "text/label.h"
#include "textures/texture_cache.h"

namespace enginebench {

// Resets the director first, so each benchmark starts from the same scene whatever ran before it;
// callers then step the director themselves and reset it when done.
inline eng::Scene* buildScene() {
    eng::Director::instance().reset();
    for (int k = 0; k < 4; ++k) {
        std::vector<uint8_t> px(64 * 64 * 4);
        for (std::size_t i = 0; i < px.size(); i += 4) {
            // Red rises and blue falls with k, from 0 and 255 at k = 0 to 180 and 75 at k = 3, so
            // neither leaves the byte range.
            px[i] = static_cast<uint8_t>(60 * k), px[i + 1] = 120, px[i + 2] = static_cast<uint8_t>(255 - 60 * k);
            px[i + 3] = 255;
        }
        eng::TextureCache::instance().add("bench" + std::to_string(k) + ".png", 64, 64, std::move(px));
    }
    auto* scene = eng::create<eng::Scene>();
    for (int i = 0; i < 10; ++i)
        scene->addChild(eng::create<eng::ColourLayer>(eng::Color4{20, 80, 40, 40}, 960, 64), -1);
    for (int i = 0; i < 440; ++i) {
        // The name must match one added to the cache above; i % 4 cycles through bench0.png to
        // bench3.png.
        eng::Sprite* s = eng::Sprite::create("bench" + std::to_string(i % 4) + ".png");
        // 37 shares no factor with 960, nor 53 with 640, so no two sprites share an x or a y; i =
        // 30 lands at (150, 310).
        s->setPosition(static_cast<float>((i * 37) % 960), static_cast<float>((i * 53) % 640));
        s->setScale(0.5f + 0.01f * static_cast<float>(i % 50));
        // Both loops end where they began, so sprites never drift however many frames are timed.
        if (i % 2)
            s->runAction(eng::repeatForever(eng::sequence(eng::moveBy(1.0, {40, 0}), eng::moveBy(1.0, {-40, 0}))));
        else
            s->runAction(eng::repeatForever(eng::sequence(eng::rotateTo(1.0, 170), eng::rotateTo(1.0, 0))));
        scene->addChild(s, i % 5);
    }
    for (int i = 0; i < 50; ++i) {
        eng::Label* l = eng::Label::createWithSystemFont("分数 " + std::to_string(i * 100), "", 20);
        // Ten columns by five rows: i = 49 sits at (870, 520).
        l->setPosition(static_cast<float>(60 + (i % 10) * 90), static_cast<float>(40 + (i / 10) * 120));
        scene->addChild(l, 10);
    }
    eng::Director::instance().runWithScene(scene);
    return scene;
}

}  // namespace enginebench
