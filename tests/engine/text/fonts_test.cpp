/*
 * Checks font lookup, text measuring, UTF-8 decoding, line breaking and the cell arithmetic of
 * character maps. The font tests go through the shared Fonts instance and compare one measurement
 * with another or with loose bounds, because exact widths depend on the installed system font.
 * Font files are made in the test's own folder before a name is resolved or measured. The
 * character map tests need neither fonts nor pictures, as a map is built from plain numbers.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/textures/picture_test_support.h"
#include "text/char_map.h"
#include "text/fonts.h"
#include "engine/sandbox.h"

namespace {

using namespace eng;
using pic_test::EngineFixture;
using pic_test::LogCapture;

class FontsTest : public EngineFixture {
protected:
    Fonts& fonts = Fonts::instance();
    const std::string sys = kSystemFontFile;
};

TEST_F(FontsTest, SystemFontMeasuresChineseAndLatin) {
    ASSERT_TRUE(fonts.canOpen(sys, 20)) << "the CJK font package is installed by the build";
    Size han = fonts.measureLine(sys, 20, "斗地主");
    Size latin = fonts.measureLine(sys, 20, "abc");
    EXPECT_GT(han.width, 40) << "three wide glyphs of a 20-point font";
    EXPECT_GT(han.width, latin.width);
    EXPECT_GT(han.height, 15);
    // Doubling the point size should double the width. The factor 1.8 leaves room for glyph widths
    // that do not scale exactly.
    EXPECT_GT(fonts.measureLine(sys, 40, "斗地主").width, han.width * 1.8f) << "size scales the text";
    EXPECT_EQ(fonts.measureLine(sys, 20, "").width, 0);
    EXPECT_GE(fonts.lineHeight(sys, 20), han.height);
}

TEST_F(FontsTest, NamesResolveToFilesOrTheSystemFont) {
    sandbox.allowMissing();   // what a missing one does is the point here
    // A TTF found through the search paths is used as it is.
    std::string linked = dir.prepare("font/Round.ttf");
    // The link gives a usable TTF under a chosen name without copying the font. The result must be
    // the path of the link, not the system file it points to.
    ASSERT_EQ(::symlink(kSystemFontFile, linked.c_str()), 0);
    EXPECT_EQ(fonts.resolve("font/Round.ttf", false), linked);

    LogCapture log;
    EXPECT_EQ(fonts.resolve("font/Missing.ttf", false), sys);
    EXPECT_TRUE(log.contains("font/Missing.ttf"));
    EXPECT_EQ(fonts.resolve("", false), sys);
    EXPECT_EQ(fonts.resolve("Arial", true), sys) << "system font names are not files";
}

TEST_F(FontsTest, AFontFileThatDoesNotOpenFallsBackToTheSystemFont) {
    sandbox.allowMissing();   // what a missing one does is the point here
    std::string junk = dir.write("font/junk.ttf", "this is no font");
    LogCapture log;
    // The file exists, so finding it is no problem; it is opening it as a font that fails. The
    // text must then measure the same as with the system font.
    Size measured = fonts.measureLine(junk, 18, "测试 text");
    EXPECT_EQ(measured, fonts.measureLine(sys, 18, "测试 text"));
    EXPECT_TRUE(log.contains("junk.ttf"));
}

TEST_F(FontsTest, InvalidUtf8IsMeasuredNotTrusted) {
    // The literal is split before "c" because a hex escape takes in every hex digit after it, so
    // "\xc3c" would be read as one escape. It holds a byte that is never valid (ff), a lead byte
    // without its follower (c3), and a three-byte character cut after two bytes (e6 96).
    const std::string bad = std::string("ab\xff\xc3") + "c" + std::string("\xe6\x96", 2);
    EXPECT_GT(fonts.measureLine(sys, 20, bad).width, 0);
    // Each bad byte becomes one replacement character of its own, so 7 bytes give 7 code points
    // here. The valid "c" after the broken lead byte is not swallowed.
    EXPECT_EQ(decodeUtf8(bad), (std::vector<uint32_t>{'a', 'b', 0xFFFD, 0xFFFD, 'c', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(decodeUtf8("斗a"), (std::vector<uint32_t>{0x6597, 'a'}));
    // Boundaries are byte offsets and include the end of the text: the Chinese character fills
    // bytes 0 to 2, "a" is byte 3, and 4 is the length.
    EXPECT_EQ(utf8Boundaries("斗a"), (std::vector<std::size_t>{0, 3, 4}));
    EXPECT_EQ(decodeUtf8("\xc0\x80"), (std::vector<uint32_t>{0xFFFD, 0xFFFD})) << "overlong form";
}

TEST_F(FontsTest, LayoutBreaksAtNewlinesAndWrapsInsideTheWidth) {
    // A width of 0 means no wrapping, so only newlines break the text. The two newlines in a row
    // leave an empty line, which still counts as one of the 4 line heights.
    TextLayout one = fonts.layout(sys, 20, "first\nsecond\n\nfourth", 0);
    EXPECT_EQ(one.lines, (std::vector<std::string>{"first", "second", "", "fourth"}));
    EXPECT_FLOAT_EQ(one.size.height, 4 * one.lineHeight);
    EXPECT_FLOAT_EQ(one.size.width, fonts.measureLine(sys, 20, "second").width);
    EXPECT_TRUE(fonts.layout(sys, 20, "", 100).lines.empty());

    struct Case {
        const char* text;
        float width;
    };
    const Case cases[] = {
        {"the quick brown fox jumps over the lazy dog", 120},
        {"斗地主是一种扑克牌游戏三个人一起玩", 100},
        {"Supercalifragilisticexpialidocious", 60},   // one word wider than the box
        {"mixed 中文 and words together", 90},
    };
    for (const Case& c : cases) {
        TextLayout t = fonts.layout(sys, 20, c.text, c.width);
        ASSERT_GT(t.lines.size(), 1u) << c.text;
        // Spaces at a break may be dropped from the lines, so both sides are compared without
        // spaces. Any other character that is lost, doubled or moved shows up.
        std::string joined;
        for (std::size_t i = 0; i < t.lines.size(); ++i) {
            EXPECT_LE(t.widths[i], c.width) << c.text << " line " << i;
            EXPECT_FALSE(t.lines[i].empty()) << c.text;
            joined += t.lines[i];
        }
        std::string expected = c.text;
        std::erase(expected, ' ');
        std::erase(joined, ' ');
        EXPECT_EQ(joined, expected) << "nothing lost or doubled";
    }
    // Words stay whole when a space allows it.
    TextLayout words = fonts.layout(sys, 20, "aaaa bbbb cccc", fonts.measureLine(sys, 20, "aaaa bbbb").width + 1);
    // The width fits the first two words with one unit to spare, so the third moves down whole.
    // The space at the break belongs to neither line.
    EXPECT_EQ(words.lines, (std::vector<std::string>{"aaaa bbbb", "cccc"}));
}

class CharMapTest : public enginetest::SandboxTest {};

// The index runs along the rows: column is index % columns and row is index / columns. '3' has
// index 3, so with 2 columns it sits in column 1, row 1, at (10, 10). The 5 units left over on the
// right hold no cell.
TEST_F(CharMapTest, GlyphIsCharacterMinusFirstInRowsOfWholeCells) {
    // 25 x 20 picture of 10 x 10 cells: 2 whole columns, 2 rows, 4 glyphs.
    CharMap m = CharMap::make(25, 20, 10, 10, '0');
    EXPECT_EQ(m.columns, 2);
    EXPECT_EQ(m.rows, 2);
    struct Case { uint32_t c; int index; Rect cell; };
    const Case cases[] = {{'0', 0, {0, 0, 10, 10}}, {'1', 1, {10, 0, 10, 10}}, {'2', 2, {0, 10, 10, 10}},
                          {'3', 3, {10, 10, 10, 10}}};
    for (const Case& c : cases) {
        EXPECT_EQ(m.indexOf(c.c), c.index);
        ASSERT_TRUE(m.glyph(c.c));
        EXPECT_EQ(*m.glyph(c.c), c.cell);
    }
    // '4' is one past the last of the 4 glyphs and '/' is the code just before '0'. The largest
    // 32-bit value would turn into -1 if it were narrowed to a signed int, so it tests the range
    // check.
    for (uint32_t outside : {uint32_t('4'), uint32_t('/'), uint32_t('-'), uint32_t(' '), uint32_t(0x6597),
                             uint32_t(0xFFFFFFFF)}) {
        EXPECT_EQ(m.indexOf(outside), -1) << outside;
        EXPECT_FALSE(m.glyph(outside));
    }
}

TEST_F(CharMapTest, DegenerateMapsHaveNoGlyphs) {
    // The maps have, in order, a zero cell width, a negative cell height, a picture narrower than
    // one cell, and an empty picture. A zero cell size must be caught before it is used as a
    // divisor.
    const CharMap maps[] = {CharMap::make(100, 10, 0, 10, '0'), CharMap::make(100, 10, 10, -1, '0'),
                            CharMap::make(5, 10, 10, 10, '0'), CharMap::make(0, 0, 10, 10, '0')};
    for (const CharMap& m : maps) {
        EXPECT_EQ(m.glyphCount(), 0);
        EXPECT_FALSE(m.glyph('0'));
    }
    // A first character above the code, and a negative one.
    EXPECT_FALSE(CharMap::make(100, 10, 10, 10, 0x7FFFFFFF).glyph('0'));
    // 0 - (-5) is 5, which lies within the 10 cells of this map, so a negative first character is
    // valid.
    EXPECT_EQ(CharMap::make(100, 10, 10, 10, -5).indexOf(0), 5);
}

}  // namespace
