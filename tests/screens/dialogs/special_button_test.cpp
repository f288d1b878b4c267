// The animated button: the breathing, the tap and hold bounces, a touch taken
// away, the switch between kinds, and the hit test under a moved and scaled
// parent.
#include <gtest/gtest.h>

#include <vector>

#include "core/director.h"
#include "screens/dialogs/dormant/special_button.h"
#include "screens/screen_fixture.h"

namespace {

class SpecialButtonTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        solidFrames({"n.png", "p.png"}, {120, 50});
        scene = runScene();
    }
    HSpecialButton* make(eng::Node* parent = nullptr, eng::Vec2 at = {480, 320}) {
        HSpecialButton* b = HSpecialButton::create("n.png", "p.png", "", eng::PictureSource::Frame);
        b->setPosition(at);
        b->addTouchEventListener([this](eng::Widget*, eng::TouchPhase p) { phases.push_back(p); });
        (parent ? parent : scene)->addChild(b);
        return b;
    }
    static eng::Vec2 centre(const eng::Node* n) { return n->convertToWorldSpace({60, 25}); }
    // The x scale at the end of each of the next `steps` tenths of a second.
    std::vector<float> tenths(const eng::Node* b, int steps) {
        std::vector<float> out;
        for (int i = 0; i < steps; ++i) {
            frames(6);
            out.push_back(b->scaleX());
        }
        return out;
    }
    static void expectNear(const std::vector<float>& got, const std::vector<float>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.011) << "step " << i;
    }

    eng::Scene* scene = nullptr;
    std::vector<eng::TouchPhase> phases;
};

TEST_F(SpecialButtonTest, AFreshButtonBreathesInWidthOnlyEveryTwoSeconds) {
    HSpecialButton* b = make();
    float low = 1, high = 1;
    for (int f = 1; f <= 60 * 5; ++f) {
        frames(1);
        EXPECT_FLOAT_EQ(b->scaleY(), 1.0f) << "frame " << f;
        low = std::min(low, b->scaleX());
        high = std::max(high, b->scaleX());
        if (f == 60) {
            EXPECT_NEAR(b->scaleX(), 0.95f, 0.002);
        }
        if (f == 120) {
            EXPECT_NEAR(b->scaleX(), 1.05f, 0.002);
        }
        if (f == 180) {
            EXPECT_NEAR(b->scaleX(), 0.95f, 0.002);
        }
    }
    EXPECT_NEAR(low, 0.95f, 0.002);
    EXPECT_NEAR(high, 1.05f, 0.002);
}

TEST_F(SpecialButtonTest, ATapBouncesOnReleaseAndAHoldShrinksFirst) {
    HSpecialButton* b = make();
    eng::Director& d = eng::Director::instance();
    // A tap of 0.1 s: no shrink, the release bounce, 'ended' to the owner.
    d.touchBegan(0, centre(b));
    frames(6);
    EXPECT_EQ(b->getCurScale(), 1.0f);
    d.touchEnded(0, centre(b));
    expectNear(tenths(b, 5), {0.9f, 1.1f, 1.0f, 1.05f, 1.0f});
    EXPECT_EQ(phases, (std::vector<eng::TouchPhase>{eng::TouchPhase::Began, eng::TouchPhase::Ended}));
    EXPECT_TRUE(b->isScheduled(HSpecialButton::kBreathKey)) << "breathing again";

    // A hold: after 0.2 s the bounce down to 0.8, then breathing around it.
    phases.clear();
    d.touchBegan(0, centre(b));
    frames(12);
    expectNear(tenths(b, 5), {0.7f, 0.9f, 0.8f, 0.85f, 0.8f});
    EXPECT_FLOAT_EQ(b->getCurScale(), 0.8f);
    frames(60);
    EXPECT_NEAR(b->scaleX(), 0.75f, 0.002);
    EXPECT_NEAR(b->scaleY(), 0.8f, 0.002);
    // Released away from the button: back to 1.0 all the same, 'cancelled'.
    d.touchEnded(0, {10, 10});
    expectNear(tenths(b, 5), {0.9f, 1.1f, 1.0f, 1.05f, 1.0f});
    EXPECT_EQ(phases, (std::vector<eng::TouchPhase>{eng::TouchPhase::Began, eng::TouchPhase::Cancelled}));
}

// A touch the system takes away ends the press as a release does: the button
// does not stay shrunk and no long press fires afterwards.
TEST_F(SpecialButtonTest, ATouchTakenAwayEndsThePressLikeARelease) {
    struct Case {
        const char* name;
        int heldFrames;
    } cases[] = {{"before the long press", 3}, {"after it", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phases.clear();
        HSpecialButton* b = make();
        eng::Director::instance().touchBegan(0, centre(b));
        frames(c.heldFrames);
        eng::Director::instance().touchCancelled(0);
        EXPECT_FALSE(b->isScheduled(HSpecialButton::kLongKey));
        EXPECT_FLOAT_EQ(b->getCurScale(), 1.0f);
        expectNear(tenths(b, 5), {0.9f, 1.1f, 1.0f, 1.05f, 1.0f});
        frames(60);
        EXPECT_FLOAT_EQ(b->getCurScale(), 1.0f);
        EXPECT_NEAR(b->scaleX(), 0.95f, 0.01) << "breathing around 1.0, not 0.8";
        EXPECT_EQ(phases.back(), eng::TouchPhase::Cancelled);
        b->removeFromParent();
    }
}

TEST_F(SpecialButtonTest, SwitchingTheKindStopsTheOldAnimation) {
    HSpecialButton* b = make();
    frames(30);
    b->setButtonType(BT_Floating);
    EXPECT_FALSE(b->isScheduled(HSpecialButton::kBreathKey));
    EXPECT_FLOAT_EQ(b->scaleX(), 1.0f);
    float top = 320;
    for (int f = 0; f < 60 * 5; ++f) {
        frames(1);
        EXPECT_FLOAT_EQ(b->scaleX(), 1.0f) << "no breath after the switch, frame " << f;
        top = std::max(top, b->positionY());
        if (f == 89) {
            EXPECT_NEAR(b->positionY(), 330, 0.01);
        }
        if (f == 179) {
            EXPECT_NEAR(b->positionY(), 320, 0.01);
        }
    }
    EXPECT_NEAR(top, 330, 0.01);
    // Touches leave the float alone.
    eng::Director::instance().touchBegan(0, centre(b));
    frames(30);
    eng::Director::instance().touchEnded(0, centre(b));
    EXPECT_FLOAT_EQ(b->scaleX(), 1.0f);
    // Back to breathing: the float stops where it rose from.
    frames(20);
    b->setButtonType(BT_Breathing);
    EXPECT_FLOAT_EQ(b->positionY(), 320);
    frames(60);
    EXPECT_FLOAT_EQ(b->positionY(), 320);
    EXPECT_NEAR(b->scaleX(), 0.95f, 0.002);
    // Any other kind stands still and takes no touch.
    b->setButtonType(7);
    frames(90);
    EXPECT_FLOAT_EQ(b->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(b->positionY(), 320);
    phases.clear();
    eng::Director::instance().touchBegan(0, centre(b));
    eng::Director::instance().touchEnded(0, centre(b));
    EXPECT_TRUE(phases.empty() || phases.back() == eng::TouchPhase::Cancelled);
    EXPECT_FALSE(b->isScheduled(HSpecialButton::kLongKey));
}

// The button on a parent moved to (300, 200) and scaled by 2: the touch is
// taken where the button is drawn, and not where its parent-space box would
// lie if the touch were read in scene coordinates.
TEST_F(SpecialButtonTest, TheHitTestFollowsAMovedAndScaledParent) {
    eng::Node* parent = eng::create<eng::Node>();
    parent->setPosition(300, 200);
    parent->setScale(2);
    scene->addChild(parent);
    HSpecialButton* b = make(parent, {50, 40});   // drawn over (280..520, 230..330)
    struct Case {
        eng::Vec2 at;
        bool taken;
    } cases[] = {{centre(b), true}, {{330, 240}, true}, {{480, 320}, true},
                 {{60, 45}, false},   // inside the parent-space box read as a scene point
                 {{270, 280}, false}, {{400, 340}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        phases.clear();
        eng::Director::instance().touchBegan(0, c.at);
        EXPECT_EQ(b->isScheduled(HSpecialButton::kLongKey), c.taken);
        eng::Director::instance().touchEnded(0, c.at);
        EXPECT_EQ(!phases.empty() && phases.front() == eng::TouchPhase::Began, c.taken);
        frames(40);
    }
}

// The base scale multiplies every step: a button at a screen's scale 1.5
// breathes and bounces around 1.5, never around the bare 1.0.
TEST_F(SpecialButtonTest, TheBaseScaleCarriesThroughBreathAndBounce) {
    HSpecialButton* b = make();
    b->setBaseScale(1.5f);
    frames(60);
    EXPECT_NEAR(b->scaleX(), 1.5f * 0.95f, 0.003);
    EXPECT_NEAR(b->scaleY(), 1.5f, 0.003);
    eng::Director::instance().touchBegan(0, centre(b));
    eng::Director::instance().touchEnded(0, centre(b));
    expectNear(tenths(b, 5), {1.35f, 1.65f, 1.5f, 1.575f, 1.5f});
}

}  // namespace
