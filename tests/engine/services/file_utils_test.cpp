/*
 * Checks how file names become full paths, how files are read and how the writable folder is made,
 * all on real files in scratch folders. The fixture fills a resource root with deliberately
 * clashing names and sets the search paths, so the path returned tells which folder won. Lookup,
 * existence and reading work from the same root and paths. These settings live in one shared
 * object, so the fixture clears them after a test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/file_utils.h"
#include "service_test_support.h"
#include "engine/sandbox.h"

using eng::FileUtils;
using eng_test::ScratchDir;

class FileUtilsTest : public enginetest::SandboxTest {
protected:
    // button.png, voice.mp3 and font/a.ttf exist in two places with different content, while the
    // other names exist once. The directory named folder.png looks like a picture by name, so a
    // lookup that tests only for existence would wrongly accept it.
    void SetUp() override {
        fu.setResourceRoot(res.path());
        fu.setSearchPaths({"ui", "raw", "sound/boy", "sound", "sound/grils"});
        res.write("ui/button.png", "ui-button");
        res.write("raw/button.png", "raw-button");
        res.write("raw/only_raw.png", "raw");
        res.write("sound/grils/voice.mp3", "girl");
        res.write("sound/boy/voice.mp3", "boy");
        res.write("sound/tick.mp3", "tick");
        res.write("strings.plist", "root");
        res.write("ui/font/a.ttf", "font-ui");
        res.write("font/a.ttf", "font-root");
        ::mkdir(res.file("ui/folder.png").c_str(), 0755);
    }
    void TearDown() override {
        fu.setResourceRoot("");
        fu.setSearchPaths({});
    }
    ScratchDir res;
    FileUtils& fu = FileUtils::instance();
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    struct Case {
        const char* name;
        const char* expectRelative;   // "" = not found
    };
    const Case cases[] = {
        {"button.png", "ui/button.png"},          // first search path wins
        {"only_raw.png", "raw/only_raw.png"},
        {"voice.mp3", "sound/boy/voice.mp3"},     // boy before grils
        {"tick.mp3", "sound/tick.mp3"},
        {"strings.plist", "strings.plist"},       // the root itself, last
        {"font/a.ttf", "ui/font/a.ttf"},          // names with folders search too
        {"missing.png", ""},
        {"folder.png", ""},                       // a directory is not a file
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty expectation stays an empty string instead of being joined to the scratch root.
        // It also settles the answer wanted from exists(), so the two calls are held to the same
        // result.
        std::string want = *c.expectRelative ? res.file(c.expectRelative) : "";
        EXPECT_EQ(fu.fullPath(c.name), want);
        EXPECT_EQ(fu.exists(c.name), !want.empty());
    }
}

TEST_F(FileUtilsTest, AbsoluteNamesAreAnsweredAsTheyAre) {
    std::string abs = res.file("raw/button.png");
    EXPECT_EQ(fu.fullPath(abs), abs);
    // An absolute name that does not exist gives an empty result and is not retried under the
    // search paths.
    EXPECT_EQ(fu.fullPath(res.file("nowhere.png")), "");

    // An absolute search path stands on its own.
    ScratchDir other;
    other.write("extra.png", "x");
    // The trailing slash on the first entry must not change the path that comes back. The second
    // entry is relative and still counts from the resource root, so both kinds can stand in one
    // list.
    fu.setSearchPaths({other.path() + "/", "ui"});
    EXPECT_EQ(fu.fullPath("extra.png"), other.file("extra.png"));
    EXPECT_EQ(fu.fullPath("button.png"), res.file("ui/button.png"));
}

TEST_F(FileUtilsTest, ReadFileKeepsBinaryBytesAndLeavesOutputAloneOnFailure) {
    // The explicit length 4 keeps the zero byte and what follows it; built from the literal alone,
    // the string would end after "a". With the 200000 letters added the file is 200004 bytes long.
    std::string bytes("a\0b\xff", 4);
    bytes += std::string(200000, 'z');   // larger than one read chunk
    res.write("raw/blob.bin", bytes);
    std::string out;
    ASSERT_TRUE(fu.readFile("blob.bin", out));
    EXPECT_EQ(out, bytes);

    std::string kept = "unchanged";
    // On failure the caller's string keeps its old content, so a default set beforehand survives.
    EXPECT_FALSE(fu.readFile("missing.bin", kept));
    EXPECT_EQ(kept, "unchanged");
}

TEST_F(FileUtilsTest, WritableDirIsCreatedAndEndsWithoutSlash) {
    ScratchDir base;
    std::string nested = base.path() + "/a/b/c/";
    // None of a, b or c exists yet, so the call has to make three levels of folders, and the
    // trailing slash is dropped from the stored path.
    fu.setWritableDir(nested);
    EXPECT_EQ(fu.writableDir(), base.path() + "/a/b/c");
    struct stat st {};
    ASSERT_EQ(::stat(fu.writableDir().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // A folder that cannot be made is logged, not fatal.
    base.write("plainfile", "x");
    // A regular file stands where a parent folder is needed, so making the folder fails whatever
    // rights the test runs with.
    eng_test::LogCapture capture;
    fu.setWritableDir(base.path() + "/plainfile/sub");
    EXPECT_TRUE(capture.contains("cannot create writable directory"));
    fu.setWritableDir(base.path());
}
