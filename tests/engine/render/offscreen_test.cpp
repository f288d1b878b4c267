// Fixed scenes drawn offscreen at 960 x 640 (one pixel per design unit) and
// checked by probing pixels. Pixel rows run down from the top: design point
// (x, y) is pixel (x, 639 - y) rounded down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/director.h"
#include "engine/sandbox.h"
#include "nodes/scene.h"
#include "render/targets.h"
#include "sprites/sprite.h"
#include "text/label.h"
#include "textures/frame_cache.h"
#include "textures/texture_cache.h"
#include "widgets/scroll_view.h"

namespace {

using namespace eng;

const Color4 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255},
    kWhite{255, 255, 255, 255};

// A picture made in memory; colour(x, y) with y from the top.
TexturePtr picture(const std::string& key, int w, int h, const std::function<Color4(int, int)>& colour) {
    std::vector<uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4 c = colour(x, y);
            uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return TextureCache::instance().add(key, w, h, std::move(px));
}

// Left half red, right half blue.
TexturePtr halves(const std::string& key = "halves.png") {
    return picture(key, 40, 20, [](int x, int) { return x < 20 ? kRed : kBlue; });
}

::testing::AssertionResult near(Color4 got, Color4 want, int tolerance = 3) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure() << "pixel (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                             << "," << int(got.a) << ") wanted (" << int(want.r) << ","
                                             << int(want.g) << "," << int(want.b) << "," << int(want.a) << ")";
    return ::testing::AssertionSuccess();
}

class OffscreenTest : public enginetest::SandboxTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(target.ok());
        target.attach();
        scene = create<Scene>();
        Director::instance().runWithScene(scene);
    }
    void frame(double dt = 1.0 / 60.0) { Director::instance().step(dt); }
    Color4 at(float x, float y) const { return target.pixelAtDesign({x, y}); }
    Sprite* sprite(TexturePtr t, Vec2 at, float scale = 1) {
        Sprite* s = Sprite::createWithTexture(std::move(t));
        s->setPosition(at);
        s->setScale(scale);
        scene->addChild(s);
        return s;
    }

    OffscreenTarget target{960, 640};
    Scene* scene = nullptr;
};

TEST_F(OffscreenTest, AColourLayerFillsTheScreenWithItsColourAndOpacity) {
    scene->addChild(create<ColourLayer>(Color4{10, 200, 30, 255}));
    frame();
    EXPECT_EQ(Director::instance().visibleSize(), Size(960, 640));
    for (Vec2 p : {Vec2{1, 1}, Vec2{480, 320}, Vec2{958, 638}}) EXPECT_TRUE(near(at(p.x, p.y), {10, 200, 30, 255}));

    // Half opacity over black: half the colour.
    scene->removeAllChildren();
    scene->addChild(create<ColourLayer>(Color4{255, 255, 255, 128}));
    frame();
    EXPECT_TRUE(near(at(480, 320), {128, 128, 128, 255}));
}

TEST_F(OffscreenTest, ASpriteSitsAtItsAnchorWithScaleRotationAndFlip) {
    Sprite* s = sprite(halves(), {480, 320}, 2);   // 80 x 40 around the centre
    frame();
    EXPECT_TRUE(near(at(445, 320), kRed));
    EXPECT_TRUE(near(at(515, 320), kBlue));
    EXPECT_TRUE(near(at(435, 320), kBlack)) << "left of the sprite";
    EXPECT_TRUE(near(at(480, 345), kBlack)) << "above the sprite";

    s->setAnchorPoint({0, 0});   // bottom-left corner at the position
    frame();
    EXPECT_TRUE(near(at(485, 325), kRed));
    EXPECT_TRUE(near(at(555, 355), kBlue));
    EXPECT_TRUE(near(at(475, 325), kBlack));

    s->setAnchorPoint({0.5f, 0.5f});
    s->setFlippedX(true);
    frame();
    EXPECT_TRUE(near(at(445, 320), kBlue));
    EXPECT_TRUE(near(at(515, 320), kRed));

    s->setRotation(90);   // flipped and turned: the (blue) left goes to the top
    frame();
    EXPECT_TRUE(near(at(480, 350), kBlue));
    EXPECT_TRUE(near(at(480, 290), kRed));

    s->setFlippedX(false);   // clockwise: the left half goes to the top
    frame();
    EXPECT_TRUE(near(at(480, 350), kRed));
    EXPECT_TRUE(near(at(480, 290), kBlue));
    EXPECT_TRUE(near(at(445, 320), kBlack)) << "now only 40 wide";

    s->setRotation(0);
    s->setScale(1, 3);   // separate scales: 40 x 60
    frame();
    EXPECT_TRUE(near(at(465, 348), kRed));
    EXPECT_TRUE(near(at(465, 352), kBlack));

    s->setScale(2);
    s->setOrbitSquash(0.5f);   // half an orbit's squash: 40 wide again
    frame();
    EXPECT_TRUE(near(at(465, 320), kRed));
    EXPECT_TRUE(near(at(495, 320), kBlue));
    EXPECT_TRUE(near(at(505, 320), kBlack));
}

TEST_F(OffscreenTest, AnAtlasFrameStoredTurnedIsDrawnUpright) {
    // Upright 20 x 10: left half red with a green top-left quarter, right half
    // blue. Stored a quarter turn clockwise in a 10 x 20 area: the upright top
    // row is the stored right column, the upright left column the stored top row.
    TexturePtr sheet = picture("sheet.png", 32, 32, [](int x, int y) {
        if (x >= 10 || y >= 20) return Color4{255, 255, 0, 255};   // outside the frame: yellow
        int ux = y, uy = 9 - x;   // the upright pixel this stored pixel shows
        if (ux < 10) return uy < 5 && ux < 5 ? kGreen : kRed;
        return kBlue;
    });
    SpriteFrame f;
    f.texture = sheet;
    f.rect = Rect(0, 0, 20, 10);
    f.rotated = true;
    f.originalSize = Size(20, 10);
    FrameCache::instance().addFrame("turned.png", f);
    Sprite* s = Sprite::createWithFrameName("turned.png");
    s->setPosition(480, 320);
    s->setScale(2);   // 40 x 20 design units: x 460..500, y 310..330
    scene->addChild(s);
    frame();
    EXPECT_TRUE(near(at(463, 327), kGreen)) << "upright top-left";
    EXPECT_TRUE(near(at(463, 313), kRed)) << "upright bottom-left";
    EXPECT_TRUE(near(at(477, 327), kRed));
    EXPECT_TRUE(near(at(495, 320), kBlue));
    EXPECT_TRUE(near(at(503, 320), kBlack)) << "no yellow from outside the frame";
}

TEST_F(OffscreenTest, AScrollViewClipsItsContent) {
    ScrollView* v = ScrollView::create();
    v->setContentSize({200, 100});
    v->setInnerContainerSize({200, 400});
    v->setPosition(100, 100);
    scene->addChild(v);
    v->addChild(create<ColourLayer>(Color4{255, 255, 255, 255}, 400, 400));
    frame();
    EXPECT_TRUE(near(at(150, 150), kWhite));
    EXPECT_TRUE(near(at(298, 198), kWhite));
    EXPECT_TRUE(near(at(350, 150), kBlack)) << "right of the view";
    EXPECT_TRUE(near(at(150, 250), kBlack)) << "above the view";
    EXPECT_TRUE(near(at(150, 50), kBlack)) << "below the view";
    v->setClippingEnabled(false);
    frame();
    EXPECT_TRUE(near(at(350, 150), kWhite));
}

TEST_F(OffscreenTest, ALabelInksInsideItsBox) {
    Label* l = Label::createWithSystemFont("汉字 Ab", "", 40);
    l->setPosition(480, 320);
    scene->addChild(l);
    frame();
    Rect box = l->boundingBox();
    ASSERT_GT(box.size.width, 60);
    int inside = 0, outside = 0;
    for (int y = 200; y < 440; y += 2)
        for (int x = 300; x < 660; x += 2) {
            Color4 c = at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            bool ink = c.r > 100;
            bool in = box.contains({static_cast<float>(x), static_cast<float>(y)});
            (in ? inside : outside) += ink ? 1 : 0;
        }
    EXPECT_GT(inside, 40) << "the text draws";
    EXPECT_EQ(outside, 0) << "and stays in its box";

    l->setTextColor({255, 0, 0, 255});   // tinted, not rasterised again
    frame();
    int red = 0;
    for (int x = static_cast<int>(box.minX()); x < box.maxX(); ++x) {
        Color4 c = at(static_cast<float>(x), box.midY());
        if (c.r > 100 && c.g < 40) ++red;
    }
    EXPECT_GT(red, 3);
    EXPECT_EQ(target.backend().cachedTexts(), 1u);
}

TEST_F(OffscreenTest, TheFadeOverlayIsHalfWayAtHalfTime) {
    scene->addChild(create<ColourLayer>(Color4{255, 255, 255, 255}));
    frame();
    Scene* next = create<Scene>();
    next->addChild(create<ColourLayer>(Color4{255, 255, 255, 255}));
    Director::instance().replaceSceneWithFade(next, 1.0f, {0, 0, 0});
    frame(0);   // the new scene enters under the full fade colour
    EXPECT_TRUE(near(at(480, 320), kBlack));
    frame(0.5);
    EXPECT_TRUE(near(at(480, 320), {128, 128, 128, 255}, 4));
    frame(0.5);
    EXPECT_TRUE(near(at(480, 320), kWhite));
}

// The cache may drop or replace a name; the sprite keeps its own picture.
TEST_F(OffscreenTest, ASpriteKeepsItsPictureAfterTheCacheDropsOrReplacesTheName) {
    sprite(halves("shared.png"), {480, 320});
    frame();
    TextureCache::instance().remove("shared.png");
    picture("shared.png", 40, 20, [](int, int) { return kGreen; });
    frame();
    EXPECT_TRUE(near(at(470, 320), kRed));
    EXPECT_TRUE(near(at(490, 320), kBlue));
    Sprite* fresh = Sprite::create("shared.png");
    fresh->setPosition(480, 100);
    scene->addChild(fresh);
    frame();
    EXPECT_TRUE(near(at(470, 100), kGreen));
    EXPECT_EQ(target.backend().uploadedTextures(), 2u);
}

TEST_F(OffscreenTest, ATallerTargetShowsMoreDesignHeightAndWritesAPng) {
    OffscreenTarget tall(480, 480);   // 2 design units a pixel, 960 x 960 visible
    tall.attach();
    EXPECT_EQ(Director::instance().visibleSize(), Size(960, 960));
    scene->addChild(create<ColourLayer>(Color4{0, 0, 255, 255}, 960, 100));
    frame();
    EXPECT_TRUE(near(tall.pixel(10, 479), kBlue)) << "bottom row";
    EXPECT_TRUE(near(tall.pixel(10, 420), kBlack)) << "above 100 design units";
    std::string png = sandbox.writable().file("shot.png");
    EXPECT_TRUE(tall.savePng(png));
    EXPECT_TRUE(TextureCache::instance().load(png) != nullptr);
    target.attach();
}

}  // namespace
