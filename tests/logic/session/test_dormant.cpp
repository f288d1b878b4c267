// The session's dormant features: contests from set-up through their stages
// to the prize, the unlimited-doubling pot, the break-to-end task, score
// bidding, the lucky draw, the exchanges, the card-counter activation and the
// recharge totals.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "test_single_game_support.h"

namespace session_test {
namespace {

using F = SingleGame::ContestField;

// Fixture for the tests below. It adds a short reader of the contest fields and a helper that
// plays one whole round, so that a test can drive a contest or a doubling pot round by round.
class DormantTest : public SessionFixture {
protected:
    // Returns a copy, so it serves for reading. Tests that change a field write through
    // game->Contest(...), which yields the field itself.
    int C(F f) { return game->Contest(f); }

    // A contest or dormant round in `mode` that the user wins (or loses) as
    // landlord at multiple 2; both farmers still hold 17 cards (a spring when
    // the user wins).
    void Round(int mode, bool userWins) {
        // The user sits at seat 1 as landlord with one card, the farmers at 0 and 2. The same call
        // also enters the mode: the 3060 test below makes no selection of its own before its first
        // round.
        StartRound(mode, 1, 2, Filler(17), Filler(1), Filler(17));
        // Emptying a hand by force decides the round without a card being played. The end check
        // then answers with the seat whose hand is empty, 1 for the user or 0 for the left farmer,
        // and settles the round. The assertion leaves just this helper when it fails; the calling
        // test runs on.
        SetHand(userWins ? 1 : 0, {});
        ASSERT_EQ(game->CheckisCurrentPlayEnd(), userWins ? 1 : 0);
    }
};

// ---- Contest set-up and stages ---------------------------------------------------

TEST_F(DormantTest, ContestSetUpByIdWithItsPriceAndRefusals) {
    // One selection: what the user holds, the expected answer, and what is left afterwards. The
    // rounds and heat of a refused row are plain zeros and are not compared.
    struct Case {
        int id;
        int elite, tickets;  // held before
        int answer;
        int rounds, heat;
        int eliteAfter, ticketsAfter;
    };
    // The rows pair a price that can be paid with one that cannot. 7007 takes 3 tickets: 2 are
    // refused and kept, 5 leave 2. 7006 takes 2, 7001 takes 1, and 3050 and 3070 take one elite
    // card. 3020 and 3040 are refused even with 5 of each in hand.
    const Case cases[] = {
        {3010, 0, 0, 0, 27, 192, 0, 0},   {3080, 0, 0, 0, 27, 192, 0, 0}, {3030, 0, 0, 0, 33, 600, 0, 0},
        {3090, 0, 0, 0, 33, 600, 0, 0},   {3020, 5, 5, -1, 0, 0, 5, 5},   {3040, 5, 5, -1, 0, 0, 5, 5},
        {3050, 2, 0, 0, 9, 12, 1, 0},     {3050, 0, 0, -1, 0, 0, 0, 0},   {3060, 0, 0, 0, 3, 3, 0, 0},
        {3070, 1, 0, 0, 12, 24, 0, 0},    {3070, 0, 0, -1, 0, 0, 0, 0},   {7001, 0, 1, 0, 9, 12, 0, 0},
        {7001, 0, 0, -1, 0, 0, 0, 0},     {7002, 0, 3, 0, 12, 24, 0, 2},  {7004, 0, 1, 0, 15, 36, 0, 0},
        {7005, 0, 1, 0, 18, 48, 0, 0},    {7006, 0, 1, -1, 0, 0, 0, 1},   {7006, 0, 2, 0, 18, 48, 0, 0},
        {7007, 0, 2, -1, 0, 0, 0, 2},     {7007, 0, 5, 0, 18, 48, 0, 2},  {7008, 0, 0, 0, 33, 600, 0, 0},
    };
    for (const Case& c : cases) {
        // Each row starts from the room. A refused selection can then be recognised by the mode
        // still being the room, and a contest entered by the row before does not carry over into
        // the next.
        ASSERT_EQ(game->SetGamePlayMode(PLAYMODE_ROOM1), 0);
        game->Set_EliteCard(c.elite);
        game->Set_AwardsTickets(c.tickets);
        EXPECT_EQ(game->SetGamePlayMode(c.id), c.answer) << c.id;
        EXPECT_EQ(game->Get_EliteCard(), c.eliteAfter) << c.id;
        EXPECT_EQ(game->Get_AwardsTickets(), c.ticketsAfter) << c.id;
        // A refusal has to leave both the holdings and the mode alone. No contest was set up, so
        // the field checks below do not apply.
        if (c.answer != 0) {
            EXPECT_EQ(game->m_GamePlayMode, PLAYMODE_ROOM1) << c.id;
            continue;
        }
        EXPECT_EQ(game->m_GamePlayMode, c.id);
        EXPECT_EQ(C(F::kContestRounds), c.rounds) << c.id;
        EXPECT_EQ(C(F::kContestHeatSize), c.heat) << c.id;
        EXPECT_EQ(C(F::kContestId), c.id);
        EXPECT_EQ(C(F::kContestBase), 10);
        EXPECT_EQ(C(F::kContestUserPoints), 1000);
        EXPECT_EQ(C(F::kContestLeftPoints), 1000);
        EXPECT_EQ(C(F::kContestOutLimit), 100);
        EXPECT_EQ(C(F::kContestUserRank), 3);
        EXPECT_EQ(C(F::kContestHeatRounds), 1);
        EXPECT_EQ(C(F::kContestFieldSize), c.heat) << "the first stage holds the whole heat";
        // The step by which the out limit rises at first; the out limit test below starts from it
        // and counts up from 100 by 4.
        EXPECT_EQ(game->m_LeagueOutStep, 4);
    }
    // Any other id clears the contest state; the doubling counter is 1.
    ASSERT_EQ(game->SetGamePlayMode(PLAYMODE_LAIZI1), 0);
    // Walks the whole state array, so a field added to the contest state has to be cleared on
    // leaving too, or this fails.
    for (int f = 0; f < SingleGame::kContestFieldCount; ++f) {
        EXPECT_EQ(game->m_ContestState[f], f == F::kContestDoublingCounter ? 1 : 0) << f;
    }
}

TEST_F(DormantTest, StageTableByHeatSizeAndCounter) {
    // Heat size and round counter go in; field size, number advancing, stage and round within the
    // stage come out.
    struct Case {
        int heat, counter;
        int field, advancing, stage, round;
    };
    // In a heat of 12, counters up to 3 give a field of 12 with 6 advancing, counter 4 a field of
    // 6 with 3 advancing, and counter 7 the last field of 3 with none advancing. Counters outside
    // the range, such as 0 and 99, get the first and the last entry.
    const Case cases[] = {
        {3, 1, 3, 0, 3, 1},        {3, 40, 3, 0, 3, 1},      {12, 0, 12, 6, 1, 1},    {12, 3, 12, 6, 1, 1},
        {12, 4, 6, 3, 3, 1},       {12, 7, 3, 0, 3, 2},      {12, 99, 3, 0, 3, 2},    {24, 10, 3, 0, 3, 3},
        {36, 6, 24, 12, 2, 1},     {48, 9, 24, 12, 2, 1},    {60, 7, 36, 24, 2, 1},   {96, 12, 24, 12, 2, 2},
        {192, 27, 3, 0, 3, 3},     {192, 16, 24, 12, 2, 3},  {600, 1, 600, 192, 1, 1}, {600, 30, 6, 3, 3, 2},  {600, 31, 3, 0, 3, 3},
        {600, 22, 24, 12, 2, 4},
    };
    for (const Case& c : cases) {
        // Size and counter are written directly, without a set-up, because the lookup reads just
        // these two. That also allows sizes such as 36 or 96, which no id in the set-up test
        // produces.
        game->Contest(F::kContestHeatSize) = c.heat;
        game->Contest(F::kContestHeatRounds) = c.counter;
        EXPECT_EQ(game->AccountManagerData_League_HeatFlags(), 0);
        EXPECT_EQ(C(F::kContestFieldSize), c.field) << c.heat << "/" << c.counter;
        EXPECT_EQ(C(F::kContestAdvancing), c.advancing) << c.heat << "/" << c.counter;
        EXPECT_EQ(C(F::kContestStage), c.stage) << c.heat << "/" << c.counter;
        EXPECT_EQ(C(F::kContestStageRound), c.round) << c.heat << "/" << c.counter;
    }
    // Any other heat size leaves the four values as they are.
    game->Contest(F::kContestHeatSize) = 50;
    // The 24 expected next is what the last table row, heat 600 at counter 22, left behind. Adding
    // a row at the end of the table changes that value.
    game->AccountManagerData_League_HeatFlags();
    EXPECT_EQ(C(F::kContestFieldSize), 24);
}

TEST_F(DormantTest, OutLimitRisesByItsStepAndStopsAt888OrInTheFinalStage) {
    ASSERT_EQ(game->SetGamePlayMode(3010), 0);
    // Mirrors the limit outside the session. After the loop it stands at 100 + 27 x 4 = 208.
    int expected = 100;
    for (int i = 1; i <= 27; ++i) {
        expected += 4;
        // Despite its name, this call changes state: it counts and raises the limit each time. An
        // extra call anywhere in this test shifts the values expected after it.
        EXPECT_EQ(game->GetLeagueOutLimitScore(), expected) << i;
    }
    // The 28th count takes a step; the sixth step raises it by 2.
    EXPECT_EQ(game->GetLeagueOutLimitScore(), expected + 4);
    // More than enough calls to reach the top: from 212 to 888 are 676 points, which take 169
    // calls even at the first step of 4.
    for (int i = 0; i < 2000; ++i) game->GetLeagueOutLimitScore();
    EXPECT_EQ(game->GetLeagueOutLimitScore(), 888);
    EXPECT_GE(game->m_LeagueOutStep, 6);
    // Stage 3 is the final one. The limit drops from 888 to 0 there and stays 0 on a second call
    // instead of rising again.
    game->Contest(F::kContestStage) = 3;
    EXPECT_EQ(game->GetLeagueOutLimitScore(), 0);
    EXPECT_EQ(game->GetLeagueOutLimitScore(), 0);
}

// ---- A contest from set-up to its end --------------------------------------------

TEST_F(DormantTest, ShortContestRunsItsRoundsAndEndsWithTheUserOut) {
    // A user without coins is put out of a contest by the deal step, so the rounds need a filled
    // purse.
    game->Set_Score(50000);
    Round(3060, true);  // h = 10 x 2 x 1 x 2 = 40: +80 for the landlord
    EXPECT_EQ(C(F::kContestRoundsPlayed), 1);
    EXPECT_EQ(C(F::kContestWins), 1);
    EXPECT_EQ(C(F::kContestUserPoints), 1080);
    // Points move between the seats and none are created: each farmer pays 40, and 1080 + 960 +
    // 960 is still 3000.
    EXPECT_EQ(C(F::kContestLeftPoints), 960);
    EXPECT_EQ(C(F::kContestRightPoints), 960);
    EXPECT_EQ(C(F::kContestStage), 3);
    EXPECT_EQ(C(F::kContestOutLimit), 0) << "no out limit in the final stage";
    EXPECT_EQ(C(F::kContestUserOut), 0);
    EXPECT_EQ(game->m_BottomBaseScore, 50) << "the final stage plays for the stage base";

    Round(3060, false);  // the user loses without a play: no anti-spring, -40
    EXPECT_EQ(C(F::kContestRoundsPlayed), 2);
    EXPECT_EQ(C(F::kContestWins), 1);
    // Base 10 at multiple 2 is 20 for each farmer, with no spring to double it, so 1080 - 2 x 20 =
    // 1040.
    EXPECT_EQ(C(F::kContestUserPoints), 1040);

    // Taken just before the last round, so that the coin check below sees that round and a
    // possible prize alone.
    const int coins = game->Get_Score();
    Round(3060, true);
    EXPECT_EQ(C(F::kContestRoundsPlayed), 3);
    EXPECT_EQ(C(F::kContestUserOut), 1) << "all rounds played";
    // The final round withholds first place outside 3010 and 3030: second
    // place of 3060 pays nothing.
    EXPECT_EQ(C(F::kContestUserRank), 2);
    EXPECT_EQ(C(F::kContestPrize), 0);
    // Each farmer pays 50 x 2 x 2 = 200 for base, multiple and spring. With the 20 taken off, the
    // round brings 380, and any prize would show up on top.
    EXPECT_EQ(game->Get_Score(), coins + 2 * 200 - 20) << "only the round's own coins (base 50, spring)";
    EXPECT_EQ(C(F::kContestAdvanceFlag), 0);

    // An out user's contest step ends at once; selecting it again starts anew.
    EXPECT_EQ(game->LeagueGonoManagerData(), -1);
    // The rounds above ran on in the same contest under this id and kept their points. Once the
    // user is out, the same selection sets everything back to the start.
    ASSERT_EQ(game->SetGamePlayMode(3060), 0);
    EXPECT_EQ(C(F::kContestRoundsPlayed), 0);
    EXPECT_EQ(C(F::kContestUserOut), 0);
}

TEST_F(DormantTest, FinalRoundOfALeaguePaysTheFirstPlacePrize) {
    game->Set_Score(50000);
    game->Set_CallRMB(5);
    ASSERT_EQ(game->SetGamePlayMode(3010), 0);
    // Jumps to the end of the contest: 3010 has 27 rounds, so one is left. The heat counter is
    // moved along with the rounds played because the stage table is looked up by it.
    game->Contest(F::kContestRoundsPlayed) = 26;
    game->Contest(F::kContestHeatRounds) = 26;
    game->Contest(F::kContestUserPoints) = 5000;  // far above the field
    Round(3010, true);
    EXPECT_EQ(C(F::kContestRoundsPlayed), 27);
    EXPECT_EQ(C(F::kContestUserOut), 1);
    EXPECT_EQ(C(F::kContestUserRank), 1);
    // 5 units held before plus the prize of 20, the amount the prize field reports below.
    EXPECT_EQ(game->Get_CallRMB(), 25);
    // The unary plus hands the macro a plain value instead of a reference to the member itself.
    EXPECT_EQ(+game->m_LeagueFirst[0], 1);
    EXPECT_EQ(C(F::kContestPrize), 20);

    // With 191 call-credit units first place is withheld in 3010 too.
    game->Set_CallRMB(191);
    // The user is out after the round above, so this starts the contest anew at 1000 points, and
    // the jump to the last round has to be set up again.
    ASSERT_EQ(game->SetGamePlayMode(3010), 0);
    game->Contest(F::kContestRoundsPlayed) = 26;
    game->Contest(F::kContestHeatRounds) = 26;
    game->Contest(F::kContestUserPoints) = 5000;
    const int coins = game->Get_Score();
    Round(3010, true);
    EXPECT_EQ(C(F::kContestUserRank), 2);
    // 1000 for second place plus 400 from the farmers less 20 makes 1380.
    EXPECT_EQ(game->Get_Score() - coins, 1000 + 2 * 200 - 20) << "the second prize and the round";
    // Still 1 from the first half of the test: a withheld first place is not counted as one.
    EXPECT_EQ(+game->m_LeagueFirst[0], 1);
}

TEST_F(DormantTest, ARoundPastTheContestsRoundsEndsTheStep) {
    // This is 3040, one of the ids the set-up test refuses even with cards and tickets in hand.
    ASSERT_EQ(game->SetGamePlayMode(3050 - 10), -1);
    game->Set_EliteCard(1);
    ASSERT_EQ(game->SetGamePlayMode(3050), 0);
    // 3050 has 9 rounds, so all are played. Winner and landlord are set by hand because the
    // contest step is called directly, without a round before it.
    game->Contest(F::kContestRoundsPlayed) = 9;
    game->m_WinnerSeat = 1;
    game->m_nCurrentLord = 1;
    EXPECT_EQ(game->AccountManagerData_League(), -1);
    EXPECT_EQ(C(F::kContestUserPoints), 1000) << "no points moved";
}

TEST_F(DormantTest, DealStepReplacesOpponentsScalesEveryThirdRoundAndPutsOutAPennilessUser) {
    ASSERT_EQ(game->SetGamePlayMode(7008), 0);
    // One round played is not a multiple of three, so this part shows the replacement of opponents
    // without the scaling.
    game->Contest(F::kContestRoundsPlayed) = 1;
    game->Contest(F::kContestLeftReplaced) = 1;
    game->Contest(F::kContestUserRank) = 1;
    game->Contest(F::kContestUserPoints) = 900;
    game->Contest(F::kContestRightPoints) = 2000;
    EXPECT_EQ(game->LeagueGonoManagerData(), 0);
    EXPECT_EQ(C(F::kContestLeftReplaced), 0);
    // The user leads with 900 and the newcomer gets 2 points less. The right opponent carries no
    // replacement mark and keeps his 2000.
    EXPECT_EQ(C(F::kContestLeftPoints), 898) << "a leader meets a replacement just below him";
    EXPECT_EQ(C(F::kContestRightPoints), 2000);
    game->Contest(F::kContestRightPoints) = 100;  // at the out limit
    EXPECT_EQ(game->LeagueGonoManagerData(), 0);
    EXPECT_EQ(C(F::kContestRightPoints), 1000);

    // The third round triggers the scaling. Both expected values equal 1000 plus a fifth of the
    // points: 2000 / 5 + 1000 = 1400 and 500 / 5 + 1000 = 1100, which draws leader and trailer
    // together.
    game->Contest(F::kContestRoundsPlayed) = 3;
    game->Contest(F::kContestUserPoints) = 2000;
    game->Contest(F::kContestLeftPoints) = 500;
    EXPECT_EQ(game->LeagueGonoManagerData(), 0);
    EXPECT_EQ(C(F::kContestUserPoints), 1400);
    EXPECT_EQ(C(F::kContestLeftPoints), 1100);
    // A deal dealt again (nobody called) does not scale them twice.
    EXPECT_EQ(game->LeagueGonoManagerData(), 0);
    EXPECT_EQ(C(F::kContestUserPoints), 1400);

    // Points do not help here: a user with zero coins is put out although he still has 1400.
    game->Set_Score(0);
    EXPECT_EQ(game->LeagueGonoManagerData(), -1);
    EXPECT_EQ(C(F::kContestUserOut), 1);
    // Outside a contest the step only resets the contest factors.
    ASSERT_EQ(game->SetGamePlayMode(PLAYMODE_ROOM1), 0);
    EXPECT_EQ(game->LeagueGonoManagerData(), -1);
    EXPECT_EQ(C(F::kContestMultiple), 1);
}

TEST_F(DormantTest, RankingFieldIsSizedByTheStage) {
    ASSERT_EQ(game->SetGamePlayMode(3030), 0);  // a field of 600
    game->Contest(F::kContestUserPoints) = 100000;
    EXPECT_EQ(game->AccountManagerData_League_GetIndex(), 1);
    game->Contest(F::kContestUserPoints) = 0;
    const int rank = game->AccountManagerData_League_GetIndex();
    EXPECT_GT(rank, 400);
    EXPECT_LE(rank, 600);
    // A field size written out of range is held to the field's bounds.
    game->Contest(F::kContestFieldSize) = 1 << 30;
    EXPECT_LE(game->AccountManagerData_League_GetIndex(), 600);
    game->Contest(F::kContestFieldSize) = -5;
    EXPECT_LE(game->AccountManagerData_League_GetIndex(), 3);
}

// ---- Unlimited doubling ----------------------------------------------------------

TEST_F(DormantTest, UnlimitedDoublingStakeAndPotOverManyDeals) {
    game->Set_Score(1000);
    EXPECT_EQ(game->SetGamePlayMode(6003), -1) << "a stake the user cannot pay";
    EXPECT_EQ(game->Get_Score(), 1000);
    // 6001 takes a stake of 50, which moves from the coins into the pot: 1000 - 50 = 950.
    ASSERT_EQ(game->SetGamePlayMode(6001), 0);
    EXPECT_EQ(game->Get_Score(), 950);
    EXPECT_EQ(game->GetWuXianFangBeiPot(), 50);
    EXPECT_GE(game->m_LeftRemanderScore, 31000);
    EXPECT_LT(game->m_LeftRemanderScore, 41000);
    EXPECT_GE(game->m_RightRemanderScore, 51000);
    EXPECT_LT(game->m_RightRemanderScore, 61000);

    // The expected pot is kept in 64 bits so that doubling the top value cannot overflow before it
    // is cut back. Starting from 50, the 25th deal gives 1677721600 and the 26th would pass
    // INT32_MAX, so the remaining deals check that the pot stays there.
    int64_t pot = 50;
    for (int deal = 0; deal < 40; ++deal) {
        game->NewGame();
        pot = std::min<int64_t>(pot * 2, INT32_MAX);
        ASSERT_EQ(game->GetWuXianFangBeiPot(), pot) << deal;
    }
    EXPECT_EQ(game->GetWuXianFangBeiPot(), INT32_MAX) << "the pot stops at its top instead of wrapping";
    // Selecting the running mode again keeps the pot and takes no stake.
    ASSERT_EQ(game->SetGamePlayMode(6001), 0);
    EXPECT_EQ(game->GetWuXianFangBeiPot(), INT32_MAX);
    EXPECT_EQ(game->Get_Score(), 950);
}

TEST_F(DormantTest, UnlimitedDoublingRoundEndsAndLeaving) {
    game->Set_Score(10000);
    // A lost round loses the pot.
    ASSERT_EQ(game->SetGamePlayMode(6002), 0);
    Round(6002, false);
    EXPECT_EQ(game->m_CenterScoreCount, -400) << "the stake doubled at the deal";
    EXPECT_EQ(game->GetWuXianFangBeiPot(), 0);
    // The stake of 200 is all that left the purse: 10000 - 200. The change of -400 is reported but
    // not taken from the coins.
    EXPECT_EQ(game->Get_Score(), 9800);
    EXPECT_EQ(game->AccountManagerData_WuXianFangBeiGame(), 0);

    // A won round keeps it; leaving afterwards pays it out less 10 per cent.
    game->SetGamePlayMode(PLAYMODE_ROOM1);
    // The detour through the room is needed: selecting 6002 while it is running would keep the pot
    // and take no stake.
    ASSERT_EQ(game->SetGamePlayMode(6002), 0);
    EXPECT_EQ(game->Get_Score(), 9600);
    Round(6002, true);
    Round(6002, true);
    // The stake of 200 doubles at each of the two deals: 200, 400, 800.
    EXPECT_EQ(game->GetWuXianFangBeiPot(), 800);
    const int games = game->m_AllPlayCount;
    EXPECT_EQ(game->CurrentPlayAbort(), 0);
    // 800 less its tenth is 720. Leaving also counts as a game played, as the next check shows.
    EXPECT_EQ(game->Get_Score(), 9600 + 720);
    EXPECT_EQ(+game->m_AllPlayCount, games + 1);
    EXPECT_EQ(game->GetWuXianFangBeiPot(), 0);
    EXPECT_EQ(game->CurrentPlayAbort(), 0);
    EXPECT_EQ(game->Get_Score(), 10320) << "paid once";

    // Leaving during a round loses the stake.
    game->SetGamePlayMode(PLAYMODE_ROOM1);
    ASSERT_EQ(game->SetGamePlayMode(6001), 0);
    game->NewGame();
    // A new deal is on the table, so leaving now counts as a loss: the left seat is named winner
    // and the pot is emptied. The purse lost the stake of 50 at selection, 10320 - 50 = 10270, and
    // nothing more.
    EXPECT_EQ(game->AccountManagerData_Over_WuXianFangBeiGame(), -1);
    EXPECT_EQ(game->m_WinnerSeat, 0);
    EXPECT_EQ(game->GetWuXianFangBeiPot(), 0);
    EXPECT_EQ(game->Get_Score(), 10270);

    ASSERT_EQ(game->SetGamePlayMode(PLAYMODE_ROOM1), 0);
    EXPECT_EQ(game->AccountManagerData_WuXianFangBeiGame(), -1);
}

// ---- Break-to-end ------------------------------------------------------------------

TEST_F(DormantTest, BreakToEndTaskFitsTheUsersHand) {
    // The types are those that may be drawn for the hand, not those that must appear. Type 201
    // alone is required to turn up within the 60 draws.
    struct Case {
        const char* hand;
        std::set<int> types;
    };
    const Case cases[] = {
        {"3 5 7 9 J K", {201}},
        {"3 3 5 7 9 J", {201, 202}},
        {"3 3 3 5 7 9", {201, 202, 203, 205, 206, 207}},
        {"s B 4 6", {201, 202, 204}},
        {"3 4 5 6 7 9", {201, 202, 208}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 60; ++i) {
            // Every draw gets its own pinned second, so the draws do not all share one time and
            // the run stays repeatable.
            PinClock(kClock + i);
            SetHand(1, Cards(c.hand));
            game->GetTSproTSCardTypeAndValue();
            ASSERT_TRUE(c.types.count(game->m_TSOutCardType)) << c.hand << ": " << game->m_TSOutCardType;
            seen.insert(game->m_TSOutCardType);
            // For the types left out here the task's value is not compared with the hand; for the
            // others it has to be the value of a card the user holds.
            if (game->m_TSOutCardType != 204 && game->m_TSOutCardType != 207 && game->m_TSOutCardType != 208) {
                const std::vector<CCard> cards = Cards(c.hand);
                bool held = false;
                for (const CCard& card : cards) held = held || card.value == game->m_TSOutCardValue;
                EXPECT_TRUE(held) << c.hand << ": " << game->m_TSOutCardValue;
            }
        }
        EXPECT_EQ(seen.count(201), 1u) << c.hand;
    }
    // The deal of a break-to-end level draws a task; a room deal none.
    ASSERT_EQ(game->SetGamePlayMode(2013), 0);
    game->NewGame();
    EXPECT_GE(game->m_TSOutCardType, 201);
    EXPECT_LE(game->m_TSOutCardType, 209);
    ASSERT_EQ(game->SetGamePlayMode(PLAYMODE_ROOM1), 0);
    game->NewGame();
    EXPECT_EQ(game->m_TSOutCardType, -1);
}

TEST_F(DormantTest, BreakToEndTaskMetRecordsProgressAndCompletesTheChapter) {
    game->Set_Score(50000);
    // Level 2013 needs 3 wins; the task: a pair of fives as the last play.
    StartRound(2013, 1, 2, Filler(17), Cards("5 5"), Filler(17));
    // Overwrites whatever task the deal drew, so the outcome does not depend on the draw.
    game->m_TSOutCardType = 202;
    game->m_TSOutCardValue = 5;
    EXPECT_EQ(game->ddzMode_BreakToEndPlayEnd(), -1) << "no positive change yet";
    // Playing the pair empties the hand and settles the round; the positive change that the check
    // above was lacking comes from here.
    ASSERT_EQ(Play(1, "5 5"), 2);
    ASSERT_EQ(game->m_WinnerSeat, 1);
    ASSERT_GT(game->m_CenterScoreCount, 0);
    game->SetOpenAndClosePlayMode(2013, 1);  // open, no win
    EXPECT_EQ(game->ddzMode_BreakToEndPlayEnd(), 0);
    EXPECT_EQ(game->GetBreakToEndPlayWinCount(2013), 1);
    game->m_TSOutCardValue = 6;
    EXPECT_EQ(game->ddzMode_BreakToEndPlayEnd(), -1) << "a pair of another value";
    game->m_TSOutCardValue = 5;
    // The check looks at the finished round, so calling it again counts as another win without a
    // new deal. The refused call with value 6 added none, which makes this the second win, and
    // level 2014 is still closed.
    EXPECT_EQ(game->ddzMode_BreakToEndPlayEnd(), 0);
    EXPECT_EQ(game->GetOpenAndClosePlayMode(2014), 0);
    EXPECT_EQ(game->ddzMode_BreakToEndPlayEnd(), 0) << "the third win completes it";
    EXPECT_EQ(game->GetOpenAndClosePlayMode(2014), 1);

    // The last level of a chapter marks the chapter's milestone.
    StartRound(2019, 1, 2, Filler(17), Cards("B s"), Filler(17));
    game->m_TSOutCardType = 204;
    ASSERT_EQ(Play(1, "s B"), CT_KingBomb);
    // The first call opens the level and each of the other eight adds a win, so the count is 8.
    // The ninth win, recorded below, completes the chapter.
    for (int i = 0; i < 9; ++i) game->SetOpenAndClosePlayMode(2019, 1);
    ASSERT_EQ(game->GetBreakToEndPlayWinCount(2019), 8);
    EXPECT_EQ(game->GetRenWuIsFinsh(2010), 0);
    EXPECT_EQ(game->ddzMode_BreakToEndPlayEnd(), 0);
    EXPECT_EQ(game->GetRenWuIsFinsh(2010), 1);
}

// ---- Score bidding ---------------------------------------------------------------

TEST_F(DormantTest, ScoreBids) {
    game->Set_Score(50000);
    ASSERT_EQ(game->SetGamePlayMode(PLAYMODE_ROOM1), 0);
    game->NewGame();
    EXPECT_EQ(game->GetGrabLandLordScore(5), -1);
    EXPECT_EQ(game->GetGrabLandLordScore(-1), -1);
    game->pCenterCards->m_GrabScore = 2;
    // For the user's seat the function makes no decision and returns the score already stored in
    // his hand.
    EXPECT_EQ(game->GetGrabLandLordScore(1), 2);

    // The scripted computer bids 3 and the other one 0.
    game->m_TSWhoLord = 2;
    // Both computer bids below raise the count by one each, a bid of 0 included.
    const int count = game->m_GrabCount;
    EXPECT_EQ(game->GetGrabLandLordScore(0), 0);
    EXPECT_EQ(game->GetGrabLandLordScore(2), 3);
    EXPECT_EQ(game->m_GrabCount, count + 2);

    // Without one, a computer holding the rocket bids 3.
    game->NewGame();
    game->m_TSWhoLord = -1;
    // Both jokers form the rocket; with no scripted landlord the bid follows from the hand.
    SetHand(0, Cards("s B 3 4 5"));
    EXPECT_EQ(game->GetGrabLandLordScore(0), 3);
    // Every bid lies in 0..3.
    for (int i = 0; i < 30; ++i) {
        PinClock(kClock + i);
        game->NewGame();
        game->m_TSWhoLord = -1;
        const int bid = game->GetGrabLandLordScore(2);
        EXPECT_GE(bid, 0);
        EXPECT_LE(bid, 3);
    }
    // In the unlimited-doubling mode a positive bid becomes 3.
    ASSERT_EQ(game->SetGamePlayMode(6001), 0);
    for (int i = 0; i < 30; ++i) {
        PinClock(kClock + 100 + i);
        game->NewGame();
        game->m_TSWhoLord = -1;
        const int bid = game->GetGrabLandLordScore(0);
        EXPECT_TRUE(bid == 0 || bid == 3) << bid;
    }
}

// ---- Lucky draw ------------------------------------------------------------------

TEST_F(DormantTest, LuckyDrawGrantsItsPrizeOnPinnedClocks) {
    game->m_LuckyCount = 0;
    EXPECT_EQ(game->GetLuckytype(), -1);
    EXPECT_EQ(game->GetLuckytypeCount(), 0);

    // Clocks up to the far end of 32-bit time and beyond: the draw's sum is
    // taken in 64 bits, so the prize is always one of the table's.
    const int64_t clocks[] = {kClock, kClock + 17, INT32_MAX - 3, int64_t{INT32_MAX} + 1000, 4102444800};
    // The draw stays within these seven. The prizes 806, 807, 810, 811, 814 and 818 of the table
    // test below can be granted by number but are not drawn here.
    const std::set<int> prizes = {801, 802, 803, 804, 805, 815, 816};
    for (const int64_t clock : clocks) {
        for (int i = 0; i < 100; ++i) {
            PinClock(clock + i);
            // A draw uses up the count, so one is given back for each pass. The two lines after it
            // switch credit every second and coupons every third pass, which covers all four
            // combinations within six.
            game->m_LuckyCount = 1;
            game->Set_CallRMB(i % 2 == 0 ? 0 : 500);
            game->Set_Coupon(i % 3 == 0 ? 0 : 200);
            const int coins = game->Get_Score();
            const int credit = game->Get_CallRMB();
            const int prize = game->GetLuckytype();
            ASSERT_TRUE(prizes.count(prize)) << clock + i << ": " << prize;
            EXPECT_EQ(+game->m_LuckyCount, 0);
            if (credit > 189) EXPECT_LT(prize, 815);
            static constexpr int kCoins[] = {100, 200, 500, 1000, 2000};
            // The coin prizes are consecutive numbers from 801, so 803 is entry 2, 500 coins.
            if (prize <= 805) EXPECT_EQ(game->Get_Score() - coins, kCoins[prize - 801]);
            else EXPECT_EQ(game->Get_CallRMB() - credit, prize == 815 ? 10 : 20);
        }
    }
}

TEST_F(DormantTest, LuckyDrawPrizeTable) {
    struct Case {
        int prize;
        int coins, tickets, elite, credit;
    };
    // Two prizes of each kind: 801 and 806 coins, 807 and 810 tickets, 811 and 814 elite cards,
    // 815 and 818 call credit.
    const Case cases[] = {
        {801, 100, 0, 0, 0},   {806, 5000, 0, 0, 0}, {807, 0, 1, 0, 0},  {810, 0, 10, 0, 0},
        {811, 0, 0, 1, 0},     {814, 0, 0, 30, 0},   {815, 0, 0, 0, 10}, {818, 0, 0, 0, 100},
    };
    for (const Case& c : cases) {
        // The prizes pile up from row to row, so each row is compared with the holdings just
        // before it.
        const int coins = game->Get_Score(), tickets = game->Get_AwardsTickets(), elite = game->Get_EliteCard();
        const int credit = game->Get_CallRMB(), lucky = game->m_LuckyCallRMB;
        EXPECT_EQ(game->GetLuckytype2(c.prize), 0);
        EXPECT_EQ(game->Get_Score() - coins, c.coins) << c.prize;
        EXPECT_EQ(game->Get_AwardsTickets() - tickets, c.tickets) << c.prize;
        EXPECT_EQ(game->Get_EliteCard() - elite, c.elite) << c.prize;
        EXPECT_EQ(game->Get_CallRMB() - credit, c.credit) << c.prize;
        EXPECT_EQ(game->m_LuckyCallRMB - lucky, c.credit) << c.prize;
    }
    EXPECT_EQ(game->GetLuckytype2(800), -1);
    // 10 below the top, the 5000 coins of prize 806 must stop at INT32_MAX instead of wrapping.
    game->Set_Score(INT32_MAX - 10);
    game->GetLuckytype2(806);
    EXPECT_EQ(game->Get_Score(), INT32_MAX);
}

// ---- Exchanges, card counter, recharge totals -------------------------------------

TEST_F(DormantTest, Exchanges) {
    struct Case {
        int id;
        int coupons, credit, coins;  // held before
        int answer;
        int couponsAfter, creditAfter, coinsAfter;
        int note1, note3, goldEye;    // gained
    };
    // Prices are tested at their edge: 501 costs 2000 coupons and fails with 1999, 601 costs 5000
    // coins and fails with 4999. 604 takes 100000 of 150000 coins and gives 3. 513 is refused with
    // large holdings and takes nothing.
    const Case cases[] = {
        {501, 2000, 0, 100, 0, 0, 0, 100, 0, 0, 0},       {501, 1999, 0, 100, -1, 1999, 0, 100, 0, 0, 0},
        {504, 20000, 0, 100, 0, 2000, 0, 100, 0, 0, 0},   {508, 2000000, 0, 100, 0, 0, 0, 100, 0, 0, 0},
        {505, 0, 10, 100, 0, 0, 0, 100, 0, 0, 0},         {505, 0, 9, 100, -1, 0, 9, 100, 0, 0, 0},
        {512, 0, 2800, 100, 0, 0, 0, 100, 0, 0, 0},       {601, 0, 0, 5000, 0, 0, 0, 0, 1, 0, 0},
        {601, 0, 0, 4999, -1, 0, 0, 4999, 0, 0, 0},       {602, 0, 0, 100000, 0, 0, 0, 0, 0, 1, 0},
        {603, 0, 0, 20000, 0, 100, 0, 0, 0, 0, 0},        {604, 0, 0, 150000, 0, 0, 0, 50000, 0, 0, 3},
        {513, 99999, 9999, 999999, -1, 99999, 9999, 999999, 0, 0, 0},
    };
    for (const Case& c : cases) {
        game->m_ChongzhiRMB = 0;
        game->Set_Coupon(c.coupons);
        game->Set_CallRMB(c.credit);
        game->Set_Score(c.coins);
        // Coupons, credit and coins are set afresh for each row, while these three keep growing,
        // so their columns hold gains.
        const int n1 = game->m_NoteCard1, n3 = game->m_NoteCard3, eye = game->m_GoldEye;
        EXPECT_EQ(game->CheckAwardModeUsed(c.id), c.answer) << c.id;
        EXPECT_EQ(game->Get_Coupon(), c.couponsAfter) << c.id;
        EXPECT_EQ(game->Get_CallRMB(), c.creditAfter) << c.id;
        EXPECT_EQ(game->Get_Score(), c.coinsAfter) << c.id;
        EXPECT_EQ(+game->m_NoteCard1 - n1, c.note1) << c.id;
        EXPECT_EQ(game->m_NoteCard3 - n3, c.note3) << c.id;
        EXPECT_EQ(game->m_GoldEye - eye, c.goldEye) << c.id;
    }
    // A rich player who never recharged loses a part of his coins and is refused.
    game->Set_Score(20000000);
    // More than the 2000 that 501 costs, so the refusal comes from the coins and the missing
    // recharge, not from the price.
    game->Set_Coupon(5000);
    EXPECT_EQ(game->CheckAwardModeUsed(501), -1);
    EXPECT_LE(game->Get_Score(), 20000000);
    EXPECT_GT(game->Get_Score(), 20000000 - 100000);
    EXPECT_EQ(game->Get_Coupon(), 5000);
    game->m_ChongzhiRMB = 6;
    EXPECT_EQ(game->CheckAwardModeUsed(501), 0);
}

TEST_F(DormantTest, CardCounterActivationAndRechargeTotals) {
    game->m_NoteCard1 = 1;
    game->m_NoteCard3 = 0;
    game->m_NoteCard1Used = 0;
    game->m_NoteCard3Used = 0;
    // None of kind 3 is held yet, and kind 2 does not exist; both are refused without touching the
    // card of kind 1.
    EXPECT_EQ(game->ExchangeNoteCard(3), -1);
    EXPECT_EQ(game->ExchangeNoteCard(2), -1);
    EXPECT_EQ(game->ExchangeNoteCard(1), 0);
    EXPECT_EQ(+game->m_NoteCard1, 0);
    EXPECT_EQ(+game->m_NoteCard1Used, 1);
    EXPECT_EQ(game->ExchangeNoteCard(1), -1);
    game->m_NoteCard3 = 2;
    EXPECT_EQ(game->ExchangeNoteCard(3), 0);
    EXPECT_EQ(+game->m_NoteCard3, 1);
    // One card of kind 3 is spent but adds 3 to its used field, where the card of kind 1 added 1.
    EXPECT_EQ(+game->m_NoteCard3Used, 3);

    game->m_ChongzhiRMB = 0;
    game->m_ChongzhiRMB2 = 0;
    EXPECT_EQ(game->AddChongzhiRMB_value(6000), 0);
    EXPECT_EQ(game->AddChongzhiRMB_value(4000), 0);
    EXPECT_EQ(+game->m_ChongzhiRMB, 10000);
    EXPECT_EQ(+game->m_ChongzhiRMB2, 10000);
    // 10000 is still kept in the second total; one more puts it to 0, and the excess is not
    // carried over. The first total runs on to 10001.
    EXPECT_EQ(game->AddChongzhiRMB_value(1), 0);
    EXPECT_EQ(+game->m_ChongzhiRMB, 10001);
    EXPECT_EQ(+game->m_ChongzhiRMB2, 0) << "the second total starts again above 10000";
    EXPECT_EQ(game->AddChongzhiRMB_value(-5), -1);
    EXPECT_EQ(+game->m_ChongzhiRMB, 10001);
    // 10001 plus INT32_MAX does not fit in 32 bits, so the sum has to be checked before it is
    // stored.
    EXPECT_EQ(game->AddChongzhiRMB_value(INT32_MAX), 0);
    EXPECT_EQ(+game->m_ChongzhiRMB, 0) << "a total past 100000 starts again, without wrapping";
}

}  // namespace
}  // namespace session_test
