/*
 * Feeds property lists to eng::parsePlist as XML text, as binary bytes serialised by libplist and
 * as damaged input, then reads the resulting PlistValue tree through its typed getters. Failure
 * shows as a none value plus a log line, which is why the damage tests pair each parse with a
 * LogCapture. The last test goes through readPlistFile instead, which finds the file by way of the
 * FileUtils search paths.
 */
#include <gtest/gtest.h>

#include <plist/libplist_c.h>

#include <cstdlib>
#include <string>

#include "platform/file_utils.h"
#include "plist/plist.h"
#include "service_test_support.h"
#include "engine/sandbox.h"

using eng::PlistValue;
using Kind = eng::PlistValue::Kind;

namespace {

// One sample holds a dict, array, string, bool, integer, real, data and date, so a single parse
// covers them all; several tests depend on its exact keys and values.
const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>btn.png</key>
    <dict>
      <key>frame</key><string>{{2,4},{100,50}}</string>
      <key>rotated</key><true/>
      <key>offset</key><string>{0,0}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>ui.png</string>
    <key>scale</key><real>0.5</real>
    <key>negative</key><integer>-7</integer>
    <key>bytes</key><data>AAEC/w==</data>
    <key>when</key><date>2001-01-02T00:00:00Z</date>
  </dict>
  <key>names</key>
  <array><string>张三</string><string>李四</string></array>
</dict>
</plist>)";

// Serialises a tree built with libplist itself, for the binary form.
std::string binaryOf(plist_t root) {
    // Takes over root and frees it with everything attached to it, so the caller must not use the
    // tree afterwards. The bytes are copied with their length, as binary output may contain NULs,
    // before libplist's own buffer is released.
    char* out = nullptr;
    uint32_t len = 0;
    plist_to_bin(root, &out, &len);
    std::string bytes(out, len);
    plist_to_bin_free(out);
    plist_free(root);
    return bytes;
}

}  // namespace

class Plist : public enginetest::SandboxTest {};

TEST_F(Plist, XmlAtlasReadsEveryKind) {
    PlistValue root = eng::parsePlist(kAtlas);
    ASSERT_EQ(root.kind(), Kind::Dict);
    EXPECT_EQ(root.size(), 3u);

    const PlistValue& frame = root["frames"]["btn.png"];
    EXPECT_EQ(frame["frame"].asString(), "{{2,4},{100,50}}");
    EXPECT_TRUE(frame["rotated"].asBool());

    const PlistValue& meta = root["metadata"];
    EXPECT_EQ(meta["format"].kind(), Kind::Integer);
    EXPECT_EQ(meta["format"].asInt(), 2);
    EXPECT_EQ(meta["negative"].asInt(), -7);
    EXPECT_DOUBLE_EQ(meta["scale"].asReal(), 0.5);
    EXPECT_EQ(meta["textureFileName"].asString(), "ui.png");
    EXPECT_EQ(meta["bytes"].kind(), Kind::Data);
    // The explicit length of 4 is needed because the first byte is NUL: built from the bare
    // literal, the expected string would be empty.
    EXPECT_EQ(meta["bytes"].asString(), std::string("\x00\x01\x02\xff", 4));
    EXPECT_EQ(meta["when"].kind(), Kind::Date);
    // 978307200 is the Unix time at which 2001 begins, and 86400 seconds more reach the sample's
    // second of January. A date therefore reads as Unix seconds, not as seconds since 2001.
    EXPECT_NEAR(meta["when"].asReal(), 978307200.0 + 86400.0, 1e-6);

    ASSERT_EQ(root["names"].size(), 2u);
    EXPECT_EQ(root["names"][1].asString(), "李四");
}

TEST_F(Plist, MissingMembersAreNoneAllTheWayDown) {
    PlistValue root = eng::parsePlist(kAtlas);
    EXPECT_TRUE(root["nope"].isNone());
    // A failed lookup gives a none value that can itself be indexed, by key or by position, so
    // callers may chain lookups without checking each level.
    EXPECT_TRUE(root["nope"]["deeper"][3].isNone());
    EXPECT_TRUE(root["names"][2].isNone());      // past the end
    EXPECT_TRUE(root["names"]["key"].isNone());  // key on an array
    EXPECT_TRUE(root[0].isNone());               // index on a dict
    EXPECT_EQ(root["nope"].asInt(42), 42);
    EXPECT_EQ(root["nope"].asString("dflt"), "dflt");
    EXPECT_EQ(root["nope"].size(), 0u);
}

TEST_F(Plist, TypedReadsConvert) {
    struct Case {
        PlistValue value;
        bool asBool;
        int64_t asInt;
        double asReal;
        std::string asString;
    };
    // The loop below passes false, -99, -99.0 and "fallback" as defaults, so a -99 in this table
    // means that the conversion was refused. Reals are cut towards zero (2.75 gives 2, -1.5 gives
    // -1), leading spaces before a number are accepted, and "YES" is true as a bool although it is
    // no number.
    const Case cases[] = {
        {PlistValue::makeInt(12), true, 12, 12.0, "12"},
        {PlistValue::makeInt(0), false, 0, 0.0, "0"},
        {PlistValue::makeReal(2.75), true, 2, 2.75, "2.75"},
        {PlistValue::makeReal(-1.5), true, -1, -1.5, "-1.5"},
        {PlistValue::makeString("34"), true, 34, 34.0, "34"},
        {PlistValue::makeString("  -3.5"), true, -3, -3.5, "  -3.5"},
        {PlistValue::makeString("YES"), true, -99, -99.0, "YES"},       // not a number: fallback
        {PlistValue::makeString("12abc"), false, -99, -99.0, "12abc"},  // trailing junk: fallback
        {PlistValue::makeBool(true), true, 1, 1.0, "true"},
        {PlistValue::makeBool(false), false, 0, 0.0, "false"},
        {PlistValue::makeReal(1e300), true, INT64_MAX, 1e300, "1e+300"},  // clamped, no UB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asBool(false), c.asBool);
        EXPECT_EQ(c.value.asInt(-99), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asReal(-99.0), c.asReal);
        EXPECT_EQ(c.value.asString("fallback"), c.asString);
    }
}

TEST_F(Plist, BinaryFormReadsLikeXml) {
    plist_t dict = plist_new_dict();
    // The libplist constructor takes an unsigned value, so -5 goes in as 2^64 - 5 and the reader
    // has to give the same bits back as a signed -5.
    plist_dict_set_item(dict, "count", plist_new_uint(static_cast<uint64_t>(-5)));
    plist_dict_set_item(dict, "name", plist_new_string("牌"));
    plist_t arr = plist_new_array();
    plist_array_append_item(arr, plist_new_real(1.25));
    plist_array_append_item(arr, plist_new_bool(1));
    // The dict now owns the array, as it owns its other items, so freeing the root in binaryOf
    // releases all of them.
    plist_dict_set_item(dict, "list", arr);
    std::string bin = binaryOf(dict);
    // parsePlist is told nothing about the format and has to recognise it from the bytes; this
    // makes sure that the input really is the binary form.
    ASSERT_EQ(bin.compare(0, 6, "bplist"), 0);

    PlistValue root = eng::parsePlist(bin);
    ASSERT_EQ(root.kind(), Kind::Dict);
    EXPECT_EQ(root["count"].asInt(), -5);
    EXPECT_EQ(root["name"].asString(), "牌");
    EXPECT_DOUBLE_EQ(root["list"][0].asReal(), 1.25);
    EXPECT_TRUE(root["list"][1].asBool());
}

TEST_F(Plist, DamagedInputIsNoneWithALogLine) {
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "k", plist_new_string(std::string(100, 'v').c_str()));
    std::string bin = binaryOf(dict);
    std::string xml = kAtlas;

    // A binary list ends in a 32-byte trailer that locates its objects, so losing 10 bytes breaks
    // it, and in the 0xff case the header is right while the whole trailer is nonsense.
    const std::string cases[] = {
        "",
        "not a property list at all",
        xml.substr(0, xml.size() / 2),   // cut in the middle
        bin.substr(0, bin.size() - 10),  // trailer cut away
        std::string("bplist00") + std::string(40, '\xff'),
        "<plist><dict><key>a</key></dict></plist>",   // a key without a value
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 20));
        // A fresh capture for each input, so that a line logged for an earlier one cannot satisfy
        // the count.
        eng_test::LogCapture capture;
        PlistValue v = eng::parsePlist(bytes);
        // Either refused, or (for a lenient reading of the odd dict) a dict; never a crash.
        if (v.isNone()) {
            EXPECT_GE(capture.count(), 1u);
        } else {
            EXPECT_EQ(v.kind(), Kind::Dict);
        }
    }
}

TEST_F(Plist, ExcessiveNestingIsRefused) {
    std::string xml = "<plist version=\"1.0\">";
    // The text is well formed, with as many closing tags as opening ones, so the depth is the only
    // reason to refuse it; a nesting limit raised to 400 or more would need a larger number here.
    const int depth = 400;
    for (int i = 0; i < depth; ++i) xml += "<array>";
    xml += "<integer>1</integer>";
    for (int i = 0; i < depth; ++i) xml += "</array>";
    xml += "</plist>";
    eng_test::LogCapture capture;
    EXPECT_TRUE(eng::parsePlist(xml).isNone());
    EXPECT_GE(capture.count(), 1u);
}

TEST_F(Plist, ReadPlistFileSearchesThePathsAndRefusesMissingFiles) {
    eng_test::ScratchDir res;
    res.write("raw/strings.plist", kAtlas);
    eng::FileUtils::instance().setResourceRoot(res.path());
    // The file lies in the second folder, so the search has to go on after finding nothing in
    // "ui".
    eng::FileUtils::instance().setSearchPaths({"ui", "raw"});

    PlistValue v = eng::readPlistFile("strings.plist");
    EXPECT_EQ(v["metadata"]["textureFileName"].asString(), "ui.png");

    eng_test::LogCapture capture;
    EXPECT_TRUE(eng::readPlistFile("PlayerName.plist").isNone());
    EXPECT_TRUE(capture.contains("PlayerName.plist"));

    // FileUtils is a singleton and the scratch directory goes away with this test, so the root and
    // paths are put back. The checks above are all EXPECTs, so a failing one does not skip this.
    eng::FileUtils::instance().setResourceRoot("");
    eng::FileUtils::instance().setSearchPaths({});
}
