// A row of card sprites drawn offscreen at 960 x 640 and checked by pixel
// probes: a card at rest, a raised card of the round's wild rank (drawn with
// the wild picture), a greyed card and a card back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/targets.h"
#include "screens/screen_fixture.h"
#include "screens/services/card_sprite.h"

namespace {

constexpr eng::Color4 kBlack{0, 0, 0, 255}, kFace{240, 240, 240, 255}, kWild{250, 200, 0, 255},
    kHeart{200, 0, 0, 255}, kDiamond{40, 80, 200, 255}, kBack{0, 120, 0, 255};
constexpr eng::Color4 kGrey{128, 128, 128, 128};

::testing::AssertionResult near(eng::Color4 got, eng::Color4 want, int tolerance = 4) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return ::testing::AssertionFailure() << "pixel (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                             << ") wanted (" << int(want.r) << "," << int(want.g) << ","
                                             << int(want.b) << ")";
    return ::testing::AssertionSuccess();
}

class CardRowShotTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(target.ok());
        target.attach();
        solid("tao3.png", kFace);
        solid("xin9.png", kHeart);
        solid("laizi9.png", kWild);
        solid("fang12.png", kDiamond);
        solid("bg0.png", kBack);
        solid("img_kp_hui.png", kGrey);
        scene = runScene();
        scene->addChild(eng::create<eng::ColourLayer>(kBlack));
    }
    // A card-sized frame of one colour.
    void solid(const std::string& name, eng::Color4 c) {
        const int w = 126, h = 171;
        std::vector<uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < px.size(); i += 4) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
        eng::SpriteFrame f;
        f.name = name;
        f.texture = eng::TextureCache::instance().add("cards:" + name, w, h, std::move(px));
        f.rect = eng::Rect({0, 0}, {float(w), float(h)});
        f.originalSize = f.rect.size;
        eng::FrameCache::instance().addFrame(name, f);
    }
    CardSprite* card(int colour, int value, float x) {
        CardSprite* c = CardSprite::create(colour, value, 9);
        c->setPosition(x, 85);
        scene->addChild(c);
        return c;
    }
    eng::Color4 at(float x, float y) const { return target.pixelAtDesign({x, y}); }

    eng::OffscreenTarget target{960, 640};
    eng::Scene* scene = nullptr;
};

TEST_F(CardRowShotTest, RaisedGreyedAndWildCardsShowWhereAndHowTheyShould) {
    card(0, 3, 150);
    CardSprite* wild = card(1, 9, 300);
    CardSprite* greyed = card(3, 12, 450);
    card(6, 0, 600);
    wild->CardUp();
    greyed->setBecomeGray(true);
    seconds(0.2);
    ASSERT_FLOAT_EQ(wild->positionY(), 105);

    // At rest: the card spans 85 +- 85.5 and 150 +- 63.
    EXPECT_TRUE(near(at(150, 85), kFace));
    EXPECT_TRUE(near(at(150, 168), kFace));
    EXPECT_TRUE(near(at(150, 174), kBlack));
    EXPECT_TRUE(near(at(90, 85), kFace));
    EXPECT_TRUE(near(at(84, 85), kBlack));
    EXPECT_TRUE(near(at(150, 2), kFace));

    // The raised card of the wild rank: the wild picture, 20 higher.
    EXPECT_TRUE(near(at(300, 105), kWild));
    EXPECT_TRUE(near(at(300, 188), kWild));
    EXPECT_TRUE(near(at(300, 22), kWild));
    EXPECT_TRUE(near(at(300, 16), kBlack));

    // Greyed: the overlay over the whole face.
    const eng::Color4 blended{84, 104, 164, 255};
    EXPECT_TRUE(near(at(450, 85), blended));
    EXPECT_TRUE(near(at(390, 160), blended));
    EXPECT_TRUE(near(at(510, 10), blended));

    EXPECT_TRUE(near(at(600, 85), kBack));

    // Lowered and ungreyed again: both pictures as at rest.
    wild->CardDown();
    greyed->setBecomeGray(false);
    seconds(0.2);
    EXPECT_TRUE(near(at(300, 16), kWild));
    EXPECT_TRUE(near(at(300, 174), kBlack));
    EXPECT_TRUE(near(at(450, 85), kDiamond));
}

}  // namespace
