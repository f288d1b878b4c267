/*
 * Checks how labels turn text into lines, sizes and draw commands, for system fonts, TTF files and
 * character map pictures. Sizes and lines are read from the label itself. What is drawn is read by
 * running frames into a recording backend and picking the commands of one kind: text labels give
 * one Text command for each line, character maps one Image command for each glyph found. A label
 * has to be added to the scene before its commands can be looked for. The last test checks the
 * limits on very long texts.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/render.h"
#include "engine/textures/picture_test_support.h"
#include "text/label.h"

namespace {

using namespace eng;
using pic_test::EngineFixture;
using pic_test::LogCapture;
using Kind = RecordingCanvas::Command::Kind;

class LabelTest : public EngineFixture {
protected:
    // The base class sets up the engine first, and only then can the director take the backend and
    // run a scene.
    void SetUp() override {
        EngineFixture::SetUp();
        Director::instance().setRenderBackend(&backend);
        scene = runScene();
    }
    // The director holds a plain pointer to the backend member, so it is cleared before the base
    // class tears down and before the fixture, with its backend, is destroyed.
    void TearDown() override {
        Director::instance().setRenderBackend(nullptr);
        EngineFixture::TearDown();
    }
    // Draws anew on each call, so changes made to a label since the last call are included. The
    // commands are copied out, and the result stays valid when the next frame replaces
    // backend.last.
    std::vector<RecordingCanvas::Command> drawn(Kind kind) {
        frames();
        std::vector<RecordingCanvas::Command> out;
        for (const auto& c : backend.last.commands)
            if (c.kind == kind) out.push_back(c);
        return out;
    }
    RecordingBackend backend;
    Scene* scene = nullptr;
};

TEST_F(LabelTest, ContentSizeFollowsTheText) {
    Label* l = Label::createWithSystemFont("斗地主", "", 20);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->kind(), Label::Kind::SystemFont);
    EXPECT_EQ(l->fontFile(), kSystemFontFile);
    EXPECT_EQ(l->anchorPoint(), (Vec2{0.5f, 0.5f}));
    Size three = l->contentSize();
    EXPECT_GT(three.width, 40);
    EXPECT_GT(three.height, 15);

    l->setText("斗地主斗地主");
    // Twice the characters should give about twice the width. The factor 1.8 tolerates small
    // differences in glyph spacing.
    EXPECT_GT(l->contentSize().width, three.width * 1.8f);
    l->setText("斗地主\n斗地主");
    // With two equal lines the width is that of one line, while the height counts both.
    EXPECT_FLOAT_EQ(l->contentSize().width, three.width);
    EXPECT_FLOAT_EQ(l->contentSize().height, 2 * l->layout().lineHeight);
    l->setText("");
    // Empty text gives no size at all, not the height of one empty line.
    EXPECT_EQ(l->contentSize(), Size());

    // A label made without text or font must still work: setting the text alone is enough to get a
    // size.
    Label* plain = Label::create();
    EXPECT_FLOAT_EQ(plain->fontSize(), Label::kDefaultFontSize);
    plain->setText("0");
    EXPECT_GT(plain->contentSize().width, 0);
}

TEST_F(LabelTest, TtfFilesAreUsedAndMissingOnesFallBack) {
    sandbox.allowMissing();   // what a missing one does is the point here
    std::string linked = dir.prepare("font/ChillRound.ttf");
    // The found file is a link to the system font, the same face the missing one falls back to.
    // That is why the two sizes can be compared for equality below.
    ASSERT_EQ(::symlink(kSystemFontFile, linked.c_str()), 0);
    Label* found = Label::createWithTTF("loading", "font/ChillRound.ttf", 16);
    EXPECT_EQ(found->kind(), Label::Kind::TrueType);
    EXPECT_EQ(found->fontFile(), linked);

    LogCapture log;
    Label* missing = Label::createWithTTF("loading", "font/Gone.ttf", 16);
    EXPECT_EQ(missing->fontFile(), kSystemFontFile);
    EXPECT_TRUE(log.contains("font/Gone.ttf"));
    EXPECT_EQ(missing->contentSize(), found->contentSize()) << "same face, same size";
}

TEST_F(LabelTest, ABoxWrapsTheTextAndAlignsIt) {
    const std::string text = "斗地主是一种扑克牌游戏三个人一起玩";
    // A box height of 0 leaves the height open: the width is fixed at 100 and the height grows
    // with the number of wrapped lines.
    Label* l = Label::createWithSystemFont(text, "", 20, {100, 0});
    EXPECT_FLOAT_EQ(l->contentSize().width, 100);
    ASSERT_GT(l->layout().lines.size(), 2u);
    EXPECT_FLOAT_EQ(l->contentSize().height, l->layout().lineHeight * l->layout().lines.size());

    l->setDimensions({200, 300});
    // With both sides set, the content size is the box itself, however much of it the text fills.
    EXPECT_EQ(l->contentSize(), (Size{200, 300}));
    // With the anchor in the lower left corner and the label at the origin, the world rectangles
    // recorded below are also positions inside the 200 x 300 box.
    l->setAnchorPoint({0, 0});
    scene->addChild(l);

    struct Case {
        HAlign h;
        VAlign v;
    };
    const Case cases[] = {{HAlign::Left, VAlign::Top},     {HAlign::Center, VAlign::Center},
                          {HAlign::Right, VAlign::Bottom}, {HAlign::Left, VAlign::Bottom}};
    for (const Case& c : cases) {
        l->setHorizontalAlignment(c.h);
        l->setVerticalAlignment(c.v);
        auto lines = drawn(Kind::Text);
        ASSERT_EQ(lines.size(), l->layout().lines.size());
        float lh = l->layout().lineHeight;
        float block = lh * lines.size();
        // The upper edge of the whole block of lines, with y pointing up. For a block 100 high in
        // the 300 high box it is 300 for Top, 100 for Bottom and 200 for Center.
        float top = c.v == VAlign::Top ? 300 : c.v == VAlign::Bottom ? block : (300 + block) / 2;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Rect& r = lines[i].world;
            EXPECT_LE(r.size.width, 200);
            float x = c.h == HAlign::Left ? 0 : c.h == HAlign::Right ? 200 - r.size.width : (200 - r.size.width) / 2;
            EXPECT_NEAR(r.minX(), x, 1e-3);
            EXPECT_NEAR(r.maxY(), top - lh * i, 1e-3);
        }
    }
}

TEST_F(LabelTest, ColourAndOpacityTintTheText) {
    Label* l = Label::createWithSystemFont("abc", "", 18);
    l->setTextColor({177, 119, 58, 255});
    scene->addChild(l);
    auto lines = drawn(Kind::Text);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].colour, (Color4{177, 119, 58, 255}));
    EXPECT_EQ(lines[0].what, "abc");
    l->setOpacity(128);
    // The text colour is fully opaque, so the drawn alpha equals the label's opacity of 128.
    EXPECT_EQ(drawn(Kind::Text)[0].colour.a, 128);
}

class CharMapLabelTest : public LabelTest {
protected:
    // The base class goes first so that the engine is ready when the picture is put in the cache.
    // Labels then find it by its name, and no picture file has to be written.
    void SetUp() override {
        LabelTest::SetUp();
        // 11 cells of 17 x 21 ('0'..'9' and ':'), in one row of a 187 x 21 picture.
        TextureCache::instance().add("img_difen_nub.png", 187, 21);
    }
};

TEST_F(CharMapLabelTest, GlyphIsCharacterMinusFirst) {
    Label* l = Label::createWithCharMap("1234", "img_difen_nub.png", 17, 21, '0');
    ASSERT_TRUE(l);
    EXPECT_EQ(l->kind(), Label::Kind::CharMap);
    // Each character takes one cell, so 4 characters of 17 give a width of 68, and the single row
    // gives the height of 21.
    EXPECT_EQ(l->contentSize(), (Size{68, 21}));
    EXPECT_EQ(l->anchorPoint(), (Vec2{0.5f, 0.5f}));
    l->setAnchorPoint({0, 0});
    scene->addChild(l);

    // ':' directly follows '9' in ASCII, so it has index 10 and uses the last of the 11 cells.
    l->setText("20:");
    EXPECT_EQ(l->contentSize(), (Size{51, 21}));
    auto glyphs = drawn(Kind::Image);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].world, (Rect{0, 0, 17, 21}));
    // The third glyph starts after two cells: 2 x 17 = 34.
    EXPECT_EQ(glyphs[2].world, (Rect{34, 0, 17, 21}));
    EXPECT_EQ(glyphs[0].what, "img_difen_nub.png");
}

// Characters outside the map (a minus before '.', a space, letters past the last
// cell, Chinese, broken UTF-8) take their cell's width and draw nothing; no cell
// ever lies outside the picture.
TEST_F(CharMapLabelTest, CharactersOutsideTheMapDrawBlank) {
    struct Case {
        std::string text;
        int first;
        std::size_t cells;
        std::size_t drawn;
    };
    // cells counts decoded characters and drawn counts those found in the map. In ":  7" the ':'
    // and '7' are drawn and the two spaces stay blank, so 4 cells give 2 images. A Chinese
    // character has three bytes but takes one cell, and a broken byte takes one cell too.
    const Case cases[] = {
        {"-25", '.', 3, 2},   // '-' comes before '.'
        {":  7", '0', 4, 2},
        {"9:;z", '0', 4, 2},  // ';' and 'z' lie past the eleventh cell
        {"分5", '0', 2, 1},
        {std::string("\xff") + "1", '0', 2, 1},
        {"", '0', 0, 0},
    };
    for (const Case& c : cases) {
        Label* l = Label::createWithCharMap(c.text, "img_difen_nub.png", 17, 21, c.first);
        l->setAnchorPoint({0, 0});
        scene->addChild(l);
        EXPECT_FLOAT_EQ(l->contentSize().width, 17.0f * c.cells) << c.text;
        std::size_t images = 0;
        frames();
        for (const auto& cmd : backend.last.commands) {
            if (cmd.kind != Kind::Image) continue;
            ++images;
        }
        EXPECT_EQ(images, c.drawn) << c.text;
        // Taken out of the scene so that the next case counts only its own images.
        l->removeFromParent();
    }

    // The cells handed to the renderer, checked against the picture directly.
    Label* l = Label::createWithCharMap("0123456789:;<=>", "img_difen_nub.png", 17, 21, '0');
    for (uint32_t ch : decodeUtf8(l->text())) {
        auto cell = l->charMap().glyph(ch);
        // The text runs four characters past ':' and these have no cell, so there is nothing to
        // check for them.
        if (!cell) continue;
        EXPECT_GE(cell->minX(), 0);
        EXPECT_LE(cell->maxX(), 187);
        EXPECT_LE(cell->maxY(), 21);
    }
}

TEST_F(CharMapLabelTest, AMissingPictureMakesAnEmptyLabel) {
    sandbox.allowMissing();   // what a missing one does is the point here
    LogCapture log;
    Label* l = Label::createWithCharMap("123", "img_gone.png", 17, 21, '0');
    ASSERT_TRUE(l);
    // The label is still created, so a caller need not deal with null, but it has no size and
    // draws nothing. Setting a new text later does not change that.
    EXPECT_EQ(l->contentSize(), Size());
    EXPECT_TRUE(log.contains("img_gone.png"));
    scene->addChild(l);
    EXPECT_TRUE(drawn(Kind::Image).empty());
    l->setText("45");
    EXPECT_EQ(l->contentSize(), Size());
}

}  // namespace

// However long the text, what a label lays out (and so rasterises) is bounded:
// a line no wider than its box or the widest raster, no more than the most
// lines or characters, and what was cut ends with an ellipsis. Short texts
// are untouched.
TEST_F(LabelTest, EveryTextRasterIsBoundedAndACutEndsWithAnEllipsis) {
    const std::string ellipsis = eng::Label::kEllipsis;
    // The length is checked first because the subtraction is unsigned: for a line shorter than the
    // ellipsis it would wrap round to a huge position, and compare would throw.
    auto endsCut = [&](const std::string& line) {
        return line.size() >= ellipsis.size() && line.compare(line.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0;
    };
    std::string name;
    // The name has no spaces, so no word break can help: the text has to be cut or split inside
    // the word.
    for (int i = 0; i < 200000; ++i) name += static_cast<char>('a' + i % 26);
    std::string chinese;
    for (int i = 0; i < 5000; ++i) chinese += "\xE7\x8E\xA9";   // 玩
    const struct {
        const char* what;
        std::string text;
        eng::Size box;
    } cases[] = {
        {"a 200,000-letter name, no box", name, {}},
        {"the same in a 300-wide box that wraps", name, {300, 0}},
        {"5,000 Chinese characters", chinese, {}},
        {"many short lines", [] {
             std::string t;
             // The label's limits must stay low enough to cut this text, otherwise the check for
             // the ellipsis below fails.
             for (int i = 0; i < 500; ++i) t += "line\n";
             return t;
         }(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Label* label = eng::Label::createWithSystemFont(c.text, "", 24, c.box);
        ASSERT_NE(label, nullptr);
        const eng::TextLayout& l = label->layout();
        ASSERT_FALSE(l.lines.empty());
        EXPECT_LE(l.lines.size(), eng::Label::kMaxLines);
        // With no box width the label falls back to its own greatest line width.
        const float widest = c.box.width > 0 ? c.box.width : eng::Label::kMaxLineWidth;
        for (float w : l.widths) EXPECT_LE(w, widest);
        EXPECT_LE(label->contentSize().width, widest);
        // The extra 1 leaves room for rounding in the height.
        EXPECT_LE(label->contentSize().height, l.lineHeight * eng::Label::kMaxLines + 1);
        EXPECT_TRUE(endsCut(l.lines.back())) << l.lines.back().substr(0, 40);
        std::size_t shown = 0;
        for (const std::string& line : l.lines) shown += line.size();
        // The limit counts characters but size() counts bytes. The Chinese character used here
        // takes 3 bytes, hence the factor 3, and the ellipsis is allowed for on every line.
        EXPECT_LE(shown, eng::Label::kMaxCharacters * 3 + ellipsis.size() * l.lines.size());
        // The same label is used again, to show that an earlier cut leaves nothing behind once the
        // text is short.
        label->setText("short");
        EXPECT_EQ(label->layout().lines, std::vector<std::string>{"short"});
    }
}
