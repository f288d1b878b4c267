// The texture cache's worker thread under ThreadSanitizer: asynchronous decodes
// racing synchronous loads and removals on the main thread.
#include <gtest/gtest.h>

#include <string>

#include "engine/textures/picture_test_support.h"

namespace {

using namespace eng;

class TextureThreadsTest : public pic_test::EngineFixture {};

TEST_F(TextureThreadsTest, AsyncDecodesRaceMainThreadLoadsAndRemovals) {
    TextureCache& cache = TextureCache::instance();
    constexpr int kPictures = 12;
    for (int i = 0; i < kPictures; ++i) png("p" + std::to_string(i) + ".png", 4 + i, 3);

    int done = 0;
    for (int i = 0; i < kPictures; ++i) {
        cache.loadAsync("p" + std::to_string(i) + ".png", [&, i](TexturePtr t) {
            ASSERT_TRUE(t);
            EXPECT_EQ(t->width, 4 + i);
            ++done;
        });
        // The main thread keeps decoding and dropping pictures meanwhile.
        TexturePtr now = cache.load("p" + std::to_string(kPictures - 1 - i) + ".png");
        ASSERT_TRUE(now);
        if (i % 3 == 0) cache.remove(now->key);
    }
    ASSERT_TRUE(stepUntil([&] { return done == kPictures; }));
    EXPECT_EQ(cache.pendingLoads(), 0u);
}

}  // namespace
