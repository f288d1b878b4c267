// Missions and the sign-in: what each mission reports at and below its
// target, what its claim pays, that a claim is made once and saved, and the
// sign-in over pinned days (the streak growing, broken and beyond the grid).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_facade_support.h"
#include "test_single_game_support.h"

namespace {

using session_test::SessionFixture;

// Seconds in one day, 64-bit like the clock value it is added to. Day n of a streak is pinned at
// kT0 + (n - 1) * kDay, so day 2 is kT0 + 86400.
constexpr int64_t kDay = 86400;

enum Counter { kWins, kGames, kHighRoom, kAllWins, kAllGames, kLoginDays };

// The coins a mission lists and the coins it pays are separate columns because they can differ:
// 761 lists 0 but pays 2000. The last two columns are what a claim adds to the lucky count and the
// call RMB.
struct CountedCase {
    int id;
    Counter counter;
    int target, listedCoins, paidCoins, lucky, callRmb;
};

// The whole table of counted missions.
constexpr CountedCase kCounted[] = {
    {701, kWins, 5, 200, 200, 0, 0},          {702, kWins, 20, 1000, 1000, 0, 0},
    {703, kGames, 10, 300, 300, 0, 0},        {704, kGames, 20, 500, 500, 0, 0},
    {705, kWins, 40, 1000, 1000, 0, 0},       {706, kHighRoom, 10, 0, 0, 0, 0},
    {707, kHighRoom, 20, 0, 0, 0, 0},         {751, kAllWins, 5, 200, 200, 0, 0},
    {752, kAllWins, 20, 500, 500, 1, 0},      {753, kAllWins, 50, 1000, 1000, 0, 0},
    {754, kAllWins, 100, 2000, 2000, 1, 0},   {755, kAllGames, 20, 200, 200, 0, 0},
    {756, kAllGames, 50, 500, 500, 1, 0},     {757, kAllGames, 100, 1000, 1000, 0, 0},
    {758, kAllGames, 200, 2000, 2000, 2, 0},  {759, kAllGames, 500, 10000, 10000, 3, 0},
    {760, kAllGames, 5, 0, 0, 0, 1},          {761, kLoginDays, 5, 0, 2000, 1, 0},
};

// Drives the session object directly, without the facade, so these tests cover the answers and the
// payout but not the saving.
class MissionTest : public SessionFixture {
protected:
    // Writes the one session field a counted mission is measured by. The high-room counter is a
    // signed char, so values must stay at or below 127; the largest target here is 20.
    void SetCounter(Counter c, int v) {
        switch (c) {
            case kWins: game->m_WinCount = v; break;
            case kGames: game->m_PlayCount = v; break;
            case kHighRoom: game->m_HighRoomWinCount = static_cast<signed char>(v); break;
            case kAllWins: game->m_AllWinCount = v; break;
            case kAllGames: game->m_AllPlayCount = v; break;
            case kLoginDays: game->m_DenRuDays = v; break;
        }
    }
    // The four balances a claim may touch. The defaulted comparison covers all of them, so one
    // check also catches a reward paid into the wrong balance.
    struct Purse {
        int coins, lucky, callRmb, elite;
        bool operator==(const Purse&) const = default;
    };
    Purse Now() { return {game->Get_Score(), game->m_LuckyCount, game->Get_CallRMB(), game->Get_EliteCard()}; }
};

// All missions run on one session and their rewards add up, so each expectation is relative to the
// purse taken just before the claim.
TEST_F(MissionTest, CountedMissionsReportPayAndClaimOnceAtTheirTarget) {
    for (const CountedCase& c : kCounted) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(game->GetRenWuPlayCount(c.id), c.target);
        EXPECT_EQ(game->GetRenWuGold(c.id), c.listedCoins);

        // One short of the target, e.g. 4 wins for 701: both the query and the claim answer -1,
        // and neither may change the purse or the finished state.
        SetCounter(c.counter, c.target - 1);
        const Purse before = Now();
        EXPECT_EQ(game->GetRenWuTry(c.id), -1);
        EXPECT_EQ(game->GetRenWuUsed(c.id), -1);
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(game->GetRenWuIsFinsh(c.id), 0);

        // Reaching the target exactly is enough; the query then answers 0, meaning claimable.
        SetCounter(c.counter, c.target);
        EXPECT_EQ(game->GetRenWuTry(c.id), 0);
        ASSERT_EQ(game->GetRenWuUsed(c.id), 0);
        EXPECT_EQ(Now(), (Purse{before.coins + c.paidCoins, before.lucky + c.lucky, before.callRmb + c.callRmb,
                                before.elite}));
        // For a counted mission the stored state goes from 0 to 1 on the claim, while the query
        // reports the taken mission as 2. Milestones use the stored numbers differently.
        EXPECT_EQ(game->GetRenWuIsFinsh(c.id), 1);
        EXPECT_EQ(game->GetRenWuTry(c.id), 2);

        // The counter still stands at the target here, so the second refusal can only come from
        // the recorded claim.
        const Purse paid = Now();
        EXPECT_EQ(game->GetRenWuUsed(c.id), -1);
        EXPECT_EQ(Now(), paid);
        // Empties the counter so that missions measured by another one start without leftovers
        // from this case.
        SetCounter(c.counter, 0);
    }
}

// Two login days against a target of 5, on a fresh session where nothing else has been claimed.
TEST_F(MissionTest, TheLoginStreakMissionIsRefusedBelowItsStreak) {
    game->m_DenRuDays = 2;
    const int coins = game->Get_Score();
    EXPECT_EQ(game->GetRenWuTry(761), -1);
    EXPECT_EQ(game->GetRenWuUsed(761), -1);
    EXPECT_EQ(game->Get_Score(), coins);
    EXPECT_EQ(game->GetRenWuIsFinsh(761), 0);
}

// Milestones have no counter or listed coins, so both readers answer 0. Their stored state
// decides: 0 is refused, 1 is reached and claimable, 2 is taken. 4050 and 4110 go through the same
// states but pay nothing.
TEST_F(MissionTest, MilestonesPayOnceWhenDone) {
    struct Case {
        int id, coins, lucky, elite;
    };
    const Case cases[] = {{2010, 10000, 2, 0}, {2020, 20000, 4, 1}, {2030, 40000, 6, 1}, {2040, 60000, 8, 1},
                          {2050, 80000, 10, 1}, {2060, 100000, 20, 2}, {4050, 0, 0, 0},  {4110, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(game->GetRenWuPlayCount(c.id), 0);
        EXPECT_EQ(game->GetRenWuGold(c.id), 0);
        const Purse before = Now();
        EXPECT_EQ(game->GetRenWuTry(c.id), -1);
        EXPECT_EQ(game->GetRenWuUsed(c.id), -1);
        EXPECT_EQ(Now(), before);

        game->SetRenWuIsFinsh(c.id, 1);
        EXPECT_EQ(game->GetRenWuTry(c.id), 0);
        ASSERT_EQ(game->GetRenWuUsed(c.id), 0);
        EXPECT_EQ(Now(), (Purse{before.coins + c.coins, before.lucky + c.lucky, before.callRmb, before.elite + c.elite}));
        EXPECT_EQ(game->GetRenWuIsFinsh(c.id), 2);
        EXPECT_EQ(game->GetRenWuTry(c.id), 2);
        EXPECT_EQ(game->GetRenWuUsed(c.id), -1);
    }
}

// Each pair is a mission id and the level whose state it reads; they differ only for 4051 and
// 4111. Level state 1 is refused and 3 is claimable.
TEST_F(MissionTest, LevelRewardsFollowTheLevelState) {
    const int rewards[][2] = {{4010, 4010}, {4020, 4020}, {4030, 4030}, {4040, 4040}, {4051, 4050}, {4060, 4060},
                              {4070, 4070}, {4080, 4080}, {4090, 4090}, {4100, 4100}, {4111, 4110}};
    for (const auto& r : rewards) {
        SCOPED_TRACE(r[0]);
        const int id = r[0];
        const int level = r[1];
        game->SetOpenAndClosePlayMode(level, 1);
        EXPECT_EQ(game->GetRenWuTry(id), -1);
        EXPECT_EQ(game->GetRenWuUsed(id), -1);
        game->SetOpenAndClosePlayMode(level, 3);
        EXPECT_EQ(game->GetRenWuTry(id), 0);
        // The claim adds no coins; its effect is to move the level from state 3 to 2, which also
        // blocks a second claim.
        const int coins = game->Get_Score();
        ASSERT_EQ(game->GetRenWuUsed(id), 0);
        EXPECT_EQ(game->Get_Score(), coins);
        EXPECT_EQ(game->GetOpenAndClosePlayMode(level), 2);
        EXPECT_EQ(game->GetRenWuTry(id), 2);
        EXPECT_EQ(game->GetRenWuUsed(id), -1);
    }
    // 4050 and 4110 are the milestones, not the level rewards.
    game->SetOpenAndClosePlayMode(4050, 3);
    EXPECT_EQ(game->GetRenWuTry(4050), -1);
}

// The ids lie just outside or between the valid ones, such as 700 and 708 around 701 to 707. The
// claim answers 0 here, as a paid claim does, so the unchanged purse is what proves nothing was
// paid.
TEST_F(MissionTest, AnIdOutsideTheTablesIsAnsweredWithoutChange) {
    for (const int id : {0, 700, 708, 750, 762, 2070, 4000, 4015, 4120, 9999}) {
        SCOPED_TRACE(id);
        const Purse before = Now();
        EXPECT_EQ(game->GetRenWuTry(id), -1);
        EXPECT_EQ(game->GetRenWuPlayCount(id), 0);
        EXPECT_EQ(game->GetRenWuGold(id), 0);
        EXPECT_EQ(game->GetRenWuUsed(id), 0);
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(game->GetRenWuIsFinsh(id), 0);
    }
}

// The reward is 800 coins per streak day, capped at seven days: 3 days pay 2400, while 7, 8 and 9
// all pay 5600. Argument 0 only asks and 1 claims; the claim clears m_DenRuAward, after which both
// answer -1.
TEST_F(MissionTest, SignInPaysByTheStreakOncePerDay) {
    struct Case {
        int days, pays;
    };
    for (const Case c : {Case{1, 800}, Case{3, 2400}, Case{7, 5600}, Case{8, 5600}, Case{9, 5600}}) {
        SCOPED_TRACE(c.days);
        game->m_DenRuDays = c.days;
        game->m_DenRuAward = 1;
        const int coins = game->Get_Score();
        EXPECT_EQ(game->GetddzLianXuUsed(0), 0);
        EXPECT_EQ(game->Get_Score(), coins);
        ASSERT_EQ(game->GetddzLianXuUsed(1), 0);
        EXPECT_EQ(game->Get_Score(), coins + c.pays);
        EXPECT_EQ(game->m_DenRuAward, 0);
        EXPECT_EQ(game->GetddzLianXuUsed(0), -1);
        EXPECT_EQ(game->GetddzLianXuUsed(1), -1);
        EXPECT_EQ(game->Get_Score(), coins + c.pays);
    }
    // A waiting reward alone is not enough: with a streak of 0 the claim is refused.
    game->m_DenRuDays = 0;
    game->m_DenRuAward = 1;
    EXPECT_EQ(game->GetddzLianXuUsed(1), -1);
}

// ---- Through the facade, over pinned days and launches ---------------------

using MissionFacadeTest = ft::FacadeTest;

TEST_F(MissionFacadeTest, SignInOverPinnedDaysIsClaimedOnceAndSaved) {
    // The first launch is day 1 of the streak.
    ASSERT_EQ(ddzProject::manager_GetddzLianXuTry(), 1);
    ASSERT_EQ(ddzProject::manager_GetddzLianXuUsed(0), 0);
    ASSERT_EQ(ddzProject::manager_GetddzLianXuUsed(1), 0);
    EXPECT_EQ(ft::UserCoins(), ft::kDefaultCoins + 800);
    EXPECT_EQ(ddzProject::manager_GetddzLianXuUsed(1), -1);
    Relaunch();  // same day: the claim was saved
    EXPECT_EQ(ddzProject::manager_GetddzLianXuUsed(0), -1);
    EXPECT_EQ(ft::UserCoins(), ft::kDefaultCoins + 800);

    // Each following day a launch grows the streak; days 2..9 are claimed.
    int expected = ft::kDefaultCoins + 800;
    for (int day = 2; day <= 9; ++day) {
        SCOPED_TRACE(day);
        // The clock must move before the relaunch, since the launch is what compares the days and
        // extends the streak.
        PinClock(ft::kT0 + (day - 1) * kDay);
        Relaunch();
        // The stored streak keeps counting past seven; only the offered day and the payout are
        // capped.
        EXPECT_EQ(game_->m_DenRuDays, day);
        // The grid has seven days; a longer streak is offered as the seventh.
        EXPECT_EQ(ddzProject::manager_GetddzLianXuTry(), day <= 7 ? day : 7);
        ASSERT_EQ(ddzProject::manager_GetddzLianXuUsed(1), 0);
        // Day 2 adds 1600 and day 7 adds 5600, as do days 8 and 9, so the total after day 9 is
        // 133600.
        expected += day <= 7 ? 800 * day : 5600;
        EXPECT_EQ(ft::UserCoins(), expected);
        EXPECT_EQ(ddzProject::manager_GetddzLianXuUsed(1), -1);
    }
    Relaunch();
    EXPECT_EQ(ft::UserCoins(), expected);

    // A gap of two days starts the streak over; a deal on a new day opens the
    // reward as a launch does.
    PinClock(ft::kT0 + 10 * kDay);
    // Day 9 was pinned at kT0 + 8 * kDay, so a whole day passed without a launch and the streak is
    // back at 1, paying 800. There is no relaunch here: the deal itself has to notice the new day.
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
    ASSERT_EQ(ddzProject::NewGame(), 0);
    EXPECT_EQ(ddzProject::manager_GetddzLianXuTry(), 1);
    ASSERT_EQ(ddzProject::manager_GetddzLianXuUsed(1), 0);
    EXPECT_EQ(ft::UserCoins(), expected + 800);
}

// Claims one mission of each kind, a daily one (701), a lasting one (755) and a level reward
// (4030), using both of the facade's claim calls.
TEST_F(MissionFacadeTest, ClaimsAreSavedAndDailyMissionsRestartTheNextDay) {
    game_->m_WinCount = 5;
    game_->m_AllPlayCount = 20;
    game_->SetOpenAndClosePlayMode(4030, 3);
    ASSERT_EQ(ddzProject::GetRenWuTry(701), 0);
    ASSERT_EQ(ddzProject::GetRenWuUsed(701), 0);
    ASSERT_EQ(ddzProject::manager_GetddzRenWuUsed(755), 0);
    ASSERT_EQ(ddzProject::GetRenWuUsed(4030), 0);
    EXPECT_EQ(ddzProject::GetRenWuUsed(701), -1);
    EXPECT_EQ(ddzProject::manager_GetddzRenWuUsed(755), -1);
    EXPECT_EQ(ddzProject::GetRenWuUsed(4030), -1);
    const int coins = ft::UserCoins();
    // 701 and 755 pay 200 each and the level reward adds no coins.
    EXPECT_EQ(coins, ft::kDefaultCoins + 400);

    Relaunch();  // same day: every claim stood the restart
    EXPECT_EQ(ddzProject::GetRenWuTry(701), 2);
    EXPECT_EQ(ddzProject::GetRenWuTry(755), 2);
    EXPECT_EQ(ddzProject::GetRenWuTry(4030), 2);
    EXPECT_EQ(ddzProject::manager_GetPlayMode(4030), 2);
    EXPECT_EQ(ft::UserCoins(), coins);
    // This is the mission's target, not the user's progress, so it reads 5 whatever the win count
    // is.
    EXPECT_EQ(ddzProject::GetRenWuPlayCount(701), 5);
    EXPECT_EQ(ddzProject::GetRenWuGold(701), 200);

    // The next day the daily counters and the daily missions start over;
    // the lasting ones stay taken.
    PinClock(ft::kT0 + kDay);
    Relaunch();
    EXPECT_EQ(game_->m_WinCount, 0);
    EXPECT_EQ(ddzProject::GetRenWuTry(701), -1);
    EXPECT_EQ(ddzProject::GetRenWuTry(755), 2);
    // Refilling the counter shows that yesterday's claim was cleared along with it; otherwise 701
    // would still answer 2. The write goes through game_, which Relaunch has pointed at the
    // current session.
    game_->m_WinCount = 5;
    EXPECT_EQ(ddzProject::GetRenWuTry(701), 0);
    EXPECT_EQ(ddzProject::GetRenWuUsed(701), 0);
}

}  // namespace
