// The session object: construction, session start, round start, bidding and
// doubling.
#include "session/single_game.h"

#include <cstdint>
#include <cstring>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "session/ddz_project.h"  // g_deviceguid

SingleGame::SingleGame() {
    std::memset(m_UserGUID, 0, sizeof(m_UserGUID));
    std::strncpy(m_UserGUID, kUserGuid, sizeof(m_UserGUID));
    std::memset(m_DeviceGUID, 0, sizeof(m_DeviceGUID));
    const std::size_t deviceLength = strnlen(g_deviceguid, sizeof(g_deviceguid));
    if (deviceLength > 0) {
        std::memcpy(m_DeviceGUID, g_deviceguid, deviceLength < sizeof(m_DeviceGUID) ? deviceLength : sizeof(m_DeviceGUID));
    } else {
        std::strncpy(m_DeviceGUID, kDefaultDeviceGuid, sizeof(m_DeviceGUID));
    }

    pLeftCards = new PlayingCards(nullptr);
    pCenterCards = new PlayingCards(nullptr);
    pRightCards = new PlayingCards(nullptr);
    pLeftCards->NewGame();
    pCenterCards->NewGame();
    pRightCards->NewGame();

    // Every field holds the value a new round gives it, so that whatever the
    // screens ask before the first deal (leaving included) reads defined values.
    ResetRoundState();
    ResetRoundAccount();
    m_LeagueOutStep = 0;
    m_LeagueOutStepCount = 0;
    m_LeagueOutRoundCount = 0;
    m_WuXianPot = 0;
    m_LeagueScaledRound = 0;
    m_RefusedAutoMoves = 0;
    m_GamePlayMode = PLAYMODE_NONE;
    m_TSDealsGiven = 0;
    m_LeftRemanderScore = 0;
    m_RightRemanderScore = 0;
}

SingleGame::~SingleGame() {
    delete pLeftCards;
    delete pCenterCards;
    delete pRightCards;
    pLeftCards = pCenterCards = pRightCards = nullptr;
}

void SingleGame::ResetRoundState() {
    m_GrabFirstSeat = -1;
    m_GrabCount = 0;
    m_PlayStepCount = 0;
    m_CurrentMultipleCount = 1;
    m_WinnerSeat = -1;
    m_LastCallSeat = -1;
    m_GrabTurns = 0;
    m_nCurrentLord = -1;
    m_nCurrentPlayer = -1;
    m_currentPlayCardsType = -1;
    m_currentPlayCardsCount = -1;
    m_currentPlayCardsValue = -1;
    m_TSOutCardType = -1;
    m_TSOutCardValue = -1;
    m_current_laiziValue = 0;
    m_freeLeadLastCount = -1;
    m_freeLeadLastValue = -1;
}

int SingleGame::Init() {
    m_GamePlayMode = PLAYMODE_NONE;
    CheckResetDayRenWu();
    UpdateDenRuInfo();
    m_LeftRemanderScore = GetMyRand() % 10000 + 80800;
    m_RightRemanderScore = GetMyRand() % 10000 + 70030;
    m_TSDealsGiven = 0;
    return 0;
}

int SingleGame::NewGame() {
    pLeftCards->NewGame();
    pCenterCards->NewGame();
    pRightCards->NewGame();

    CheckResetDayRenWu();
    UpdateDenRuInfo();

    ResetRoundState();
    if (Get_Score() < 0) Set_Score(0);
    // The round account of the deal; the computers' coins into the mode's band.
    InitNormalManagerData();
    // The contest step; outside a contest it only resets the contest factors.
    LeagueGonoManagerData();

    if (CheckisCrarck() == 0) {
        // The user is the landlord of a level at once. A level id without a
        // preset (the facade refuses to select one) gets empty hands and no
        // landlord: nothing can be played.
        if (CrarckShuffleCards() == 0) CheckisDecideLord();
    } else {
        ShuffleCards();
        if (CheckisBreaktoEnd(m_GamePlayMode) == 0) GetTSproTSCardTypeAndValue();
    }
    return 0;
}

// ---- Bidding -------------------------------------------------------------------

void SingleGame::DoubleMultiple() {
    // Doubles are taken at any time and without limit; the multiple stops at
    // the largest int instead of wrapping.
    m_CurrentMultipleCount = Saturate32(int64_t{m_CurrentMultipleCount} * 2);
}

int SingleGame::GetGrabLordFrist() {
    m_GrabFirstSeat = 1;
    CheckisDecideLord();
    return 1;
}

void SingleGame::ApplyBid(int seat, bool yes) {
    if (yes) {
        m_LastCallSeat = seat;
        DoubleMultiple();
    }
    if (m_GrabCount == 0 && seat == m_GrabFirstSeat) {
        m_GrabTurns = yes ? 4 : 3;
    }
    m_GrabCount += 1;
    CheckisDecideLord();
}

int SingleGame::SetmyGrabLord(int kind) {
    if (kind == 2) {
        if (!HasDeal()) return -1;  // nothing to double before a deal
        DoubleMultiple();
        return 1;
    }
    if (kind != 0 && kind != 1) {
        WriteLog("unknown bid kind %d", kind);
        return -1;
    }
    // Levels have no bidding: the deal makes the user the landlord.
    if (CheckisDecideLord() == 1 || CheckisCrarck() == 0) return m_nCurrentLord;
    if (!HasDeal()) {
        WriteLog("no bid before a deal");
        return -1;
    }
    ApplyBid(1, kind == 1);
    return m_nCurrentLord;
}

int SingleGame::GetAICallLord(int seat) {
    if (seat != 0 && seat != 2) return 0;
    if (CheckisDecideLord() == 1 || CheckisCrarck() == 0) return 0;
    if (!HasDeal()) return -1;  // no bid before a deal
    // Only a deal scripted for the left computer lets the computers weigh
    // their hands; in every other deal they always call or grab.
    bool yes = true;
    if (m_TSWhoLord == 0) yes = DecisionGrabLord(seat) == 1;
    ApplyBid(seat, yes);
    return yes ? 1 : 0;
}

int SingleGame::CheckisDecideLord() {
    if (m_nCurrentLord != -1) return 1;
    if (CheckisCrarck() == 0) {
        // The user is the landlord of a level, once the level is dealt.
        if (!HasDeal()) return 0;
        m_nCurrentLord = 1;
    } else {
        // No landlord, and so no round to play or settle, without a deal.
        if (m_GrabTurns < 1 || !HasDeal()) return 0;
        // When the first bidder called and neither computer grabbed, the
        // bidding ends after three bids without a fourth.
        if (m_GrabCount < m_GrabTurns && !(m_GrabCount == 3 && m_LastCallSeat == m_GrabFirstSeat)) return 0;
        if (m_LastCallSeat == -1) return -1;
        m_nCurrentLord = m_LastCallSeat;
    }
    m_nCurrentPlayer = m_nCurrentLord;
    SetAccountManagerNormalData();
    DealingLord();
    TestDebugPrintCards();
    return 1;
}

// ---- Doubling ------------------------------------------------------------------

int SingleGame::DecisionCallDouble(int seat) {
    PlayingCards* hand = GetUserClassForFlags(seat);
    if (hand == nullptr) return 0;
    if (!HasDeal()) return -1;  // nothing to double before a deal

    bool yes = false;
    if (seat == m_TSWhoLord) {
        yes = true;  // the scripted computer always doubles
    } else if (m_TSWhoLord != 0 && GetMyRand() % 100 <= 50) {
        yes = true;
    } else {
        const int kb = hand->tts_KingBomb + hand->tts_Bomb_num;
        const int small = hand->Get_small_one_card_shenyu();
        const bool landlord = seat == m_nCurrentLord;
        if (hand->m_laiziValue == 0) {
            if (kb >= 2) {
                yes = small <= 4 || (GetMyRand() & 1) != 0;
            } else if (landlord) {
                yes = kb == 1 && small <= 4 && GetMyRand() % 3 == 1;
            } else if (kb >= 1 || hand->tts_Card2_num > 2) {
                yes = GetMyRand() % 3 == 1;
            }
        } else {
            if (hand->tts_Laizi_num > 2 || kb > 2) {
                yes = true;
            } else if (hand->m_CardsPower >= 8 && (!landlord || small <= 4)) {
                yes = GetMyRand() % 3 == 1;
            }
        }
    }
    if (yes) DoubleMultiple();
    return yes ? 1 : 0;
}
