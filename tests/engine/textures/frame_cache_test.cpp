/*
 * Checks how atlas lists are read into sprite frames, and how the frame cache adds, replaces and
 * removes them. Most tests write small pictures and lists into the test's folder, load a list
 * through the shared cache and compare the frames found by name. The files have to exist before
 * the list is added, since adding it reads both the list and its picture. A smaller group checks
 * the text forms of points, sizes and rectangles directly.
 */
#include <gtest/gtest.h>

#include "picture_test_support.h"
#include "engine/sandbox.h"

namespace {

using namespace eng;
using pic_test::atlasPlist;
using pic_test::EngineFixture;
using pic_test::frame2;
using pic_test::LogCapture;
using pic_test::meta2;

// The tests work on the one shared cache. Totals such as the 3 frames expected further down hold
// only because each test starts with it empty.
class FrameCacheTest : public EngineFixture {
protected:
    FrameCache& frames = FrameCache::instance();
};

class FrameTextTest : public enginetest::SandboxTest {};

TEST_F(FrameTextTest, NumberFormsOfTheLists) {
    EXPECT_EQ(parseRectText("{{1,2},{30,40}}"), (Rect{1, 2, 30, 40}));
    // Spaces may stand around braces, commas and numbers, and fractions and negative numbers are
    // accepted.
    EXPECT_EQ(parseRectText(" { { 1.5 , -2 } , { 3 , 4 } } "), (Rect{1.5f, -2, 3, 4}));
    EXPECT_EQ(parsePointText("{-3,4.25}"), (Vec2{-3, 4.25f}));
    EXPECT_EQ(parseSizeText("{64,32}"), (Size{64, 32}));
    // The number of values has to match exactly, so both a missing and an extra one are refused.
    // "nan" needs a case of its own because the usual C number parsers accept it. Bad text gives
    // no value, which a caller can tell apart from a rectangle of zeros.
    for (const char* bad : {"", "{}", "{1,2}", "{{1,2},{3}}", "{{1,2},{3,4,5}}", "{{a,2},{3,4}}", "{{1,2},{3,nan}}"})
        EXPECT_FALSE(parseRectText(bad)) << bad;
    EXPECT_FALSE(parsePointText("{1,2,3}"));
}

// Every layout in use, read into the same frame.
TEST_F(FrameCacheTest, ReadsEachListLayout) {
    png("sheet.png", 64, 64);
    struct Case {
        const char* what;
        std::string frames;
        std::string meta;
    };
    // The cases spell the same frame in different ways, so one set of checks serves them all. In
    // format 0 the original height of -26 is read as 26. With a colour rect the offset is the
    // distance between two centres, with y turned up: x is (2 + 10/2) - 12/2 = 1 and y is 26/2 -
    // (5 + 20/2) = -2.
    const Case cases[] = {
        {"format 0",
         "<key>f.png</key><dict><key>x</key><integer>4</integer><key>y</key><integer>6</integer>"
         "<key>width</key><integer>10</integer><key>height</key><integer>20</integer>"
         "<key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
         "<key>originalWidth</key><integer>12</integer><key>originalHeight</key><integer>-26</integer></dict>",
         "<key>format</key><integer>0</integer>"},
        {"format 1", "<key>f.png</key><dict><key>frame</key><string>{{4,6},{10,20}}</string>"
                     "<key>offset</key><string>{1,-2}</string><key>sourceSize</key><string>{12,26}</string></dict>",
         "<key>format</key><integer>1</integer>"},
        {"format 2", frame2("f.png", "{{4,6},{10,20}}", false, "{1,-2}", "{12,26}"), meta2("sheet.png")},
        {"format 2 offset from the colour rect",
         "<key>f.png</key><dict><key>frame</key><string>{{4,6},{10,20}}</string>"
         "<key>sourceColorRect</key><string>{{2,5},{10,20}}</string>"
         "<key>sourceSize</key><string>{12,26}</string></dict>",
         "<key>format</key><integer>2</integer>"},
        {"format 3", "<key>f.png</key><dict><key>textureRect</key><string>{{4,6},{10,20}}</string>"
                     "<key>spriteSize</key><string>{10,20}</string><key>spriteOffset</key><string>{1,-2}</string>"
                     "<key>spriteSourceSize</key><string>{12,26}</string><key>textureRotated</key><false/>"
                     "<key>aliases</key><array><string>alias.png</string></array></dict>",
         "<key>format</key><integer>3</integer>"},
        {"no format number", frame2("f.png", "{{4,6},{10,20}}", false, "{1,-2}", "{12,26}"), ""},
    };
    for (const Case& c : cases) {
        // The cases reuse one list name, and adding a list that is already loaded changes nothing.
        // Without this, later cases would be checked against the frames of the first.
        frames.removeAll();
        dir.write("sheet.plist", atlasPlist(c.frames, c.meta));
        ASSERT_TRUE(frames.addFramesFromFile("sheet.plist")) << c.what;
        SpriteFramePtr f = frames.frame("f.png");
        ASSERT_TRUE(f) << c.what;
        EXPECT_EQ(f->rect, (Rect{4, 6, 10, 20})) << c.what;
        EXPECT_EQ(f->offset, (Vec2{1, -2})) << c.what;
        EXPECT_EQ(f->originalSize, (Size{12, 26})) << c.what;
        EXPECT_FALSE(f->rotated) << c.what;
        EXPECT_EQ(f->atlas, "sheet.plist");
        ASSERT_TRUE(f->texture);
        // Only the cases built with meta2 name the picture. For the others the name comes from the
        // list's own: sheet.plist gives sheet.png.
        EXPECT_EQ(f->texture->key, "sheet.png") << "the picture of the list, by its name";
        if (std::string(c.what) == "format 3") {
            EXPECT_EQ(frames.frame("alias.png"), f) << "an alias names the same frame";
            // The alias counts as a name of its own, so a single frame entry gives two names.
            EXPECT_EQ(frames.framesOf("sheet.plist").size(), 2u);
        }
    }
}

TEST_F(FrameCacheTest, RotatedFramesCoverTheTurnedArea) {
    png("sheet.png", 64, 64);
    dir.write("sheet.plist", atlasPlist(frame2("r.png", "{{2,3},{30,10}}", true), meta2("sheet.png")));
    ASSERT_TRUE(frames.addFramesFromFile("sheet.plist"));
    SpriteFramePtr f = frames.frame("r.png");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->rotated);
    EXPECT_EQ(f->rect.size, (Size{30, 10})) << "the upright size";
    // rect keeps the upright 30 x 10, while the area in the picture has the same corner with the
    // sides swapped: 10 wide and 30 high.
    EXPECT_EQ(f->pictureArea(), (Rect{2, 3, 10, 30}));
    EXPECT_EQ(f->originalSize, (Size{30, 10})) << "no source size: the frame's own";
}

TEST_F(FrameCacheTest, FramesNeverReachOutsideTheirPicture) {
    png("sheet.png", 32, 16);
    dir.write("sheet.plist",
              atlasPlist(frame2("in.png", "{{0,0},{32,16}}") + frame2("over.png", "{{24,8},{16,16}}") +
                             frame2("overRot.png", "{{28,0},{20,8}}", true) + frame2("out.png", "{{40,0},{4,4}}") +
                             frame2("bad.png", "{{1,2},{3}}"),
                         meta2("sheet.png")));
    LogCapture log;
    // Adding succeeds although two of the five frames are unusable: a bad frame is left out by
    // itself and does not spoil the list.
    ASSERT_TRUE(frames.addFramesFromFile("sheet.plist"));
    EXPECT_EQ(frames.frame("in.png")->rect, (Rect{0, 0, 32, 16}));
    // The frame would reach to x = 40 and y = 24 in a picture of 32 x 16, so it is cut to 32 - 24
    // = 8 wide and 16 - 8 = 8 high.
    EXPECT_EQ(frames.frame("over.png")->rect, (Rect{24, 8, 8, 8}));
    // Rotated: the area is 8 wide and 20 high in the picture, cut to 4 x 16.
    EXPECT_EQ(frames.frame("overRot.png")->pictureArea(), (Rect{28, 0, 4, 16}));
    // The cut is made in the picture and then turned back, so an area 4 wide and 16 high becomes
    // an upright size of 16 x 4.
    EXPECT_EQ(frames.frame("overRot.png")->rect.size, (Size{16, 4}));
    // This frame starts at x = 40, beyond the picture's width of 32, so nothing is left of it
    // after cutting. The other one has too few numbers to be read. Both are dropped and named in
    // the log.
    EXPECT_FALSE(frames.has("out.png"));
    EXPECT_FALSE(frames.has("bad.png"));
    EXPECT_TRUE(log.contains("out.png"));
    EXPECT_TRUE(log.contains("bad.png"));
}

TEST_F(FrameCacheTest, RemovingOneAtlasKeepsTheOthersFrames) {
    png("a.png", 16, 16);
    png("b.png", 16, 16);
    dir.write("a.plist", atlasPlist(frame2("a1", "{{0,0},{4,4}}") + frame2("shared", "{{0,0},{2,2}}"), meta2("a.png")));
    dir.write("b.plist", atlasPlist(frame2("b1", "{{0,0},{4,4}}") + frame2("shared", "{{1,1},{3,3}}"), meta2("b.png")));
    ASSERT_TRUE(frames.addFramesFromFile("a.plist"));
    ASSERT_TRUE(frames.addFramesFromFile("b.plist"));
    // The two lists hold four entries, but "shared" is in both and counts once.
    EXPECT_EQ(frames.count(), 3u);
    EXPECT_EQ(frames.frame("shared")->atlas, "b.plist") << "the newer frame of a name wins";

    // Removal has to go by the atlas that owns a frame now, not by the names in the list. Going by
    // names would take "shared" away from b.
    frames.removeFramesFromFile("a.plist");
    EXPECT_FALSE(frames.has("a1"));
    EXPECT_TRUE(frames.has("shared")) << "a name taken over by b belongs to b";
    EXPECT_TRUE(frames.has("b1"));
    EXPECT_FALSE(frames.isAtlasLoaded("a.plist"));

    frames.removeFramesFromFile("b.plist");
    // Removing b does not bring back a's earlier "shared" frame: once replaced, it is gone from
    // the cache.
    EXPECT_EQ(frames.count(), 0u);
    frames.removeFramesFromFile("never.plist");   // nothing to do
}

TEST_F(FrameCacheTest, AddingTheSameListTwiceAddsNothingNew) {
    png("a.png", 16, 16);
    dir.write("a.plist", atlasPlist(frame2("a1", "{{0,0},{4,4}}"), meta2("a.png")));
    ASSERT_TRUE(frames.addFramesFromFile("a.plist"));
    SpriteFramePtr first = frames.frame("a1");
    // A repeated add still reports success. The pointer compared next shows that the frame was
    // kept and not rebuilt, so sprites holding it still share the cached one.
    EXPECT_TRUE(frames.addFramesFromFile("a.plist"));
    EXPECT_EQ(frames.frame("a1"), first);
    EXPECT_EQ(frames.framesOf("a.plist").size(), 1u);
}

TEST_F(FrameCacheTest, ThePictureComesFromTheCacheOrBesideTheList) {
    // Loaded ahead (as the loading screen does) under the name the list gives.
    png("pics/cards.png", 8, 8);
    FileUtils::instance().setSearchPaths({"pics", "lists"});
    // The short name is found through the "pics" search path. Comparing the pointers below shows
    // that the list takes this cached texture and does not load a second one.
    TexturePtr early = TextureCache::instance().load("cards.png");
    dir.write("lists/cards.plist", atlasPlist(frame2("c", "{{0,0},{4,4}}"), meta2("cards.png")));
    ASSERT_TRUE(frames.addFramesFromFile("cards.plist"));
    EXPECT_EQ(frames.frame("c")->texture, early);

    // A list in a folder looks for its picture beside itself first.
    png("sub/other.png", 8, 8);
    // Two pictures share a name but differ in size, so the width of 8 proves that the one beside
    // the list was taken.
    png("pics/other.png", 2, 2);
    dir.write("sub/other.plist", atlasPlist(frame2("o", "{{0,0},{4,4}}"), meta2("other.png")));
    ASSERT_TRUE(frames.addFramesFromFile("sub/other.plist"));
    EXPECT_EQ(frames.frame("o")->texture->key, "sub/other.png");
    EXPECT_EQ(frames.frame("o")->texture->width, 8);

    // No picture name in the list: the list's own name with ".png".
    png("pics/plain.png", 6, 6);
    dir.write("lists/plain.plist", atlasPlist(frame2("p", "{{0,0},{4,4}}"), ""));
    ASSERT_TRUE(frames.addFramesFromFile("plain.plist"));
    // The key comes from the name the list was asked for by, plain.plist, and not from its folder.
    // The picture itself lies in another folder and is found through the search paths.
    EXPECT_EQ(frames.frame("p")->texture->key, "plain.png");
}

TEST_F(FrameCacheTest, MissingListOrPictureAddsNothing) {
    png("a.png", 8, 8);
    dir.write("nopic.plist", atlasPlist(frame2("x", "{{0,0},{4,4}}"), meta2("gone.png")));
    dir.write("notalist.plist", "{{{{ nothing");
    dir.write("noframes.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict></dict></plist>");
    LogCapture log;
    // Four ways to fail: no list, a list whose picture is missing, text that is no list, and a
    // well-formed list without frames. Each returns false, and the total below shows that no frame
    // was added on the way.
    EXPECT_FALSE(frames.addFramesFromFile("absent.plist"));
    EXPECT_FALSE(frames.addFramesFromFile("nopic.plist"));
    EXPECT_TRUE(log.contains("gone.png"));
    EXPECT_FALSE(frames.addFramesFromFile("notalist.plist"));
    EXPECT_FALSE(frames.addFramesFromFile("noframes.plist"));
    EXPECT_EQ(frames.count(), 0u);
    // A list that failed is not marked as loaded, so a later attempt is not mistaken for a
    // repeated add and skipped.
    EXPECT_FALSE(frames.isAtlasLoaded("nopic.plist"));
}

}  // namespace
