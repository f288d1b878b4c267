// The computer farmers' free leads: the next farmer (right after the
// landlord) and the pre farmer (right before him), their rules for the end of
// the round, the memo, the partner's flag and the walk down the families.
#include <gtest/gtest.h>

#include "ai_test_table.h"

namespace {

using ai_test::HandBytes;

constexpr int kNext = 0;  // with the landlord at seat 2
constexpr int kPre = 1;
constexpr int kLord = 2;

class FarmerLeadTest : public ai_test::LeadTest {
protected:
    // The seat's lead by the lead dispatch (the special cases before it are
    // not asked), checked to change no card.
    int Lead(int seat) {
        table.FreeTable();
        const HandBytes before(table);
        count = 0;
        const int r = table.CardsPrompt(&count, out, seat);
        EXPECT_EQ(HandBytes::Changed(before, table, true), "");
        return r;
    }
};

TEST_F(FarmerLeadTest, LeadsByTheHands) {
    const struct {
        const char* why;
        const char* next;
        const char* pre;
        const char* lord;
        int seat;
        int type;
        const char* played;
    } cases[] = {
        // The partner is one play from going out with a pair of 10s and the
        // landlord has no bomb and no pair above it.
        {"pre: a pair below the partner's", "10 10", "5 5 9 9 K", "3 4 8 J", kPre, CT_Double, "5 5"},
        {"pre: a bomb first", "10 10", "5 5 7 7 7 7 K", "3 4 8 J", kPre, CT_Bomb, "7 7 7 7"},
        {"pre: above the landlord's own pair", "10 10", "5 5 9 9 K", "6 6", kPre, CT_Double, "9 9"},
        // The partner holds one card, a 9, and the landlord has no bomb.
        {"next: the bomb of 4s first", "4 4 4 4 6 K A", "9", "3 5 J Q", kNext, CT_Bomb, "4 4 4 4"},
        {"next: then the 6", "6 K A", "9", "3 5 J Q", kNext, CT_Single, "6"},
        // The partner is one play from going out with a pair of jacks.
        {"next: a bomb above the landlord's first", "5 5 7 7 7 7 K", "J J", "3 3 3 3 8 9 Q", kNext, CT_Bomb,
         "7 7 7 7"},
        {"next: the rocket first", "5 5 K s B", "J J", "3 3 3 3 8 9 Q", kNext, CT_KingBomb, "16 17"},
        {"next: then the 5s", "5 5 K", "J J", "3 3 3 3 8 9 Q", kNext, CT_Double, "5 5"},
        // The landlord's whole hand is a pair of 8s; the next farmer's plan
        // fails (the landlord's hand is a pair), the walk starts at its pairs.
        {"next: the first pair of 8s or higher", "4 4 5 7 9 J J", "3 3 6 6 K", "8 8", kNext,
         CT_Double, "11 11"},
        {"next: pair entry 0 when the partner leads a pair of 8s or higher", "4 4 5 7 9 J J", "3 9 9", "8 8", kNext,
         CT_Double, "4 4"},
        // The pre farmer's plan fails (three unsafe singles, one safe play)
        // and its lowest card starts its only straight.
        {"pre: a straight against a landlord who is no one play", "4 6 A A 2", "3 4 5 6 7 9 J Q",
         "8 8 9 10 J K", kPre, CT_SingleS, "3 4 5 6 7"},
        {"pre: its one straight against the landlord's last straight: the guard looks from the second "
         "straight on and leads none; the lowest card instead",
         "4 6 A A 2", "3 4 5 6 7 9 J Q", "8 9 10 J Q K", kPre, CT_Single, "3"},
        // Against a landlord with one card or two that make no play together
        // the rules for the end of the round always lead.
        {"next against one card: the highest single", "3 5 7 9 J", "4 6 8 10 Q", "K", kNext, CT_Single, "11"},
        {"pre against one card: the highest single", "4 6 8 10 Q", "3 5 7 9 J", "K", kPre, CT_Single, "11"},
        {"next against two cards: a combination first", "3 3 3 7 9", "4 6 8 10 Q", "K A", kNext, CT_Three1,
         "3 3 3 7"},
        {"two cards below the landlord's second: the lower", "3 5", "4 6 8 10 Q", "K A", kNext, CT_Single, "3"},
        {"a hand that goes out", "3 4 5 6 7", "4 6 8 10 Q", "K A", kNext, CT_SingleS, "3 4 5 6 7"},
    };
    for (const auto& c : cases) {
        table.Deal(c.next, c.pre, c.lord);
        EXPECT_EQ(Lead(c.seat), c.type) << c.why;
        EXPECT_EQ(Played(), c.played) << c.why;
    }
}

TEST_F(FarmerLeadTest, TheMemoIsLedWhenTheHandMeetsItAndDroppedEitherWay) {
    const struct {
        const char* why;
        int seat;
        int memoType, memoCount, memoValue;
        int type;
        const char* played;
    } cases[] = {
        {"pre: above the memo's value", kPre, CT_Double, 2, CGame_Base::CarculateCardsValue2(CT_Double, 2, 6),
         CT_Double, "8 8"},
        {"pre: nothing above it, the rules go on", kPre, CT_Double, 2, CGame_Base::CarculateCardsValue2(CT_Double, 2, 9),
         CT_Double, "4 4"},
        {"next: any play of the type and count", kNext, CT_Double, 2, CGame_Base::CarculateCardsValue2(CT_Double, 2, 9),
         CT_Double, "4 4"},
        {"a memo of a type the hand cannot make", kNext, CT_SingleS, 5, 0, CT_Double, "4 4"},
    };
    for (const auto& c : cases) {
        // The landlord's bomb keeps the finishing plan out.
        table.Deal("4 4 8 8 K", "4 4 8 8 K", "3 3 3 3 J Q");
        PlayingCards* hand = table.GetUserClassForFlags(c.seat);
        hand->m_MemoType = static_cast<signed char>(c.memoType);
        hand->m_MemoCount = static_cast<signed char>(c.memoCount);
        hand->m_MemoValue = c.memoValue;
        EXPECT_EQ(Lead(c.seat), c.type) << c.why;
        EXPECT_EQ(Played(), c.played) << c.why;
        EXPECT_EQ(hand->m_MemoType, -1) << c.why;
        EXPECT_EQ(hand->m_MemoCount, 0) << c.why;
        EXPECT_EQ(+hand->m_MemoValue, 0) << c.why;
    }
}

TEST_F(FarmerLeadTest, APartnerFinishingHoldsTheSeatBack) {
    // The landlord holds a bomb and many cards: without the flag the walk
    // leads the lowest single.
    table.Deal("3 5 5 9 J", "4 6 8 10 Q", "7 7 7 7 K A 2");
    ASSERT_EQ(Lead(kNext), CT_Single);
    EXPECT_EQ(Played(), "3");
    // With the partner finishing the decision list gives no lead; the last
    // rules for the end of the round apply instead: a combination first.
    table.pLeftCards->m_PartnerShowHand = 1;
    ASSERT_EQ(Lead(kNext), CT_Double);
    EXPECT_EQ(Played(), "5 5");
    table.Deal("3 9 J", "4 6 8 10 Q", "7 7 7 7 K A 2");
    table.pLeftCards->m_PartnerShowHand = 1;
    ASSERT_EQ(Lead(kNext), CT_Single);
    EXPECT_EQ(Played(), "11");  // the highest single
}

// The next farmer asks what its partner would lead: a trial run of the pre
// farmer's rule, whose effects on the notes stand, while no card moves.
TEST_F(FarmerLeadTest, TheNextFarmerAsksThePartnersLead) {
    table.Deal("4 4 5 7 9 J J", "3 3 6 6 K", "8 8");
    table.pCenterCards->m_MemoType = CT_Single;
    table.pCenterCards->m_MemoCount = 1;
    ASSERT_EQ(Lead(kNext), CT_Double);
    EXPECT_EQ(Played(), "11 11");  // the partner would lead a single, no pair
    EXPECT_EQ(table.pCenterCards->m_MemoType, -1) << "the trial ran the partner's memo step";
}

TEST_F(FarmerLeadTest, OnlyItsOwnSeatOnAFreeTable) {
    table.Deal("3 4 5 9", "7 8 10 J", "5 Q K");
    table.OnTable("4");
    using Rule = int (CGame::*)(int*, CCard*, int);
    const Rule rules[] = {&CGame::CardsPrompt_normal_next, &CGame::CardsPrompt_normal_next_onecard,
                          &CGame::CardsPrompt_normal_pre, &CGame::CardsPrompt_normal_pre_onecard};
    for (Rule rule : rules) EXPECT_EQ((table.*rule)(&count, out, kNext), CT_Invalid);
    table.FreeTable();
    EXPECT_EQ(table.CardsPrompt_normal_next(&count, out, kPre), CT_Invalid);
    EXPECT_EQ(table.CardsPrompt_normal_next(&count, out, kLord), CT_Invalid);
    EXPECT_EQ(table.CardsPrompt_normal_pre(&count, out, kNext), CT_Invalid);
    EXPECT_EQ(table.CardsPrompt_normal_pre(&count, out, kLord), CT_Invalid);
    EXPECT_EQ(table.CardsPrompt_normal_pre(&count, nullptr, kPre), CT_Invalid);
    table.m_nCurrentLord = -1;
    EXPECT_EQ(table.CardsPrompt_normal_next(&count, out, kNext), CT_Invalid);
}

}  // namespace
