// Taking plays from a hand's tables, committing plays and the tentative plays
// of the computer players' look-ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cards/playing_cards.h"
#include "test_playing_cards_support.h"


namespace {

using TakeOp = int (PlayingCards::*)(int*, CCard*, int);

// One row of the table below. Because op is a member pointer, takes with the same signature run
// through one loop, and a new case needs only a new row.
struct TakeCase {
    const char* name;
    const char* hand;
    int wild;
    TakeOp op;
    // What arg means depends on op: a position in one of the hand's tables, a card value for the
    // takes by value, or the forced type for Get_Current_All_Cards.
    int arg;
    int type;           // expected answer
    const char* cards;  // expected cards when the answer is a type
};

// A take only reads the hand. It fills the caller's buffer and answers the type, and the cards
// stay until play or Will_play removes them, so each case also checks that the hand is unchanged.
TEST(PlayingCardsTakeTest, TakeOperations) {
    using P = PlayingCards;
    // An index counts within the table that op reads. "3h 5c 5d 9s" has the singles 3 and 9, so
    // index 1 gives 9s and index 2 is past the end, while the value 5 reaches into the pair and
    // gives 5c. Expected cards are compared in order, not as a set.
    const TakeCase cases[] = {
        {"single by index", "3h 5c 5d 9s", 0, &P::Get_Single_Cards, 1, CT_Single, "9s"},
        {"single index past the table", "3h 5c 5d 9s", 0, &P::Get_Single_Cards, 2, CT_Invalid, ""},
        {"one card by value", "3h 5c 5d 9s", 0, &P::Get_One_Cards, 5, CT_Single, "5c"},
        {"one card of a 2 value", "3h 5c 5d 9s", 0, &P::Get_One_Cards, 2, CT_Invalid, ""},
        {"one card of a marker", "3h 5c 5d 9s", 0, &P::Get_One_Cards, CV_MarkScratch, CT_Invalid, ""},
        {"one card not held", "3h 5c 5d 9s", 0, &P::Get_One_Cards, 4, CT_Invalid, ""},
        {"pair by index", "3h 5c 5d 9s", 0, &P::Get_Double_Cards, 0, CT_Double, "5c 5d"},
        {"pair by value", "3h 5c 5d 5h", 0, &P::Get_Double_Cards_for_value, 5, CT_Double, "5c 5d"},
        {"pair by value, one held", "3h 5c", 0, &P::Get_Double_Cards_for_value, 5, CT_Invalid, ""},
        // A single with the wild card: one 6, then the 9.
        {"pair with a wild card", "3s 6h 9c", 9, &P::Get_Double_Cards, 0, CT_Double, "6h 9c"},
        // Triple {5, 1}: two 5s and the wild 9.
        {"triple with a wild card", "3s 5h 5c 9d Ks", 9, &P::Get_Three_Cards, 0, CT_Three, "5h 5c 9d"},
        {"triple by value", "5h 5c 5d 9s", 0, &P::Get_Three_Cards_for_value, 5, CT_Three, "5h 5c 5d"},
        // Triple with a single wants a single in the table, pairs do not do.
        {"triple+1, no single", "5h 5c 5d 9h 9c", 0, &P::Get_Three1_Cards, 0, CT_Invalid, ""},
        {"triple+2", "5h 5c 5d 9h 9c", 0, &P::Get_Three2_Cards, 0, CT_Three2, "5h 5c 5d 9h 9c"},
        {"triple+2, no pair", "5h 5c 5d 9h", 0, &P::Get_Three2_Cards, 0, CT_Invalid, ""},
        {"triple+1", "5h 5c 5d 9h", 0, &P::Get_Three1_Cards, 0, CT_Three1, "5h 5c 5d 9h"},
        {"triple+1 by value", "5h 5c 5d 9h", 0, &P::Get_Three1_Cards_for_value, 5, CT_Three1, "5h 5c 5d 9h"},
        {"triple+1 by value, no single", "5h 5c 5d", 0, &P::Get_Three1_Cards_for_value, 5, CT_Invalid, ""},
        {"triple+2 by value", "5h 5c 5d 9h 9c", 0, &P::Get_Three2_Cards_for_value, 5, CT_Three2,
         "5h 5c 5d 9h 9c"},
        {"straight", "3s 4s 5h 6s 7s 9d", 0, &P::Get_SingleS_Cards, 0, CT_SingleS, "3s 4s 5h 6s 7s"},
        {"pair straight", "3s 3h 4s 4h 5s 5h 9d", 0, &P::Get_DoubleS_Cards, 0, CT_DoubleS,
         "3s 3h 4s 4h 5s 5h"},
        {"plane", "3s 5h 5c 5d 6h 6c 6d 8s", 0, &P::Get_ThreeS_Cards, 0, CT_ThreeS, "5h 5c 5d 6h 6c 6d"},
        {"plane with singles", "3s 5h 5c 5d 6h 6c 6d 8s", 0, &P::Get_ThreeD1_Cards, 0, CT_ThreeD,
         "5h 5c 5d 6h 6c 6d 3s 8s"},
        {"plane with pairs, none there", "3s 5h 5c 5d 6h 6c 6d 8s", 0, &P::Get_ThreeD2_Cards, 0,
         CT_Invalid, ""},
        {"plane with pairs", "5h 5c 5d 6h 6c 6d 9s 9h Js Jh", 0, &P::Get_ThreeD2_Cards, 0, CT_ThreeTD,
         "5h 5c 5d 6h 6c 6d 9s 9h Js Jh"},
        {"plane with singles, none there", "5h 5c 5d 6h 6c 6d 9s 9h Js Jh", 0, &P::Get_ThreeD1_Cards, 0,
         CT_Invalid, ""},
        // Bomb {8, 3}: the 8 and three wild 9s.
        {"bomb with three wild cards", "3s 5s 8h 9s 9h 9d bj", 9, &P::Get_Bomb_Cards, 0, CT_Bomb,
         "8h 9d 9h 9s"},
        {"bomb index past the table", "3s 5s 8h 9s 9h 9d bj", 9, &P::Get_Bomb_Cards, 1, CT_Invalid, ""},
        {"rocket, small joker first", "3s bj sj", 0, &P::Get_KingBomb_Cards, 0, CT_KingBomb, "sj bj"},
        {"no rocket", "3s bj", 0, &P::Get_KingBomb_Cards, 0, CT_Invalid, ""},
        // Four with two: the 2 and the lone joker when there is no single ...
        {"four with a 2 and a joker", "7s 7h 7c 7d 2h sj", 0, &P::Get_FourD_Cards, 0, CT_FourD,
         "7s 7h 7c 7d 2h sj"},
        // ... the single first, then the joker.
        {"four with a single and a joker", "7s 7h 7c 7d 3h bj", 0, &P::Get_FourD_Cards, 0, CT_FourD,
         "7h 7c 7d 7s 3h bj"},
        {"four with too few kickers", "7s 7h 7c 7d 3h 3c", 0, &P::Get_FourD_Cards, 0, CT_Invalid, ""},
        {"four with pairs and 2s", "7s 7h 7c 7d 5h 5c 2h 2d", 0, &P::Get_FourTD_Cards, 0, CT_FourTD,
         "7c 7d 7s 7h 5h 5c 2h 2d"},
        {"four with a pair and one 2", "7s 7h 7c 7d 5h 5c 2h Ks", 0, &P::Get_FourTD_Cards, 0, CT_Invalid,
         ""},
        // The straight 3-7 takes one 7, the other two are a pair (each take works
    // on the whole hand, so the pair's first 7 is the one the straight shows).
        {"four with two pairs", "Ks Kh Kc Kd 3s 4s 5s 6s 7s 7h 7c Js Jh", 0, &P::Get_FourTD_Cards, 0,
         CT_FourTD, "Kh Kc Kd Ks 7s 7h Js Jh"},
        {"whole hand", "3s 4h 5s 6s 7c", 0, &P::Get_Current_All_Cards, 0, CT_SingleS, "3s 4h 5s 6s 7c"},
        {"whole hand, no play", "3s 4h 5s 6s 9c", 0, &P::Get_Current_All_Cards, 0, CT_Invalid, ""},
        // With a wild value the forced type picks the reading.
        {"whole hand, forced straight", "3s 4h 6s 6h 6c", 6, &P::Get_Current_All_Cards, CT_SingleS,
         CT_SingleS, "3s 4h 6s 6h 6c"},
        {"whole hand, first type", "3s 4h 6s 6h 6c", 6, &P::Get_Current_All_Cards, 0, CT_Three2,
         "3s 4h 6s 6h 6c"},
        {"empty hand", "", 0, &P::Get_Current_All_Cards, 0, CT_Invalid, ""},
    };
    for (const TakeCase& c : cases) {
        PlayingCards h = MakeHand(c.hand, c.wild);
        // Tables and cards go into one string, so a take that changed either of them would show in
        // the last check of the loop.
        const std::string before = DescribeTables(h) + " / " + ShowHand(h);
        CCard out[MAX_PLAY_CARDS];
        // A start value that is not a possible card count. A refused take must leave it as it is,
        // so callers can't rely on count being reset to 0 after CT_Invalid.
        int count = -7;
        const int type = (h.*c.op)(&count, out, c.arg);
        EXPECT_EQ(type, c.type) << c.name;
        // The cards are read only after the expected type came back. After an unexpected refusal
        // count would still be -7 and out unfilled.
        if (type == c.type && type != CT_Invalid) {
            EXPECT_EQ(ShowCards(out, count), c.cards) << c.name;
            // A second take gives the same cards.
            CCard again[MAX_PLAY_CARDS];
            int count2 = 0;
            EXPECT_EQ((h.*c.op)(&count2, again, c.arg), type) << c.name;
            EXPECT_EQ(ShowCards(again, count2), c.cards) << c.name;
        }
        // Tests the answer received, not the one expected, so count is also checked when a take
        // refuses unexpectedly.
        if (type == CT_Invalid) {
            EXPECT_EQ(count, -7) << c.name;
        }
        EXPECT_EQ(DescribeTables(h) + " / " + ShowHand(h), before) << c.name;
    }
}

TEST(PlayingCardsTakeTest, EveryTakeRefusesIndexesOutsideItsTable) {
    // A full hand of 20 cards with singles, a pair, triples, a bomb and both jokers, so the
    // refusals below don't come from an empty hand.
    PlayingCards h = MakeHand("3s 4s 5s 6s 7s 7h 7c 7d 9s 9h 10s 10h 10c Qs Kd Kh Kc Ks sj bj", 0);
    // Only takes whose argument is an index into a table are listed; takes by value have no table
    // end to check.
    const TakeOp ops[] = {
        &PlayingCards::Get_Single_Cards, &PlayingCards::Get_Double_Cards, &PlayingCards::Get_Three_Cards,
        &PlayingCards::Get_Three1_Cards, &PlayingCards::Get_Three2_Cards, &PlayingCards::Get_SingleS_Cards,
        &PlayingCards::Get_DoubleS_Cards, &PlayingCards::Get_ThreeS_Cards, &PlayingCards::Get_ThreeD1_Cards,
        &PlayingCards::Get_ThreeD2_Cards, &PlayingCards::Get_Bomb_Cards, &PlayingCards::Get_FourD_Cards,
        &PlayingCards::Get_FourTD_Cards,
    };
    CCard out[MAX_PLAY_CARDS];
    int count = 0;
    for (TakeOp op : ops) {
        // -1 lies just below a table, and 127 and -128 are the ends of a signed char. The low bits
        // of 1 << 20 are all zero, so an index narrowed to a char before the check would become 0
        // and could pass as the first entry.
        for (int index : {-1, 20, 127, -128, 1 << 20}) {
            EXPECT_EQ((h.*op)(&count, out, index), CT_Invalid) << index;
        }
        // Both output pointers are required: a null count and a null card buffer each give
        // CT_Invalid, here with the lowest valid index, 0.
        EXPECT_EQ((h.*op)(nullptr, out, 0), CT_Invalid);
        EXPECT_EQ((h.*op)(&count, nullptr, 0), CT_Invalid);
    }

    // A table count written from outside never lets a take read past the
    // table: entry 18 "of the singles" would be the exchange list's first
    // value, a card the hand holds.
    PlayingCards g = MakeHand("3s 5h 7c 9d Js Kh", 0);
    // The exchange list has to hold values first. If it were empty, a read past the singles table
    // might find no card of the hand and the refusals below would prove nothing.
    ASSERT_EQ(g.CanExchangeCardsIndex(1), 0);
    ASSERT_GT(g.tts_Exchange_num, 0);
    // With the counts at 127, a check against the count alone would let index 126 through, so only
    // a check against the table's capacity can refuse it.
    g.tts_One_num = g.tts_Two_num = g.tts_Three_num = g.tts_Bomb_num = 127;
    // Each take is paired with the capacity of the table its index counts in. Four with two
    // singles or two pairs is indexed by its bomb, hence kMaxBombs for both.
    const std::pair<TakeOp, int> capped[] = {
        {&PlayingCards::Get_Single_Cards, PlayingCards::kMaxSingles},
        {&PlayingCards::Get_Double_Cards, PlayingCards::kMaxPairs},
        {&PlayingCards::Get_Three_Cards, PlayingCards::kMaxThrees},
        {&PlayingCards::Get_Bomb_Cards, PlayingCards::kMaxBombs},
        {&PlayingCards::Get_FourD_Cards, PlayingCards::kMaxBombs},
        {&PlayingCards::Get_FourTD_Cards, PlayingCards::kMaxBombs},
    };
    for (const auto& [op, cap] : capped) {
        // cap is the first index behind the table, and 126 is the last one that the false count of
        // 127 would still admit.
        for (int index : {cap, cap + 1, 126}) {
            EXPECT_EQ((g.*op)(&count, out, index), CT_Invalid) << index;
        }
    }
}

// Get_TSArray_Cards takes a list of values instead of a table index. It looks up one card for each
// position and then judges the cards as a whole.
TEST(PlayingCardsTakeTest, ScriptedValueList) {
    PlayingCards h = MakeHand("3s 4s 5h 6s 7s 9d", 0);
    CCard out[MAX_PLAY_CARDS];
    int count = 0;
    int straight[] = {3, 4, 5, 6, 7};
    EXPECT_EQ(h.Get_TSArray_Cards(&count, out, 5, straight), CT_SingleS);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(ShowCards(out, count), "3s 4s 5h 6s 7s");

    // A value the hand lacks leaves its position empty and the list is no play.
    int missing[] = {8, 9};
    EXPECT_EQ(h.Get_TSArray_Cards(&count, out, 2, missing), CT_Invalid);
    // Here count is written although the answer is CT_Invalid: the list was worked through and
    // found to be no play. Refused arguments, tested at the end, leave count alone.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(out[0].value, 0);
    EXPECT_EQ(out[0].color, 0);
    EXPECT_EQ(ShowCards(out + 1, 1), "9d");
    // A play comes out in the card order.
    int unsorted[] = {7, 5, 3, 6, 4};
    EXPECT_EQ(h.Get_TSArray_Cards(&count, out, 5, unsorted), CT_SingleS);
    EXPECT_EQ(ShowCards(out, count), "3s 4s 5h 6s 7s");

    // Two of a value held once: the second position stays empty.
    int twice[] = {9, 9};
    EXPECT_EQ(h.Get_TSArray_Cards(&count, out, 2, twice), CT_Invalid);

    // The list length must be 1 to 20. The array holds five values, so a length of 21 has to be
    // refused before the list is read.
    count = -3;
    EXPECT_EQ(h.Get_TSArray_Cards(&count, out, 0, straight), CT_Invalid);
    EXPECT_EQ(h.Get_TSArray_Cards(&count, out, 21, straight), CT_Invalid);
    EXPECT_EQ(h.Get_TSArray_Cards(&count, out, 2, nullptr), CT_Invalid);
    EXPECT_EQ(count, -3);
}

// ---- Commits ----------------------------------------------------------------

TEST(PlayingCardsTakeTest, PlayCommitsAndRecords) {
    // Nine cards, so six are left after the triple and one after the straight. The counters are
    // checked after each play to show that they add up over the game.
    PlayingCards h = MakeHand("3s 4s 5h 6s 7s 9d 9h 9c Ks", 0);
    // The order differs from that of the hand: play finds its cards by colour and value, not by
    // position.
    std::vector<CCard> triple = ParseCards("9h 9c 9d");
    ASSERT_EQ(h.play(3, triple.data()), 0);
    EXPECT_EQ(h.m_nCardsCount, 6);
    EXPECT_EQ(ShowHand(h), "3s 4s 5h 6s 7s Ks");
    CCard last[MAX_PLAY_CARDS];
    EXPECT_EQ(h.CopyLastCards(last), 3);
    // Only the first character is compared, which leaves the order of the colours within the
    // triple open.
    EXPECT_EQ(ShowCards(last, 3).substr(0, 1), "9");
    EXPECT_EQ(h.m_ThreePlayed, 1);
    // Only the counter of the type just played moves; the straight counter stays 0 until the
    // straight is played.
    EXPECT_EQ(h.m_SingleShunPlayed, 0);
    // The unary plus promotes the field to int, so a failure prints a number even if the field is
    // char-sized.
    EXPECT_EQ(+h.m_PlayTimes, 1);
    // play also rebuilds the tables: the triple is gone from them without another SetCards.
    EXPECT_EQ(DescribeTables(h), "straight 3-4-5-6-7, single K");

    std::vector<CCard> straight = ParseCards("7s 3s 5h 4s 6s");
    ASSERT_EQ(h.play(5, straight.data()), 0);
    EXPECT_EQ(h.m_SingleShunPlayed, 1);
    EXPECT_EQ(h.CopyLastCards(last), 5);
    // The straight was passed as 7 3 5 4 6, but the record of the last play holds it in card
    // order.
    EXPECT_EQ(ShowCards(last, 5), "3s 4s 5h 6s 7s");
    EXPECT_EQ(+h.m_PlayTimes, 2);
    EXPECT_EQ(ShowHand(h), "Ks");
    EXPECT_EQ(+h.m_PlayNum, 1);
}

TEST(PlayingCardsTakeTest, BombsPlayedCountNaturalFoursAndTheRocket) {
    // hand and wild build the hand, play is the text of the cards to commit, and bombs is the
    // m_BombPlayed expected afterwards.
    struct Case {
        const char* hand;
        int wild;
        const char* play;
        int bombs;
    };
    // A 3 stays behind in each case, so no play empties the hand. The last two rows hold the same
    // cards: neither the wild bomb nor the plain triple counts.
    const Case cases[] = {
        {"3s bj sj", 0, "bj sj", 1},
        {"3s 5s 5h 5c 5d", 0, "5s 5h 5c 5d", 1},
        // A bomb completed by a wild card is not counted.
        {"3s 5s 5h 5c 9d", 9, "5s 5h 5c 9d", 0},
        {"3s 5s 5h 5c 9d", 0, "5s 5h 5c", 0},
    };
    for (const Case& c : cases) {
        PlayingCards h = MakeHand(c.hand, c.wild);
        std::vector<CCard> play = ParseCards(c.play);
        ASSERT_EQ(h.play(static_cast<int>(play.size()), play.data()), 0) << c.play;
        EXPECT_EQ(+h.m_BombPlayed, c.bombs) << c.play;
    }
}

// Both play and Will_play are all or nothing: one card that can't be found refuses the whole call
// before the hand, its tables or its records change.
TEST(PlayingCardsTakeTest, PlayOfCardsNotInTheHandLosesNothing) {
    // The hand holds 9d and 9h. Matching by value alone would accept "9s" and also "9d 9d", so the
    // colour must match and a card of the hand may serve only once.
    const char* bad[] = {
        "8s",           // value not held
        "9s",           // value held, other colour
        "3s 8s",        // one card there, one not: nothing is taken
        "9d 9d",        // the same card twice
        "9d m1001",     // a marker
    };
    for (const char* b : bad) {
        PlayingCards h = MakeHand("3s 4s 9d 9h Ks", 0);
        const std::string before = ShowHand(h) + " / " + DescribeTables(h);
        std::vector<CCard> play = ParseCards(b);
        EXPECT_EQ(h.play(static_cast<int>(play.size()), play.data()), -1) << b;
        EXPECT_EQ(ShowHand(h) + " / " + DescribeTables(h), before) << b;
        EXPECT_EQ(h.m_nCardsCount, 5) << b;
        EXPECT_EQ(+h.m_PlayTimes, 0) << b;
        EXPECT_EQ(h.m_LastCount, 0) << b;
        // The same hand goes on to Will_play, which also shows that the refused play left it
        // usable.
        EXPECT_EQ(h.Will_play(static_cast<int>(play.size()), play.data()), -1) << b;
        EXPECT_EQ(ShowHand(h) + " / " + DescribeTables(h), before) << b;
        EXPECT_EQ(h.m_WillCount, 0) << b;
    }
    PlayingCards h = MakeHand("3s 4s 9d 9h Ks", 0);
    // The hand does hold this 3, so the refusals below come from the count or the pointer, not
    // from the card. The array has one element, so a count of 21 must be refused before the cards
    // are read.
    CCard one[1] = {{CC_Spade, 3}};
    EXPECT_EQ(h.play(0, one), -1);
    EXPECT_EQ(h.play(21, one), -1);
    EXPECT_EQ(h.play(-1, one), -1);
    EXPECT_EQ(h.play(1, nullptr), -1);
    EXPECT_EQ(h.Will_play(21, one), -1);
    EXPECT_EQ(h.Will_play(-1, one), -1);
    EXPECT_EQ(h.m_nCardsCount, 5);
    // A hand whose count was corrupted is not played from.
    h.m_nCardsCount = 25;
    EXPECT_EQ(h.play(1, one), -1);
    EXPECT_EQ(h.Will_play(1, one), -1);
}

// ---- Tentative plays ------------------------------------------------------

TEST(PlayingCardsTakeTest, StackedTentativePlaysAndOneUndo) {
    // Fourteen cards: a straight, four 8s, two jacks, a king and both jokers. Taking the bomb
    // leaves 10, and the rocket then leaves 8.
    PlayingCards h = MakeHand("3s 4s 5s 6s 7s 8h 8c 8d 8s Jh Jd Ks sj bj", 0);
    const std::string hand = ShowHand(h);
    const std::string tables = DescribeTables(h);
    ASSERT_EQ(h.tts_Bomb_num, 1);

    CCard out[MAX_PLAY_CARDS];
    int n = 0;
    // The look-ahead works in two steps: a take copies the cards out, then Will_play removes them
    // and rebuilds the tables, so the next take sees the smaller hand.
    ASSERT_EQ(h.Get_Bomb_Cards(&n, out, 0), CT_Bomb);
    ASSERT_EQ(h.Will_play(n, out), 0);
    EXPECT_EQ(h.tts_Bomb_num, 0);  // the look-ahead's loops over bombs end
    EXPECT_EQ(h.m_nCardsCount, 10);
    ASSERT_EQ(h.Get_KingBomb_Cards(&n, out, 0), CT_KingBomb);
    ASSERT_EQ(h.Will_play(n, out), 0);
    EXPECT_EQ(h.m_WillCount, 6);
    EXPECT_EQ(DescribeTables(h), "straight 3-4-5-6-7, pair J, single K");

    CCard will[MAX_PLAY_CARDS];
    // Tentative cards are listed in the order they were played. Positions 0 to 3 are the four 8s,
    // so start 4 with count 2 reads the two jokers.
    EXPECT_EQ(h.GetWillPlayingCards(4, 2, will), 0);
    EXPECT_EQ(ShowCards(will, 2), "sj bj");

    // One undo reverses all stacked plays, not just the last: 8 cards in hand and 6 on the list
    // make 14 again. A caller can't step back one level at a time.
    EXPECT_EQ(h.Will_Un_play(), 0);
    EXPECT_EQ(h.m_WillCount, 0);
    EXPECT_EQ(ShowHand(h), hand);
    EXPECT_EQ(DescribeTables(h), tables);
    // With an empty list there is nothing to undo, which is answered with -1 and leaves the hand
    // as it is.
    EXPECT_EQ(h.Will_Un_play(), -1);
    EXPECT_EQ(ShowHand(h), hand);
}

TEST(PlayingCardsTakeTest, CommitDropsTheTentativeList) {
    // The tentative 3 does not return to the hand: after play has committed the king, neither card
    // is left. A look-ahead must therefore be undone before a real play if its cards are to be
    // kept.
    PlayingCards h = MakeHand("3s 4s 5s 9h Ks", 0);
    std::vector<CCard> a = ParseCards("3s");
    std::vector<CCard> b = ParseCards("Ks");
    ASSERT_EQ(h.Will_play(1, a.data()), 0);
    ASSERT_EQ(h.play(1, b.data()), 0);
    EXPECT_EQ(h.m_WillCount, 0);
    EXPECT_EQ(h.Will_Un_play(), -1);
    EXPECT_EQ(ShowHand(h), "4s 5s 9h");
}

TEST(PlayingCardsTakeTest, TentativeListNeverPassesTwenty) {
    PlayingCards h = MakeHand("3s 3h 3c 3d 4s 4h 4c 4d 5s 5h 5c 5d 6s 6h 6c 6d 7s 7h 7c 7d", 0);
    CCard cards[MAX_PLAY_CARDS];
    ASSERT_EQ(h.CopyCards(cards), 20);
    // Leaves 5 cards in the hand and 15 on the tentative list.
    ASSERT_EQ(h.Will_play(15, cards), 0);
    // The hand is dealt anew without an undo: the old tentative cards stay
    // listed, and the list has room for 5 more only.
    h.SetCards(20, cards);
    // 15 listed and 6 more would make 21, so the call is refused as a whole, although the hand
    // itself holds the cards.
    EXPECT_EQ(h.Will_play(6, cards), -1);
    EXPECT_EQ(h.m_WillCount, 15);
    EXPECT_EQ(h.m_nCardsCount, 20);
    // 15 and 5 fill the list to exactly 20, and the hand drops from 20 to 15.
    EXPECT_EQ(h.Will_play(5, cards), 0);
    EXPECT_EQ(h.m_WillCount, 20);
    // Putting 20 back into a hand of 15 would pass 20 cards: refused, nothing lost.
    EXPECT_EQ(h.Will_Un_play(), -1);
    EXPECT_EQ(h.m_WillCount, 20);
    EXPECT_EQ(h.m_nCardsCount, 15);
}

TEST(PlayingCardsTakeTest, UndoAfterTheHandWasReorderedStillRestoresTheCards) {
    PlayingCards h = MakeHand("3s 4s 9d 9h 9c Ks", 9);
    std::vector<CCard> a = ParseCards("4s");
    ASSERT_EQ(h.Will_play(1, a.data()), 0);
    // Someone writes the hand back in another order.
    CCard cards[MAX_PLAY_CARDS];
    const int n = h.CopyCards(cards);
    std::reverse(cards, cards + n);
    for (int i = 0; i < n; ++i) {
        // The fields are assigned one at a time because m_Cards is not aligned for CCard, so a
        // copy through CCard pointers or references to its elements is not possible here.
        h.m_Cards[i].color = cards[i].color;
        h.m_Cards[i].value = cards[i].value;
    }
    ASSERT_EQ(h.Will_Un_play(), 0);
    CCard back[MAX_PLAY_CARDS];
    ASSERT_EQ(h.CopyCards(back), 6);
    std::string got = ShowCards(back, 6);
    // These nine characters are the three plain cards, with the wild 9s sorted behind the king.
    // The order of the 9s among themselves is not compared, since the hand was reversed in
    // between.
    EXPECT_EQ(got.substr(0, 9), "3s 4s Ks ");
    EXPECT_EQ(DescribeTables(h), DescribeTables(MakeHand("3s 4s 9d 9h 9c Ks", 9)));
}

TEST(PlayingCardsTakeTest, RandomLookAheadGivesBackTheSameHand) {
    // The fixed seed makes each run deal the same hands, so a failing round can be repeated.
    std::mt19937 rng(777);
    std::vector<CCard> deck = Deck();
    for (int round = 0; round < 1500; ++round) {
        PlayingCards h;
        ASSERT_EQ(DealRandomHand(h, rng, deck, round), 0);
        // A full copy taken before the first tentative play, which everything is compared with
        // after the undo.
        const PlayingCards before = h;

        // One to three stacked tentative plays of random cards of the hand.
        std::vector<CCard> takenAll;
        const int stacks = 1 + static_cast<int>(rng() % 3);
        for (int s = 0; s < stacks && h.m_nCardsCount > 0; ++s) {
            CCard cards[MAX_PLAY_CARDS];
            const int n = h.CopyCards(cards);
            std::shuffle(cards, cards + n, rng);
            // k stays between 1 and the smaller of 6 and the cards held. From 17 cards, two plays
            // of 6 leave 5, so the third takes at most 5. The shuffle above makes the first k
            // cards of the copy a random choice.
            const int k = 1 + static_cast<int>(rng() % std::min(n, 6));
            ASSERT_EQ(h.Will_play(k, cards), 0);
            takenAll.insert(takenAll.end(), cards, cards + k);
        }
        ASSERT_EQ(h.m_WillCount, static_cast<int>(takenAll.size()));
        CCard will[MAX_PLAY_CARDS];
        ASSERT_EQ(h.GetWillPlayingCards(0, h.m_WillCount, will), 0);
        // Compares the order as well: the list must hold the cards of all stacked plays one after
        // another, just as they were passed in.
        ASSERT_EQ(ShowCards(will, h.m_WillCount), ShowCards(takenAll.data(), static_cast<int>(takenAll.size())));

        ASSERT_EQ(h.Will_Un_play(), 0);
        // The text has to match exactly, so the undo must restore the order of the cards and not
        // only the set.
        ASSERT_EQ(ShowHand(h), ShowHand(before));
        ASSERT_EQ(DescribeTables(h), DescribeTables(before));
        // The values worked out from the hand must come back too, since a look-ahead that shifted
        // them would alter later decisions.
        ASSERT_EQ(+h.m_PlayNum, +before.m_PlayNum);
        ASSERT_EQ(+h.m_CardsPower, +before.m_CardsPower);
    }
}

}  // namespace
