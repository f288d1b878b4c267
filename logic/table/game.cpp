// The card table: construction, the deck order, the seat lookups and the
// play-mode predicates.
#include "table/game.h"

#include <cstring>

#include "cards/playing_cards.h"
#include "cards/utils.h"

// A new table has no hands attached and no landlord or player, with -1 marking both seats as
// unset. The deck is zeroed rather than filled, so ResetAllCards must run before it is read as
// real cards.
CGame::CGame()
    : pLeftCards(nullptr),
      pCenterCards(nullptr),
      pRightCards(nullptr),
      m_nCurrentLord(-1),
      m_nCurrentPlayer(-1),
      m_currentPlayCardsType(CT_Invalid),
      m_currentPlayCardsCount(-1),
      m_currentPlayCardsValue(-1),
      m_GamePlayMode(kPlayModeNone),
      m_TSDealsGiven(0),
      m_TSWhoLord(-1),
      m_pTSOutCard(nullptr),
      m_PromptValue(0),
      m_PromptType(CT_Single),
      m_current_laiziValue(0),
      m_ddz_version_for_ddz(DDZ_VERSION_NORMAL),
      m_freeLeadLastCount(-1),
      m_freeLeadLastValue(-1) {
    ZERO_CARDS(m_AllCards, MAX_DECK_CARDS);
    ZERO_CARDS(m_LordCards, 3);
    std::memset(&m_TSMustWinCard, 0, sizeof(m_TSMustWinCard));
    // Must follow the memset: zero is the left computer's seat, so a cleared record would
    // otherwise name a scripted computer.
    m_TSMustWinCard.whoLord = -1;
    std::memset(m_ContestState, 0, sizeof(m_ContestState));
}

CGame::~CGame() = default;

void CGame::ResetAllCards() {
    for (int i = 0; i < 52; ++i) {
        // Four neighbouring positions share one value: position 30 gets colour 2 and value 3 + 7 =
        // 10, and position 51 gets colour 3 and value 15.
        m_AllCards[i].color = i % 4;
        m_AllCards[i].value = CV_Min + i / 4;
    }
    m_AllCards[52] = CCard{CC_Joker, CV_SmallJoker};
    m_AllCards[53] = CCard{CC_Joker, CV_BigJoker};
}

PlayingCards* CGame::GetUserClassForFlags(int seat) {
    switch (seat) {
        case SEAT_LEFT: return pLeftCards;
        case SEAT_CENTER: return pCenterCards;
        case SEAT_RIGHT: return pRightCards;
        default: return nullptr;
    }
}

PlayingCards* CGame::GetOtherUserClassForFlags(int seat) {
    if (seat < 0 || seat > 2 || m_nCurrentLord < 0 || m_nCurrentLord > 2) return nullptr;
    // Without this test the formula below would go wrong for the landlord: with seat and landlord
    // both 1 it gives 1, the landlord's own hand.
    if (seat == m_nCurrentLord) return nullptr;
    // The three seat numbers add up to 3, so seat 0 with landlord 1 leaves seat 2.
    return GetUserClassForFlags(3 - seat - m_nCurrentLord);
}

void CGame::TestDebugPrintCards() {
    if (!LogWrites()) return;
    PlayingCards* const hands[3] = {pLeftCards, pCenterCards, pRightCards};
    for (int seat = 0; seat < 3; ++seat) {
        const PlayingCards* h = hands[seat];
        if (h == nullptr) continue;
        const int n = h->m_nCardsCount;
        // An out-of-range count skips only this hand; the other hands and the bottom cards are
        // still logged.
        if (n < 0 || n > MAX_PLAY_CARDS) continue;
        for (int i = 0; i < n; ++i) {
            const CCard c = h->CardAt(i);
            WriteLog("seat %d card %d: (%d,%d)", seat, i, c.color, c.value);
        }
    }
    for (int i = 0; i < 3; ++i) {
        WriteLog("bottom %d: (%d,%d)", i, m_LordCards[i].color, m_LordCards[i].value);
    }
}

// The hands, the landlord and m_PromptType keep their values.
int CGame::NewGame() {
    m_PromptValue = 0;
    m_current_laiziValue = 0;
    return 0;
}

// ---- Play-mode predicates --------------------------------------------------

int CGame::CheckisCrarck() { return CheckisCrarck1(m_GamePlayMode); }

int CGame::CheckisCrarck1(int mode) {
    // Yes is 0, so callers must compare the answer with 0 instead of using it as a truth value.
    // 4110 passes and 4115 fails. The range is wider than the presets, which end at 4110.
    return (mode >= 4010 && mode <= 4210 && mode % 10 == 0) ? 0 : -1;
}

int CGame::CheckisGeague() { return CheckisGeague1(m_GamePlayMode); }

int CGame::CheckisGeague1(int mode) {
    return (mode >= 3010 && mode <= 3090 && mode % 10 == 0) ? 0 : -1;
}

int CGame::CheckisBreaktoEnd(int mode) {
    // 2021 passes, while 2020 fails on its zero remainder.
    return (mode >= 2011 && mode <= 2069 && mode % 10 != 0) ? 0 : -1;
}

int CGame::CheckisTSProccess(int mode) { return CheckisBreaktoEnd(mode); }

int CGame::CheckisWuXianFangBeiGame(int mode) {
    return (mode >= 6001 && mode <= 6003) ? 0 : -1;
}

int CGame::CheckisZhiYingDaJiangGame(int mode) {
    return (mode >= 7001 && mode <= 7008) ? 0 : -1;
}
