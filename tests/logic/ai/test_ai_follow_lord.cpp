// The landlord's follow: going out, the thresholds of its search by table
// type, its closing rules with bombs, and letting the pre farmer's play pass.
#include <gtest/gtest.h>

#include "ai_follow_position.h"

namespace {

using ai_test::Answer;
using ai_test::HandBytes;
using ai_test::LayOut;
using ai_test::Position;
using ai_test::Table;

// The landlord at seat 2.
using LordFollowTest = ai_test::LeadTest;

struct LordCase {
    Position p;
    const char* played;  // the landlord's answer, "" a pass
};

template <std::size_t N>
void Check(Table& table, const LordCase (&cases)[N], int wild = 0) {
    for (const LordCase& c : cases) {
        table.m_current_laiziValue = wild;
        LayOut(table, c.p);
        const HandBytes before(table);
        EXPECT_EQ(Answer(table, &CGame::AutoGetNormalCards_Gen, 2), c.played) << c.p.why;
        EXPECT_EQ(HandBytes::Changed(before, table, false), "") << c.p.why;
    }
}

TEST_F(LordFollowTest, SearchByTableTypeAgainstTheFarmersFinishingPlays) {
    static const LordCase cases[] = {
        {{"its lowest single above the table", "6 6 9 9 J J", "4 4 7 7 8 8", "4 9 K", "5", 0}, "9"},
        {{"a farmer down to a queen: its own single must pass the queen", "6 6 9 9 J J", "Q", "4 J K 8 8", "5", 0},
         "13"},
        {{"cards broken out of a pair need only beat the table", "6 6 9 9 J J", "Q", "4 J 8 8 A A", "5", 0}, "8"},
        {{"an odd 2 before the jokers", "6 6 9 9 J J", "4 4 7 7 8 8", "3 3 2 s", "A", 0}, "15"},
        {{"with the rocket, a farmer armed: the big joker (no odd 2)", "6 6 6 6 J", "4 4 7 7 8 8", "3 3 s B", "A", 0},
         "17"},
        {{"with the rocket, farmers unarmed and a finishing plan: the closing rules' rocket", "6 6 9 9 J J",
          "4 4 7 7 8 8", "3 3 s B", "A", 0},
         "16 17"},
        {{"the small joker without the rocket", "6 6 9 9 J J", "4 4 7 7 8 8", "3 3 2 2 s", "A", 0}, "16"},
        {{"the top of a straight of six", "6 6 9 9 J J", "4 4 7 7 8 8", "3 4 5 6 7 8", "6", 0}, "8"},
        {{"a pair of 2s only above the threshold: against kings", "6 6 9 9 J", "4 4 7 7 8", "2 2 5 6", "K K", 0},
         "15 15"},
        {{"a triple above the table", "6 6 9 9 J", "4 4 7 8 10", "Q Q Q 3 5", "10 10 10", 0}, "12 12 12"},
        {{"triple with a single from a plane's lowest triple", "6 6 9 9 J", "4 4 7 8 10", "8 8 8 9 9 9 3 5",
          "6 6 6 4", 0},
         "3 8 8 8"},
        {{"a straight of the table's length only", "6 6 9 9 J", "4 4 7 8 10", "3 4 5 6 7 8 9", "3 4 5 6 7", 0}, ""},
        {{"the straight of the same length above", "6 6 9 9 J", "4 4 7 8 10", "4 5 6 7 8 K", "3 4 5 6 7", 0},
         "4 5 6 7 8"},
        // The plane table values a plane with wings over all its triples
        // (3 4: 7021 against 7012), while the play is valued by its lowest
        // triple (7009): no answer rather than a play the table refuses.
        {{"a plane with wings above only by its table value: no answer", "6 6 9 9 J", "4 4 7 8 10",
          "3 3 3 4 4 4 7 8", "4 4 4 5 5 5 9 10", 0},
         ""},
    };
    Check(table, cases);
}

TEST_F(LordFollowTest, GoingOutAndTheClosingBombs) {
    static const LordCase cases[] = {
        {{"the whole hand beats the table: out at once", "6 6 9 9 J", "4 4 7 8 10", "K K K 3", "6 6 6 4", 0},
         "3 13 13 13"},
        {{"a bomb on the table, farmers unarmed, the plan works: the first bomb above", "6 7 8 10 J", "4 4 7 Q K",
          "9 9 9 9 3", "5 5 5 5", 0},
         "9 9 9 9"},
        {{"the same with only a weaker bomb: the rocket", "6 7 8 10 J", "4 4 7 Q K", "4 4 4 4 s B 3", "5 5 5 5", 0},
         "16 17"},
        {{"a farmer holds a bomb: the bomb when bombing is allowed and the hand needs few plays", "6 7 8 10 J",
          "7 7 7 7 J Q K", "9 9 9 9 3 4 5 6 7", "5 5 5 5", 0},
         "9 9 9 9"},
        {{"the same with a hand of one four with two: it keeps the bomb", "6 7 8 10 J", "7 7 7 7 J Q K",
          "9 9 9 9 3 3", "5 5 5 5", 0},
         ""},
    };
    Check(table, cases);
}

TEST_F(LordFollowTest, LettingThePreFarmersSmallPlayPass) {
    static const LordCase cases[] = {
        {{"a single jack above the 10: it follows normally", "6 6 7 7", "3 4 6 8 8 J J Q Q", "5 7 9 J A A", "10", 1},
         "11"},
        {{"no low single above the 10 and the stronger leftovers: it passes", "6 6 7 7", "3 4 6 8 8 J J Q Q",
          "5 7 9 A A", "10", 1},
         ""},
        {{"the same play by the next farmer: it follows", "3 4 6 8 8 J J Q Q", "6 6 7 7", "5 7 9 A A", "10", 0},
         "14"},
        // More spare singles of the landlord than the pre farmer holds: the
        // opening comparison reads the pre farmer's singles at (its single
        // count - spare), here 2 - 4. Out of range, that comparison is false
        // and the landlord follows instead of passing on a stray byte.
        {{"an index below the pre farmer's singles makes the test false", "6 6 7 7", "3 6 8 8 J J Q Q",
          "4 6 8 9 K K", "10", 1},
         "13"},
    };
    Check(table, cases);
}

}  // namespace
