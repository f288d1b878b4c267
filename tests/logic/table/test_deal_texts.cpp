// The deal text loaders: card pair texts and card letter texts into the three
// hands and the bottom cards, the colour spreading of equal cards, refusals of
// texts that do not fit, and the token conversions and the letter writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cards/playing_cards.h"
#include "table/game.h"

namespace {

// Owns the three hands that CGame reaches through pointers, so a loader has real storage to write
// to and a test can read the result directly. The pointers refer to members of this same object,
// so build each table in place.
class TextTable : public CGame {
public:
    // The hands are declared further down but are constructed before this body runs, so their
    // addresses are already valid here.
    TextTable() {
        pLeftCards = &left;
        pCenterCards = &center;
        pRightCards = &right;
    }
    int CheckisDecideLord() override { return 0; }

    PlayingCards left;
    PlayingCards center;
    PlayingCards right;
};

using CardList = std::vector<std::pair<int, int>>;  // {colour, value}

// Copies the first m_nCardsCount slots in slot order, so a comparison checks the order of the
// cards as well as their values. The count is not checked against the array, so it must lie within
// the hand's size.
CardList HandCards(const PlayingCards& h) {
    CardList out;
    for (int i = 0; i < h.m_nCardsCount; ++i) {
        const CCard c = h.m_Cards[i];
        out.emplace_back(c.color, c.value);
    }
    return out;
}

// The bottom has no count of its own, so all three slots are returned, including those a load did
// not touch. Tests therefore seed the slots first and look for what changed.
CardList Bottom(const CGame& g) {
    CardList out;
    for (const CCard& c : g.m_LordCards) out.emplace_back(c.color, c.value);
    return out;
}

class DealTextsTest : public ::testing::Test {
protected:
    TextTable t;
};

// Four seat texts and the cards each seat should hold after loading them.
struct TextCase {
    // A null text gives that seat nothing to load, while "" is a text with no cards in it; the two
    // are separate cases. The texts stand in the loaders' parameter order: left, user, right,
    // bottom.
    const char* name;
    const char* left;
    const char* center;
    const char* right;
    const char* bottom;
    // wantBottom lists just the cards the bottom text names, so it may be shorter than three and
    // is compared as the front part of the bottom.
    CardList wantLeft, wantCenter, wantRight, wantBottom;
};

// ---- Card pair texts ------------------------------------------------------

TEST_F(DealTextsTest, PairTextsLoadAndSpreadColours) {
    // Cards are settled in the order left, user, right, bottom, and a colour is raised by one
    // until no earlier equal card has it. With (0,15) on the left, the user's (1,15)(0,15)(1,15)
    // keeps 1 for the first; the second goes from 0 past 1 to 2; the third goes from 1 past 2 to
    // 3. Jokers are written with colour 0 and end with colour 4.
    const TextCase cases[] = {
        {"jokers get colour 4", nullptr, "(0,17)(0,16)", nullptr, nullptr,
         {}, {{4, 17}, {4, 16}}, {}, {}},
        {"user raised against left, then within", "(0,15)", "(1,15)(0,15)(1,15)", nullptr, nullptr,
         {{0, 15}}, {{1, 15}, {2, 15}, {3, 15}}, {}, {}},
        {"right raised against left and user, then within", "(0,9)", "(0,9)", "(0,9)(0,9)", nullptr,
         {{0, 9}}, {{1, 9}}, {{2, 9}, {3, 9}}, {}},
        {"bottom raised against every hand, then within", "(0,3)", "(0,3)", nullptr,
         "(0,3)(0,3)(0,4)",
         {{0, 3}}, {{1, 3}}, {}, {{2, 3}, {3, 3}, {0, 4}}},
        {"a raised card is compared on with its new colour", "(0,5)(1,5)", "(0,5)", nullptr, nullptr,
         {{0, 5}, {1, 5}}, {{2, 5}}, {}, {}},
        {"text between groups is skipped", nullptr, "x(1,7) (2,8)y", nullptr, nullptr,
         {}, {{1, 7}, {2, 8}}, {}, {}},
        {"numbers are read as decimal numbers", nullptr, "( 2,+10)(3,007)", nullptr, nullptr,
         {}, {{2, 10}, {3, 7}}, {}, {}},
        {"a card that is no real card is loaded unchanged", nullptr, "(0,x)(9,99)", nullptr, nullptr,
         {}, {{0, 0}, {9, 99}}, {}, {}},
        {"empty texts load no card", "", "", "", "", {}, {}, {}, {}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextTable g;
        // Three different non-zero cards, so a slot that was kept can be told from one that was
        // cleared or swapped.
        g.m_LordCards[0] = {1, 1};
        g.m_LordCards[1] = {2, 2};
        g.m_LordCards[2] = {3, 3};
        const CardList before = Bottom(g);
        EXPECT_EQ(0, g.TestPreserShuffleCards(c.left, c.center, c.right, c.bottom));
        EXPECT_EQ(c.wantLeft, HandCards(g.left));
        EXPECT_EQ(c.wantCenter, HandCards(g.center));
        EXPECT_EQ(c.wantRight, HandCards(g.right));
        CardList bottom = Bottom(g);
        if (c.bottom == nullptr) {
            EXPECT_EQ(before, bottom);  // a null bottom text leaves the bottom alone
        } else {
            // The loaded cards first; the slots the text does not name keep theirs.
            CardList want = c.wantBottom;
            // For the empty text wantBottom has size 0, so all three earlier cards are expected;
            // for (0,3)(0,3)(0,4) it has size 3 and nothing is added.
            for (std::size_t i = want.size(); i < 3; ++i) want.push_back(before[i]);
            EXPECT_EQ(want, bottom);
        }
    }
}

// The endgame deals rely on the colour spreading: every card of every level
// ends as a distinct real card.
TEST_F(DealTextsTest, EndgamePresetsLoadAsDistinctRealCards) {
    // Each row holds the left, user, right and bottom text of one deal. Some groups repeat a card
    // on purpose, such as (1,15) twice in the third user text, and need the spreading to become
    // distinct.
    const char* presets[][4] = {
        {"(0,15)(0,14)(0,13)(0,12)(0,11)(0,10)(0,9)(0,8)(0,7)(0,6)(0,5)",
         "(0,3)(1,3)(2,4)(3,4)(0,4)(1,4)(1,5)(1,6)(1,7)(1,8)(1,9)(2,10)(1,10)",
         "(0,17)(0,16)(1,13)(2,13)(1,12)(2,12)(1,11)(2,11)(3,10)", "(3,15)(1,15)(2,15)"},
        {"(0,14)(1,14)(2,14)(0,6)(1,6)(0,5)(1,5)", "(1,7)(2,7)(3,7)(0,8)(0,9)(0,10)(0,11)(0,12)",
         "(0,17)(2,15)(3,15)(2,14)(1,13)(1,12)(1,11)(1,10)(2,10)(1,9)(2,9)(1,8)(0,7)(2,6)(0,4)",
         "(0,13)(1,15)(0,15)"},
        {"(0,15)(0,14)(1,14)(0,13)(1,13)(0,12)(1,12)(0,10)(1,10)(2,10)(0,9)(0,8)(1,8)(2,8)(0,7)(0,6)",
         "(1,6)(1,7)(2,7)(3,8)(1,9)(3,10)(1,11)(0,11)(3,12)(2,12)(3,13)(2,13)(1,15)(0,15)(1,15)(0,16)",
         "(0,17)(2,11)(2,9)(3,9)(3,7)(2,6)(3,6)(1,5)(2,5)(3,5)(1,4)(2,4)(3,4)(1,3)(2,3)(3,3)",
         "(0,3)(0,4)(0,5)"},
    };
    for (const auto& p : presets) {
        SCOPED_TRACE(p[1]);
        TextTable g;
        // A failed load ends the whole test here, because the checks below would otherwise run on
        // incomplete hands.
        ASSERT_EQ(0, g.TestPreserShuffleCards(p[0], p[1], p[2], p[3]));
        std::set<std::pair<int, int>> seen;
        int total = 0;
        for (const PlayingCards* h : {&g.left, &g.center, &g.right}) {
            for (const auto& c : HandCards(*h)) {
                // One set serves all seats and the bottom, so insert reports false for a card that
                // two different hands share, not just for a repeat within one hand.
                EXPECT_TRUE(seen.insert(c).second) << c.first << "," << c.second;
                ++total;
            }
        }
        // All three bottom slots are counted, loaded or not, so a preset added here needs three
        // bottom groups.
        for (const auto& c : Bottom(g)) {
            EXPECT_TRUE(seen.insert(c).second) << c.first << "," << c.second;
            ++total;
        }
        for (const auto& c : seen) {
            const bool joker = c.second >= CV_SmallJoker;
            // Colours 0 to 3 are the suits. A fifth card of one value would be raised to 4, which
            // would still be distinct in the set, so this range check is what catches it.
            EXPECT_TRUE(joker ? c.first == CC_Joker : (c.first >= 0 && c.first <= 3))
                << c.first << "," << c.second;
        }
        EXPECT_EQ(total, static_cast<int>(seen.size()));
    }
    // Two of them only come out right through the spreading.
    TextTable g;
    // The same table is loaded twice; each load replaces the hands, so the indices below refer to
    // the preset just loaded.
    g.TestPreserShuffleCards(presets[1][0], presets[1][1], presets[1][2], presets[1][3]);
    // The left hand holds (0,14)(1,14)(2,14), so the right hand's (2,14), its fourth group, is
    // raised from 2 to 3.
    EXPECT_EQ(std::make_pair(3, 14), HandCards(g.right)[3]);
    g.TestPreserShuffleCards(presets[2][0], presets[2][1], presets[2][2], presets[2][3]);
    const CardList user = HandCards(g.center);
    // The left hand has (0,15) and the user's card 12 is (1,15). Card 13 is written (0,15) and
    // moves past 0 and 1 to 2; card 14 is written (1,15) and moves past 1 and 2 to 3.
    EXPECT_EQ(std::make_pair(2, 15), user[13]);
    EXPECT_EQ(std::make_pair(3, 15), user[14]);
}

// Texts outside the formats are refused whole and nothing is written past a
// buffer; the other texts of the call still load.
TEST_F(DealTextsTest, PairTextsOutsideTheFormatAreRefused) {
    std::string twenty, twentyOne;
    // Makes distinct cards so that no colour needs raising: i = 0 gives (0,3), i = 19 gives (3,7),
    // and i = 20 gives (0,8), the one group too many.
    for (int i = 0; i < 21; ++i) {
        const std::string g = "(" + std::to_string(i % 4) + "," + std::to_string(3 + i / 4) + ")";
        if (i < 20) twenty += g;
        twentyOne += g;
    }
    // The leading zeros leave the number at 5 in both texts, so the length of the field alone
    // decides whether it is read.
    const std::string longField = "(0," + std::string(31, '0') + "5)";  // 32 characters
    const std::string longestField = "(0," + std::string(30, '0') + "5)";  // 31 characters
    struct Case {
        const char* name;
        std::string hand;
        std::string bottom;
        int want;
        // Zero when the hand text was refused: groups before the faulty one, such as (0,3) in
        // "(0,3)(05)", are not kept either.
        int wantHand;    // cards of the user's hand afterwards
        bool bottomSet;  // the bottom cards were overwritten
    } cases[] = {
        {"20 groups fit a hand", twenty, "(0,3)", 0, 20, true},
        {"21 groups are refused", twentyOne, "(0,3)", -1, 0, true},
        {"4 bottom groups are refused", "(0,3)", "(0,4)(1,4)(2,4)(3,4)", -1, 1, false},
        {"a 31-character number is read", longestField, "(0,3)", 0, 1, true},
        {"a 32-character number is refused", longField, "(0,3)", -1, 0, true},
        {"a group without its comma", "(0,3)(05)", "(0,3)", -1, 0, true},
        {"a group without its closing parenthesis", "(0,3)(0,5", "(0,3)", -1, 0, true},
        {"a bad bottom text", "(0,3)", "(0,", -1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextTable g;
        g.m_LordCards[0] = {2, 9};
        g.m_LordCards[1] = {2, 10};
        g.m_LordCards[2] = {2, 11};
        // The left and right texts are good in every case and must load even when the call returns
        // -1. That result means at least one text was refused, not that nothing was loaded.
        EXPECT_EQ(c.want, g.TestPreserShuffleCards("(1,8)", c.hand.c_str(), "(1,9)", c.bottom.c_str()));
        EXPECT_EQ(c.wantHand, g.center.m_nCardsCount);
        EXPECT_EQ((CardList{{1, 8}}), HandCards(g.left));
        EXPECT_EQ((CardList{{1, 9}}), HandCards(g.right));
        if (c.bottomSet) {
            // The colour is left out because it depends on the hand: the 20-group text already
            // holds all four 3s, while other cases hold one or none.
            EXPECT_EQ(3, g.m_LordCards[0].value);
        } else {
            EXPECT_EQ((CardList{{2, 9}, {2, 10}, {2, 11}}), Bottom(g));
        }
    }
}

TEST_F(DealTextsTest, HandsWithoutASeatAreRefusedNotWritten) {
    TextTable g;
    // The hand object still exists but the table can no longer reach it, so its count can be read
    // below to show that nothing was written.
    g.pRightCards = nullptr;
    // The missing right seat makes the result -1, yet the left and user hands are loaded as usual.
    EXPECT_EQ(-1, g.TestPreserShuffleCards("(0,3)", "(0,4)", "(0,5)", "(0,6)"));
    EXPECT_EQ(1, g.left.m_nCardsCount);
    EXPECT_EQ(1, g.center.m_nCardsCount);
    EXPECT_EQ(0, g.right.m_nCardsCount);
    // With no text for the missing seat there is nothing to refuse.
    EXPECT_EQ(0, g.TestPreserShuffleCards("(0,3)", "(0,4)", nullptr, nullptr));
}

// ---- Card letter texts ----------------------------------------------------

TEST_F(DealTextsTest, LetterTextsLoadAtColourZeroAndSpread) {
    // A letter carries no colour, so each card starts at 0 and is raised past equal cards in the
    // order left, user, right, bottom. A comma ends a token: "3,4,5,5,7" gives four cards because
    // nothing closes the 7. A fifth 5 reaches colour 4 and the load still returns 0, so success
    // does not promise real cards.
    const TextCase cases[] = {
        {"four of a value take colours 0..3", nullptr, "5,5,5,5,", nullptr, nullptr,
         {}, {{0, 5}, {1, 5}, {2, 5}, {3, 5}}, {}, {}},
        {"a fifth gets colour 4, no real card", nullptr, "5,5,5,5,5,", nullptr, nullptr,
         {}, {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}}, {}, {}},
        {"colours run left, user, right, bottom", "5,", "5,", "5,", "5,",
         {{0, 5}}, {{1, 5}}, {{2, 5}}, {{3, 5}}},
        {"named tokens", nullptr, "M,N,2,A,K,Q,J,10,3,", nullptr, nullptr,
         {}, {{4, 17}, {4, 16}, {0, 15}, {0, 14}, {0, 13}, {0, 12}, {0, 11}, {0, 10}, {0, 3}}, {}, {}},
        {"text after the last comma counts for nothing", "3,4,5,5,7", nullptr, nullptr, nullptr,
         {{0, 3}, {0, 4}, {0, 5}, {1, 5}}, {}, {}, {}},
        {"a null left text leaves the left hand empty", nullptr, "9,", nullptr, nullptr,
         {}, {{0, 9}}, {}, {}},
        {"an empty token is a card of value 0", nullptr, "3,,4,", nullptr, nullptr,
         {}, {{0, 3}, {0, 0}, {0, 4}}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextTable g;
        EXPECT_EQ(0, g.TestPreserShuffleCards2(c.left, c.center, c.right, c.bottom));
        EXPECT_EQ(c.wantLeft, HandCards(g.left));
        EXPECT_EQ(c.wantCenter, HandCards(g.center));
        EXPECT_EQ(c.wantRight, HandCards(g.right));
        if (c.bottom != nullptr) {
            const CardList b = Bottom(g);
            // Compares as many slots as wantBottom names. It must not hold more than three cards,
            // or the end iterator would pass the end of b.
            EXPECT_EQ(c.wantBottom, CardList(b.begin(), b.begin() + c.wantBottom.size()));
        }
    }
    // The same text with and without its last comma.
    TextTable g;
    g.TestPreserShuffleCards2("3,4,5,5,7,", nullptr, nullptr, nullptr);
    EXPECT_EQ(5, g.left.m_nCardsCount);
    g.TestPreserShuffleCards2("3,4,5,5,7", nullptr, nullptr, nullptr);
    EXPECT_EQ(4, g.left.m_nCardsCount);
}

TEST_F(DealTextsTest, LetterTextsOutsideTheFormatAreRefused) {
    std::string twenty;
    // Twenty equal tokens cannot all be real cards; this text is about the count limit alone, so
    // the colours are not looked at.
    for (int i = 0; i < 20; ++i) twenty += "3,";
    const std::string twentyOne = twenty + "3,";
    const std::string tooLongToken = std::string(32, '1') + ",";
    const std::string longestToken = std::string(30, '0') + "7,";
    std::string overflowing;  // fits as letters, not as pair groups of 256 bytes
    // Each token is 29 characters, below the token limit, and nine tokens are below the card
    // limit. As a group each takes 33 characters, so the eighth brings the text to 264, past 256,
    // and the conversion length is the one reason left to refuse.
    for (int i = 0; i < 9; ++i) overflowing += std::string(28, '0') + "4,";
    struct Case {
        const char* name;
        std::string center;
        std::string bottom;
        int want;
        int wantCenter;
        // Stays at the seeded 9 when the bottom text is refused and becomes 4 when "4," is loaded.
        int wantBottom0;  // value of bottom card 0 afterwards
    } cases[] = {
        {"20 tokens fit a hand", twenty, "4,", 0, 20, 4},
        {"21 tokens are refused", twentyOne, "4,", -1, 0, 4},
        {"4 bottom tokens are refused", "3,", "4,5,6,7,", -1, 1, 9},
        {"a 31-character token is read", longestToken, "4,", 0, 1, 4},
        {"a 32-character token is refused", tooLongToken, "4,", -1, 0, 4},
        {"a text too long to convert is refused", overflowing, "4,", -1, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextTable g;
        g.m_LordCards[0] = {0, 9};
        // No user text here contains an 8, so the left 8 keeps colour 0 and the right 8 gets 1
        // whether or not the user's text is accepted.
        EXPECT_EQ(c.want, g.TestPreserShuffleCards2("8,", c.center.c_str(), "8,", c.bottom.c_str()));
        EXPECT_EQ(c.wantCenter, g.center.m_nCardsCount);
        EXPECT_EQ(c.wantBottom0, g.m_LordCards[0].value);
        EXPECT_EQ((CardList{{0, 8}}), HandCards(g.left));
        EXPECT_EQ((CardList{{1, 8}}), HandCards(g.right));
    }
    TextTable g;
    g.TestPreserShuffleCards2(nullptr, longestToken.c_str(), nullptr, nullptr);
    // The loop above checks just the count; this shows that the 30 leading zeros were read through
    // to the 7 and the token was not cut short.
    EXPECT_EQ(7, HandCards(g.center)[0].second);
}

TEST_F(DealTextsTest, DebugLayout) {
    // The fixed layout goes through the same spreading: the left hand takes 5 in colours 0 and 1,
    // so the user's 5 gets 2, and the bottom 3 gets 1 because the left hand holds the first one.
    EXPECT_EQ(0, t.TestDebugShuffleCards());
    EXPECT_EQ((CardList{{0, 3}, {0, 4}, {0, 5}, {1, 5}, {0, 7}}), HandCards(t.left));
    EXPECT_EQ((CardList{{1, 4}, {2, 4}, {2, 5}, {1, 7}, {2, 7}}), HandCards(t.center));
    EXPECT_EQ((CardList{{0, 14}, {1, 14}}), HandCards(t.right));
    EXPECT_EQ((CardList{{4, 17}, {4, 16}, {1, 3}}), Bottom(t));
}

// A later load replaces the hands wholly: no card of an earlier, longer hand
// is left behind the new count.
TEST_F(DealTextsTest, ReloadClearsTheOldCards) {
    t.TestPreserShuffleCards2("3,4,5,6,7,8,", nullptr, nullptr, nullptr);
    t.TestPreserShuffleCards2("9,", nullptr, nullptr, nullptr);
    ASSERT_EQ(1, t.left.m_nCardsCount);
    // Reads past the count on purpose, since HandCards would not show leftovers. The first load
    // filled slots 0 to 5 and the second fills slot 0, so slots 1 to 5 are the ones that could
    // still hold old cards.
    for (int i = 1; i < MAX_PLAY_CARDS; ++i) {
        const CCard c = t.left.m_Cards[i];
        EXPECT_EQ(0, c.value) << i;
    }
}

// ---- Tokens and the letter writer ------------------------------------------

TEST(DealTokens, CardStringtoNum) {
    // A letter counts when it is the whole token, so "JJ" is 0, as are unknown, empty and null
    // tokens. Numbers are not limited to card values, and very long ones stop at plus or minus
    // 2^30 instead of overflowing.
    const std::pair<const char*, int> cases[] = {
        {"M", 17}, {"N", 16}, {"2", 15}, {"A", 14}, {"K", 13}, {"Q", 12}, {"J", 11},
        {"10", 10}, {"3", 3}, {"x", 0}, {"", 0}, {nullptr, 0}, {"JJ", 0}, {"20", 20},
        {"99999999999999999999", 1 << 30}, {"-99999999999999999999", -(1 << 30)},
    };
    for (const auto& c : cases) {
        // The null token is replaced in the message because streaming a null char pointer is
        // undefined.
        EXPECT_EQ(c.second, CGame::CardStringtoNum(c.first)) << (c.first ? c.first : "(null)");
    }
}

// Named cards become their number, and other tokens are copied as they stand: "x" gives "(0,x)",
// which the pair loader then reads as value 0.
TEST(DealTokens, PairGroupOfOneToken) {
    const std::pair<const char*, const char*> cases[] = {
        {"M", "(0,17)"}, {"N", "(0,16)"}, {"2", "(0,15)"}, {"A", "(0,14)"}, {"K", "(0,13)"},
        {"Q", "(0,12)"}, {"J", "(0,11)"}, {"10", "(0,10)"}, {"x", "(0,x)"}, {"", "(0,)"},
    };
    for (const auto& c : cases) {
        // The buffer starts with a group in it, so the expected text shows that the new group is
        // appended and does not overwrite.
        char out[kDealPairTextSize] = "(1,3)";
        EXPECT_EQ(0, CGame::TestPreserShuffleCards3(out, c.first)) << c.first;
        EXPECT_EQ(std::string("(1,3)") + c.second, out);
    }
    // Refusals leave the text as it was.
    char small[12] = "(0,3)";
    EXPECT_EQ(-1, CGame::TestPreserShuffleCards3(small, "100", sizeof(small)));  // 13 bytes needed
    EXPECT_STREQ("(0,3)", small);
    EXPECT_EQ(0, CGame::TestPreserShuffleCards3(small, "K", sizeof(small)));  // exactly 12
    EXPECT_STREQ("(0,3)(0,13)", small);
    char out[kDealPairTextSize] = "";
    EXPECT_EQ(-1, CGame::TestPreserShuffleCards3(out, std::string(32, '1').c_str()));
    EXPECT_EQ(-1, CGame::TestPreserShuffleCards3(out, nullptr));
    EXPECT_EQ(-1, CGame::TestPreserShuffleCards3(nullptr, "3"));
    EXPECT_STREQ("", out);
}

TEST(DealTokens, CardNumtoStringWritesWholeTokens) {
    const int8_t values[] = {10, 11, 15, 16, 17, 3, 12, 13, 14};
    char text[kDealHandTextSize] = "";
    EXPECT_EQ(0, CardNumtoString(values, 5, text, sizeof(text)));
    EXPECT_STREQ("10,J,2,N,M,", text);
    EXPECT_EQ(0, CardNumtoString(values + 5, 4, text, sizeof(text)));  // appends
    EXPECT_STREQ("10,J,2,N,M,3,Q,K,A,", text);

    // The third token "2," would need 8 bytes with the NUL. The writer returns -1 but keeps the
    // whole tokens already written, so on failure the caller has a shortened, still terminated
    // text.
    char small[6] = "";  // room for "10,J," and the NUL
    EXPECT_EQ(-1, CardNumtoString(values, 3, small, sizeof(small)));
    EXPECT_STREQ("10,J,", small);
    // Appending starts at the terminator, so a buffer without one inside its size must be refused
    // and not searched beyond its end.
    char full[4] = {'1', '2', '3', '4'};  // no terminator within its room
    EXPECT_EQ(-1, CardNumtoString(values, 1, full, sizeof(full)));
    EXPECT_EQ('4', full[3]);
    EXPECT_EQ(-1, CardNumtoString(nullptr, 1, text, sizeof(text)));
    EXPECT_EQ(0, CardNumtoString(values, 0, text, sizeof(text)));
}

// The writer and the token reader format and read numbers by hand: every
// value the writer can be given comes out as "%d," would write it (the named
// cards aside), and every token reads as the standard conversion reads it.
TEST(DealTokens, NumbersAreThoseOfTheStandardConversions) {
    // The counter is an int because an int8_t could not go past 127 to end the loop.
    for (int v = -128; v <= 127; ++v) {
        if (v >= CV_J && v <= CV_BigJoker) continue;  // written as their letters
        const int8_t value = static_cast<int8_t>(v);
        char text[kDealHandTextSize] = "";
        ASSERT_EQ(0, CardNumtoString(&value, 1, text, sizeof(text))) << v;
        char expected[16];
        std::snprintf(expected, sizeof(expected), "%d,", v);
        EXPECT_STREQ(expected, text) << v;
    }
    // Odd spellings come first: leading zeros, a leading space, signs, and digits with other
    // characters around them. "5x" must read as 5 and "x5" as 0, just as strtol does.
    std::vector<std::string> tokens = {"007", "0", "00", "000", "0000", " 5", "+5", "-5", "5x", "x5", "1 ", "-", "+", "12345"};
    for (int v = 0; v <= 999; ++v) tokens.push_back(std::to_string(v));
    for (const std::string& t : tokens) {
        // Single-character card names have their own values, so the plain number 2 is skipped: as
        // a token it means 15. Longer numbers containing a 2, such as 12 or 20, are still
        // compared.
        if (t.size() == 1 && std::strchr("MN2AKQJ", t[0]) != nullptr) continue;
        const long expected = std::strtol(t.c_str(), nullptr, 10);
        EXPECT_EQ(expected, CGame::CardStringtoNum(t.c_str())) << t;
    }
}

// What the writer writes, the letter loader reads back.
TEST(DealTokens, WriterAndLoaderAgree) {
    const int8_t values[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    char text[kDealHandTextSize] = "";
    ASSERT_EQ(0, CardNumtoString(values, 15, text, sizeof(text)));
    TextTable g;
    // The writer puts a comma after every token, including the last, and the loader needs that
    // comma to count the fifteenth card.
    ASSERT_EQ(0, g.TestPreserShuffleCards2(nullptr, text, nullptr, nullptr));
    const CardList hand = HandCards(g.center);
    ASSERT_EQ(15u, hand.size());
    for (int i = 0; i < 15; ++i) EXPECT_EQ(values[i], hand[i].second);
}

}  // namespace
