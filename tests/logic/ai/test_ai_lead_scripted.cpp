// The scripted computer's plan: which move of the plan answers the table or
// leads, when it bombs, when it passes, and when the plan is dropped; then
// whole rounds of the session in which every decision leaves the hands as
// they were and the scripted seat wins clearly more often than not.
#include <gtest/gtest.h>

#include <cstring>

#include "ai_test_table.h"
#include "../session/test_single_game_support.h"

namespace {

using ai_test::HandBytes;

class ScriptedPlanTest : public ai_test::LeadTest {
protected:
    // The scripted computer at seat 0, a farmer (the landlord is seat 2).
    void Script(const char* hand, const char* planText, const char* lord = "3 4 6 7 8 9 10 J Q K A 2 2 s B") {
        std::strncpy(plan, planText, sizeof(plan) - 1);
        table.Deal(hand, "3 4 6", lord);
        table.m_TSWhoLord = 0;
        table.m_pTSOutCard = plan;
    }

    char plan[128] = {};
};

TEST_F(ScriptedPlanTest, FollowingTheMoveOfTheTablesTypeAndSizeAboveIt) {
    Script("5 5 5 5 9 9 J Q", "5,5,5,5,;J,;9,9,;Q,;");
    table.OnTable("10");
    ASSERT_EQ(table.AutoGetCards(0, CT_Single, &count, out), CT_Single);
    EXPECT_EQ(Played(), "11");  // the J, the first move that beats the 10
    EXPECT_STREQ(plan, "5,5,5,5,;9,9,;Q,;");

    table.OnTable("8 8");
    ASSERT_EQ(table.AutoGetCards(0, CT_Double, &count, out), CT_Double);
    EXPECT_EQ(Played(), "9 9");
    EXPECT_STREQ(plan, "5,5,5,5,;Q,;");
}

TEST_F(ScriptedPlanTest, ABombOnlyWhenAnOpponentIsDownToTenCards) {
    const struct {
        const char* why;
        const char* lord;
        int type;
    } cases[] = {
        {"the landlord holds 15 cards: a pass, though the hand could beat the pair", "3 4 6 7 8 9 10 J Q K A 2 2 s B",
         CT_Invalid},
        {"the landlord holds 10 cards: the bomb", "3 4 6 7 8 9 10 J Q K", CT_Bomb},
    };
    for (const auto& c : cases) {
        Script("5 5 5 5 J J Q", "5,5,5,5,;Q,;", c.lord);
        table.OnTable("8 8");
        EXPECT_EQ(table.AutoGetCards(0, CT_Double, &count, out), c.type) << c.why;
        EXPECT_EQ(table.m_pTSOutCard, plan) << c.why << ": the plan stays in force";
    }
}

TEST_F(ScriptedPlanTest, AMoveOfAnotherLengthNeverAnswers) {
    Script("6 7 8 9 10 J K", "6,7,8,9,10,J,;K,;");
    table.OnTable("3 4 5 6 7");
    EXPECT_EQ(table.AutoGetCards(0, CT_SingleS, &count, out), CT_Invalid);
    EXPECT_STREQ(plan, "6,7,8,9,10,J,;K,;");
}

TEST_F(ScriptedPlanTest, LeadingTheFirstMoveThatIsNoBombThenTheBombsThenTheRules) {
    Script("5 5 5 5 9 Q", "5,5,5,5,;Q,;9,;");
    const char* expected[] = {"12", "9", "5 5 5 5"};
    for (const char* e : expected) {
        table.FreeTable();
        const HandBytes before(table);
        ASSERT_NE(table.AI_Patch_TSCard(&count, out, 0), CT_Invalid) << e;
        EXPECT_EQ(Played(), e);
        EXPECT_EQ(HandBytes::Changed(before, table, false), "") << e;
        ASSERT_EQ(table.pLeftCards->play(count, out), 0);
    }
    EXPECT_STREQ(plan, "");
    // The plan used up, the hand given new cards: the plan is dropped at the
    // next free lead and the rules lead.
    table.Deal("3 8 8", "3 4 6", "4 6 7 9 10 J Q K A 2 2 s B");
    table.FreeTable();
    EXPECT_NE(table.AutoGetCards(0, -1, &count, out), CT_Invalid);
    EXPECT_EQ(table.m_pTSOutCard, nullptr);
}

TEST_F(ScriptedPlanTest, MovesTheHandCannotMakeLeaveThePlan) {
    Script("5 6 7 9 J", "3,3,;5,6,7,8,9,;J,;");
    table.OnTable("8");
    ASSERT_EQ(table.AutoGetCards(0, CT_Single, &count, out), CT_Single);
    EXPECT_EQ(Played(), "11");
    EXPECT_STREQ(plan, "");
    // Another seat is not bound by the plan.
    table.OnTable("8");
    EXPECT_EQ(table.AI_Patch_TSCard(&count, out, 2), CT_Invalid);
}

// ---- Whole rounds -----------------------------------------------------------------

class LeadRoundsTest : public session_test::SessionFixture {
protected:
    // The bidding: the user passes, the computers answer, until the landlord
    // is fixed; false when nobody called.
    bool Bid() {
        game->GetGrabLordFrist();
        for (int seat : {1, 2, 0, 1}) {
            if (seat == 1) game->SetmyGrabLord(0);
            else game->GetAICallLord(seat);
            const int d = game->CheckisDecideLord();
            if (d != 0) return d == 1;
        }
        return false;
    }

    // One move of the seat to play: the decision asked once on its own, which
    // must leave every hand as it was (the farmers' notes aside), then, with
    // everything put back, the session's move.
    void Move() {
        const int seat = game->m_nCurrentPlayer;
        PlayingCards* hands[3] = {game->pLeftCards, game->pCenterCards, game->pRightCards};
        unsigned char raw[3][sizeof(PlayingCards)];
        for (int s = 0; s < 3; ++s) std::memcpy(raw[s], hands[s], sizeof(PlayingCards));
        const TSMustWinCard record = game->m_TSMustWinCard;
        char* const planInForce = game->m_pTSOutCard;
        const HandBytes before(*game);
        int n = game->m_currentPlayCardsCount;
        CCard cards[MAX_PLAY_CARDS] = {};
        game->AutoGetCards(seat, game->m_currentPlayCardsType, &n, cards);
        EXPECT_EQ(HandBytes::Changed(before, *game, true), "") << "a decision changed a hand";
        for (int s = 0; s < 3; ++s) std::memcpy(static_cast<void*>(hands[s]), raw[s], sizeof(PlayingCards));
        game->m_TSMustWinCard = record;
        game->m_pTSOutCard = planInForce;

        n = game->m_currentPlayCardsCount;
        ASSERT_NE(game->CardsPlaying(&n, cards, seat == 1 ? AUTO_PLAY_USER : seat, -1), -1);
    }
};

TEST_F(LeadRoundsTest, DecisionsLeaveTheHandsAndTheScriptedSeatWins) {
    constexpr int kRoundsPerMode = 40;
    int scripted = 0;
    int scriptedWon = 0;
    for (int mode : {1010, 1040, 8001, 8002}) {
        ASSERT_EQ(game->SetGamePlayMode(mode), 0) << mode;
        for (int round = 0; round < kRoundsPerMode; ++round) {
            PinClock(kClock + 1000 * mode + round);
            bool dealt = false;
            for (int attempt = 0; attempt < 10 && !dealt; ++attempt) {
                game->NewGame();
                dealt = Bid();
            }
            ASSERT_TRUE(dealt);
            const int scriptedSeat = game->m_TSWhoLord;
            const int refusedBefore = game->m_RefusedAutoMoves;
            for (int step = 0; step < 200 && game->CheckisCurrentPlayEnd() == -1; ++step) {
                Move();
                if (HasFatalFailure()) return;
            }
            const int winner = game->CheckisCurrentPlayEnd();
            ASSERT_NE(winner, -1) << "mode " << mode << " round " << round;
            EXPECT_EQ(game->m_RefusedAutoMoves, refusedBefore) << "mode " << mode << " round " << round;
            if (scriptedSeat >= 0 && scriptedSeat <= 2) {
                ++scripted;
                const int lord = game->m_nCurrentLord;
                if ((winner == lord) == (scriptedSeat == lord)) ++scriptedWon;
                // As the landlord it leads the first trick: by its plan, or
                // once the plan is dropped by the rules, never a pass.
                if (scriptedSeat == lord) {
                    EXPECT_GT(+game->GetUserClassForFlags(scriptedSeat)->m_PlayTimes, 0)
                        << "the scripted landlord played nothing in mode " << mode << " round " << round;
                }
            }
        }
    }
    ASSERT_GT(scripted, 10);
    EXPECT_GT(scriptedWon * 10, scripted * 6) << scriptedWon << " of " << scripted << " scripted rounds won";
}

}  // namespace
