// The random deal: shuffling, 17 cards per seat and 3 bottom cards, the wild
// value under the wild-card rules, the exchange of the user's strong cards
// for weak cards of the computers in the deals that ask for it, and the bottom
// cards going to the landlord.
#include <algorithm>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "table/game.h"

namespace {

constexpr int kSeatCards = 17;
constexpr int kComputerCards = 2 * kSeatCards;  // both computers' cards, interleaved

// The count of a value in a hand's per-value table; 0 for values it has no
// entry for.
int ValueCount(const PlayingCards& hand, int value) {
    if (value < 0 || value > CV_BigJoker) return 0;
    return hand.tts_Value_num[value];
}

}  // namespace

int CGame::ShuffleCardsNormal() {
    for (int i = 0; i < MAX_DECK_CARDS; ++i) {
        const int j = GetMyRand() % MAX_DECK_CARDS;
        const CCard c = m_AllCards[i];
        m_AllCards[i] = m_AllCards[j];
        m_AllCards[j] = c;
    }
    return MAX_DECK_CARDS;
}

void CGame::ShuffleCards1(int exchange) {
    if (pLeftCards == nullptr || pCenterCards == nullptr || pRightCards == nullptr) return;

    ResetAllCards();
    ShuffleCardsNormal();

    CCard list[kComputerCards] = {};
    for (int k = 0; k < kSeatCards; ++k) {
        if (exchange != 0) {
            list[2 * k] = m_AllCards[3 * k];
            list[2 * k + 1] = m_AllCards[3 * k + 2];
        } else {
            pLeftCards->SetCardAt(k, m_AllCards[3 * k]);
            pRightCards->SetCardAt(k, m_AllCards[3 * k + 2]);
        }
        pCenterCards->SetCardAt(k, m_AllCards[3 * k + 1]);
    }
    for (int i = 0; i < 3; ++i) m_LordCards[i] = m_AllCards[51 + i];

    m_current_laiziValue = 0;
    GetRandLaiziCardValue();

    pCenterCards->m_nCardsCount = kSeatCards;
    if (exchange != 0) CheckAndExChangePlayerCard(kComputerCards, list);
    pRightCards->m_nCardsCount = kSeatCards;
    pLeftCards->m_nCardsCount = kSeatCards;
}

void CGame::GetRandLaiziCardValue() {
    m_current_laiziValue = 0;
    if (m_ddz_version_for_ddz != DDZ_VERSION_LAIZI) return;

    // The draw below only ends on a card of value 1..14; a deck without one
    // (which no deal produces) gets no wild value rather than an endless loop.
    bool any = false;
    for (int i = 0; i < MAX_DECK_CARDS && !any; ++i) {
        any = m_AllCards[i].value >= 1 && m_AllCards[i].value <= CV_A;
    }
    if (!any) return;

    for (;;) {
        const int v = m_AllCards[GetMyRand() % MAX_DECK_CARDS].value;
        if (v >= 1 && v <= CV_A) {
            m_current_laiziValue = v;
            return;
        }
    }
}

int CGame::CheckAndExChangePlayerCard(int count, CCard* list) {
    if (list == nullptr || count < 0 || count > kComputerCards || pCenterCards == nullptr ||
        pLeftCards == nullptr || pRightCards == nullptr) {
        return -1;
    }
    PlayingCards& user = *pCenterCards;
    user.FlushCardsTable();

    if (user.tts_Card2_num != 0 || user.tts_Bomb_num != 0 || user.tts_SmallKing != 0 ||
        user.tts_BigKing != 0) {
        // Jokers.
        if (user.tts_BigKing == 1 || user.tts_SmallKing != 0 || user.tts_KingBomb == 1) {
            if (user.tts_Card2_num > 0 || user.tts_KingBomb == 1) {
                const int v = (user.tts_BigKing == 1 || user.tts_KingBomb == 1) ? CV_BigJoker
                                                                                : CV_SmallJoker;
                ExChangeCard(v, count, list, 0);
            } else if (user.tts_BigKing == 1) {
                // The big joker alone, no two: traded for the small joker.
                ExChangeCard(CV_BigJoker, count, list, 1);
            }
        }

        // Bombs; every successful exchange rebuilds the tables, so the count
        // and the entries are read anew at each step.
        for (int i = 0; i < user.tts_Bomb_num && i < PlayingCards::kMaxBombs; ++i) {
            ExChangeCard(user.tts_Bomb[i][0], count, list, 0);
        }

        // Twos: at most two of them, and only while more than one is held.
        if (user.tts_Card2_num > 1) ExChangeCard(CV_Two, count, list, 0);
        if (user.tts_Card2_num > 1) ExChangeCard(CV_Two, count, list, 0);

        // The top five values of each straight that the user holds singly.
        for (int i = 0; i < user.tts_SingleShun_num && i < PlayingCards::kMaxStraights; ++i) {
            int n = 0;
            while (n < PlayingCards::kStraightRowLen && user.tts_SingleShun[i][n] != 0) ++n;
            for (int k = 0; k < PlayingCards::kStraightRowLen && user.tts_SingleShun[i][k] != 0;
                 ++k) {
                const int v = user.tts_SingleShun[i][k];
                if (k >= n - 5 && ValueCount(user, v) == 1) ExChangeCard(v, count, list, 0);
            }
        }

        // One card of a pair straight, else of a plane, else of a triple.
        if (user.tts_DoubleShun_num >= 1) {
            const int row = GetMyRand() % user.tts_DoubleShun_num;
            int m = 0;
            if (row < PlayingCards::kMaxPairStraights) {
                for (int k = 0; k < PlayingCards::kPairStraightRowLen; ++k) {
                    if (user.tts_DoubleShun[row][k] != 0) ++m;
                }
            }
            const int r2 = GetMyRand();
            if (m > 0) ExChangeCard(user.tts_DoubleShun[row][r2 % m], count, list, 0);
        } else if (user.tts_ThreeShun_num > 0) {
            const int e = GetMyRand() % user.tts_ThreeShun_num;
            const int r2 = GetMyRand();
            if (e < PlayingCards::kMaxPlanes) {
                const int from = user.tts_ThreeShun[e][0];
                const int to = user.tts_ThreeShun[e][1];
                // The value may lie above the plane; the exchange then finds no
                // card of it in the hand and does nothing.
                if (to > 0) ExChangeCard(from + r2 % to, count, list, 0);
            }
        } else if (user.tts_Three_num > 2) {
            const int e = GetMyRand() % user.tts_Three_num;
            if (e < PlayingCards::kMaxThrees) ExChangeCard(user.tts_Three[e][0], count, list, 0);
        }
    }

    for (int k = 0; k < kSeatCards; ++k) {
        pLeftCards->SetCardAt(k, (2 * k < count) ? list[2 * k] : CCard{0, 0});
        pRightCards->SetCardAt(k, (2 * k + 1 < count) ? list[2 * k + 1] : CCard{0, 0});
    }
    return 0;
}

int CGame::ExChangeCard(int value, int count, CCard* list, int flag) {
    if (pCenterCards == nullptr || list == nullptr || count <= 0) return 0;
    PlayingCards& user = *pCenterCards;

    user.CanExchangeCardsIndex(0);
    if (user.tts_Exchange_num <= 0) return 0;
    const int mine = user.getCardValueIndex(value);
    if (mine < 0 || mine >= user.m_nCardsCount) return 0;

    const int r = GetMyRand();
    const int exchangeNum = std::min<int>(user.tts_Exchange_num, PlayingCards::kMaxExchange);
    const int wanted =
        (flag != 0) ? static_cast<int>(CV_SmallJoker) : user.tts_Exchange[r % exchangeNum];

    for (int j = 0; j < count; ++j) {
        if (list[j].value != wanted) continue;
        const CCard given = user.CardAt(mine);
        user.SetCardAt(mine, list[j]);
        list[j] = given;
        user.FlushCardsTable();
        break;
    }
    return 0;
}

bool CGame::HasDeal() const {
    for (const PlayingCards* hand : {pLeftCards, pCenterCards, pRightCards}) {
        if (hand == nullptr || hand->m_nCardsCount < 1 || hand->m_nCardsCount > MAX_PLAY_CARDS) return false;
    }
    return true;
}

void CGame::DealingLord() {
    PlayingCards* lord = GetUserClassForFlags(m_nCurrentLord);
    // Only cards that were dealt are handed out, and only once.
    bool dealt = HasDeal();
    for (const CCard& card : m_LordCards) {
        dealt = dealt && card.color >= CC_Spade && card.color <= CC_Joker && IsCardValue(card.value);
    }
    if (lord != nullptr && !dealt) {
        WriteLog("no bottom cards to hand out: the round is not dealt");
        lord = nullptr;
    }
    if (lord != nullptr && lord->Holds(3, m_LordCards)) lord = nullptr;
    if (lord != nullptr) {
        CCard cards[MAX_PLAY_CARDS] = {};
        int n = lord->CopyCards(cards);
        // A hand that cannot take the bottom cards (a second call in the same
        // round) is left as it is instead of overflowing.
        if (n >= 0 && n + 3 <= MAX_PLAY_CARDS) {
            for (int i = 0; i < 3; ++i) cards[n++] = m_LordCards[i];
            SortCards(n, cards, 0);
            for (int i = 0; i < n; ++i) lord->SetCardAt(i, cards[i]);
            lord->m_nCardsCount = static_cast<signed char>(n);
        }
    }

    if (pCenterCards != nullptr) pCenterCards->FlushCardsTable();
    if (pLeftCards != nullptr) pLeftCards->FlushCardsTable();
    if (pRightCards != nullptr) pRightCards->FlushCardsTable();

    if (lord != nullptr && m_nCurrentLord == m_TSMustWinCard.whoLord && m_pTSOutCard != nullptr &&
        m_TSMustWinCard.plordOutcard2[0] != '\0') {
        m_pTSOutCard = m_TSMustWinCard.plordOutcard2;
    }
}
