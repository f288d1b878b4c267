// Play modes: the entry rules and stakes per mode, the selection of a mode
// with its rules variant and the endgame entry fee, the entry answer, and
// the progress through the endgame levels when one is won.
#include "test_mode_rules.h"
#include "test_single_game_support.h"

namespace session_test {
namespace {

using ModesTest = SessionFixture;

TEST_F(ModesTest, EntryRulesAndStakesPerMode) {
    for (const mode_rules::Row& row : mode_rules::kRows) {
        ddzModeToDoCheckInfo info;
        std::memset(&info, 0x5A, sizeof(info));
        ASSERT_EQ(game->ddzModeGetCheckInfo(row.mode, &info), 0);
        mode_rules::ExpectRules(row, info);
    }
    EXPECT_EQ(game->ddzModeGetCheckInfo(1010, nullptr), -1);
}

TEST_F(ModesTest, TheRulesVariantFollowsTheModeId) {
    EXPECT_EQ(game->SetGamePlayMode(1030), 0);
    EXPECT_EQ(game->m_ddz_version_for_ddz, DDZ_VERSION_NORMAL);
    EXPECT_EQ(game->SetGamePlayMode(8002), 0);
    EXPECT_EQ(game->m_ddz_version_for_ddz, DDZ_VERSION_LAIZI);
    EXPECT_EQ(game->m_GamePlayMode, 8002);
    game->SetOpenAndClosePlayMode(4050, 3);
    EXPECT_EQ(game->SetGamePlayMode(4050), 0);
    EXPECT_EQ(game->m_ddz_version_for_ddz, DDZ_VERSION_LAIZI);
    EXPECT_EQ(game->SetGamePlayMode(5000), 0);
    EXPECT_EQ(game->m_GamePlayMode, 5000);
    // A refused selection keeps the previous mode.
    game->SetOpenAndClosePlayMode(4060, 0);
    EXPECT_EQ(game->SetGamePlayMode(1010), 0);
    EXPECT_EQ(game->SetGamePlayMode(4060), -1);
    EXPECT_EQ(game->m_GamePlayMode, 1010);
}

TEST_F(ModesTest, EndgameEntryFee) {
    struct Case {
        int level, state, coins;
        int answer, coinsAfter;
    } cases[] = {
        {4030, 1, 500, 0, 0},        // an open level costs 500
        {4030, 1, 499, -1, 499},     // too few coins
        {4030, 0, 10000, -1, 10000}, // locked: refused without charge
        {4020, 1, 100, 0, 100},      // the first two levels are free
        {4010, 1, 0, 0, 0},
        {4020, 0, 10000, -1, 10000},
        {4070, 3, 100, 0, 100},      // passed levels are replayed free
        {4110, 2, 0, 0, 0},
        {4100, 1, 2000, 0, 1500},
    };
    for (const Case& c : cases) {
        game->SetOpenAndClosePlayMode(c.level, c.state);
        game->Set_Score(c.coins);
        game->m_GamePlayMode = 1010;
        EXPECT_EQ(game->SetGamePlayMode(c.level), c.answer) << c.level << " state " << c.state;
        EXPECT_EQ(game->Get_Score(), c.coinsAfter) << c.level << " state " << c.state;
        EXPECT_EQ(game->m_GamePlayMode, c.answer == 0 ? c.level : 1010);
    }
    // Every accepted entry of a level not yet passed pays again.
    game->SetOpenAndClosePlayMode(4040, 1);
    game->Set_Score(1200);
    EXPECT_EQ(game->SetGamePlayMode(4040), 0);
    EXPECT_EQ(game->SetGamePlayMode(4040), 0);
    EXPECT_EQ(game->Get_Score(), 200);
}

TEST_F(ModesTest, WhoMayEnter) {
    struct Case {
        int mode, coins, answer;
    } rooms[] = {
        {1010, 4999, -1}, {1010, 5000, 0},     {1010, 80000, 0},     {1010, 80001, -1},
        {1020, 59999, -1}, {1020, 250000, 0},  {1030, 600001, -1},   {1040, 600000, 0},
        {1040, 2000000000, 0}, {8001, 5000, 0}, {8002, 499999, -1},  {5000, 0, 0},
        {1050, 0, 0},
    };
    for (const Case& c : rooms) {
        game->Set_Score(c.coins);
        EXPECT_EQ(game->GetGamePlayModeTry(c.mode), c.answer) << c.mode << " with " << c.coins;
    }

    struct Level {
        int mode, state, answer;
    } levels[] = {
        {4010, 1, 0}, {4010, 3, 2}, {4010, 2, 2}, {4020, 0, -1}, {4020, 1, 0},
        {4050, 3, 2}, {4110, 1, 0}, {4120, 1, -1},
    };
    for (const Level& l : levels) {
        game->SetOpenAndClosePlayMode(l.mode, l.state);
        EXPECT_EQ(game->GetGamePlayModeTry(l.mode), l.answer) << l.mode << " state " << l.state;
    }
    // Break-to-end levels: each chapter's first level is open.
    EXPECT_EQ(game->GetGamePlayModeTry(2011), 0);
    EXPECT_EQ(game->GetGamePlayModeTry(2021), 0);
    EXPECT_EQ(game->GetGamePlayModeTry(2012), -1);
    EXPECT_EQ(game->GetGamePlayModeTry(2010), 0);
}

TEST_F(ModesTest, ALevelIdWithoutItsDealHasEmptyHandsAndNoLandlord) {
    // A room round first, so that the hands hold cards before the level.
    ASSERT_EQ(game->SetGamePlayMode(1010), 0);
    game->NewGame();
    ASSERT_GT(Hand(1)->m_nCardsCount, 0);
    ASSERT_EQ(game->SetGamePlayMode(4150), 0);
    game->NewGame();
    for (int seat = 0; seat < 3; ++seat) {
        EXPECT_EQ(Hand(seat)->m_nCardsCount, 0) << seat;
        EXPECT_EQ(int{Hand(seat)->m_PlayNum}, 0) << seat;
    }
    EXPECT_EQ(game->GetAICallLord(0), 0);
    EXPECT_EQ(game->GetGrabLordFrist(), 1);
    EXPECT_EQ(game->CheckisDecideLord(), 0);
    EXPECT_EQ(game->m_nCurrentLord, -1);
    EXPECT_EQ(game->CheckisCurrentPlayEnd(), -1);
    int n = 0;
    CCard cards[MAX_PLAY_CARDS] = {};
    EXPECT_EQ(game->CardsPlaying(&n, cards, AUTO_PLAY_USER, -1), -1);
}

// ---- Endgame level progress ------------------------------------------------------

class LevelProgressTest : public SessionFixture {
protected:
    // The level round ends with the user (the landlord) or a computer out.
    void WinOrLose(int level, bool userWins) {
        game->m_GamePlayMode = level;
        game->m_WinnerSeat = -1;
        game->m_nCurrentLord = 1;
        SetHand(0, Filler(5));
        SetHand(1, Filler(3));
        SetHand(2, Filler(5));
        SetHand(userWins ? 1 : 2, {});
        ASSERT_EQ(game->CheckisCurrentPlayEnd(), userWins ? 1 : 2);
    }
    int State(int level) { return game->GetOpenAndClosePlayMode(level); }
};

TEST_F(LevelProgressTest, WinningALevelTheFirstTimeOpensTheNext) {
    game->SetOpenAndClosePlayMode(4050, 1);
    game->SetOpenAndClosePlayMode(4060, 0);
    ASSERT_EQ(game->GetRenWuIsFinsh(4050), 0);
    const int coins = game->Get_Score();
    WinOrLose(4050, true);
    EXPECT_EQ(State(4050), 3);
    EXPECT_EQ(State(4060), 1);
    EXPECT_EQ(game->GetRenWuIsFinsh(4050), 1);
    EXPECT_EQ(game->Get_Score(), coins);  // levels settle no coins

    // Winning it again changes nothing.
    game->SetRenWuIsFinsh(4050, 2);
    WinOrLose(4050, true);
    EXPECT_EQ(State(4050), 3);
    EXPECT_EQ(State(4060), 1);
    EXPECT_EQ(game->GetRenWuIsFinsh(4050), 2);
}

TEST_F(LevelProgressTest, LosingChangesNoState) {
    game->SetOpenAndClosePlayMode(4030, 1);
    game->SetOpenAndClosePlayMode(4040, 0);
    const int plays = game->m_PlayCount;
    WinOrLose(4030, false);
    EXPECT_EQ(State(4030), 1);
    EXPECT_EQ(State(4040), 0);
    EXPECT_EQ(+game->m_PlayCount, plays + 1);
}

TEST_F(LevelProgressTest, StatesOnlyMoveForward) {
    struct Case {
        int level, played, next;          // states before
        int playedAfter, nextAfter;
    } cases[] = {
        {4010, 1, 0, 3, 1},
        {4100, 1, 0, 3, 1},   // the last offered level opens 4110
        {4070, 2, 0, 2, 1},   // a reward already taken is not undone
        {4020, 1, 1, 1, 1},   // the next was opened some other way: nothing
        {4030, 1, 3, 1, 3},
        {4110, 1, 0, 1, 0},   // no level follows 4110
    };
    for (const Case& c : cases) {
        game->SetOpenAndClosePlayMode(c.level, c.played);
        if (c.level + 10 <= 4110) game->SetOpenAndClosePlayMode(c.level + 10, c.next);
        WinOrLose(c.level, true);
        EXPECT_EQ(State(c.level), c.playedAfter) << c.level;
        if (c.level + 10 <= 4110) {
            EXPECT_EQ(State(c.level + 10), c.nextAfter) << c.level;
        }
    }
}

}  // namespace
}  // namespace session_test
