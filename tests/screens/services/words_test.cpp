/*
 * Checks text lookup, the splitting of name lists, random name picks and the fixed switches of
 * HttpData. The lookup tests write small plist files through the fixture and then ask for keys,
 * which makes a dictionary load on first use and stay loaded. Order therefore matters: a file must
 * be in place before the lookup meant to read it, and later changes to it go unseen. Name lists
 * pass through split(), which keeps empty pieces and line layout, and getRandName() strips the
 * layout when it picks.
 */
#include <gtest/gtest.h>

#include <set>

#include "screens/screen_fixture.h"
#include "screens/services/http_data.h"
#include "screens/services/words.h"

namespace {

using screen_test::LogCapture;
using screen_test::textPlist;

// The tests below count on starting with no dictionary loaded and with the name lists at their
// initial values.
class WordsTest : public screen_test::ScreenFixture {};

TEST(SplitTest, EveryPieceBetweenDelimitersEmptyOnesIncluded) {
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    // A text with n delimiters gives n + 1 pieces, so "a,b," ends in an empty piece and an empty
    // text gives one empty piece, not none.
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b", ""}},
        {"", {""}},
        {",", {"", ""}},
        {"one", {"one"}},
        {"甲,乙", {"甲", "乙"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split(c.text, ","), c.pieces) << c.text;
    // The delimiter is matched as a whole string, and an empty one leaves the text in one piece.
    EXPECT_EQ(split("a::b", "::"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(split("a,b", ""), (std::vector<std::string>{"a,b"}));
}

TEST_F(WordsTest, TextsByKeyAndFormedKeysFromBothDictionaries) {
    resource("strings.plist", textPlist({{"jbbz", "金币不足"},
                                         {"rwbt701", "赢一局"},
                                         {"rwsm705", "玩四十局"},
                                         {"roomlv4", "大师场"},
                                         {"pattern2", "癞子"},
                                         {"ExpName3", "农民"},
                                         {"ShopExplain51", "财神"}}));
    EXPECT_EQ(YInternationWords::getTips("jbbz"), "金币不足");
    EXPECT_EQ(YInternationWords::chineseWord("jbbz"), YInternationWords::getTips("jbbz"));
    // The number is appended to a fixed prefix to form the key: "rwbt" and 701 give "rwbt701".
    EXPECT_EQ(YInternationWords::getMissonName(701), "赢一局");
    EXPECT_EQ(YInternationWords::getMissonExplain(705), "玩四十局");
    EXPECT_EQ(YInternationWords::getGameLevel(4), "大师场");
    EXPECT_EQ(YInternationWords::getGamePattern(2), "癞子");
    EXPECT_EQ(YInternationWords::getExpName(3), "农民");
    EXPECT_EQ(YInternationWords::getShopExplain(51), "财神");
}

TEST_F(WordsTest, MissingKeysAndFilesAnswerEmptyAndAFileIsTriedUntilItIsThere) {
    LogCapture log;
    // The failed load is not remembered, which is why the same key is found below once the file
    // exists.
    EXPECT_EQ(YInternationWords::chineseWord("coin"), "");   // no file yet
    EXPECT_EQ(YInternationWords::chineseWord(nullptr), "");
    resource("strings.plist", textPlist({{"coin", "金币"}}));
    EXPECT_EQ(YInternationWords::chineseWord("coin"), "金币");
    EXPECT_EQ(YInternationWords::chineseWord("absent"), "");
    EXPECT_TRUE(log.contains("absent"));

    // Once loaded, the dictionary is kept: a changed file is not seen.
    resource("strings.plist", textPlist({{"coin", "铜币"}}));
    EXPECT_EQ(YInternationWords::chineseWord("coin"), "金币");
    // The second dictionary loads on its own first lookup.
    EXPECT_EQ(YInternationWords::getTips("coin"), "铜币");
}

TEST_F(WordsTest, NamesAreSplitAndPickedWithoutTheirLineLayout) {
    // Until InitPlayerName() runs, the list holds a single entry, so a pick still has something to
    // return.
    EXPECT_EQ(boyNameList, std::vector<std::string>{"123"});
    EXPECT_EQ(UseName::getRandName(1), "123");
    resource("PlayerName.plist", textPlist({{"boyName", "张三,\n\t李四,\n\t王五"}, {"grilsName", "小红,小芳,"}}));
    UseName::InitPlayerName();
    ASSERT_EQ(boyNameList.size(), 3u);
    // The stored list keeps the newline and tab; only the picked name is free of them.
    EXPECT_EQ(boyNameList[1], "\n\t李四");
    EXPECT_EQ(boyNameList[2], "\n\t王五");
    // The comma after the second name yields a third, empty one.
    ASSERT_EQ(grilsNameList.size(), 3u);
    EXPECT_EQ(grilsNameList[2], "");

    std::set<std::string> boys, girls, others;
    // With even picks, the chance that one of three names never turns up in 200 draws is about 3 *
    // (2/3)^200, practically nil.
    for (int i = 0; i < 200; ++i) {
        boys.insert(UseName::getRandName(1));
        girls.insert(UseName::getRandName(0));
        others.insert(UseName::getRandName(2));
    }
    EXPECT_EQ(boys, (std::set<std::string>{"张三", "李四", "王五"}));
    EXPECT_EQ(girls, (std::set<std::string>{"小红", "小芳", ""}));   // the empty last name too
    EXPECT_EQ(others, girls);                                        // any sex but 1 is a girl
}

TEST_F(WordsTest, NameDictionaryReadsOnlyTheFirstFileNamed) {
    resource("PlayerName.plist", textPlist({{"boyName", "甲"}}));
    resource("Other.plist", textPlist({{"boyName", "乙"}}));
    EXPECT_EQ(UseName::chineseWord("boyName", "PlayerName.plist"), "甲");
    // The dictionary is already loaded, so the file name given here has no effect.
    EXPECT_EQ(UseName::chineseWord("boyName", "Other.plist"), "甲");
}

TEST(HttpDataTest, FixedSwitchesOnTheOneObject) {
    HttpData* h = HttpData::getInstance();
    EXPECT_TRUE(h->getIsShowBuy());
    EXPECT_EQ(h->getIsShowStart(), 2);
    EXPECT_FALSE(h->getIsReturn());
    EXPECT_FALSE(h->getIsShowKey());
    EXPECT_TRUE(h->getIsShowGold());
    EXPECT_TRUE(h->getIsShowIcon());
    EXPECT_EQ(h->getIsShowEnd(), 0);
    EXPECT_EQ(h->getIsShowRecmd(), 1);
    EXPECT_EQ(h->getIsShowFen(), 0);
    EXPECT_EQ(h->getIsShowJieRi(), 0);
    EXPECT_EQ(HttpData::getInstance(), h);
    // The static member is compared after getInstance() has run and must hold the same object.
    EXPECT_EQ(HttpData::m_httpData, h);
}

}  // namespace
