// The finishing plans of the farmers and of the landlord: which play of the
// planned sequence is led, when the plan gives up, and the farmers' flag that
// tells the partner to hold back.
#include <gtest/gtest.h>

#include "ai_test_table.h"

namespace {

using ai_test::HandBytes;

class PlanTest : public ai_test::LeadTest {};

// A farmer's plan on a free lead (value 0), seat 0, partner seat 1.
TEST_F(PlanTest, FarmersPlanLeadsAndSetsThePartnersFlag) {
    const struct {
        const char* why;
        const char* farmer;
        const char* lord;
        int partnerFlagBefore;
        int answer;
        const char* played;  // values, "" when -1
        int partnerFlagAfter;
    } cases[] = {
        {"one unsafe single: the safe pair straight first", "3 3 4 4 5 5 K", "A 7 8", 0, CT_DoubleS,
         "3 3 4 4 5 5", 1},
        {"every play safe: play 0", "3 3 4 4 5 5 K", "Q 7 8", 0, CT_DoubleS, "3 3 4 4 5 5", 1},
        {"four unsafe singles: no plan, the flag untouched", "3 5 7 9", "A 2 4", 1, CT_Invalid, "", 1},
        {"two unsafe plays whose types no safe play shares: the flag cleared", "3 4 5 6 7 9 10 10", "J J A",
         1, CT_Invalid, "", 0},
        {"two unsafe singles, two safe plays: the 2 is kept back, the other safe play led",
         "3 3 4 4 5 5 8 9 2", "A K Q", 0, CT_DoubleS, "3 3 4 4 5 5", 1},
        {"two unsafe singles and one safe: the unsafe single is led, the 2 wins the lead back", "6 7 2",
         "A K Q", 0, CT_Single, "6", 1},
        {"the same, but the landlord has a 2 too and few singles: the partner is not held back", "6 7 2",
         "2 2 K", 1, CT_Single, "6", 0},
        {"three unsafe singles and two safe that pair with the same one: no plan",
         "3 3 4 4 5 5 8 9 10 2 B", "A K Q", 1, CT_Invalid, "", 0},
    };
    for (const auto& c : cases) {
        table.Deal(c.farmer, "6 7 J", c.lord);
        table.FreeTable();
        table.pCenterCards->m_PartnerShowHand = static_cast<signed char>(c.partnerFlagBefore);
        const HandBytes before(table);
        count = 0;
        const int r = table.CardsPrompt_preand_next_Patch1(&count, out, 0, 0);
        EXPECT_EQ(r, c.answer) << c.why;
        if (r != CT_Invalid) {
            EXPECT_EQ(Played(), c.played) << c.why;
        }
        EXPECT_EQ(+table.pCenterCards->m_PartnerShowHand, c.partnerFlagAfter) << c.why;
        EXPECT_EQ(HandBytes::Changed(before, table, true), "") << c.why;
    }
}

TEST_F(PlanTest, FarmersPlanEntryTests) {
    table.Deal("3 3 4 4 5 5 K", "8 9 10", "A 7 8");
    // Value 0 with a play on the table, a value on a free table, the landlord.
    table.OnTable("6");
    EXPECT_EQ(table.CardsPrompt_preand_next_Patch1(&count, out, 0, 0), CT_Invalid);
    table.FreeTable();
    EXPECT_EQ(table.CardsPrompt_preand_next_Patch1(&count, out, 0, 1), CT_Invalid);
    EXPECT_EQ(table.CardsPrompt_preand_next_Patch1(&count, out, 2, 0), CT_Invalid);
    EXPECT_EQ(table.CardsPrompt_preand_next_Patch1(&count, out, 5, 0), CT_Invalid);
    EXPECT_EQ(table.CardsPrompt_preand_next_Patch1(nullptr, out, 0, 0), CT_Invalid);

    // Asked to beat the table above a value no play of the seat beats: -1 at
    // once, the partner's flag untouched.
    table.Deal("3 4 5", "8 9 10", "A 7 8");
    table.OnTable("K");
    table.pCenterCards->m_PartnerShowHand = 1;
    EXPECT_EQ(table.CardsPrompt_preand_next_Patch1(&count, out, 0, table.m_currentPlayCardsValue), CT_Invalid);
    EXPECT_EQ(+table.pCenterCards->m_PartnerShowHand, 1);

    // A first play that beats the table, then the rest: both safe, play 0.
    table.Deal("3 4 5 6 7 2", "8 9 10", "A 7 8");
    table.OnTable("K");
    const HandBytes before(table);
    ASSERT_EQ(table.CardsPrompt_preand_next_Patch1(&count, out, 0, table.m_currentPlayCardsValue), CT_Single);
    EXPECT_EQ(Played(), "15");
    EXPECT_EQ(HandBytes::Changed(before, table, true), "");

    // Value 1 while following: the plan is made from the whole hand, a lead.
    ASSERT_EQ(table.CardsPrompt_preand_next_Patch1(&count, out, 0, 1), CT_SingleS);
    EXPECT_EQ(Played(), "3 4 5 6 7");
}

TEST_F(PlanTest, LandlordsPlanWatchesBothFarmersAndWritesNoFlag) {
    const struct {
        const char* why;
        const char* next;
        const char* pre;
        const char* lord;
        int answer;
        const char* played;
    } cases[] = {
        {"the K is beaten by the pre farmer only: the pair straight first", "7 8 9", "A 4 6", "3 3 4 4 5 5 K",
         CT_DoubleS, "3 3 4 4 5 5"},
        {"a whole hand of one play", "7 8 9", "A 4 6", "3 4 5 6 7", CT_SingleS, "3 4 5 6 7"},
        {"four unsafe singles", "2 2 2", "A", "3 5 7 9", CT_Invalid, ""},
        // Two unsafe pairs and one safe: the landlord leads the first unsafe
        // pair unless a farmer's whole hand is a pair above it.
        {"a farmer's whole hand is a higher pair", "8 8", "J Q K", "3 3 5 5 2 2", CT_Invalid, ""},
        {"no farmer's whole hand is a pair", "8 8 9", "J Q K", "3 3 5 5 2 2", CT_Double, "3 3"},
    };
    for (const auto& c : cases) {
        table.Deal(c.next, c.pre, c.lord);
        table.FreeTable();
        table.pLeftCards->m_PartnerShowHand = 1;
        table.pCenterCards->m_PartnerShowHand = 1;
        const HandBytes before(table);
        count = 0;
        const int r = table.CardsPrompt_loard_Patch1(&count, out, 2, 0);
        EXPECT_EQ(r, c.answer) << c.why;
        if (r != CT_Invalid) {
            EXPECT_EQ(Played(), c.played) << c.why;
        }
        EXPECT_EQ(HandBytes::Changed(before, table, false), "") << c.why << ": the landlord writes no flag";
    }
    EXPECT_EQ(table.CardsPrompt_loard_Patch1(&count, out, 0, 0), CT_Invalid) << "a farmer";

    // Following with a value: the first play beats the table; when nothing
    // does, the plan starts from the whole hand all the same.
    table.Deal("7 8 9", "A 4 6", "3 4 5 6 7 2");
    table.OnTable("K");
    ASSERT_EQ(table.CardsPrompt_loard_Patch1(&count, out, 2, table.m_currentPlayCardsValue), CT_Single);
    EXPECT_EQ(Played(), "15");
    table.OnTable("s");
    ASSERT_EQ(table.CardsPrompt_loard_Patch1(&count, out, 2, table.m_currentPlayCardsValue), CT_SingleS);
}

}  // namespace
