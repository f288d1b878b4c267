/*
 * Checks what sprites show and where it lands, from picture files, from frames of a shared sheet,
 * and from frame animations run as actions. A test builds a sprite, may put it in a running scene
 * and step it with frames(), then looks at its name and size or at the image commands kept by the
 * recording backend. The geometry tests skip the scene and ask Picture for its draw rectangles
 * directly. Node space has y pointing up while picture space has y pointing down, which explains
 * many of the expected numbers.
 */
#include <gtest/gtest.h>

#include "actions/actions.h"
#include "core/render.h"
#include "engine/textures/picture_test_support.h"
#include "sprites/frame_animation.h"
#include "sprites/sprite.h"

namespace {

using namespace eng;
using pic_test::EngineFixture;
using pic_test::LogCapture;

class SpriteTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        sheet = TextureCache::instance().add("sheet.png", 128, 128);
        // The Director gets the address of a fixture member, so TearDown has to detach it before
        // the fixture is destroyed.
        Director::instance().setRenderBackend(&backend);
    }
    void TearDown() override {
        Director::instance().setRenderBackend(nullptr);
        EngineFixture::TearDown();
    }
    // Registers a frame on the shared sheet. rect has the size of the frame as shown, even when
    // rotated is set: {50, 0, 20, 10} then covers 10 x 20 in the sheet. An original left at Size()
    // means nothing was trimmed, and rect's own size is used.
    void addFrame(const std::string& name, Rect rect, bool rotated = false, Vec2 offset = {}, Size original = {}) {
        SpriteFrame f;
        f.texture = sheet;
        f.rect = rect;
        f.rotated = rotated;
        f.offset = offset;
        f.originalSize = original == Size() ? rect.size : original;
        FrameCache::instance().addFrame(name, f);
    }
    // Picks the image commands out of the backend's last recording, in their recorded order. They
    // are copies, so they stay usable when more frames are run.
    std::vector<RecordingCanvas::Command> images() const {
        std::vector<RecordingCanvas::Command> out;
        for (const auto& c : backend.last.commands)
            if (c.kind == RecordingCanvas::Command::Kind::Image) out.push_back(c);
        return out;
    }

    TexturePtr sheet;
    RecordingBackend backend;
};

TEST_F(SpriteTest, FromAPictureFileItIsThePicturesSizeAboutItsCentre) {
    png("ui/card.png", 40, 60);
    FileUtils::instance().setSearchPaths({"ui"});
    Scene* scene = runScene();
    Sprite* s = Sprite::create("card.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->contentSize(), (Size{40, 60}));
    EXPECT_EQ(s->anchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(s->pictureName(), "card.png");
    s->setPosition(100, 100);
    scene->addChild(s);
    frames();
    auto drawn = images();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].what, "card.png");
    // The sprite's centre is at (100, 100), so its lower left corner is at 100 - 20 = 80 and 100 -
    // 30 = 70.
    EXPECT_EQ(drawn[0].world, (Rect{80, 70, 40, 60}));
}

TEST_F(SpriteTest, MissingPicturesMakeAnEmptySizelessSpriteWithALogLine) {
    sandbox.allowMissing();   // what a missing one does is the point here
    addFrame("tao3.png", {0, 0, 20, 30});
    LogCapture log;
    Sprite* a = Sprite::create("absent.png");
    Sprite* b = Sprite::createWithFrameName("absent_frame.png");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->hasPicture());
    EXPECT_EQ(a->contentSize(), Size());
    EXPECT_EQ(b->contentSize(), Size());
    EXPECT_TRUE(log.contains("absent.png"));
    EXPECT_TRUE(log.contains("absent_frame.png"));

    // A sprite that showed a frame becomes empty when told to show a missing one.
    Sprite* c = Sprite::createWithFrameName("tao3.png");
    EXPECT_EQ(c->contentSize(), (Size{20, 30}));
    EXPECT_FALSE(c->setFrame("tao99.png"));
    EXPECT_FALSE(c->hasPicture());
    EXPECT_EQ(c->contentSize(), Size());
    // Null frames and textures are refused by the return value, just as an unknown name is, and c
    // stays empty for the drawing check below.
    EXPECT_FALSE(c->setFrame(SpriteFramePtr()));
    EXPECT_FALSE(c->setTexture(TexturePtr()));

    Scene* scene = runScene();
    scene->addChild(a);
    scene->addChild(c);
    frames();
    EXPECT_TRUE(images().empty()) << "empty sprites draw nothing";
}

TEST_F(SpriteTest, AnEmptySpriteTakesAFrameLaterAndChangesItsPicture) {
    addFrame("bg0.png", {0, 0, 20, 30});
    addFrame("xin14.png", {20, 0, 24, 32});
    png("other.png", 10, 12);
    Sprite* s = Sprite::create();
    EXPECT_EQ(s->contentSize(), Size());
    ASSERT_TRUE(s->setFrame("bg0.png"));
    EXPECT_EQ(s->contentSize(), (Size{20, 30}));
    // The same call also takes a frame object instead of a name, and pictureName still reports the
    // name it was registered under.
    ASSERT_TRUE(s->setFrame(FrameCache::instance().frame("xin14.png")));
    EXPECT_EQ(s->contentSize(), (Size{24, 32}));
    EXPECT_EQ(s->pictureName(), "xin14.png");
    ASSERT_TRUE(s->setPicture("other.png"));
    EXPECT_EQ(s->contentSize(), (Size{10, 12}));
    EXPECT_EQ(s->picture().source, PictureSource::File);
    s->clearPicture();
    EXPECT_EQ(s->contentSize(), Size());
}

TEST_F(SpriteTest, TrimmedRotatedAndFlippedFramesLandWhereThePackerPutThem) {
    // A 20 x 10 trimmed part of a 30 x 20 frame, 3 right and 2 up from centred.
    addFrame("trim.png", {4, 8, 20, 10}, false, {3, 2}, {30, 20});
    addFrame("rot.png", {50, 0, 20, 10}, true);   // 10 wide, 20 high in the picture

    struct Case {
        const char* frame;
        bool flip;
        Rect dest;     // node space
        Rect source;   // picture space
        bool rotated;
    };
    // Centred, the 20 x 10 part would start at (5, 5) in the 30 x 20 frame; the offset (3, 2)
    // moves it to (8, 7). Flipping mirrors it within the full width, 30 - 8 - 20 = 2, and leaves y
    // and the source alone, since flipX is passed on for the drawing. For the rotated frame the
    // source swaps width and height while dest stays upright.
    const Case cases[] = {
        {"trim.png", false, {8, 7, 20, 10}, {4, 8, 20, 10}, false},
        {"trim.png", true, {2, 7, 20, 10}, {4, 8, 20, 10}, false},
        {"rot.png", false, {0, 0, 20, 10}, {50, 0, 10, 20}, true},
    };
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithFrameName(c.frame);
        s->setFlippedX(c.flip);
        ImageDraw d = s->picture().draw(s->contentSize(), c.flip, {});
        EXPECT_EQ(d.dest, c.dest) << c.frame << " flip " << c.flip;
        EXPECT_EQ(d.source, c.source) << c.frame;
        EXPECT_EQ(d.rotated, c.rotated);
        EXPECT_EQ(d.flipX, c.flip);
    }
}

// Part of a picture (progress bars): the source follows the shown part, also for
// frames stored turned a quarter turn.
TEST_F(SpriteTest, PartOfAPictureMapsToThePartOfItsSource) {
    addFrame("flat.png", {10, 20, 40, 10});
    addFrame("turned.png", {60, 0, 40, 10}, true);   // picture area 10 x 40
    struct Case {
        const char* frame;
        Rect visible;
        Rect source;
    };
    // For the flat frame y is turned over: the source starts at 20 + 10 - (y + height), so the
    // upper half starts at row 20. A turned frame is stored a quarter turn clockwise, so the shown
    // x runs down the stored rows and the shown y runs across the columns. The source is then {60
    // + y, x, height, width}: visible {30, 0, 10, 5} gives {60, 30, 5, 10}.
    const Case cases[] = {
        {"flat.png", {0, 0, 10, 10}, {10, 20, 10, 10}},     // left quarter
        {"flat.png", {0, 5, 40, 5}, {10, 20, 40, 5}},       // upper half: the top rows
        {"turned.png", {0, 0, 10, 10}, {60, 0, 10, 10}},    // left quarter: the stored top rows
        {"turned.png", {0, 5, 40, 5}, {65, 0, 5, 40}},      // upper half: the stored right columns
        {"turned.png", {30, 0, 10, 5}, {60, 30, 5, 10}},    // right bottom corner
    };
    for (const Case& c : cases) {
        Picture p = Picture::fromFrame(c.frame);
        bool ok = false;
        // Drawing at the picture's own size keeps the scale at 1, so dest must equal the visible
        // part exactly.
        ImageDraw d = p.drawPart(p.size, c.visible, false, {}, &ok);
        ASSERT_TRUE(ok) << c.frame;
        EXPECT_EQ(d.dest, c.visible) << c.frame;
        EXPECT_EQ(d.source, c.source) << c.frame << " visible " << c.visible.minX() << "," << c.visible.minY();
    }
    // Starts as true, the opposite of the loop above, so that the check proves drawPart itself
    // cleared it. The part begins at x = 50, beyond the width of 40.
    bool ok = true;
    Picture::fromFrame("flat.png").drawPart({40, 10}, {50, 0, 10, 10}, false, {}, &ok);
    EXPECT_FALSE(ok) << "a part outside the picture draws nothing";
}

class FrameAnimationTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // Four 20 x 20 frames side by side, at x = 0, 20, 40 and 60. names() can list at most
        // these four before it names frames that do not exist.
        for (int i = 0; i < 4; ++i) addFrame("ani_" + std::to_string(i) + ".png", {float(i) * 20, 0, 20, 20});
    }
    std::vector<std::string> names(int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) v.push_back("ani_" + std::to_string(i) + ".png");
        return v;
    }
};

TEST_F(FrameAnimationTest, ShowsEachFrameForItsDelayThenEnds) {
    Scene* scene = runScene();
    Sprite* s = Sprite::create();
    scene->addChild(s);
    s->runAction(frameAnimation(names(4), 0.1));
    // No frame has been run yet, so the picture comes from runAction itself.
    EXPECT_EQ(s->pictureName(), "ani_0.png") << "the first frame shows at once";
    std::vector<std::string> seen;
    // Each frames() call advances 1/60 s, and seen[f] is the state after f + 1 of them: seen[11]
    // is at 0.2 s and seen[17] at 0.3 s. The 30 steps make 0.5 s, past the animation's end at 0.4
    // s.
    for (int f = 0; f < 30; ++f) {
        frames();
        seen.push_back(s->pictureName());
    }
    // Frame i from i * 0.1 s: frames 1..5 (to 0.083 s) show 0, frame 6 (0.1 s) shows 1.
    EXPECT_EQ(seen[4], "ani_0.png");
    EXPECT_EQ(seen[5], "ani_1.png");
    EXPECT_EQ(seen[11], "ani_2.png");
    EXPECT_EQ(seen[17], "ani_3.png");
    EXPECT_EQ(seen[29], "ani_3.png") << "the last frame stays";
    EXPECT_EQ(s->numberOfRunningActions(), 0);
}

TEST_F(FrameAnimationTest, ThenRemovesItsSprite) {
    Scene* scene = runScene();
    Sprite* s = Sprite::create();
    scene->addChild(s);
    // Three frames of 0.07 s end at 0.21 s, between the 12th and 13th step. The removal has to
    // happen in the step that ends the animation, not one step later.
    s->runAction(sequence(frameAnimation(names(3), 0.07), removeSelf()));
    frames(12);   // 0.2 s
    EXPECT_EQ(scene->childCount(), 1u);
    frames(1);    // 0.2167 s >= 0.21 s
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST_F(FrameAnimationTest, AnEmptyListEndsAtOnceAndMissingFramesAreSkipped) {
    sandbox.allowMissing();   // what a missing one does is the point here
    Scene* scene = runScene();
    Sprite* s = Sprite::createWithFrameName("ani_2.png");
    scene->addChild(s);
    // With no frames the animation lasts no time and leaves the current picture alone. The removal
    // still waits for the first step, so s can be read on the next line but not after frames().
    s->runAction(sequence(frameAnimation({}, 0.07), removeSelf()));
    EXPECT_EQ(s->pictureName(), "ani_2.png");
    frames();
    EXPECT_EQ(scene->childCount(), 0u) << "made and removed at once";

    LogCapture log;
    Sprite* t = Sprite::create();
    scene->addChild(t);
    // The missing name is logged before any step has run, yet it keeps its time slot: ani_3
    // appears at 0.2 s, not at 0.1 s. The checks fall at 8 steps (0.133 s) and 14 steps (0.233 s).
    t->runAction(frameAnimation({"ani_0.png", "nope.png", "ani_3.png"}, 0.1));
    EXPECT_TRUE(log.contains("nope.png"));
    frames(8);   // 0.133 s: the missing frame leaves ani_0 showing
    EXPECT_EQ(t->pictureName(), "ani_0.png");
    frames(6);
    EXPECT_EQ(t->pictureName(), "ani_3.png");
}

TEST_F(FrameAnimationTest, OnANodeThatIsNotASpriteOnlyTimePasses) {
    Scene* scene = runScene();
    Node* n = create<Node>();
    scene->addChild(n);
    // A plain node has no picture to change, but the action still takes its 2 x 0.1 s, so a
    // sequence built on it would keep its timing. It is running after 6 steps (0.1 s) and over
    // after 13 (0.217 s).
    n->runAction(frameAnimation(names(2), 0.1));
    frames(6);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    frames(7);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

}  // namespace
