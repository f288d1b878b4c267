// Statistics of an analysed hand and the exchange list of the strong-card swap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "test_playing_cards_support.h"


namespace {

TEST(PlayingCardsStatsTest, SizesAndValuesOfTableEntries) {
    PlayingCards h = MakeHand("3 3 4 4 5 5 9 K", 0);
    ASSERT_EQ(DescribeTables(h), "pairs 3-3-4-4-5-5, single 9, single K");
    EXPECT_EQ(h.GetCountsDoubleS_Count(0), 6);
    EXPECT_EQ(h.GetCountsDoubleS_Value(0), 5024);
    EXPECT_EQ(h.GetCountsingles_Count(0), -1);
    EXPECT_EQ(h.GetCountsDoubleS_Count(1), -1);
    EXPECT_EQ(h.GetCountsDoubleS_Value(-1), -1);

    h = MakeHand("3 4 5 6 7 K", 0);
    EXPECT_EQ(h.GetCountsingles_Count(0), 5);
    EXPECT_EQ(h.GetCountsingles_Value(0), 4025);
    EXPECT_EQ(h.GetCountsingles_Value(1), -1);
    EXPECT_EQ(h.GetCountsDoubleS_Count(0), -1);
    EXPECT_EQ(h.GetCountsDoubleS_Value(0), -1);

    // A wild card in a row is valued as the value it stands for: 3 4 5 7 and
    // a wild 9 read as 6.
    h = MakeHand("3 4 5 7 9 K", 9);
    ASSERT_EQ(DescribeTables(h), "straight 3-4-5-7-9, single K");
    EXPECT_EQ(h.GetCountsingles_Value(0), 4025);
    h = MakeHand("3 3 4 4 5 9 K", 9);
    ASSERT_EQ(DescribeTables(h), "pairs 3-3-4-4-5-9, single K");
    EXPECT_EQ(h.GetCountsDoubleS_Value(0), 5024);

    h = MakeHand("5 5 5 6 6 6 3 9 9 K", 0);
    ASSERT_EQ(h.tts_ThreeShun_num, 1);
    EXPECT_EQ(h.GetCountsThreeS_num_Count(0), 6);
    EXPECT_EQ(h.GetCountsThreeS_num_Value(0, CT_ThreeS), 6033);
    EXPECT_EQ(h.GetCountsThreeS_num_Value(0, CT_ThreeD), 7033);
    EXPECT_EQ(h.GetCountsThreeS_num_Value(0, CT_ThreeTD), 7533);
    EXPECT_EQ(h.GetCountsThreeS_num_Value(0, CT_SingleS), 0);
    EXPECT_EQ(h.GetCountsThreeS_num_Count(1), -1);
    EXPECT_EQ(h.GetCountsThreeS_num_Value(1, CT_ThreeS), -1);
}

struct LeftoverCase {
    const char* hand;
    int singles;
    int pairs;
    int smallSingles;
};

TEST(PlayingCardsStatsTest, SinglesAndPairsLeftAfterKickers) {
    const LeftoverCase cases[] = {
        // Three triples, two pairs: the plane takes one pair and half a pair.
        {"5 5 5 6 6 6 7 7 7 9 9 J J", 1, 1, -1},
        // Two triples and one single: the first takes it, the second none.
        {"5 5 5 9 9 9 3", 0, 0, 1},
        {"4 6 Q", 3, 0, -1},
        // The plane takes two singles, the triple the third.
        {"3 4 5 5 5 6 6 6 J J K K K A", 0, 1, 2},
        {"", 0, 0, 0},
    };
    for (const LeftoverCase& c : cases) {
        PlayingCards h = MakeHand(c.hand, 0);
        EXPECT_EQ(h.Get_one_card_shenyu(), c.singles) << c.hand << ": " << DescribeTables(h);
        EXPECT_EQ(h.Get_two_card_shenyu(), c.pairs) << c.hand;
        EXPECT_EQ(h.Get_small_one_card_shenyu(), c.smallSingles) << c.hand;
    }
}

TEST(PlayingCardsStatsTest, PairWithAWildCard) {
    struct Case {
        const char* hand;
        int wild;
        int value;
        const char* pair;  // "" when refused
    };
    const Case cases[] = {
        {"3s 5h 9d Ks", 9, 5, "5h 9d"},
        {"3s 5h 9d 9c", 9, 9, "9d 9c"},
        {"3s 5h 9d Ks", 9, 9, ""},
        {"3s 5h 9d Ks", 9, 4, ""},
        {"3s 5h 9d Ks", 0, 5, ""},
        {"3s 5h 9d Ks", 9, 2, ""},
        {"3s 5h 9d Ks", 9, 18, ""},
    };
    for (const Case& c : cases) {
        PlayingCards h = MakeHand(c.hand, c.wild);
        CCard out[2];
        int n = -5;
        const int r = h.Get_Double_Cards_Bylaizi(&n, out, c.value);
        if (c.pair[0] == '\0') {
            EXPECT_EQ(r, -1) << c.hand << " " << c.value;
            EXPECT_EQ(n, -5);
        } else {
            EXPECT_EQ(r, CT_Double) << c.hand << " " << c.value;
            EXPECT_EQ(n, 2);
            EXPECT_EQ(ShowCards(out, 2), c.pair);
        }
    }
}

TEST(PlayingCardsStatsTest, TentativeCardsAndValueIndex) {
    PlayingCards h = MakeHand("3s 5h 5c 9d Ks", 0);
    CCard out[MAX_PLAY_CARDS];
    EXPECT_EQ(h.GetWillPlayingCards(0, 0, out), -1);  // nothing taken
    std::vector<CCard> one = ParseCards("5c");
    ASSERT_EQ(h.Will_play(1, one.data()), 0);
    out[0] = CCard{7, 7};
    EXPECT_EQ(h.GetWillPlayingCards(0, 0, out), 0);
    EXPECT_EQ(out[0].value, 7);  // nothing copied
    EXPECT_EQ(h.GetWillPlayingCards(1, 1, out), -1);
    EXPECT_EQ(h.GetWillPlayingCards(0, -1, out), -1);
    EXPECT_EQ(h.GetWillPlayingCards(-1, 1, out), -1);
    EXPECT_EQ(h.GetWillPlayingCards(0, 1, out), 0);
    EXPECT_EQ(ShowCards(out, 1), "5c");

    EXPECT_EQ(h.getCardValueIndex(3), 0);
    EXPECT_EQ(h.getCardValueIndex(5), 1);
    EXPECT_EQ(h.getCardValueIndex(CV_K), 3);
    EXPECT_EQ(h.getCardValueIndex(4), -1);
}

struct ExchangeCase {
    const char* hand;
    int flag;
    std::vector<int> list;
};

TEST(PlayingCardsStatsTest, ExchangeList) {
    const ExchangeCase cases[] = {
        // The single 9, the missing 10 and J, then the straight's values; not
        // 8 (4 to 7 are held around it) and not K (above Q).
        {"3 4 5 6 7 9 K A A 2 bj", 0, {9, 10, 11, 3, 4, 5, 6, 7}},
        // The single 5 between pairs is kept, the 9 is listed; the missing 3
        // has only three held values above it, the 8 four around it.
        {"4 4 5 6 6 7 7 9", 0, {9, 3, 10, 11}},
        // Nothing qualifies: singles up to K are tried next ...
        {"3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J K", 0, {13}},
        // ... and with the flag every value held at most twice.
        {"3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J Q Q", 0, {}},
        {"3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J Q Q", 1, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const ExchangeCase& c : cases) {
        PlayingCards h = MakeHand(c.hand, 0);
        EXPECT_EQ(h.CanExchangeCardsIndex(c.flag), 0);
        std::vector<int> got(h.tts_Exchange, h.tts_Exchange + h.tts_Exchange_num);
        EXPECT_EQ(got, c.list) << c.hand << ": " << DescribeTables(h);
    }
}

TEST(PlayingCardsStatsTest, ExchangeListStopsAtItsCapacity) {
    // Four singles and three straight rows ask for 19 entries; the list keeps
    // the first 17.
    PlayingCards h = MakeHand("3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 9 10 J Q K", 0);
    for (int r = 0; r < 3; ++r) {
        for (int p = 0; p < 5; ++p) h.tts_SingleShun[r][p] = static_cast<signed char>(3 + p);
        for (int p = 5; p < PlayingCards::kStraightRowLen; ++p) h.tts_SingleShun[r][p] = 0;
    }
    h.tts_SingleShun_num = 3;
    for (int v = 3; v <= 7; ++v) h.tts_Value_num[v] = 1;
    h.tts_One_num = 0;
    for (int v = 9; v <= 12; ++v) h.tts_One[h.tts_One_num++] = static_cast<signed char>(v);
    EXPECT_EQ(h.CanExchangeCardsIndex(0), 0);
    EXPECT_EQ(h.tts_Exchange_num, PlayingCards::kMaxExchange);
    // Singles 9..Q, then the values of the rows.
    EXPECT_EQ(h.tts_Exchange[0], 9);
    EXPECT_EQ(h.tts_Exchange[4], 3);
    EXPECT_EQ(h.tts_Exchange[16], 5);
}

}  // namespace
