// Play modes, entry rules and endgame level states through the facade, and
// the record operations: coins added from outside a round, card counters,
// counters read back, and what survives a second start on the same folder.
#include <climits>

#include "test_facade_support.h"
#include "test_mode_rules.h"

namespace {

using ft::FacadeTest;
using ft::UserCoins;

// Exercises mode selection, endgame levels, coins and card counters without playing a round, and
// compares the facade's answers with the state behind them. Tests reach through game_ into the
// running session to set up or read fields directly. Relaunch starts the logic again on the same
// folder, so values read after it come from what was saved. In the room table and the card-counter
// table each row continues from the state the previous row left, so their order matters.
TEST_F(FacadeTest, EntryRulesAndStakesPerMode) {
    for (const mode_rules::Row& row : mode_rules::kRows) {
        ddzModeToDoCheckInfo info;
        std::memset(&info, 0x33, sizeof info);
        ASSERT_EQ(ddzProject::getGameInfo(row.mode, &info), 0) << row.mode;
        mode_rules::ExpectRules(row, info);
    }
}

TEST_F(FacadeTest, RoomsAreSelectedFreeAndEndgameLevelsByTheirState) {
    // Only the first level starts open, so 4030 has to be opened here or its row would be refused
    // and no fee taken.
    ASSERT_EQ(ddzProject::manager_OpenPlayMode(4030), 0);
    const int coins = UserCoins();
    struct Case {
        int mode;
        int answer;
        int rules;  // the rules variant afterwards
        int fee;    // coins taken
    };
    // Rooms set the rules variant by their id; levels keep it. A locked
    // level and an id without a deal are refused and change nothing.
    const Case cases[] = {
        {1030, 0, DDZ_VERSION_NORMAL, 0},        {8002, 0, DDZ_VERSION_LAIZI, 0},
        {4050, DDZ_FAIL, DDZ_VERSION_LAIZI, 0},  {4010, 0, DDZ_VERSION_LAIZI, 0},
        {4030, 0, DDZ_VERSION_LAIZI, 500},       {4210, DDZ_FAIL, DDZ_VERSION_LAIZI, 0},
        {4120, DDZ_FAIL, DDZ_VERSION_LAIZI, 0},  {1010, 0, DDZ_VERSION_NORMAL, 0},
        {8001, 0, DDZ_VERSION_LAIZI, 0},         {1040, 0, DDZ_VERSION_NORMAL, 0},
        {5000, 0, DDZ_VERSION_NORMAL, 0},
    };
    // Follows the last accepted mode. After the refused 4050 the session must still be in 8002,
    // the room chosen one row earlier.
    int mode = ddzProject::Session()->m_GamePlayMode;
    int paid = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(ddzProject::manager_SetCurrentPlayMode(c.mode), c.answer) << c.mode;
        if (c.answer == 0) mode = c.mode;
        // Fees add up over the table: from the 4030 row onwards the user is expected to stay 500
        // below the starting coins.
        paid += c.fee;
        EXPECT_EQ(game_->m_GamePlayMode, mode) << c.mode;
        EXPECT_EQ(game_->m_ddz_version_for_ddz, c.rules) << c.mode;
        EXPECT_EQ(UserCoins(), coins - paid) << c.mode;
    }
}

TEST_F(FacadeTest, WildCardRoomsDrawAWildValue) {
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(8001), 0);
    // The wild value is read after a deal, not right after the room is selected.
    ASSERT_EQ(ddzProject::NewGame(), 0);
    const int wild = ddzProject::GetLaiziCardsValue();
    EXPECT_GE(wild, 3);
    EXPECT_LE(wild, 14);
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
    // Dealing again in a room without wild cards must clear the value left by the previous round;
    // 0 stands for none.
    ASSERT_EQ(ddzProject::NewGame(), 0);
    EXPECT_EQ(ddzProject::GetLaiziCardsValue(), 0);
}

TEST_F(FacadeTest, LevelStatesOnlyMoveForward) {
    EXPECT_EQ(ddzProject::manager_GetPlayMode(4010), 1);  // the first level starts open
    EXPECT_EQ(ddzProject::manager_GetPlayMode(4020), 0);
    EXPECT_EQ(ddzProject::manager_GetPlayMode(4120), 0);
    // None of these is a level: 4015 lies between two levels, 4000 below the first, 4220 is
    // outside the range and 1010 is a room. Both reading and opening answer -1, which differs from
    // the 0 of a level that is merely locked.
    for (int id : {4015, 4000, 4220, 1010, -1}) {
        EXPECT_EQ(ddzProject::manager_GetPlayMode(id), -1) << id;
        EXPECT_EQ(ddzProject::manager_OpenPlayMode(id), -1) << id;
    }
    // Passed levels (3, 2) keep their state when opened again; a locked one opens.
    game_->SetOpenAndClosePlayMode(4030, 3);
    // The passed states are written straight into the session, because opening a level through the
    // facade takes it from 0 to 1 only.
    game_->SetOpenAndClosePlayMode(4040, 2);
    struct Case {
        int level;
        int after;
    };
    // Opening answers 0 whether or not it changes anything: 4020 goes from 0 to 1, while 4030
    // stays at 3 instead of falling back to 1.
    const Case cases[] = {{4020, 1}, {4030, 3}, {4040, 2}, {4010, 1}, {4110, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(ddzProject::manager_OpenPlayMode(c.level), 0) << c.level;
        EXPECT_EQ(ddzProject::manager_GetPlayMode(c.level), c.after) << c.level;
    }
    // The openings were saved.
    Relaunch();
    EXPECT_EQ(ddzProject::manager_GetPlayMode(4020), 1);
    EXPECT_EQ(ddzProject::manager_GetPlayMode(4110), 1);
    // A level that was not opened must still be locked, so the two checks above cannot pass merely
    // because everything is open after a start.
    EXPECT_EQ(ddzProject::manager_GetPlayMode(4050), 0);
}

TEST_F(FacadeTest, CoinsFromOutsideARound) {
    struct Case {
        const char* name;
        int start;
        // Wider than the coin count where long has more bits than int, which lets the table ask
        // for sums that do not fit an int.
        long add;
        int answer;
        int coins;
    };
    // Gains stop at INT_MAX, so INT_MAX - 10 plus 100 gives INT_MAX. A loss greater than the
    // balance is refused whole: 300 less 500 leaves 300, not 0, while 300 less 300 is allowed.
    const Case cases[] = {
        {"a reward", 1000, 500, 0, 1500},
        {"nothing, saved once more", 1000, 0, 0, 1000},
        {"a purchase", 1000, -500, 0, 500},
        {"a purchase without the coins", 300, -500, DDZ_FAIL, 300},
        {"everything", 300, -300, 0, 0},
        {"past the top", INT_MAX - 10, 100, 0, INT_MAX},
        {"far past the top", 5, LONG_MAX, 0, INT_MAX},
        {"far below zero", 5, LONG_MIN, DDZ_FAIL, 5},
    };
    for (const Case& c : cases) {
        // Sets the balance anew, so these rows do not depend on each other.
        game_->Set_Score(c.start);
        EXPECT_EQ(ddzProject::manager_DataEntryTryGold(c.add), c.answer) << c.name;
        EXPECT_EQ(UserCoins(), c.coins) << c.name;
    }
    // The last row left 5 coins, so this brings the balance to exactly 0. After the relaunch, 0
    // must be read as a stored balance and not replaced by the default coins.
    ASSERT_EQ(ddzProject::manager_DataEntryTryGold(-5), 0);
    Relaunch();
    EXPECT_EQ(UserCoins(), 0);
}

TEST_F(FacadeTest, CardCountersAndRecordReads) {
    struct Add {
        long code;
        int answer;
        int one, three;  // owned counters afterwards
    };
    // A code that would take the 3-day counters below 0 is refused whole.
    const Add adds[] = {{2414, 0, 1, 0}, {2416, 0, 1, 3}, {2414, 0, 2, 3}, {2413, 0, 2, 3}, {0, DDZ_FAIL, 2, 3},
                        {2411, 0, 2, 1},  {2411, DDZ_FAIL, 2, 1}, {LONG_MAX, 0, 2, INT_MAX}, {LONG_MIN, DDZ_FAIL, 2, INT_MAX}};
    // 2414 adds one 1-day counter. The other codes move the 3-day counters by the code less 2413:
    // 2416 adds 3, 2413 adds nothing, and 2411 takes 2, so 3 becomes 1 and the second 2411 is
    // refused. LONG_MAX stops at INT_MAX.
    for (const Add& a : adds) {
        EXPECT_EQ(ddzProject::manager_DataEntryTryNoteCard(a.code), a.answer) << a.code;
        UserInfo_st info{};
        ASSERT_EQ(ddzProject::manager_GetPlayerInfo(&info, SEAT_CENTER), 0);
        EXPECT_EQ(info.m_NoteCard1, a.one) << a.code;
        EXPECT_EQ(info.m_NoteCard3, a.three) << a.code;
    }

    struct Used {
        int day1, day3;
        int kind0, kind1, kind3;
    };
    // Kind 0 asks about either counter, kinds 1 and 3 about their own. With 0 and 2 in the fields,
    // kinds 0 and 3 answer 0 and kind 1 answers -1.
    const Used used[] = {{0, 0, -1, -1, -1}, {1, 0, 0, 0, -1}, {0, 2, 0, -1, 0}, {1, 3, 0, 0, 0}};
    for (const Used& u : used) {
        game_->m_NoteCard1Used = u.day1;
        game_->m_NoteCard3Used = u.day3;
        EXPECT_EQ(ddzProject::manager_GetNoteCardIsUsed(0), u.kind0) << u.day1 << "," << u.day3;
        EXPECT_EQ(ddzProject::manager_GetNoteCardIsUsed(1), u.kind1) << u.day1 << "," << u.day3;
        EXPECT_EQ(ddzProject::manager_GetNoteCardIsUsed(3), u.kind3) << u.day1 << "," << u.day3;
        // There is no counter of kind 2, so the answer is -1 whatever the fields hold.
        EXPECT_EQ(ddzProject::manager_GetNoteCardIsUsed(2), -1);
    }

    game_->m_AllPlayCount = 40;
    game_->m_AllWinCount = 30;
    game_->m_PlayCount = 20;
    game_->m_WinCount = 10;
    // The four fields hold different values, so a mix-up of kinds would show: kind 0 reads 40, the
    // total of rounds, and kind 3 reads 10, the m_WinCount set above.
    for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(ddzProject::getPlayGameCount(kind), 40 - 10 * kind) << kind;
    EXPECT_EQ(ddzProject::manager_SetMyInfo("ignored", 1), 0);
    // The unary plus promotes the field to int, so it is compared and printed as a number.
    EXPECT_EQ(+game_->m_Sex, 1);
    EXPECT_EQ(ddzProject::manager_GetddzLianXuTry(), +game_->m_DenRuDays);
    EXPECT_EQ(ddzProject::GetTSOutCardType(), game_->m_TSOutCardType);
}

TEST_F(FacadeTest, ASecondStartOnTheSameFolderFindsTheRecord) {
    // Three separate operations change the record before a single relaunch, so a later save must
    // not lose what an earlier one stored.
    ASSERT_EQ(ddzProject::manager_DataEntryTryGold(-12345), 0);
    ASSERT_EQ(ddzProject::manager_OpenPlayMode(4020), 0);
    ASSERT_EQ(ddzProject::manager_DataEntryTryNoteCard(2414), 0);
    Relaunch();
    EXPECT_EQ(UserCoins(), ft::kDefaultCoins - 12345);
    EXPECT_EQ(ddzProject::manager_GetPlayMode(4020), 1);
    UserInfo_st info{};
    ASSERT_EQ(ddzProject::manager_GetPlayerInfo(&info, SEAT_CENTER), 0);
    EXPECT_EQ(info.m_NoteCard1, 1);
    EXPECT_EQ(ddzProject::Session()->m_GamePlayMode, kPlayModeNone);
    // The computers' coins start afresh at every start.
    EXPECT_GE(ft::SeatCoins(SEAT_LEFT), 80800);
    // Each seat has its own span of 10000 values, 80800 to 90799 on the left and 70030 to 80029 on
    // the right, so only the bounds are checked.
    EXPECT_LE(ft::SeatCoins(SEAT_LEFT), 90799);
    EXPECT_GE(ft::SeatCoins(SEAT_RIGHT), 70030);
    EXPECT_LE(ft::SeatCoins(SEAT_RIGHT), 80029);
}

}  // namespace
