// The manifest reader, and the check that screen code asks only for what the
// manifest makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "resource_check.h"

namespace {

// The range {3..5} yields one frame per number in ascending order, so frames[2] is tao5.png. Each
// keeps the pattern tao%d.png, and $v in its attributes becomes its own number, here 5.
TEST(ArtManifest, RangesExpandWithTheirNumberAndPattern) {
    std::string error;
    auto m = art::parseManifest(
        "style felt #1f6e4a   # the baize\n"
        "atlas cards\n"
        "frame tao{3..5}.png 126x171 card suit=spade value=$v\n"
        "sound sound/boy/men{3..4} voice sex=male say=$cn\n"
        "text rule \"line one\\nline \\\"two\\\"\"\n",
        error);
    // Fatal on purpose: the lines below dereference m, which is empty when parsing failed.
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->styleOf("felt"), "#1f6e4a");
    auto frames = m->of(art::Kind::Frame);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2]->name, "tao5.png");
    EXPECT_EQ(frames[2]->pattern, "tao%d.png");
    EXPECT_EQ(frames[2]->attrInt("value"), 5);
    EXPECT_EQ(frames[2]->atlas, "cards");
    EXPECT_EQ(frames[0]->width, 126);
    // $cn is replaced by the number as a Chinese numeral, so men4 says 四.
    EXPECT_EQ(m->find(art::Kind::Sound, "sound/boy/men4")->attr("say"), "四");
    // The C++ literal hands the parser a backslash followed by n, and the parser turns that pair
    // into a real line break.
    EXPECT_EQ(m->find(art::Kind::Text, "rule")->text, "line one\nline \"two\"");
}

TEST(ArtManifest, MalformedLinesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"frame a.png 10x10 icon\n", "line 1: frame outside an atlas"},
        {"atlas a\nframe a.png 10y10 icon\n", "line 2: bad size"},
        {"atlas a\nframe a.png 0x10 icon\n", "line 2: bad size"},
        {"atlas a\nframe a.png 10x10 icon\nframe a.png 10x10 icon\n", "line 3: 'a.png' given twice"},
        {"charmap d.png cell=10x12 glyphs=\"01\"\n", "line 1: charmap needs first"},
        {"sound x beep\n", "line 1: sound kind"},
        {"text k \"open\n", "line 1: unclosed quote"},
        {"picture x\n", "line 1: unknown entry"},
        {"atlas a\nframe b.png 4x4 icon kind\n", "line 2: expected key=value"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(art::parseManifest(c.text, error)) << c.text;
        // rfind from position 0 matches only at the start, so a message may carry more detail
        // after the expected words.
        EXPECT_EQ(error.rfind(c.why, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(ArtManifest, TheProjectManifestReadsAndHasItsParts) {
    const art::Manifest& m = restest::manifest();
    EXPECT_EQ(m.atlases.size(), 29u);   // the 28 of the loading page and its own
    EXPECT_GT(m.of(art::Kind::Frame).size(), 300u);
    EXPECT_EQ(m.of(art::Kind::Font).size(), 2u);
    EXPECT_FALSE(m.styleOf("radius").empty());
    EXPECT_FALSE(m.styleOf("felt").empty());
}

TEST(ScreenNames, LiteralsArePickedFromSource) {
    auto names = restest::resourceLiterals(
        "sprite(\"img_zi_dz.png\"); load(\".png\"); f(\"tao%d.png\", v); play(\"men3.mp3\");\n"
        "std::string s = \"not a name\"; font(\"font/ChillRoundF.ttf\"); add(\"cards.plist\");");
    // Source order is kept. The bare ".png" is dropped because it has nothing before the ending,
    // and "not a name" because it has no resource ending.
    EXPECT_EQ(names, (std::vector<std::string>{"img_zi_dz.png", "tao%d.png", "men3.mp3", "font/ChillRoundF.ttf",
                                               "cards.plist"}));
}

TEST(ScreenNames, UnknownNamesInAScreenFolderAreReported) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("ddz-screens-" + std::to_string(::getpid()));
    fs::create_directories(dir / "table");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // scan reads it.
    std::ofstream(dir / "table" / "table.cpp")
        << "a(\"tao%d.png\"); b(\"GameRoom/img_day0%d.png\"); c(\"women_jiabei.mp3\"); d(\"loading.plist\");\n"
           "e(\"font/MaokenZhuyuanTi.ttf\"); f(\"img_ddz_nb_time.png\"); g(\"laizi%d.png\");\n"
           "h(\"img_no_such_picture.png\"); i(\"nosuch%d.plist\");\n";
    std::ofstream(dir / "notes.txt") << "\"ignored.png\"";
    auto unknown = restest::unknownScreenNames(dir.string(), restest::manifest());
    // Removed before the comparison, so a mismatch leaves no folder behind.
    fs::remove_all(dir);
    // The other seven names must be made by the project's manifest; dropping one there, such as
    // the last tao frame, adds it to this list.
    EXPECT_EQ(unknown, (std::vector<std::string>{"table.cpp: img_no_such_picture.png", "table.cpp: nosuch%d.plist"}));
}

TEST(ScreenNames, EveryNameTheScreensAskForIsInTheManifest) {
    // Passes while screens/ does not exist; checks every screen source once it does.
    auto unknown = restest::unknownScreenNames(DDZ_SCREENS_DIR, restest::manifest());
    std::string list;
    for (const auto& u : unknown) list += "\n  " + u;
    EXPECT_TRUE(unknown.empty()) << "names asked by screen code that the art manifest does not make:" << list;
}

}  // namespace
