// The computer players' entry points: the move dispatch (rocket on the table,
// scripted computer, leading and following with the rules built so far), the
// lead classification, the stronger-bomb search and the call/grab decision.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "table/game.h"
#include "ai_test_table.h"

namespace {

using card_text::Cards;
using card_text::SameCards;
using ai_test::Table;

class AiTest : public ::testing::Test {
protected:
    void SetUp() override { PinClock(1767225600); }
    void TearDown() override { UnpinClock(); }
    Table table;
    int count = 0;
    CCard out[MAX_PLAY_CARDS] = {};
};

// ---- Move dispatch ---------------------------------------------------------------

TEST_F(AiTest, NothingAnswersTheRocketAndTheHintStartsOver) {
    table.Set(0, "s B 3 3 3 3 2 2");
    table.m_currentPlayCardsType = CT_KingBomb;
    table.m_currentPlayCardsCount = 2;
    table.m_currentPlayCardsValue = 10001;
    table.m_PromptValue = 7;
    table.m_PromptType = 5;
    EXPECT_EQ(table.AutoGetCards(0, CT_KingBomb, &count, out), CT_Invalid);
    EXPECT_EQ(table.m_PromptValue, 0);
    EXPECT_EQ(table.m_PromptType, CT_Single);
}

// The landlord's whole hand is one bomb and each farmer's first combination
// is a triple with a pair: the farmers' guard names a family no lead list has
// a block for, the farmers hold no bomb, so no role rule leads.
TEST_F(AiTest, AFreeLeadThatNoRoleRuleAnswersIsTheLowestCard) {
    table.Set(2, "7 7 7 7");
    const struct {
        int seat;
        const char* hand;
        int lowest;
    } cases[] = {
        {0, "4 4 4 9 9 K", 4},  // out of the triple
        {1, "5 5 5 10 10 Q", 5},
    };
    table.Set(0, cases[0].hand);
    table.Set(1, cases[1].hand);
    for (const auto& c : cases) {
        ASSERT_EQ(table.CardsPrompt_type(c.seat), CT_Three2) << c.hand;
        const std::vector<CCard> before = table.HandCards(c.seat);
        table.FreeTable();
        count = 0;
        ASSERT_EQ(table.AutoGetCards(c.seat, -1, &count, out), CT_Single) << c.hand;
        EXPECT_EQ(count, 1);
        EXPECT_EQ(out[0].value, c.lowest) << c.hand;
        EXPECT_TRUE(SameCards(table.HandCards(c.seat), before)) << "a decision changed the hand";
    }
}

TEST_F(AiTest, FollowingIsAnsweredByTheSeatsRoleAndLeavesTheTable) {
    // Landlord seat 2: its own follow answers; the table's value is kept.
    table.Set(0, "3 3 4 4");
    table.Set(1, "3 3 4 4 7 7");
    table.Set(2, "4 9 K");
    table.m_currentPlayCardsType = CT_Single;
    table.m_currentPlayCardsCount = 1;
    table.m_currentPlayCardsValue = 5;
    ASSERT_EQ(table.AutoGetCards(2, CT_Single, &count, out), CT_Single);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(out[0].value, 9);
    EXPECT_EQ(table.m_currentPlayCardsValue, 5);
    // A seat that cannot beat the play passes.
    EXPECT_EQ(table.AutoGetCards(0, CT_Single, &count, out), CT_Invalid);
}

TEST_F(AiTest, TheScriptedComputerWithAPlanThatDoesNotFitPassesUntilItLeads) {
    char plan[] = "3,3,;";
    table.Set(0, "5 6 7 9 J");
    table.Set(2, "5 6 7 9 J");
    table.m_TSWhoLord = 0;
    table.m_pTSOutCard = plan;
    table.OnTable("4");
    // Following, the plan holds it back although its hand could beat the 4.
    EXPECT_EQ(table.AutoGetCards(0, CT_Single, &count, out), CT_Invalid);
    EXPECT_EQ(table.m_pTSOutCard, plan);
    // On a free lead the plan has nothing to play: it is dropped and the seat
    // leads by the normal rules.
    table.FreeTable();
    EXPECT_EQ(table.AutoGetCards(0, -1, &count, out), CT_Single);
    EXPECT_EQ(table.m_pTSOutCard, nullptr);
}

TEST_F(AiTest, BadArgumentsArePasses) {
    table.Set(0, "5 6 7");
    EXPECT_EQ(table.AutoGetCards(3, -1, &count, out), CT_Invalid);
    EXPECT_EQ(table.AutoGetCards(-1, -1, &count, out), CT_Invalid);
    EXPECT_EQ(table.AutoGetCards(0, -1, nullptr, out), CT_Invalid);
    EXPECT_EQ(table.AutoGetCards(0, -1, &count, nullptr), CT_Invalid);
    EXPECT_EQ(table.CardsPrompt(&count, out, 4), CT_Invalid);
    table.Set(1, "");
    EXPECT_EQ(table.CardsPrompt(&count, out, 1), CT_Invalid);  // an empty hand has no lead
}

// ---- Lowest-card family ---------------------------------------------------------

TEST_F(AiTest, LowestCardFamily) {
    const struct {
        const char* why;
        const char* lord;    // the landlord's hand (seat 2)
        int seat;
        const char* hand;
        int family;
    } cases[] = {
        {"bombs skipped, the K decides", "3 4", 2, "5 5 5 5 K", 1},
        {"only bombs and the rocket", "3 4", 2, "3 3 3 3 s B", 10},
        {"every value is a bomb's", "3 4", 0, "7 7 7 7 9 9 9 9", 10},
        {"a pair", "3 4", 0, "6 6 9 J K", 2},
        {"listed nowhere", "3 4", 2, "2 s", -1},
        {"landlord is one pair, farmer's first entry a pair: guard stands back", "8 8", 0, "3 3 6 9 J", 2},
        {"landlord is one pair, farmer holds a bare triple", "8 8", 0, "4 4 4", 3},
        {"landlord is one pair, farmer holds a plane with single wings", "8 8", 1, "3 3 3 4 4 4 9 J", 8},
        {"the landlord's hand is not one play: no guard", "8 9", 0, "4 4 4", 3},
        {"the landlord himself is never guarded", "8 8", 2, "8 8", 2},
    };
    for (const auto& c : cases) {
        table.Set(2, c.lord);
        table.Set(c.seat, c.hand);
        EXPECT_EQ(table.CardsPrompt_type(c.seat), c.family) << c.why;
    }
}

// ---- Stronger bomb with a play set aside -----------------------------------------

TEST_F(AiTest, StrongerBombOnceAPlayIsSetAside) {
    const int bomb5 = CGame_Base::CarculateBombCardsValue(5, 0, 0);
    const struct {
        const char* why;
        const char* hand;
        const char* planned;
        int value;
        int answer;
        int bombValue;  // value of the bomb offered
    } cases[] = {
        {"a bomb above the value", "5 5 5 5 K J", "K", 0, CT_Bomb, 5},
        {"only an equal bomb", "5 5 5 5 K J", "K", bomb5, CT_Invalid, 0},
        {"just above", "5 5 5 5 K J", "K", bomb5 - 1, CT_Bomb, 5},
        {"the planned play holds the only bomb", "5 5 5 5 K J", "5 5 5 5 K J", 0, CT_Invalid, 0},
        {"the planned play holds one bomb, the other is offered", "5 5 5 5 9 9 9 9 K", "5 5 5 5 K", 0, CT_Bomb, 9},
        {"no bomb at all", "5 5 5 K J", "K", 0, CT_Invalid, 0},
    };
    for (const auto& c : cases) {
        table.Set(0, c.hand);
        const std::vector<CCard> before = table.HandCards(0);
        std::vector<CCard> planned = Cards(c.planned);
        CCard cards[MAX_PLAY_CARDS] = {};
        for (std::size_t i = 0; i < planned.size(); ++i) cards[i] = planned[i];
        int n = static_cast<int>(planned.size());
        ASSERT_EQ(table.CheckCardsInBomb(&n, cards, 0, c.value), c.answer) << c.why;
        if (c.answer == CT_Bomb) {
            EXPECT_EQ(n, 4) << c.why;
            for (int i = 0; i < 4; ++i) EXPECT_EQ(cards[i].value, c.bombValue) << c.why;
        }
        EXPECT_TRUE(SameCards(table.HandCards(0), before)) << c.why;
    }
}

// ---- Call or grab ----------------------------------------------------------------

TEST_F(AiTest, CallOrGrabByTheHand) {
    const struct {
        const char* why;
        const char* hand;
        int wild;
        int power;     // the hand strength, set after the analysis
        int scripted;  // m_TSWhoLord
        int answer;
    } cases[] = {
        {"the scripted computer", "3 4 6 8 10", 0, 0, 0, 1},
        {"the rocket", "s B 3 4 6 8", 0, 0, -1, 1},
        {"three bombs", "3 3 3 3 5 5 5 5 7 7 7 7 9", 0, 0, -1, 1},
        {"strong without wild cards", "3 4 6 8 10 Q", 0, 6, -1, 1},
        {"weak", "3 4 6 8 10 Q", 0, 3, -1, 0},
        {"very strong in a wild round", "3 4 6 8 10 Q", 9, 11, -1, 1},
        {"a wild round with one wild card and strength below 6", "J Q K A 2 2 9", 9, 5, -1, 0},
        {"a wild round without wild cards", "J Q K A 2 2 10", 9, 5, -1, 0},
    };
    for (const auto& c : cases) {
        table.m_current_laiziValue = c.wild;
        table.m_TSWhoLord = c.scripted;
        table.Set(0, c.hand);
        table.pLeftCards->m_CardsPower = c.power;
        EXPECT_EQ(table.DecisionGrabLord(0), c.answer) << c.why;
    }
    EXPECT_EQ(table.DecisionGrabLord(3), 0);
}

// A wild round with strength 6 or more: the strength beyond the bombs, the
// small singles and the wild cards held decide; none of these is a coin toss.
TEST_F(AiTest, CallOrGrabInAWildRoundByTheStrengthBeyondTheBombs) {
    const struct {
        const char* why;
        const char* hand;     // wild value 9
        int beyondBombs;      // strength minus 6 per bomb
        bool manySmall;       // more than three small singles left
        int answer;
    } cases[] = {
        {"all the strength is the bomb's", "5 5 5 5 9 9 J Q K", 0, false, 0},
        {"5 beyond the bombs and a wild card", "J Q K A 2 2 9", 6, false, 1},
        {"6 beyond the bombs without a wild card", "J Q K A 2 2 10", 6, false, 0},
        {"7 beyond the bombs", "J Q K A 2 2 10", 7, false, 1},
        {"strong but many small singles beside the plane", "3 5 7 8 J J J Q Q Q K K K A A A", 8, true, 0},
    };
    table.m_current_laiziValue = 9;
    table.m_TSWhoLord = -1;
    for (const auto& c : cases) {
        table.Set(0, c.hand);
        PlayingCards* hand = table.pLeftCards;
        ASSERT_EQ(hand->Get_small_one_card_shenyu() > 3, c.manySmall) << c.why;
        const int power = 6 * hand->tts_Bomb_num + c.beyondBombs;
        ASSERT_GE(power, 6) << c.why;
        ASSERT_LT(power, 11) << c.why;
        hand->m_CardsPower = power;
        for (int64_t clock = 1767225600; clock < 1767225600 + 16; ++clock) {
            PinClock(clock);
            EXPECT_EQ(table.DecisionGrabLord(0), c.answer) << c.why;
        }
    }
}

TEST_F(AiTest, AMiddlingHandIsACoinToss) {
    table.Set(0, "J Q K A 2 2 J Q K A 10 10");
    table.pLeftCards->m_CardsPower = 4;
    ASSERT_LE(table.pLeftCards->Get_small_one_card_shenyu(), 3);
    int yes = 0;
    for (int64_t clock = 1767225600; clock < 1767225600 + 64; ++clock) {
        PinClock(clock);
        const int answer = table.DecisionGrabLord(0);
        PinClock(clock);
        EXPECT_EQ(answer, GetMyRand() & 1);
        yes += answer;
    }
    EXPECT_GT(yes, 0);
    EXPECT_LT(yes, 64);
}

}  // namespace
