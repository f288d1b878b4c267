// The round account: the settlement of a room round (stake, spring and
// anti-spring, bombs, the fee, the user who cannot pay), the counters, the
// computers' coins between rounds, and the penalty for leaving a round.
#include <cstdint>
#include <limits>

#include "test_single_game_support.h"

namespace session_test {
namespace {

// Larger than any loss in the table (6600 at most), so no computer's coins stop at zero and the
// deltas can be checked exactly.
constexpr int kComputerCoins = 50000;

// One room round and its expected settlement. Arrays and deltas go by seat: 0 left, 1 the user, 2
// right.
struct SettleCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int mode, lord, winner, multiple, coins;
    int cardsLeft[3];  // cards each seat still holds (the winner's is ignored: 0)
    // Decides the anti-spring: when a farmer wins, 1 landlord play doubles the stake (AntiSpring)
    // and 2 do not.
    int lordPlays;     // plays the landlord made
    // Each one doubles the stake whoever played it: one at the left and one at the right turn 1000
    // into 4000.
    int bombs[3];      // bombs and rockets each seat played
    // expected
    int spring, fee;
    // What each seat wins or loses before the fee; the landlord's share is twice a farmer's.
    int change[3];
    int userCoins;
    // The computers' coins after the fee, so normally the change less the fee: -1000 - 100 =
    // -1100.
    int leftDelta, rightDelta;
};

class SettlementTest : public SessionFixture, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(SettlementTest, CoinsFollowTheStakeAndTheFee) {
    const SettleCase& c = GetParam();
    game->Set_Score(c.coins);
    StartRound(c.mode, c.lord, c.multiple, Filler(c.cardsLeft[0]), Filler(c.cardsLeft[1]), Filler(c.cardsLeft[2]));
    // The check finds the winner by an empty hand, so this hand is cleared whatever count the row
    // gave.
    SetHand(c.winner, {});
    Hand(c.lord)->m_PlayTimes = c.lordPlays;
    for (int s = 0; s < 3; ++s) Hand(s)->m_BombPlayed = c.bombs[s];
    // Set after StartRound, so that the deltas count from a known sum whatever the start of the
    // round left there.
    game->m_LeftRemanderScore = kComputerCoins;
    game->m_RightRemanderScore = kComputerCoins;
    const int grade = game->m_Grade;
    const int wins = game->m_WinCount;
    const int allWins = game->m_AllWinCount;

    // This call does the settling as well as naming the winner; the counters it moves were
    // therefore read above, and everything below reads its results.
    ASSERT_EQ(game->CheckisCurrentPlayEnd(), c.winner);

    EXPECT_EQ(game->m_springCount, c.spring);
    EXPECT_EQ(game->m_VerbScore, c.fee);
    EXPECT_EQ(game->m_LeftScoreCount, c.change[0]);
    EXPECT_EQ(game->m_CenterScoreCount, c.change[1]);
    EXPECT_EQ(game->m_RightScoreCount, c.change[2]);
    EXPECT_EQ(game->Get_Score(), c.userCoins);
    EXPECT_EQ(game->m_CenterRemanderScore, c.userCoins);
    EXPECT_EQ(game->m_LeftRemanderScore, kComputerCoins + c.leftDelta);
    EXPECT_EQ(game->m_RightRemanderScore, kComputerCoins + c.rightDelta);

    // True when the user is the landlord and the landlord won, or is a farmer and the landlord
    // lost. AntiSpring has landlord 0 and winner 2: both comparisons are false, hence equal, and
    // the user won.
    const bool userWon = (c.lord == 1) == (c.winner == c.lord);
    // A round that brings the user coins adds 2, any other adds 1. The unary plus passes the
    // field's value rather than a reference to the field.
    EXPECT_EQ(+game->m_Grade, grade + (c.change[1] > 0 ? 2 : 1));
    EXPECT_EQ(+game->m_WinCount, wins + (userWon ? 1 : 0));
    EXPECT_EQ(+game->m_AllWinCount, allWins + (userWon ? 1 : 0));
}

// P is the base times the multiple, doubled for a spring, an anti-spring and each bomb; the fee is
// a tenth of P. Spring: 500 * 2 * 2 = 2000, so the user as landlord wins 4000, pays 200 and holds
// 13800. It needs both farmers at 17 cards; with the left at 16 the first row stays undoubled. In
// CannotPayLeftLandlord the user owes 1000 but has 300: each farmer loses 300, the landlord gains
// 600, and each computer is charged 50 although m_VerbScore still reads 100.
INSTANTIATE_TEST_SUITE_P(
    Rounds, SettlementTest,
    ::testing::Values(
        // Room 1010, base 500, multiple 2: P = 1000, fee 100.
        SettleCase{"UserLandlordWins", 1010, 1, 1, 2, 10000, {16, 0, 17}, 2, {0, 0, 0},
                   1, 100, {-1000, 2000, -1000}, 11900, -1100, -1100},
        SettleCase{"Spring", 1010, 1, 1, 2, 10000, {17, 0, 17}, 3, {0, 0, 0},
                   2, 200, {-2000, 4000, -2000}, 13800, -2200, -2200},
        SettleCase{"AntiSpring", 1010, 0, 2, 2, 10000, {19, 10, 0}, 1, {0, 0, 0},
                   2, 200, {-4000, 2000, 2000}, 11800, -4200, 1800},
        SettleCase{"FarmerWinsAfterTwoLandlordPlays", 1010, 0, 1, 2, 10000, {18, 0, 5}, 2, {0, 0, 0},
                   1, 100, {-2000, 1000, 1000}, 10900, -2100, 900},
        SettleCase{"BombAndRocket", 1010, 1, 1, 2, 10000, {16, 0, 15}, 4, {1, 0, 1},
                   1, 400, {-4000, 8000, -4000}, 17600, -4400, -4400},
        SettleCase{"HighRoom", 1040, 1, 1, 2, 700000, {16, 0, 17}, 2, {0, 0, 0},
                   1, 600, {-6000, 12000, -6000}, 711400, -6600, -6600},
        // The user cannot pay: he loses what he has, the fee is halved.
        SettleCase{"CannotPayLeftLandlord", 1010, 0, 0, 2, 300, {0, 10, 12}, 5, {0, 0, 0},
                   1, 100, {600, -300, -300}, 0, 550, -350},
        SettleCase{"CannotPayRightLandlord", 1010, 2, 2, 2, 500, {10, 12, 0}, 5, {0, 0, 0},
                   1, 100, {-500, -500, 1000}, 0, -550, 950},
        SettleCase{"CannotPayAsLandlord", 1010, 1, 0, 2, 1000, {0, 12, 10}, 5, {0, 0, 0},
                   1, 100, {500, -1000, 500}, 0, 450, 450},
        SettleCase{"OneCoinLeft", 1010, 2, 2, 2, 1, {10, 12, 0}, 5, {0, 0, 0},
                   1, 100, {1, -1, 1}, 0, -49, -49}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionFixture, HighRoomWinsAreCountedAndSaturate) {
    game->Set_Score(700000);
    StartRound(PLAYMODE_ROOM4, 1, 2, Filler(16), Filler(1), Filler(17));
    // One below the cap: the first win reaches 127, and the second must leave it there.
    game->m_HighRoomWinCount = 126;
    SetHand(1, {});
    ASSERT_EQ(game->CheckisCurrentPlayEnd(), 1);
    EXPECT_EQ(+game->m_HighRoomWinCount, 127);

    // A round is settled only once, so a second win needs a round of its own.
    StartRound(PLAYMODE_ROOM4, 1, 2, Filler(16), Filler(1), Filler(17));
    SetHand(1, {});
    ASSERT_EQ(game->CheckisCurrentPlayEnd(), 1);
    EXPECT_EQ(+game->m_HighRoomWinCount, 127);

    // Outside the high rooms a win is not counted there.
    game->m_HighRoomWinCount = 3;
    game->Set_Score(10000);
    StartRound(PLAYMODE_ROOM1, 1, 2, Filler(16), Filler(1), Filler(17));
    SetHand(1, {});
    ASSERT_EQ(game->CheckisCurrentPlayEnd(), 1);
    EXPECT_EQ(+game->m_HighRoomWinCount, 3);
}

TEST_F(SessionFixture, AComputerBelowZeroShowsZeroAndIsToppedUpAtTheNextDeal) {
    game->Set_Score(100000);
    // The user's hand is empty from the start, so he wins as a farmer at once. The left landlord
    // loses 2 * 500 * 16 = 16000.
    StartRound(PLAYMODE_ROOM1, 0, 16, Filler(5), Filler(0), Filler(9));
    game->m_LeftRemanderScore = 7000;
    ASSERT_EQ(game->CheckisCurrentPlayEnd(), 1);
    // The change keeps the whole loss although only 7000 coins were there to lose; only the coins
    // themselves stop at zero.
    EXPECT_EQ(game->m_LeftScoreCount, -16000);
    EXPECT_EQ(game->m_LeftRemanderScore, 0);
    // Zero is within the low top-up of the deal, which gives the left computer 30000 plus 0 to
    // 9999.
    game->NewGame();
    EXPECT_GE(game->m_LeftRemanderScore, 30000);
    EXPECT_LE(game->m_LeftRemanderScore, 39999);
}

TEST_F(SessionFixture, AHugeStakeSaturatesInsteadOfWrapping) {
    game->Set_Score(std::numeric_limits<int32_t>::max() - 10);
    // With the base of 3000 seen in the HighRoom case, 3000 * 1048576 is 3145728000, already past
    // the largest 32-bit int before the landlord's share is doubled.
    StartRound(PLAYMODE_ROOM4, 1, 1 << 20, Filler(16), Filler(0), Filler(17));
    ASSERT_EQ(game->CheckisCurrentPlayEnd(), 1);
    EXPECT_EQ(game->Get_Score(), std::numeric_limits<int32_t>::max());
    // A product that wrapped could turn the fee negative, which the clamped coins alone would not
    // show.
    EXPECT_GT(game->m_VerbScore, 0);
    EXPECT_EQ(game->m_LeftRemanderScore, 0);
    EXPECT_EQ(game->m_RightRemanderScore, 0);
}

// ---- The computers' coins at the deal -------------------------------------------

struct BandCase {
    int mode;
    int left, right;     // coins before the deal
    // Inclusive bounds, since the top-ups are random; equal bounds mean that the result is exact.
    int leftLow, leftHigh, rightLow, rightHigh;
};

// The order of the rules shows in the numbers. In 1040 a computer with 0 gets the low top-up first
// and the floor after it, 0 + 30000 + 600000 = 630000 at least; with the floor first it would no
// longer count as low. In 1010 a computer reset from above the cap lands at 5500 to 9499, under
// the low limit, yet is not topped up in the same call.
TEST_F(SessionFixture, TheDealBringsTheComputersIntoTheModesBand) {
    const BandCase cases[] = {
        // 1010 caps at 80000: over it, a computer is set to 5000 + 500 + 0..3999.
        {1010, 85000, 90000, 5500, 9499, 5500, 9499},
        // At most 10000: topped up by 30000 (left) or 50000 (right) plus 0..9999.
        {1010, 10000, 0, 40000, 49999, 50000, 59999},
        // 1040 has no cap, a floor of 600000 added to a computer below it.
        {1040, 85000, 700000, 685000, 685000, 700000, 700000},
        {1040, 0, 10, 630000, 639999, 650010, 660009},
        // No limits: only the low top-up.
        {5000, 5, 2000000, 30005, 40004, 2000000, 2000000},
    };
    for (const BandCase& c : cases) {
        // Written directly, so no entry rule can refuse the mode for the user's coins.
        game->m_GamePlayMode = c.mode;
        game->m_LeftRemanderScore = c.left;
        game->m_RightRemanderScore = c.right;
        game->InitNormalManagerData();
        EXPECT_GE(game->m_LeftRemanderScore, c.leftLow) << c.mode << " " << c.left;
        EXPECT_LE(game->m_LeftRemanderScore, c.leftHigh) << c.mode << " " << c.left;
        EXPECT_GE(game->m_RightRemanderScore, c.rightLow) << c.mode << " " << c.right;
        EXPECT_LE(game->m_RightRemanderScore, c.rightHigh) << c.mode << " " << c.right;
        EXPECT_EQ(game->m_MultipleCount, 1);
        EXPECT_EQ(game->m_VerbScore, 0);
        EXPECT_EQ(game->m_CenterRemanderScore, game->Get_Score());
    }
}

// ---- Leaving a round ------------------------------------------------------------

struct LeaveCase {
    const char* name;
    int mode, lord, multiple, coins, bombs;
    // The penalty is the base times multipleAfter, and share is what each computer receives.
    int multipleAfter, userChange, share, userCoins;
};

class LeaveTest : public SessionFixture, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, TheUserPaysThePenaltyAndTheComputersShareIt) {
    const LeaveCase& c = GetParam();
    game->Set_Score(c.coins);
    // StartRound would fix a landlord, so this case deals and bids by hand to stop in the middle
    // of the bidding.
    if (c.lord == -1) {
        ASSERT_EQ(game->SetGamePlayMode(c.mode), 0);
        game->NewGame();
        game->GetGrabLordFrist();
        game->ApplyBid(1, true);  // a call, then the user leaves during the bidding
        ASSERT_EQ(game->m_nCurrentLord, -1);
    } else {
        StartRound(c.mode, c.lord, c.multiple, Filler(12), Filler(10), Filler(14));
        Hand(0)->m_BombPlayed = c.bombs;
    }
    // Read after the setup, because dealing can change the computers' coins.
    const int left = game->m_LeftRemanderScore;
    const int right = game->m_RightRemanderScore;
    const int plays = game->m_PlayCount;
    const int wins = game->m_WinCount;

    EXPECT_EQ(game->CurrentPlayAbort(), 0);
    EXPECT_EQ(game->m_MultipleCount, c.multipleAfter);
    EXPECT_EQ(game->m_CenterScoreCount, c.userChange);
    EXPECT_EQ(game->m_LeftScoreCount, c.share);
    EXPECT_EQ(game->m_RightScoreCount, c.share);
    EXPECT_EQ(game->Get_Score(), c.userCoins);
    EXPECT_EQ(game->m_CenterRemanderScore, c.userCoins);
    EXPECT_EQ(game->m_LeftRemanderScore, left + c.share);
    EXPECT_EQ(game->m_RightRemanderScore, right + c.share);
    EXPECT_EQ(+game->m_PlayCount, plays + 1);
    EXPECT_EQ(+game->m_WinCount, wins);
    // Leaving is recorded as a win of the left computer over the user as landlord, whatever the
    // roles were. The stored winner is what makes the later calls settle nothing.
    EXPECT_EQ(game->m_WinnerSeat, 0);
    EXPECT_EQ(game->m_nCurrentLord, 1);

    // The round now counts as over: nothing more is settled or charged.
    const int coins = game->Get_Score();
    EXPECT_EQ(game->CheckisCurrentPlayEnd(), 0);
    EXPECT_EQ(game->CurrentPlayAbort(), 0);
    EXPECT_EQ(+game->m_PlayCount, plays + 1);
    EXPECT_EQ(game->Get_Score(), coins);
}

// A leaving landlord multiplies by 6 and a farmer by 3; bombs do not count and no fee is taken.
// AsFarmer: 4 * 3 * 500 = 6000, half to each computer, 20000 - 6000 = 14000. AsLandlord: 4 * 6 *
// 500 = 12000 is recorded in full although the user has 5000, and his coins stop at 0. With a
// single coin the change is just that coin, and each computer still gets 1.
INSTANTIATE_TEST_SUITE_P(
    Leaving, LeaveTest,
    ::testing::Values(
        // Before a landlord is fixed the multiple is 3 whatever was bid.
        LeaveCase{"DuringTheBidding", 1020, -1, 0, 10000, 0, 3, -3000, 1500, 7000},
        LeaveCase{"AsLandlord", 1010, 1, 4, 5000, 0, 24, -12000, 6000, 0},
        LeaveCase{"AsFarmer", 1010, 0, 4, 20000, 0, 12, -6000, 3000, 14000},
        LeaveCase{"AfterABomb", 1010, 0, 2, 20000, 1, 6, -6000, 3000, 14000},
        LeaveCase{"WithOneCoin", 1010, 0, 2, 1, 0, 6, -1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionFixture, LeavingAfterTheLastCardChangesNothing) {
    game->Set_Score(10000);
    StartRound(PLAYMODE_ROOM1, 1, 2, Filler(16), Filler(0), Filler(17));
    ASSERT_EQ(game->CheckisCurrentPlayEnd(), 1);
    const int coins = game->Get_Score();
    // Read after the settlement, so this round is already counted in it.
    const int plays = game->m_PlayCount;
    const int change = game->m_CenterScoreCount;
    EXPECT_EQ(game->CurrentPlayAbort(), 0);
    EXPECT_EQ(game->Get_Score(), coins);
    EXPECT_EQ(+game->m_PlayCount, plays);
    EXPECT_EQ(game->m_CenterScoreCount, change);
}

TEST_F(SessionFixture, LeavingBeforeTheFirstDealIsRefusedAndReadsDefinedValues) {
    // A session of its own that has had Init but no deal.
    TestGame fresh;
    fresh.Init();
    fresh.Set_Score(10000);
    // Init draws these coins at random, so they are compared with their own earlier value.
    const int left = fresh.m_LeftRemanderScore;
    const int plays = fresh.m_PlayCount;
    // No round was dealt, so there is none to leave: nothing counted or charged.
    EXPECT_EQ(fresh.CurrentPlayAbort(), -1);
    EXPECT_EQ(+fresh.m_PlayCount, plays);
    EXPECT_EQ(fresh.m_BottomBaseScore, 0);  // no stake before a deal
    EXPECT_EQ(fresh.m_MultipleCount, 1);
    EXPECT_EQ(fresh.m_BombMultiCount, 1);
    EXPECT_EQ(fresh.Get_Score(), 10000);
    EXPECT_EQ(fresh.m_LeftRemanderScore, left);
    EXPECT_EQ(fresh.m_WinnerSeat, -1);
}

TEST_F(SessionFixture, LeavingAnEndgameLevelOnlyCountsTheGame) {
    game->Set_Score(10000);
    // Set directly to skip the entry checks of SetGamePlayMode.
    game->m_GamePlayMode = 4020;
    game->m_nCurrentLord = 1;
    const int plays = game->m_PlayCount;
    EXPECT_EQ(game->CurrentPlayAbort(), 0);
    EXPECT_EQ(+game->m_PlayCount, plays + 1);
    EXPECT_EQ(game->Get_Score(), 10000);
    // Unlike a room round, a level that is left gets no winner recorded.
    EXPECT_EQ(game->m_WinnerSeat, -1);
}

}  // namespace
}  // namespace session_test
