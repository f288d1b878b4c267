// Straight and pair-straight extraction: taking straights from a list,
// lengthening and joining rows, their order, pair straights.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "test_playing_cards_support.h"


namespace {

// A hand holding `hand` (the straight tops with wild cards read the hand) with
// an empty straight table, or the given rows ("3 4 5 6 7").
PlayingCards WithRows(const std::string& hand, int wild, const std::vector<std::string>& rows) {
    PlayingCards h = MakeHand(hand, wild);
    h.tts_SingleShun_num = 0;
    std::memset(h.tts_SingleShun, 0, sizeof(h.tts_SingleShun));
    h.tts_DoubleShun_num = 0;
    h.tts_Three_num = h.tts_Two_num = h.tts_One_num = h.tts_Bomb_num = h.tts_ThreeShun_num = 0;
    h.tts_KingBomb = h.tts_BigKing = h.tts_SmallKing = h.tts_Card2_num = 0;
    for (const std::string& r : rows) {
        const std::vector<CCard> cards = ParseCards(r);
        for (size_t p = 0; p < cards.size(); ++p)
            h.tts_SingleShun[static_cast<int>(h.tts_SingleShun_num)][p] = static_cast<signed char>(cards[p].value);
        ++h.tts_SingleShun_num;
    }
    return h;
}

struct TakeCase {
    const char* list;
    int wild;
    const char* rows;  // after GetSinglesCards
};

TEST(PlayingCardsShunTest, TakingAndLengtheningStraights) {
    const TakeCase cases[] = {
        {"3 4 5 6 7 8 9", 0, "straight 3-4-5-6-7-8-9"},
        {"3 4 5 6 7 8 9 10 J Q", 0, "straight 3-4-5-6-7, straight 8-9-10-J-Q"},
        // K continues the second row; the second 9 is left over.
        {"3 4 5 6 7 8 9 9 10 J Q K", 0, "straight 3-4-5-6-7, straight 8-9-10-J-Q-K"},
        {"3 3 4 4 5 5 6 6 7 7", 0, "straight 3-4-5-6-7, straight 3-4-5-6-7"},
        // The wild 9 fills the 6; the top is then 7 and the 8 lengthens it.
        {"3 4 5 7 8 9", 9, "straight 3-4-5-7-9-8"},
        {"3 4 5 6 8 9", 0, ""},
    };
    for (const TakeCase& c : cases) {
        PlayingCards h = WithRows(c.list, c.wild, {});
        std::vector<CCard> list = ParseCards(c.list);
        h.GetSinglesCards(static_cast<int>(list.size()), list.data());
        EXPECT_EQ(DescribeTables(h), c.rows) << c.list;
    }
}

TEST(PlayingCardsShunTest, ACallThatFindsNothingLeavesEarlierRowsAlone) {
    PlayingCards h = WithRows("3 4 5 6 7 8", 0, {"3 4 5 6 7"});
    std::vector<CCard> list = ParseCards("8");
    h.GetSinglesCards(1, list.data());
    EXPECT_EQ(DescribeTables(h), "straight 3-4-5-6-7");
    // A call that finds a row lengthens the earlier rows too.
    h = WithRows("3 4 5 6 7 8 9 10 J Q", 0, {"3 4 5 6 7"});
    list = ParseCards("8 9 10 J Q");
    h.GetSinglesCards(5, list.data());
    EXPECT_EQ(DescribeTables(h), "straight 3-4-5-6-7, straight 8-9-10-J-Q");
}

struct MergeCase {
    const char* hand;
    int wild;
    std::vector<std::string> rows;
    const char* spare;
    const char* merged;
};

TEST(PlayingCardsShunTest, JoiningRowsThatContinueOneAnother) {
    const MergeCase cases[] = {
        {"3 4 5 6 7 8 9 10 J Q", 0, {"3 4 5 6 7", "8 9 10 J Q"}, "", "straight 3-4-5-6-7-8-9-10-J-Q"},
        // A spare 9 continues the first row and both rows stay.
        {"", 0, {"3 4 5 6 7", "8 9 10 J Q K"}, "9", "straight 3-4-5-6-7-8-9, straight 9-10-J-Q-K"},
        {"", 0, {"3 4 5 6 7", "3 4 5 6 7"}, "", "straight 3-4-5-6-7, straight 3-4-5-6-7"},
        // The second row moves wholly into the first, the third moves up.
        {"", 0, {"3 4 5 6 7", "8 9 10 J Q K A", "8 9 10 J Q"}, "",
         "straight 3-4-5-6-7-8-9-10-J-Q-K-A, straight 8-9-10-J-Q"},
        // The third row continues the second, which takes the spare 9 ...
        {"", 0, {"3 4 5 6 7", "4 5 6 7 8", "9 10 J Q K"}, "9",
         "straight 3-4-5-6-7, straight 4-5-6-7-8-9, straight 9-10-J-Q-K"},
        // ... and with a spare 8 it takes all of the third row instead.
        {"", 0, {"3 4 5 6 7", "4 5 6 7 8", "9 10 J Q K"}, "8",
         "straight 3-4-5-6-7, straight 4-5-6-7-8-9-10-J-Q-K"},
        // The third row continuing the first, back to joining the first two.
        {"", 0, {"3 4 5 6 7", "4 5 6 7 8", "8 9 10 J Q"}, "",
         "straight 3-4-5-6-7-8-9-10-J-Q, straight 4-5-6-7-8"},
        // A wild 8 standing first in a row is read as its K: joining that row
        // to 3-7 would need two wild cards, so the rows stay apart.
        {"3 4 5 6 7 9 10 J Q A 8", 8, {"3 4 5 6 7", "8 9 10 J Q A"}, "",
         "straight 3-4-5-6-7, straight 8-9-10-J-Q-A"},
    };
    for (const MergeCase& c : cases) {
        PlayingCards h = WithRows(c.hand, c.wild, c.rows);
        std::vector<CCard> spare = ParseCards(c.spare);
        h.GetSingles_cards_combin(static_cast<int>(spare.size()), spare.data());
        EXPECT_EQ(DescribeTables(h), c.merged) << c.rows[1] << " spare " << c.spare;
        for (int i = h.tts_SingleShun_num; i < PlayingCards::kMaxStraights; ++i) {
            for (int p = 0; p < PlayingCards::kStraightRowLen; ++p) EXPECT_EQ(h.tts_SingleShun[i][p], 0);
        }
    }
}

TEST(PlayingCardsShunTest, SpareCardsTakenByAJoinAreMarked) {
    PlayingCards h = WithRows("", 0, {"3 4 5 6 7", "8 9 10 J Q K"});
    std::vector<CCard> spare = ParseCards("5 8 J");
    h.GetSingles_cards_combin(3, spare.data());
    EXPECT_EQ(spare[0].value, 5);
    EXPECT_EQ(spare[1].value, CV_MarkScratch);
    EXPECT_EQ(spare[2].value, CV_J);
}

TEST(PlayingCardsShunTest, OrderingRows) {
    PlayingCards h = WithRows("", 0, {"6 7 8 9 10 J Q K", "3 4 5 6 7", "5 6 7 8 9 10"});
    EXPECT_EQ(h.SortSingles(), 0);
    EXPECT_EQ(DescribeTables(h),
              "straight 3-4-5-6-7, straight 5-6-7-8-9-10, straight 6-7-8-9-10-J-Q-K");
    h = WithRows("", 0, {"8 9 10 J Q"});
    EXPECT_EQ(h.SortSingles(), -1);
    EXPECT_EQ(DescribeTables(h), "straight 8-9-10-J-Q");
}

TEST(PlayingCardsShunTest, RowTopAndAppend) {
    PlayingCards h = WithRows("", 0, {"3 4 5 6 7", "3 4 5 6 7 8 9 10 J Q K A"});
    EXPECT_EQ(h.GetSingles_cards_max(0), 7);
    EXPECT_EQ(h.GetSingles_cards_max(1), CV_A);
    EXPECT_EQ(h.GetSingles_cards_max(2), 0);  // an empty row
    EXPECT_EQ(h.GetSingles_cards_max(3), -1);
    EXPECT_EQ(h.GetSingles_cards_max(-1), -1);
    EXPECT_EQ(h.GetSingles_cards_install(0, 8), 0);
    EXPECT_EQ(h.GetSingles_cards_max(0), 8);
    EXPECT_EQ(h.GetSingles_cards_install(3, 8), -1);
    // Room only up to position 14.
    h.tts_SingleShun[1][12] = 2;
    h.tts_SingleShun[1][13] = 2;
    h.tts_SingleShun[1][14] = 2;
    EXPECT_EQ(h.GetSingles_cards_install(1, 9), -1);
    EXPECT_EQ(h.GetSingles_cards_max(1), -1);

    // With a wild card the top is the read top: 9 10 J Q and a wild 5 read
    // as K.
    h = WithRows("9 10 J Q 5", 5, {"9 10 J Q 5"});
    EXPECT_EQ(h.GetSingles_cards_max(0), CV_K);
}

struct PairCase {
    const char* list;
    int wild;
    const char* rows;
};

TEST(PlayingCardsShunTest, PairStraights) {
    const PairCase cases[] = {
        {"3 3 4 4 5 5 9 9", 0, "pairs 3-3-4-4-5-5"},
        {"3 3 4 4 5 5 6 6 9 9 10 10 J J", 0, "pairs 3-3-4-4-5-5-6-6, pairs 9-9-10-10-J-J"},
        {"3 3 4 4 6 6", 0, ""},
        // A wild 8 completes the 5s.
        {"3 3 4 4 5 8", 8, "pairs 3-3-4-4-5-8"},
    };
    for (const PairCase& c : cases) {
        PlayingCards h = WithRows(c.list, c.wild, {});
        std::vector<CCard> list = ParseCards(c.list);
        h.GetDoubleS_cards(static_cast<int>(list.size()), list.data());
        EXPECT_EQ(DescribeTables(h), c.rows) << c.list;
    }
    // The longest first, and never longer than a row can hold with its end.
    PlayingCards h = WithRows("", 0, {});
    std::vector<CCard> list = ParseCards("3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J Q Q");
    h.GetDoubleS_cards(20, list.data());
    EXPECT_EQ(DescribeTables(h),
              "pairs 3-3-4-4-5-5-6-6-7-7-8-8-9-9, pairs 10-10-J-J-Q-Q");
}

}  // namespace
