/*
 * Checks how a card sprite chooses its picture, how raising and lowering change its height,
 * selection and grey overlay, and what it finally draws. SetUp registers a plain frame for each
 * picture name the tests expect, so a picture is identified by name alone. Moves are actions that
 * need frames to run: the tests read flags at once but heights only after seconds() has advanced
 * the scene. The last test swaps in a recording render backend and compares the images drawn with
 * the expected rectangles.
 */
#include <gtest/gtest.h>

#include "core/render.h"
#include "screens/screen_fixture.h"
#include "screens/services/card_sprite.h"

namespace {

class CardSpriteTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        std::vector<std::string> names{"img_kp_hui.png", "bg0.png", "wang16.png", "wang17.png"};
        // Thirteen values in four suits plus the wild picture, each named by prefix and value,
        // such as tao3.png.
        for (int v = 3; v <= 15; ++v)
            for (const char* f : {"tao", "xin", "mei", "fang", "laizi"}) names.push_back(f + std::to_string(v) + ".png");
        solidFrames(names, {126, 171});
        scene = runScene();
    }
    // Puts a card in the running scene, which its actions need to advance. The default y of 85 is
    // the rest height, and a raised card stands at 105.
    CardSprite* card(int colour, int value, int wild, float y = 85) {
        CardSprite* c = CardSprite::create(colour, value, wild);
        c->setPosition(400, y);
        scene->addChild(c);
        return c;
    }
    eng::Scene* scene = nullptr;
};

TEST_F(CardSpriteTest, PictureByColourValueAndTheRoundsWildValue) {
    struct Case {
        int colour, value, wild;
        const char* frame;
    };
    // A value equal to the round's wild value gives the wild picture, so 9 with wild 9 is laizi9,
    // while 12 with wild 5 stays mei12. Colour 5 is wild whatever the round says. Colour 6 is the
    // back even when its value 0 equals a wild value of 0.
    const Case cases[] = {
        {1, 14, 0, "xin14.png"},  {1, 9, 9, "laizi9.png"}, {6, 0, 0, "bg0.png"},    {6, 0, 9, "bg0.png"},
        {0, 3, 0, "tao3.png"},    {2, 12, 5, "mei12.png"}, {3, 15, 15, "laizi15.png"}, {4, 16, 0, "wang16.png"},
        {4, 17, 0, "wang17.png"}, {5, 7, 0, "laizi7.png"},
    };
    for (const Case& c : cases) {
        CardSprite* s = card(c.colour, c.value, c.wild);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->picture()->pictureName(), c.frame) << c.colour << " " << c.value << " " << c.wild;
        EXPECT_EQ(s->getCardColor(), c.colour);   // the wild picture keeps the natural colour
        EXPECT_EQ(s->getCardValue(), c.value);
        EXPECT_FALSE(s->isSelected());
        EXPECT_FALSE(s->isBecomeGray());
        eng::Node* gray = s->childByName("drawnode");
        ASSERT_TRUE(gray);
        EXPECT_FALSE(gray->isVisible());
        // The node has no size of its own and the picture sits at its origin, so the node's
        // position is the centre of the card.
        EXPECT_EQ(s->contentSize(), eng::Size());
        EXPECT_EQ(s->picture()->position(), (eng::Vec2{0, 0}));
    }
    // Colours outside 0 to 6 are refused with null. These calls bypass card(), which uses the
    // result straight away.
    EXPECT_EQ(CardSprite::create(7, 3, 0), nullptr);
    EXPECT_EQ(CardSprite::create(-1, 3, 0), nullptr);
}

TEST_F(CardSpriteTest, ANewValueRedrawsFacesAndWildCardsOnly) {
    CardSprite* face = card(0, 5, 0);
    face->setCardValue(5);
    EXPECT_EQ(face->picture()->pictureName(), "tao5.png");
    face->setCardValue(6);
    EXPECT_EQ(face->picture()->pictureName(), "tao6.png");
    face->setCardColor(5);   // a wild card standing for a value: colour first, value second
    face->setCardValue(9);
    EXPECT_EQ(face->picture()->pictureName(), "laizi9.png");
    EXPECT_EQ(face->getCardColor(), 5);

    CardSprite* joker = card(4, 16, 0);
    // A joker stores the new value but keeps its picture.
    joker->setCardValue(12);
    EXPECT_EQ(joker->picture()->pictureName(), "wang16.png");
    EXPECT_EQ(joker->getCardValue(), 12);
    CardSprite* back = card(6, 0, 0);
    back->setCardValue(3);
    EXPECT_EQ(back->picture()->pictureName(), "bg0.png");
    // The back had already stored 3 without showing it, and the change to a wild card draws from
    // that stored value.
    back->ChangeToLaiziCard();
    EXPECT_EQ(back->picture()->pictureName(), "laizi3.png");
}

TEST_F(CardSpriteTest, RaisingAndLoweringMoveOnceAndAlwaysClearTheGrey) {
    CardSprite* c = card(0, 3, 0);
    c->setBecomeGray(true);
    EXPECT_TRUE(c->childByName("drawnode")->isVisible());
    c->CardUp();
    c->CardUp();   // a second raise within the move is ignored
    // Flags change at once, before the move has run. Had the second raise counted too, the card
    // would end at 125 instead of 105.
    EXPECT_FALSE(c->isBecomeGray());
    EXPECT_TRUE(c->isSelected());
    seconds(0.2);
    EXPECT_FLOAT_EQ(c->positionY(), 105);
    c->setBecomeGray(true);
    c->CardUp();   // already raised: only the grey goes
    EXPECT_FALSE(c->childByName("drawnode")->isVisible());
    seconds(0.2);
    EXPECT_FLOAT_EQ(c->positionY(), 105);

    c->CardDown();
    c->CardUp();   // moving: ignored
    EXPECT_FALSE(c->isSelected());
    seconds(0.2);
    EXPECT_FLOAT_EQ(c->positionY(), 85);

    // Raised by the flag alone, still at rest height: the lowering clears the
    // flag without moving it; the same for a raise of a card already up.
    CardSprite* flagged = card(1, 4, 0);
    flagged->setSelected(true);
    flagged->CardDown();
    EXPECT_FALSE(flagged->isSelected());
    EXPECT_EQ(flagged->numberOfRunningActions(), 0);
    // Starts at the raised height without the flag, so the raise only has to set the flag.
    CardSprite* up = card(1, 5, 0, 105);
    up->CardUp();
    EXPECT_TRUE(up->isSelected());
    EXPECT_EQ(up->numberOfRunningActions(), 0);
    seconds(0.2);
    EXPECT_FLOAT_EQ(flagged->positionY(), 85);
    EXPECT_FLOAT_EQ(up->positionY(), 105);
}

TEST_F(CardSpriteTest, LoweringsWithoutARaiseBetweenAreLogged) {
    screen_test::LogCapture log;
    CardSprite* c = card(2, 8, 0);
    c->setSelected(true);
    c->CardDown();
    // Setting the flag directly lets the card be lowered again with no CardUp between, which takes
    // the logged count to 2.
    c->setSelected(true);
    c->CardDown();
    EXPECT_TRUE(log.contains("count:2"));
}

TEST_F(CardSpriteTest, ARowDrawsRaisedGreyedAndWildCardsWhereTheyStand) {
    eng::RecordingBackend backend;
    eng::Director::instance().setRenderBackend(&backend);
    CardSprite* a = card(0, 3, 9);
    a->setPositionX(200);
    CardSprite* b = card(1, 9, 9);   // the wild rank: wild picture
    b->setPositionX(300);
    b->CardUp();
    CardSprite* c = card(3, 12, 9);
    c->setPositionX(400);
    c->setBecomeGray(true);
    seconds(0.2);
    std::vector<eng::RecordingCanvas::Command> images;
    // Other kinds of drawing command are left out, so the indexes below count pictures only.
    for (const auto& cmd : backend.last.commands)
        if (cmd.kind == eng::RecordingCanvas::Command::Kind::Image) images.push_back(cmd);
    // Each card carries an overlay node, but the hidden ones draw nothing.
    ASSERT_EQ(images.size(), 4u);   // three faces and one grey overlay
    EXPECT_EQ(images[0].what, "sheet:tao3.png");
    // The rectangle starts half a card from the centre: 200 - 63 = 137 and 85 - 85.5 = -0.5. The
    // raised card's bottom edge is 20 higher, at 19.5.
    EXPECT_EQ(images[0].world, (eng::Rect{200 - 63, 85 - 85.5f, 126, 171}));
    EXPECT_EQ(images[1].what, "sheet:laizi9.png");
    EXPECT_EQ(images[1].world, (eng::Rect{300 - 63, 105 - 85.5f, 126, 171}));
    EXPECT_EQ(images[2].what, "sheet:fang12.png");
    EXPECT_EQ(images[3].what, "sheet:img_kp_hui.png");
    EXPECT_EQ(images[3].world, images[2].world);
    // The director was given the address of a local, so it must let go before the test returns.
    eng::Director::instance().setRenderBackend(nullptr);
}

}  // namespace
