// The computer landlord's free lead: the rules for the end of the round, the
// walk down the families with its refusal of plays a farmer one play from
// going out beats, and the bomb and last steps.
#include <gtest/gtest.h>

#include "ai_test_table.h"

namespace {

using ai_test::HandBytes;

class LordLeadTest : public ai_test::LeadTest {};

TEST_F(LordLeadTest, LeadsByTheHands) {
    const struct {
        const char* why;
        const char* next;
        const char* pre;
        const char* lord;
        int type;
        const char* played;
    } cases[] = {
        // Unrelated singles only (the farmers' bombs keep the finishing plan out).
        {"four unrelated singles: the lowest", "3 3 3 3 5 6", "4 4 4 4 8", "7 9 J Q", CT_Single, "7"},
        {"two unrelated singles: the highest", "3 3 3 3 5 6", "4 4 4 4 8", "9 Q", CT_Single, "12"},
        // The pre farmer is one play from going out with a pair of 10s.
        {"pairs below the farmer's are refused", "3 3 3 3 6 7 9", "10 10", "5 5 8 8 Q Q 7 K", CT_Double, "12 12"},
        {"an equal pair is not refused", "3 3 3 3 6 7 9", "10 10", "5 5 10 10 K", CT_Double, "10 10"},
        {"every pair refused: on to the straights", "3 3 3 3 6 7 9", "10 10", "5 5 8 8 10 J Q K A", CT_SingleS,
         "10 11 12 13 14"},
        // A farmer with one card and more bombs on the farmers' side.
        {"a farmer with one card: the first combination", "3 3 3 3 5 6", "9", "4 4 4 7 K", CT_Three1, "4 4 4 7"},
        {"unrelated singles: the first at least as high as his card", "3 3 3 3 5 6", "9", "4 7 10 K", CT_Single,
         "10"},
        {"that card is the landlord's highest: his lowest", "3 3 3 3 5 6", "Q", "4 7 K", CT_Single, "4"},
        // Two cards against a pre farmer with two unrelated cards.
        {"5 and Q against 8 and K: the 5", "3 4 6 7 9 10 J", "8 K", "5 Q", CT_Single, "5"},
        {"5 and A against 8 and K: the A", "3 4 6 7 9 10 J", "8 K", "5 A", CT_Single, "14"},
        // No bombs on either side: the finishing plan is asked before the walk
        // (which would lead the 3).
        {"bomb parity: the finishing plan's safe pair", "4 5 6", "7 8 9", "3 K K", CT_Double, "13 13"},
        {"a farmer's bomb: no plan, the lowest single", "4 4 4 4 5 6", "7 8 9", "3 K K", CT_Single, "3"},
        {"a hand that goes out", "4 4 4 4 5 6", "7 8 9", "3 3 3 K K", CT_Three2, "3 3 3 13 13"},
        {"only bombs: bomb entry 0", "4 5 6", "7 8 9", "3 3 3 3 J J J J", CT_Bomb, "3 3 3 3"},
    };
    for (const auto& c : cases) {
        table.Deal(c.next, c.pre, c.lord);
        table.FreeTable();
        const HandBytes before(table);
        count = 0;
        const int r = table.CardsPrompt(&count, out, 2);
        EXPECT_EQ(r, c.type) << c.why;
        EXPECT_EQ(Played(), c.played) << c.why;
        EXPECT_EQ(HandBytes::Changed(before, table, false), "") << c.why;
    }
}

TEST_F(LordLeadTest, OnlyTheLandlordOnAFreeTable) {
    table.Deal("3 4 5", "7 8 9", "5 Q");
    table.OnTable("4");
    EXPECT_EQ(table.CardsPrompt_loard(&count, out, 2), CT_Invalid);
    EXPECT_EQ(table.CardsPrompt_loard_onecard(&count, out, 2), CT_Invalid);
    table.FreeTable();
    for (int farmer : {0, 1}) {
        EXPECT_EQ(table.CardsPrompt_loard(&count, out, farmer), CT_Invalid);
        EXPECT_EQ(table.CardsPrompt_loard_onecard(&count, out, farmer), CT_Invalid);
    }
    EXPECT_EQ(table.CardsPrompt_loard(nullptr, out, 2), CT_Invalid);
    EXPECT_EQ(table.CardsPrompt_loard(&count, out, 2), CT_Single);
}

}  // namespace
