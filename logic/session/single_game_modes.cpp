// Play modes: the entry rules and stakes per mode, the selection of a mode
// before a deal (rules variant, endgame entry fee), the entry answer and the
// progress through the endgame levels.
#include "cards/utils.h"
#include "session/single_game.h"

namespace {

// Only multiples of ten count, so an id such as 4051, which the missions use for the reward of
// level 4050, is no level here.
bool IsCrackLevelOffered(int mode) {
    return mode >= PLAYMODE_CRACK_FIRST && mode <= PLAYMODE_CRACK_LAST && mode % 10 == 0;
}

}  // namespace

// Fills every field with a default first, where -1 means no limit, then overwrites the coin range
// and base from the table. A mode without a row keeps the defaults and still gets 0.
int SingleGame::ddzModeGetCheckInfo(int mode, ddzModeToDoCheckInfo* out) {
    if (out == nullptr) return -1;
    out->m_MinScore = -1;
    out->m_MaxScore = -1;
    out->m_MinEliteCard = -1;
    out->m_MaxEliteCard = -1;
    out->m_BaseScore = 500;
    out->m_StageBaseScore = 50;
    out->m_MinScore2 = -1;
    out->m_NeedEliteCard = -1;
    out->m_NeedAwardsTickets = -1;
    out->m_Reserved9 = -1;
    out->m_Reserved10 = -1;

    struct Row {
        int mode, minScore, maxScore, base;
    };
    // Ranges may overlap and include both ends: 70000 coins fit ROOM1 and ROOM2, and exactly
    // 250000 fit ROOM2 and ROOM3. A maximum of -1 leaves the top open.
    static constexpr Row kRows[] = {
        {PLAYMODE_ROOM1, 5000, 80000, 500},     {PLAYMODE_ROOM2, 60000, 250000, 1000},
        {PLAYMODE_ROOM3, 250000, 600000, 2000}, {PLAYMODE_ROOM4, 600000, -1, 3000},
        {PLAYMODE_LAIZI1, 5000, 500000, 500},   {PLAYMODE_LAIZI2, 500000, -1, 1000},
    };
    for (const Row& row : kRows) {
        if (row.mode == mode) {
            out->m_MinScore = row.minScore;
            out->m_MaxScore = row.maxScore;
            out->m_BaseScore = row.base;
        }
    }
    return 0;
}

int SingleGame::SetGamePlayMode(int mode) {
    if (mode >= 1000 && mode <= 1999) m_ddz_version_for_ddz = DDZ_VERSION_NORMAL;
    if (mode >= 8000 && mode <= 8999) m_ddz_version_for_ddz = DDZ_VERSION_LAIZI;

    if (mode == PLAYMODE_NONE) {
        m_GamePlayMode = mode;
        return 0;
    }
    // The dormant contests' and unlimited doubling's set-ups; for any other id
    // they only clear their own state.
    if (SetGamePlayMode_forLeague(mode) != 0 || SetGamePlayMode_forWuXianFangBeiGame(mode) != 0) return -1;

    if (mode == 4010 || mode == 4020) {
        if (GetOpenAndClosePlayMode(mode) == 0) return -1;
    } else if (IsCrackLevelOffered(mode)) {
        const int state = GetOpenAndClosePlayMode(mode);
        // A passed level (3, or 2 once its reward is taken) is replayed free, while an open one
        // costs the fee at each selection. The fee comes off after both refusals, so a refused
        // entry costs nothing.
        if (state != 2 && state != 3) {
            if (Get_Score() < kCrackEntryFee) return -1;
            if (state == 0) return -1;
            Set_Score(Get_Score() - kCrackEntryFee);
        }
    }
    m_GamePlayMode = mode;
    return 0;
}

int SingleGame::GetGamePlayModeTry(int mode) {
    if (mode == PLAYMODE_NONE) return 0;
    if (CheckisCrarck1(mode) == 0) return GetGamePlayModeTry_ForCrack(mode);

    ddzModeToDoCheckInfo info;
    ddzModeGetCheckInfo(mode, &info);
    const int coins = Get_Score();
    const int elite = Get_EliteCard();
    const int tickets = Get_AwardsTickets();
    // Only limits above 0 are tested, which is how -1 switches a check off.
    if (info.m_MinScore > 0 && coins < info.m_MinScore) return -1;
    if (info.m_MaxScore > 0 && coins > info.m_MaxScore) return -1;
    if (info.m_MinScore2 > 0 && coins < info.m_MinScore2) return -1;
    if (info.m_NeedEliteCard > 0 && elite < info.m_NeedEliteCard) return -1;
    if (info.m_NeedAwardsTickets > 0 && tickets < info.m_NeedAwardsTickets) return -1;
    if (info.m_MinEliteCard > 0 && elite < info.m_MinEliteCard) return -1;
    if (info.m_MaxEliteCard > 0 && elite > info.m_MaxEliteCard) return -1;

    // Break-to-end levels: the first level of each chapter is always open.
    const bool chapterId = mode == 2010 || mode == 2020 || mode == 2030 || mode == 2040 || mode == 2050 || mode == 2060;
    if (mode >= 2001 && mode <= 2999 && !chapterId) {
        if (mode == 2011 || mode == 2021 || mode == 2031 || mode == 2041 || mode == 2051 || mode == 2061) return 0;
        return GetOpenAndClosePlayMode(mode) == 1 ? 0 : -1;
    }
    return 0;
}

int SingleGame::GetCrackModeType(int mode) { return mode; }

// Answers 0 for a level open to play, 2 for one already passed and -1 for a locked or unknown one.
// The first level needs no unlocking, so its state 0 also counts as open.
int SingleGame::GetGamePlayModeTry_ForCrack(int mode) {
    mode = GetCrackModeType(mode);
    if (!IsCrackLevelOffered(mode)) return -1;
    const int state = GetOpenAndClosePlayMode(mode);
    if (mode == PLAYMODE_CRACK_FIRST) return state < 2 ? 0 : 2;
    if (state == 0) return -1;
    if (state == 1) return 0;
    return 2;
}

// Acts only when seat 1, the user, won and the next level still answers -1. Winning 4030 with 4040
// locked stores 3 for 4030 and 1 for 4040; winning it again changes nothing, as 4040 then answers
// 0.
int SingleGame::CrarckPlayEnd() {
    if (CheckisCrarck() != 0 || m_WinnerSeat != 1) return 0;
    const int next = m_GamePlayMode + 10;
    if (GetGamePlayModeTry(next) != -1) return 0;
    if (IsCrackLevelOffered(next)) {
        // Level states only move forward: locked, open, passed, reward taken.
        const int played = GetOpenAndClosePlayMode(m_GamePlayMode);
        // Without this guard a level at 2 would return to 3, and GetRenWuUsed would accept its
        // claim again.
        if (played < 2) SetOpenAndClosePlayMode(m_GamePlayMode, 3);
        if (GetOpenAndClosePlayMode(next) == 0) SetOpenAndClosePlayMode(next, 1);
    }
    // Here 4050 is the milestone's mission id: 1 makes its reward claimable, and testing for 0
    // keeps a claimed 2 from being reset.
    if (next == 4060 && GetRenWuIsFinsh(4050) == 0) SetRenWuIsFinsh(4050, 1);
    return 0;
}
