// A damaged XML property list whose string holds a raw NUL byte (found by the
// fuzz target fuzz_plist_atlas): the library's copying getter asserts on it,
// which aborted the whole game on one bad resource file. It reads as the text
// up to the NUL instead, and the rest of the list is kept.
#include <gtest/gtest.h>

#include <string>

#include "plist/plist.h"

namespace {

TEST(PlistDamagedString, RawNulInsideAStringReadsUpToTheNulInsteadOfAborting) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                             "  <key>frame</key><string>{{6";
    const std::string tail = "0,10}}</string>\n  <key>other</key><integer>7</integer>\n</dict>\n</plist>\n";
    for (const std::string& inside : {std::string("\0", 1), std::string("\x07\0\0\0", 4)}) {
        const eng::PlistValue v = eng::parsePlist(head + inside + tail);
        ASSERT_EQ(v.kind(), eng::PlistValue::Kind::Dict);
        EXPECT_EQ(v["frame"].asString(), inside[0] == '\0' ? "{{6" : "{{6\x07");
        EXPECT_EQ(v["other"].asInt(), 7);
    }
}

}  // namespace
