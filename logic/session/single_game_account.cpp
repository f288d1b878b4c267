// The round account: the stake, the table fee, the coin settlement between the
// landlord and the farmers, the rule for a user who cannot pay, and the
// penalty for leaving a round.
//
// Coins are computed in 64 bits and stored saturated to the 32-bit fields, so
// no sum wraps around however large the stake or the coins grow.
#include <cstdint>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "session/single_game.h"

int64_t SingleGame::UserCoins() const { return Get_Score(); }

void SingleGame::SetUserCoins(int64_t coins) { Set_Score(Saturate32(coins)); }

void SingleGame::ResetRoundAccount() {
    m_BottomBaseScore = 0;
    m_MultipleCount = 1;
    m_BombMultiCount = 1;
    m_springCount = 1;
    m_UnspringCount = 1;
    m_VerbScore = 0;
    m_LeftScoreCount = 0;
    m_CenterScoreCount = 0;
    m_RightScoreCount = 0;
    m_CenterRemanderScore = Get_Score();
}

int SingleGame::InitNormalManagerData() {
    if (CheckisWuXianFangBeiGame(m_GamePlayMode) == 0) {
        // Unlimited doubling: the pot doubles with every deal, up to the top
        // of its range; the computers keep the coins of the set-up.
        if (Contest(kContestDoublingCounter) <= 12) m_WuXianPot = Saturate32(int64_t{m_WuXianPot} * 2);
        m_CenterRemanderScore = m_WuXianPot;
        return 0;
    }
    ResetRoundAccount();

    if (m_LeftRemanderScore <= 10000) m_LeftRemanderScore = Saturate32(int64_t{m_LeftRemanderScore} + GetMyRand() % 10000 + 30000);
    if (m_RightRemanderScore <= 10000) m_RightRemanderScore = Saturate32(int64_t{m_RightRemanderScore} + GetMyRand() % 10000 + 50000);

    ddzModeToDoCheckInfo info;
    ddzModeGetCheckInfo(m_GamePlayMode, &info);
    if (info.m_MinScore > 0) {
        if (m_LeftRemanderScore < info.m_MinScore) m_LeftRemanderScore = Saturate32(int64_t{m_LeftRemanderScore} + info.m_MinScore);
        if (m_RightRemanderScore < info.m_MinScore) m_RightRemanderScore = Saturate32(int64_t{m_RightRemanderScore} + info.m_MinScore);
    }
    if (info.m_MaxScore > 0) {
        if (m_LeftRemanderScore > info.m_MaxScore) m_LeftRemanderScore = Saturate32(int64_t{info.m_MinScore} + 500 + GetMyRand() % 4000);
        if (m_RightRemanderScore > info.m_MaxScore) m_RightRemanderScore = Saturate32(int64_t{info.m_MinScore} + 500 + GetMyRand() % 4000);
    }
    return 0;
}

int SingleGame::BombMultiple() const {
    const int bombs = pLeftCards->m_BombPlayed + pCenterCards->m_BombPlayed + pRightCards->m_BombPlayed;
    int64_t factor = 1;
    for (int i = 0; i < bombs && factor < (int64_t{1} << 31); ++i) factor *= 2;
    return factor > 0 ? Saturate32(factor) : 1;
}

int SingleGame::SetAccountManagerNormalData() {
    m_MultipleCount = m_CurrentMultipleCount;
    m_BombMultiCount = BombMultiple();
    ddzModeToDoCheckInfo info;
    ddzModeGetCheckInfo(m_GamePlayMode, &info);
    m_BottomBaseScore = info.m_BaseScore;
    // Dormant modes: a contest's final stage plays for the stage base; the
    // unlimited-doubling round shows no changes until its end.
    if (InContest() && Contest(kContestStage) == 3) m_BottomBaseScore = info.m_StageBaseScore;
    if (CheckisWuXianFangBeiGame(m_GamePlayMode) == 0) {
        m_BottomBaseScore = 1;
        m_LeftScoreCount = m_CenterScoreCount = m_RightScoreCount = 0;
        m_CenterRemanderScore = Get_Score();
    }
    return 0;
}

int SingleGame::AccountManagerData() {
    const int w = m_WinnerSeat;
    const int lord = m_nCurrentLord;
    // Settling needs a real landlord; without one there is no side to pay.
    if (w < 0 || w > 2 || lord < 0 || lord > 2) return 0;

    m_PlayCount = Saturate32(int64_t{m_PlayCount} + 1);
    m_AllPlayCount = Saturate32(int64_t{m_AllPlayCount} + 1);

    const bool userSideWon = (lord == 1 && w == 1) || (lord != 1 && w != lord);
    if (userSideWon) {
        m_WinCount = Saturate32(int64_t{m_WinCount} + 1);
        m_AllWinCount = Saturate32(int64_t{m_AllWinCount} + 1);
        if (m_GamePlayMode == PLAYMODE_ROOM4 || m_GamePlayMode == PLAYMODE_ROOM5 || m_GamePlayMode == PLAYMODE_ROOM6) {
            if (m_HighRoomWinCount < 127) m_HighRoomWinCount = static_cast<signed char>(m_HighRoomWinCount + 1);
        }
    }

    if (CheckisCrarck() == 0) {
        CrarckPlayEnd();
        return 0;
    }
    if (CheckisWuXianFangBeiGame(m_GamePlayMode) == 0) return AccountManagerData_WuXianFangBeiGame();
    SetAccountManagerNormalData();
    AccountManagerData_normal();
    // A contest round: the contest's points after the coins.
    if (InContest() && AccountManagerData_League() == 0) AccountManagerData_League2();
    return 0;
}

int SingleGame::AccountManagerData_normal() {
    const int w = m_WinnerSeat;
    const int lord = m_nCurrentLord;
    if (w < 0 || w > 2 || lord < 0 || lord > 2) return 0;

    PlayingCards* hands[3] = {pLeftCards, pCenterCards, pRightCards};
    const bool lordWon = w == lord;
    m_springCount = 1;
    if (lordWon) {
        if (hands[(lord + 1) % 3]->m_nCardsCount == 17 && hands[(lord + 2) % 3]->m_nCardsCount == 17) m_springCount = 2;
    } else if (hands[lord]->m_PlayTimes == 1) {
        m_springCount = 2;
    }

    const int64_t stake64 = int64_t{m_BottomBaseScore} * m_MultipleCount * m_BombMultiCount * m_springCount * m_UnspringCount;
    const int32_t stake = Saturate32(stake64);
    m_VerbScore = static_cast<int32_t>(static_cast<float>(stake) * 0.1f);
    const int64_t fee = m_VerbScore;

    int64_t change[3];
    for (int seat = 0; seat < 3; ++seat) {
        if (seat == lord) {
            change[seat] = lordWon ? 2 * int64_t{stake} : -2 * int64_t{stake};
        } else {
            change[seat] = lordWon ? -int64_t{stake} : int64_t{stake};
        }
    }

    // Experience: a win counts 2, a loss 1.
    m_Grade = Saturate32(int64_t{m_Grade} + (change[1] > 0 ? 2 : 1));

    const int64_t before = UserCoins();
    int64_t paidFee = fee;
    if (before + change[1] - fee > 0) {
        SetUserCoins(before + change[1] - fee);
    } else {
        // The user cannot pay: loses what he has (at least 1 coin) and the
        // computers share it by the landlord's side; the fee is halved.
        paidFee = fee / 2;
        if (before <= 1) {
            change[1] = -1;
            change[0] = 1;
            change[2] = 1;
        } else if (lord == 1) {
            change[1] = -before;
            change[0] = before / 2;
            change[2] = before / 2;
        } else if (lord == 0) {
            change[1] = -before;
            change[0] = 2 * before;
            change[2] = -before;
        } else {
            change[1] = -before;
            change[0] = -before;
            change[2] = 2 * before;
        }
        SetUserCoins(0);
    }
    m_LeftRemanderScore = Saturate32(int64_t{m_LeftRemanderScore} + change[0] - paidFee);
    m_RightRemanderScore = Saturate32(int64_t{m_RightRemanderScore} + change[2] - paidFee);
    m_LeftScoreCount = Saturate32(change[0]);
    m_CenterScoreCount = Saturate32(change[1]);
    m_RightScoreCount = Saturate32(change[2]);

    m_CenterRemanderScore = Get_Score();
    if (m_LeftRemanderScore < 0) m_LeftRemanderScore = 0;
    if (m_RightRemanderScore < 0) m_RightRemanderScore = 0;
    if (m_CenterRemanderScore < 0) m_CenterRemanderScore = 0;
    return 0;
}

int SingleGame::CurrentPlayAbort() {
    if (CheckisWuXianFangBeiGame(m_GamePlayMode) == 0) {
        AccountManagerData_Over_WuXianFangBeiGame();
        return 0;
    }
    if (m_WinnerSeat != -1) return 0;
    // Leaving before any deal leaves no round: no game counted, no penalty.
    if ((m_nCurrentLord < 0 || m_nCurrentLord > 2) && !HasDeal()) return -1;

    m_PlayCount = Saturate32(int64_t{m_PlayCount} + 1);
    m_AllPlayCount = Saturate32(int64_t{m_AllPlayCount} + 1);
    if (CheckisCrarck() == 0) return 0;

    const bool lordFixed = m_nCurrentLord >= 0 && m_nCurrentLord <= 2;
    const bool userLord = m_nCurrentLord == 1;
    SetAccountManagerNormalData();
    // Leaving costs three times the bidding multiple, six times as landlord,
    // and three times the base before any landlord is fixed, whatever was bid.
    int64_t multiple = lordFixed ? int64_t{m_MultipleCount} * 3 : 3;
    if (userLord) multiple *= 2;
    m_MultipleCount = Saturate32(multiple);
    m_VerbScore = 0;
    m_UnspringCount = 1;
    m_WinnerSeat = 0;
    m_nCurrentLord = 1;

    const int64_t penalty = int64_t{m_BottomBaseScore} * m_MultipleCount * m_BombMultiCount * m_springCount * m_UnspringCount + m_VerbScore;
    const int64_t coins = UserCoins();
    int64_t userChange = -penalty;
    int64_t share = penalty / 2;
    if (coins - penalty > 0) {
        SetUserCoins(coins - penalty);
    } else {
        if (coins <= 1) {
            userChange = -1;
            share = 1;
        }
        SetUserCoins(0);
    }
    m_CenterScoreCount = Saturate32(userChange);
    m_LeftScoreCount = Saturate32(share);
    m_RightScoreCount = Saturate32(share);
    m_LeftRemanderScore = Saturate32(int64_t{m_LeftRemanderScore} + share);
    m_RightRemanderScore = Saturate32(int64_t{m_RightRemanderScore} + share);
    m_CenterRemanderScore = Get_Score();
    return 0;
}
