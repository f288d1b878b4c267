/*
 * Checks how the texture cache loads, shares, refuses and drops pictures, both in direct calls and
 * in background loads. The tests write small files into the sandbox's scratch folder, ask the
 * cache singleton for them by name and compare the returned pointers to tell a shared texture from
 * a fresh one. Background requests report through callbacks that run while the director steps
 * frames, so those tests have to step before they look at results. The callbacks write to locals
 * of the test, which therefore waits for them before it returns.
 */
#include <gtest/gtest.h>

#include <map>

#include "picture_test_support.h"
#include "sprites/sprite.h"
#include "textures/frame_cache.h"

namespace {

using namespace eng;
using pic_test::EngineFixture;
using pic_test::LogCapture;

class TextureCacheTest : public EngineFixture {
protected:
    TextureCache& cache = TextureCache::instance();
};

TEST_F(TextureCacheTest, LoadsPixelsOnceAndSharesThem) {
    // Each pixel encodes its own position, so a swapped axis or a flipped row shows: pixel (2, 1)
    // must read red 2 * 10 = 20 and green 1 * 20 = 20.
    png("ui/two.png", 3, 2, [](int x, int y) { return SDL_Color{uint8_t(x * 10), uint8_t(y * 20), 7, 255}; });
    // The file lies in ui/ but is asked for without the folder. The key checked below stays the
    // requested name, not the path that was found.
    FileUtils::instance().setSearchPaths({"ui"});

    TexturePtr t = cache.load("two.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->height, 2);
    EXPECT_EQ(t->key, "two.png");
    EXPECT_EQ(t->pixels.size(), 3u * 2u * 4u);
    EXPECT_EQ(t->pixel(2, 1), (Color4{20, 20, 7, 255}));
    EXPECT_EQ(t->pixel(3, 0), (Color4{0, 0, 0, 0})) << "outside the picture reads as transparent";
    EXPECT_EQ(cache.load("two.png"), t) << "a second load shares the first";

    // Removing drops the cache's hold only; the holder keeps a valid picture.
    cache.remove("two.png");
    EXPECT_FALSE(cache.has("two.png"));
    EXPECT_EQ(t->pixel(0, 0), (Color4{0, 0, 7, 255}));
    // The old texture is still held by t, so its address cannot be reused and a different pointer
    // proves a new load.
    EXPECT_NE(cache.load("two.png"), t);
}

TEST_F(TextureCacheTest, MissingAndDamagedPicturesAnswerNullWithALogLine) {
    // This file exists, so the lookup succeeds and the decoding fails; nowhere.png covers the
    // failed lookup.
    dir.write("broken.png", "not a picture at all");
    LogCapture log;
    EXPECT_FALSE(cache.load("nowhere.png"));
    EXPECT_TRUE(log.contains("nowhere.png"));
    EXPECT_FALSE(cache.load("broken.png"));
    EXPECT_TRUE(log.contains("broken.png"));
    EXPECT_EQ(cache.count(), 0u);
}

// A picture or atlas that cannot be loaded is a broken install: an error line
// naming the file the first time it is asked for, then only debug lines (a
// screen asking every frame does not flood the log).
TEST_F(TextureCacheTest, AMissingPictureOrAtlasIsOneErrorNamingTheFile) {
    sandbox.allowMissing();
    dir.write("broken.png", "not a picture at all");
    LogCapture log;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(cache.load("nowhere.png"));
        EXPECT_FALSE(cache.load("broken.png"));
        EXPECT_FALSE(eng::FrameCache::instance().addFramesFromFile("cards.plist"));
        eng::Sprite::create("GameRoom/gone.png");
        frames();
    }
    // Every name was asked for five times, so an error logged per request would count 5 here.
    for (const char* file : {"nowhere.png", "broken.png", "cards.plist", "GameRoom/gone.png"}) {
        int errors = 0;
        for (const auto& l : log.lines())
            errors += l.priority == eng::LogPriority::Error && l.text.find(file) != std::string::npos;
        EXPECT_EQ(errors, 1) << file;
    }
}

TEST_F(TextureCacheTest, AddRefusesPixelBuffersOfTheWrongLength) {
    struct Case { int w, h; std::size_t bytes; bool ok; };
    // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes, and 15 and 17 miss that by one on either side.
    // An empty buffer is accepted for any size that is not negative.
    const Case cases[] = {{2, 2, 16, true}, {2, 2, 0, true}, {2, 2, 15, false}, {2, 2, 17, false},
                          {-1, 2, 0, false}, {0, 0, 0, true}};
    LogCapture log;
    for (const Case& c : cases) {
        TexturePtr t = cache.add("mem", c.w, c.h, std::vector<uint8_t>(c.bytes, 9));
        EXPECT_EQ(t != nullptr, c.ok) << c.w << "x" << c.h << " with " << c.bytes;
        cache.remove("mem");
    }
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(TextureCacheTest, AsyncCompletionsRunOnTheMainThreadOnceEachAlsoOnFailure) {
    png("a.png", 4, 4);
    png("b.png", 5, 6);
    dir.write("c.png", "garbage");
    const std::thread::id mainThread = std::this_thread::get_id();

    std::map<std::string, int> calls;
    std::map<std::string, TexturePtr> got;
    for (const char* name : {"a.png", "b.png", "c.png", "missing.png"}) {
        // The callback runs after this iteration has ended, so it keeps its own copy of the name.
        std::string n = name;
        cache.loadAsync(n, [&, n](TexturePtr t) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            ++calls[n];
            got[n] = t;
        });
    }
    EXPECT_EQ(cache.pendingLoads(), 4u);
    EXPECT_TRUE(calls.empty()) << "never completes inside the request";

    ASSERT_TRUE(stepUntil([&] { return cache.pendingLoads() == 0; }));
    // Extra frames after the last load give a completion that wrongly runs twice the chance to
    // show up in the counts.
    frames(3);
    for (const char* name : {"a.png", "b.png", "c.png", "missing.png"}) EXPECT_EQ(calls[name], 1) << name;
    ASSERT_TRUE(got["a.png"]);
    EXPECT_EQ(got["b.png"]->size(), (Size{5, 6}));
    EXPECT_FALSE(got["c.png"]);
    EXPECT_FALSE(got["missing.png"]);
    EXPECT_EQ(cache.get("a.png"), got["a.png"]) << "an async load fills the cache";
    EXPECT_FALSE(cache.has("c.png"));
}

TEST_F(TextureCacheTest, AsyncRequestForACachedPictureCompletesOnTheNextFrame) {
    png("a.png", 2, 2);
    TexturePtr t = cache.load("a.png");
    TexturePtr seen;
    cache.loadAsync("a.png", [&](TexturePtr p) { seen = p; });
    // Even a cached picture is not delivered inside the request, so callers see the same order in
    // both cases.
    EXPECT_FALSE(seen);
    frames();
    EXPECT_EQ(seen, t);
    EXPECT_EQ(cache.pendingLoads(), 0u);
}

TEST_F(TextureCacheTest, AsyncLoadRacingASyncLoadKeepsOneSharedTexture) {
    png("a.png", 2, 2);
    TexturePtr seen;
    cache.loadAsync("a.png", [&](TexturePtr p) { seen = p; });
    // The direct load does not wait for the request already under way. Whichever decode finishes
    // first, both callers must end up with the same pointer.
    TexturePtr now = cache.load("a.png");
    ASSERT_TRUE(stepUntil([&] { return seen != nullptr; }));
    EXPECT_EQ(seen, now);
}

TEST_F(TextureCacheTest, ManyRequestsAllComplete) {
    // Widths run from 8 to 35, all different, so a completion handed another request's picture
    // fails its width check.
    for (int i = 0; i < 28; ++i) png("atlas" + std::to_string(i) + ".png", 8 + i, 8);
    int done = 0;
    for (int i = 0; i < 28; ++i) {
        cache.loadAsync("atlas" + std::to_string(i) + ".png", [&, i](TexturePtr t) {
            // A failed assertion leaves just this callback. The count then stays below 28 and the
            // wait below gives up after its 10 seconds.
            ASSERT_TRUE(t);
            EXPECT_EQ(t->width, 8 + i);
            ++done;
        });
    }
    ASSERT_TRUE(stepUntil([&] { return done == 28; }));
    EXPECT_EQ(cache.count(), 28u);
}

}  // namespace
