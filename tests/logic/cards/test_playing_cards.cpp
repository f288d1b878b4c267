// Hand analysis: counts, the decomposition into combination tables, the count
// of plays and the strength, and the rebuild's invariants over random deals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "test_playing_cards_support.h"


namespace {

TEST(PlayingCardsTest, ConstructedEmptyAndNewGameResets) {
    // Built over memory full of junk, so that a field the constructor leaves
    // alone shows.
    alignas(PlayingCards) unsigned char storage[sizeof(PlayingCards)];
    std::memset(storage, 0xA5, sizeof(storage));
    PlayingCards* fresh = new (storage) PlayingCards("left");
    for (size_t i = 0; i < sizeof(storage); ++i) ASSERT_EQ(storage[i], 0) << "byte " << i;
    fresh->~PlayingCards();

    PlayingCards h("left");

    h = MakeHand("3 4 5 6 7 9 9 K", 0);
    h.m_PlayTimes = 4;
    h.m_BombPlayed = 1;
    h.m_ThreePlayed = 1;
    h.m_LastCount = 3;
    h.m_laiziValue = 9;
    h.m_PartnerShowHand = 1;
    h.m_MemoType = CT_DoubleS;
    h.m_MemoCount = 6;
    h.m_MemoValue = 1000 + 2 * 10;
    h.NewGame();
    EXPECT_EQ(h.m_nCardsCount, 8);  // the deal sets the count
    for (int i = 0; i < MAX_PLAY_CARDS; ++i) {
        const CCard c = h.CardAt(i);
        EXPECT_EQ(c.color, 0);
        EXPECT_EQ(c.value, 0);
    }
    EXPECT_EQ(+h.m_PlayTimes, 0);
    EXPECT_EQ(+h.m_BombPlayed, 0);
    EXPECT_EQ(h.m_ThreePlayed, 0);
    EXPECT_EQ(h.m_LastCount, 0);
    EXPECT_EQ(+h.m_laiziValue, 0);
    EXPECT_EQ(+h.m_LastPlayValue, 1);
    EXPECT_EQ(h.m_PartnerShowHand, 0);
    EXPECT_EQ(h.m_MemoType, -1);
    EXPECT_EQ(h.m_MemoCount, 0);
    EXPECT_EQ(+h.m_MemoValue, 0);
    EXPECT_EQ(h.tts_SingleShun_num, 0);
    EXPECT_EQ(h.tts_Two_num, 0);
}

TEST(PlayingCardsTest, CountsPerValue) {
    PlayingCards h = MakeHand("3 3 3 5 5 9 2 2 sj bj 7", 7);
    EXPECT_EQ(h.tts_Value_num[3], 3);
    EXPECT_EQ(h.tts_Value_num[5], 2);
    EXPECT_EQ(h.tts_Value_num[CV_Two], 2);
    EXPECT_EQ(h.tts_Same_num[0], 0);
    EXPECT_EQ(h.tts_Same_num[1], 4);  // 9, 7, both jokers
    EXPECT_EQ(h.tts_Same_num[2], 2);
    EXPECT_EQ(h.tts_Same_num[3], 1);
    EXPECT_EQ(h.tts_Card2_num, 2);
    EXPECT_EQ(h.tts_Laizi_num, 1);
    EXPECT_EQ(h.tts_KingBomb, 1);
    // Sorted, the wild 7 last.
    EXPECT_EQ(ShowHand(h), "3s 3s 3s 5s 5s 9s 2s 2s sj bj 7s");
}

struct AnalysisCase {
    const char* hand;
    int wild;
    const char* tables;
    int plays;
    int power;
};

TEST(PlayingCardsTest, DecompositionAndCount) {
    const AnalysisCase cases[] = {
        // The rocket once, lone jokers by their flag.
        {"sj bj 3 5", 0, "rocket, single 3, single 5", 3, 8},
        {"bj 3 5", 0, "bigjoker, single 3, single 5", 3, 4},
        {"sj 3 5", 0, "smalljoker, single 3, single 5", 3, 3},
        // 2s are no triple and no plane with the aces.
        {"A A A 2 2 2", 0, "2x3, triple A", 1, 6},
        {"5 5 5 6 6 6 9 9 9", 0, "plane 5-6, triple 9", 2, 0},
        // Wild cards completing bombs: one on the highest triple, two on the
        // highest pair, three on the highest single.
        {"3 5 5 5 7 9 K", 9, "bomb 5+1, single 3, single 7, single K", 4, 6},
        {"4 4 6 K K 9 9", 9, "bomb K+2, pair 4, single 6", 3, 6},
        {"3 5 8 9 9 9 bj", 9, "bigjoker, bomb 8+3, single 3, single 5", 4, 10},
        // One free wild card makes the highest leftover pair a triple.
        {"3 3 4 4 9 Q", 9, "triple 4+1, pair 3, single Q", 2, 0},
        // ... or the highest single a pair, two of them a triple.
        {"3 6 9 Q", 9, "pair Q+9, single 3, single 6", 3, 0},
        {"3 6 9 9 Q", 9, "triple Q+2, single 3, single 6", 2, 0},
        {"9 9 sj", 9, "smalljoker, pair 9", 2, 3},
        {"9 bj", 9, "bigjoker, single 9", 2, 4},
        // Four 2s: a bomb, and every 2 adds to the strength.
        {"2 2 2 2 3 5 7", 0, "2x4, bomb 2, single 3, single 5, single 7", 4, 14},
        // The bomb made with a wild card is weaker and comes first.
        {"5 5 5 5 7 7 7 9 J", 9, "bomb 7+1, bomb 5, single J", 3, 12},
        // Triples and 2s: two 2s go with a bare triple.
        {"5 5 5 9 9 9 2", 0, "2x1, triple 5, triple 9", 3, 2},
        {"5 5 5 9 9 9 2 2", 0, "2x2, triple 5, triple 9", 2, 4},
        {"5 5 5 9 9 9 2 2 2", 0, "2x3, triple 5, triple 9", 2, 6},
        // The plane takes the two lowest singles as wings.
        {"3 5 5 5 6 6 6 8 10 Q", 0, "plane 5-6, single 3, single 8, single 10, single Q", 3, 0},
        // One straight lengthened; a straight that the second pass finds
        // through a triple.
        {"3 4 5 6 7 8 9", 0, "straight 3-4-5-6-7-8-9", 1, 200},
        {"K K K K 3 4 5 6 7 7 7 J J", 0, "bomb K, straight 3-4-5-6-7, pair 7, pair J", 4, 6},
        // The merge finds a spare 9 for the first row and keeps both rows.
        {"3 4 5 6 7 8 9 9 10 J Q K", 0, "straight 3-4-5-6-7-8-9, straight 9-10-J-Q-K", 2, 0},
        {"3 4 5 6 7 8 9 10 J Q 2", 0, "2x1, straight 3-4-5-6-7-8-9-10-J-Q", 2, 2},
        {"3 3 4 4 5 5 6 6 7 7", 0, "straight 3-4-5-6-7, straight 3-4-5-6-7", 1, 200},
        {"3 3 4 4 5 5 9 9 K", 0, "pairs 3-3-4-4-5-5, pair 9, single K", 3, 0},
        // A wild card fills the straight's gap and the row still lengthens.
        {"3 4 5 7 8 9 K", 9, "straight 3-4-5-7-9-8, single K", 2, 0},
        // Three wild cards left alone are a triple of their own value.
        {"9 9 9 sj bj", 9, "rocket, triple 9", 2, 8},
        {"4 4 4 4 9 9 9", 9, "bomb 4, triple 9", 2, 6},
        // Whole hands that are one play; the empty hand.
        {"3 3 3 3 5 6", 0, "bomb 3, single 5, single 6", 1, 200},
        {"sj bj", 0, "rocket", 1, 200},
        {"8", 0, "single 8", 1, 200},
        {"", 0, "", 0, 0},
    };
    for (const AnalysisCase& c : cases) {
        const PlayingCards h = MakeHand(c.hand, c.wild);
        EXPECT_EQ(DescribeTables(h), c.tables) << c.hand << " wild " << c.wild;
        EXPECT_EQ(+h.m_PlayNum, c.plays) << c.hand << " wild " << c.wild;
        EXPECT_EQ(+h.m_CardsPower, c.power) << c.hand << " wild " << c.wild;
    }
}

TEST(PlayingCardsTest, TenValuesHeldTwiceStayWithinThreeStraightRows) {
    // Four straights of five are there; the table holds three rows. The cards
    // of the fourth stay in the list and lengthen the first row, and the merge
    // joins the other two: two long straights.
    PlayingCards h = MakeHand("", 0);
    const std::vector<CCard> list = ParseCards("3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J Q Q");
    std::vector<CCard> work = list;
    h.GetSinglesCards(static_cast<int>(work.size()), work.data());
    EXPECT_EQ(h.tts_SingleShun_num, 3);
    EXPECT_EQ(DescribeTables(h), "straight 3-4-5-6-7-8-9-10-J-Q, straight 3-4-5-6-7, straight 8-9-10-J-Q");

    h = MakeHand("3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J Q Q", 0);
    EXPECT_EQ(DescribeTables(h), "straight 3-4-5-6-7-8-9-10-J-Q, straight 3-4-5-6-7-8-9-10-J-Q");
}

TEST(PlayingCardsTest, BombOrderOnlyWithWildCards) {
    PlayingCards h = MakeHand("5 5 5 5 7 7 7 9 J", 9);
    ASSERT_EQ(h.tts_Bomb_num, 2);
    EXPECT_EQ(h.SortLaiziBomb(), 0);
    h = MakeHand("5 5 5 5 7 7 7 7", 0);
    EXPECT_EQ(h.SortLaiziBomb(), -1);
    EXPECT_EQ(DescribeTables(h), "bomb 5, bomb 7");
    // A wild value but no wild card in the hand: left as found.
    h = MakeHand("5 5 5 5 7 7 7 7", 9);
    EXPECT_EQ(h.SortLaiziBomb(), -1);
}

TEST(PlayingCardsTest, UnusableHandIsRefusedAndEmptiesTheTables) {
    struct Bad {
        const char* what;
        int count;
        int poisonValue;  // written into card 0 unless -1
    };
    const Bad cases[] = {
        {"count above 20", 21, -1},
        {"negative count", -1, -1},
        {"marked card", 5, CV_MarkUsed},
        {"emptied slot", 5, CV_Empty},
        {"value below 3", 5, 2},
    };
    for (const Bad& b : cases) {
        PlayingCards h = MakeHand("3 4 5 6 7 9 9 K", 0);
        ASSERT_GT(h.tts_SingleShun_num, 0);
        h.m_nCardsCount = static_cast<signed char>(b.count);
        if (b.poisonValue != -1) h.m_Cards[0].value = b.poisonValue;
        EXPECT_EQ(h.FlushCardsTable(), -1) << b.what;
        EXPECT_EQ(DescribeTables(h), "") << b.what;
        EXPECT_EQ(+h.m_PlayNum, 0) << b.what;
        EXPECT_EQ(h.m_nCardsCount, b.count) << b.what;  // the cards are left alone
    }
    // Five 7s cannot come from one deck.
    PlayingCards h = MakeHand("7 7 7 7 7", 0);
    EXPECT_EQ(h.FlushCardsTable(), -1);
    EXPECT_EQ(h.m_nCardsCount, 5);
}

TEST(PlayingCardsTest, RebuildKeepsTheOrderOfASortedHand) {
    // Sorting a sorted hand again would turn its wild cards round; the rebuild
    // leaves a hand that is already in order as it is.
    std::vector<CCard> cards = ParseCards("3h 9s 5c 9h 9d 5s");
    PlayingCards h = MakeHand("3h 9s 5c 9h 9d 5s", 9);
    const std::string first = ShowHand(h);
    // The first rebuild puts the dealt cards in the card order.
    CGame_Base::SortCards(6, cards.data(), 9);
    EXPECT_EQ(first, ShowCards(cards.data(), 6));
    h.FlushCardsTable();
    EXPECT_EQ(ShowHand(h), first);
}

// ---- Random deals --------------------------------------------------------

// How many cards of each value the tables account for. 2s are counted by
// tts_Card2_num alone (a bomb of 2s lists them a second time).
void TableCounts(const PlayingCards& h, int counts[18]) {
    std::fill(counts, counts + 18, 0);
    const int w = h.m_laiziValue;
    auto group = [&](int v, int wild, int size) {
        if (v != CV_Two) counts[v] += size - wild;
        if (wild > 0) counts[w] += wild;
    };
    counts[CV_Two] += h.tts_Card2_num;
    if (h.tts_KingBomb) {
        ++counts[CV_SmallJoker];
        ++counts[CV_BigJoker];
    }
    if (h.tts_BigKing) ++counts[CV_BigJoker];
    if (h.tts_SmallKing) ++counts[CV_SmallJoker];
    for (int i = 0; i < h.tts_Bomb_num; ++i) group(h.tts_Bomb[i][0], h.tts_Bomb[i][1], 4);
    for (int i = 0; i < h.tts_ThreeShun_num; ++i) {
        for (int v = h.tts_ThreeShun[i][0]; v <= h.tts_ThreeShun[i][1]; ++v) counts[v] += 3;
    }
    for (int i = 0; i < h.tts_SingleShun_num; ++i) {
        for (int p = 0; p < PlayingCards::kStraightRowLen && h.tts_SingleShun[i][p]; ++p)
            ++counts[h.tts_SingleShun[i][p]];
    }
    for (int i = 0; i < h.tts_DoubleShun_num; ++i) {
        for (int p = 0; p < PlayingCards::kPairStraightRowLen && h.tts_DoubleShun[i][p]; ++p)
            ++counts[h.tts_DoubleShun[i][p]];
    }
    for (int i = 0; i < h.tts_Three_num; ++i) group(h.tts_Three[i][0], h.tts_Three[i][1], 3);
    for (int i = 0; i < h.tts_Two_num; ++i) {
        ++counts[h.tts_Two[i][0]];
        ++counts[h.tts_Two[i][1]];
    }
    for (int i = 0; i < h.tts_One_num; ++i) ++counts[h.tts_One[i]];
}

bool NoTwoOrJoker(const signed char* values, int n) {
    for (int i = 0; i < n && values[i] != 0; ++i) {
        if (values[i] >= CV_Two) return false;
    }
    return true;
}

// Every entry of every table can be taken from the hand and is the play its
// table says.
void CheckTakeable(PlayingCards& h, const std::string& where) {
    const signed char w = static_cast<signed char>(h.m_laiziValue);
    CCard out[MAX_PLAY_CARDS];
    int n = 0;
    struct Table {
        int (PlayingCards::*take)(int*, CCard*, int);
        int entries;
        int type;
    };
    const Table tables[] = {
        {&PlayingCards::Get_Bomb_Cards, h.tts_Bomb_num, CT_Bomb},
        {&PlayingCards::Get_ThreeS_Cards, h.tts_ThreeShun_num, CT_ThreeS},
        {&PlayingCards::Get_SingleS_Cards, h.tts_SingleShun_num, CT_SingleS},
        {&PlayingCards::Get_DoubleS_Cards, h.tts_DoubleShun_num, CT_DoubleS},
        {&PlayingCards::Get_Three_Cards, h.tts_Three_num, CT_Three},
        {&PlayingCards::Get_Double_Cards, h.tts_Two_num, CT_Double},
        {&PlayingCards::Get_Single_Cards, h.tts_One_num, CT_Single},
    };
    for (const Table& t : tables) {
        for (int i = 0; i < t.entries; ++i) {
            ASSERT_EQ((h.*t.take)(&n, out, i), t.type) << where << " type " << t.type << " entry " << i;
            ASSERT_EQ(CGame_Base::CheckCardsType(n, out, w, static_cast<signed char>(t.type)), t.type)
                << where << " entry " << i << ": " << ShowCards(out, n);
        }
    }
    if (h.tts_KingBomb) {
        ASSERT_EQ(h.Get_KingBomb_Cards(&n, out, 0), CT_KingBomb) << where;
    }
}

// The rebuild's invariants for one analysed hand: every card of the hand is
// listed exactly once, 2s and jokers stay out of the plane, straight, pair
// straight, triple, pair and single tables, no table passes its capacity and
// every row keeps its closing 0, every entry can be taken, and a second
// rebuild changes nothing.
void CheckAnalysis(PlayingCards& h, const std::string& where) {
    CCard cards[MAX_PLAY_CARDS];
    const int n = h.CopyCards(cards);

    int held[18] = {0};
    for (int i = 0; i < n; ++i) ++held[cards[i].value];
    int listed[18];
    TableCounts(h, listed);
    for (int v = CV_Min; v <= CV_BigJoker; ++v) {
        ASSERT_EQ(listed[v], held[v]) << where << "\nvalue " << v << "\n" << DescribeTables(h);
    }

    ASSERT_LE(h.tts_Bomb_num, PlayingCards::kMaxBombs) << where;
    ASSERT_LE(h.tts_Three_num, PlayingCards::kMaxThrees) << where;
    ASSERT_LE(h.tts_ThreeShun_num, PlayingCards::kMaxPlanes) << where;
    ASSERT_LE(h.tts_SingleShun_num, PlayingCards::kMaxStraights) << where;
    ASSERT_LE(h.tts_DoubleShun_num, PlayingCards::kMaxPairStraights) << where;
    ASSERT_LE(h.tts_Two_num, PlayingCards::kMaxPairs) << where;
    ASSERT_LE(h.tts_One_num, PlayingCards::kMaxSingles) << where;
    for (int i = 0; i < h.tts_SingleShun_num; ++i) {
        ASSERT_GE(h.GetCountsingles_Count(i), 5) << where;
        ASSERT_TRUE(NoTwoOrJoker(h.tts_SingleShun[i], PlayingCards::kStraightRowLen)) << where;
    }
    for (int i = 0; i < h.tts_DoubleShun_num; ++i) {
        ASSERT_GE(h.GetCountsDoubleS_Count(i), 6) << where;
        ASSERT_TRUE(NoTwoOrJoker(h.tts_DoubleShun[i], PlayingCards::kPairStraightRowLen)) << where;
    }
    for (int i = 0; i < h.tts_ThreeShun_num; ++i) ASSERT_LT(h.tts_ThreeShun[i][1], CV_Two) << where;
    for (int i = 0; i < h.tts_Three_num; ++i) ASSERT_LT(h.tts_Three[i][0], CV_Two) << where;
    for (int i = 0; i < h.tts_Two_num; ++i) ASSERT_LT(h.tts_Two[i][0], CV_Two) << where;
    ASSERT_TRUE(NoTwoOrJoker(h.tts_One, h.tts_One_num)) << where;
    if (n > 0) {
        ASSERT_GE(+h.m_PlayNum, 1) << where;
    }

    CheckTakeable(h, where);

    const std::string tables = DescribeTables(h);
    const std::string order = ShowHand(h);
    ASSERT_EQ(h.FlushCardsTable(), 0);
    ASSERT_EQ(DescribeTables(h), tables) << where;
    ASSERT_EQ(ShowHand(h), order) << where;
}

TEST(PlayingCardsTest, RandomDealsAccountForEveryCardOnce) {
    std::mt19937 rng(20240611);
    std::vector<CCard> deck = Deck();
    for (int round = 0; round < 4000; ++round) {
        PlayingCards h;
        ASSERT_EQ(DealRandomHand(h, rng, deck, round), 0);
        CCard cards[MAX_PLAY_CARDS];
        const int n = h.CopyCards(cards);
        CheckAnalysis(h, ShowCards(cards, n) + " wild " + std::to_string(h.m_laiziValue));
        if (HasFatalFailure()) return;
    }
}

TEST(PlayingCardsTest, RandomDenseHandsStayWithinTheTables) {
    // Deals rarely give the hands that fill the tables: many bombs, planes,
    // ten pairs, four straights of five. Hands drawn from a narrow window of
    // values (every card of those values, now and then the 2s and jokers too)
    // do, and the wild value often lies inside the window.
    std::mt19937 rng(4711);
    for (int round = 0; round < 4000; ++round) {
        const int width = 5 + static_cast<int>(rng() % 8);  // 5..12 values
        const int from = CV_Min + static_cast<int>(rng() % (CV_A - CV_Min - width + 2));
        std::vector<CCard> pool;
        for (int v = from; v < from + width; ++v) {
            for (int c = 0; c < 4; ++c) pool.push_back(CCard{c, v});
        }
        if (rng() % 3 == 0) {
            for (int c = 0; c < 4; ++c) pool.push_back(CCard{c, CV_Two});
            pool.push_back(CCard{CC_Joker, CV_SmallJoker});
            pool.push_back(CCard{CC_Joker, CV_BigJoker});
        }
        std::shuffle(pool.begin(), pool.end(), rng);
        const int size = std::min<int>(round % 2 == 0 ? 17 : 20, static_cast<int>(pool.size()));
        int wild = 0;
        if (round % 3 != 0) {
            wild = round % 3 == 1 ? from + static_cast<int>(rng() % width) : static_cast<int>(rng() % 12) + 3;
            if (wild > CV_A) wild = CV_A;
        }
        PlayingCards h;
        h.NewGame();
        h.m_laiziValue = wild;
        ASSERT_EQ(h.SetCards(size, pool.data()), 0);
        CCard cards[MAX_PLAY_CARDS];
        const int n = h.CopyCards(cards);
        CheckAnalysis(h, ShowCards(cards, n) + " wild " + std::to_string(wild));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
