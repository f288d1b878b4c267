// The ordinary deal of a round outside the endgame levels: a scripted deal
// when the play mode's quota and the draw call for one, otherwise the random
// deal. A scripted deal is either a machine-wins deal (one computer seat gets
// a prepared hand and play plan) or a weak deal for the user; its record is
// filled by the pattern generators and laid out here with random cards for
// the rest of the deck.
#include <cstring>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "table/game.h"

namespace {

constexpr int kSeatCards = 17;
constexpr int kBottomCards = 3;

// The card a deck slot holds once a deal has taken it.
constexpr int kTaken = CV_MarkUsed;

// The chance test of a machine-wins deal under the classic rules, in single
// precision: r (0..99) below win/count x 100. With the quotas of the rooms
// this passes for 31, 50, 61 and 70 of the 100 values of r for 3, 5, 6 and 7
// per 10.
bool MachineWinsChance(int r, int win, int count) {
    const float share = static_cast<float>(win) / static_cast<float>(count);
    const float bound = share * 100.0f;
    return static_cast<float>(r) < bound;
}

// Marks the first deck card equal to `c` as taken; false when the deck holds
// no such card (any more).
bool MarkInDeck(CCard* deck, CCard c) {
    for (int i = 0; i < MAX_DECK_CARDS; ++i) {
        if (deck[i].value == c.value && deck[i].color == c.color) {
            deck[i].value = kTaken;
            return true;
        }
    }
    return false;
}

void SwapCards(PlayingCards& a, int i, PlayingCards& b, int j) {
    const CCard c = a.CardAt(i);
    a.SetCardAt(i, b.CardAt(j));
    b.SetCardAt(j, c);
}

// A four-of-a-kind or the rocket, by the hand's tables.
bool HasBomb(const PlayingCards& h) { return h.tts_Same_num[4] + h.tts_KingBomb > 0; }

// The position of the hand's first card of `value`, -1 none.
int FirstOfValue(const PlayingCards& h, int value) {
    for (int i = 0; i < h.m_nCardsCount && i < MAX_PLAY_CARDS; ++i) {
        if (h.m_Cards[i].value == value) return i;
    }
    return -1;
}

// An empty pattern record: no scripted seat, no bomb check.
TSMustWinCard* Cleared(TSMustWinCard& record) {
    std::memset(&record, 0, sizeof(record));
    record.whoLord = -1;
    record.checkbomb = -1;
    return &record;
}

}  // namespace

void CGame::ShuffleCards() {
    m_pTSOutCard = nullptr;
    m_TSWhoLord = -1;
    ResetAllCards();

    m_current_laiziValue = 0;
    if (pLeftCards == nullptr || pCenterCards == nullptr || pRightCards == nullptr) return;
    pLeftCards->m_laiziValue = 0;
    pRightCards->m_laiziValue = 0;
    pCenterCards->m_laiziValue = 0;

    if (ShuffleCardsTS(0) != 0) {
        const int r = GetMyRand();
        ShuffleCards1(r % 100 <= 9 ? 1 : 0);
    }

    pLeftCards->m_laiziValue = m_current_laiziValue;
    pRightCards->m_laiziValue = m_current_laiziValue;
    pCenterCards->m_laiziValue = m_current_laiziValue;

    pCenterCards->FlushCardsTable();
    pLeftCards->FlushCardsTable();
    pRightCards->FlushCardsTable();

    SortCards(kBottomCards, m_LordCards, 0);
}

int CGame::GetShuffleCards_probability(int& win, int& count) {
    count = 10;
    switch (m_GamePlayMode) {
        case 1010: win = 3; break;
        case 1020: win = 5; break;
        case 1030: win = 5; break;
        case 1040: win = 6; break;
        case 1050: win = 6; break;
        case 1060: win = 7; break;
        default: win = 3; break;
    }
    return 0;
}

int CGame::ShuffleCardsTS(int /*unused*/) {
    m_TSWhoLord = -1;
    m_pTSOutCard = nullptr;
    const int r = GetMyRand() % 100;

    int win = 0;
    int count = 0;
    GetShuffleCards_probability(win, count);
    if (count <= 0) return -1;
    const int32_t playCount = m_PlayCount;  // packed record field: copied
    const int p = playCount % count;

    const bool classic = m_ddz_version_for_ddz == DDZ_VERSION_NORMAL;
    const bool wild = m_ddz_version_for_ddz == DDZ_VERSION_LAIZI;
    if (!classic && !wild) return -1;

    if (p == 0) m_TSDealsGiven = 0;  // a new quota window
    if (m_TSDealsGiven >= win) return -1;

    TSMustWinCard* record = nullptr;
    const bool chance = classic ? MachineWinsChance(r, win, count) : (r % count == 1);
    if (chance || p >= count - win + m_TSDealsGiven) {
        // The catch-up makes sure the window's quota is reached by its last games.
        record = classic ? GetNormalMustWinCards_ForMachine() : GetLaiziMustWinCards_ForMachine();
        m_TSDealsGiven = static_cast<int8_t>(m_TSDealsGiven + 1);
    } else {
        const int r2 = GetMyRand();
        if (r2 % 100 > 10) return -1;
        record = GetNormalChaCards_For_User();
    }
    // A pattern that could not be built leaves the deal random.
    if (record == nullptr) return -1;
    if (record != &m_TSMustWinCard) m_TSMustWinCard = *record;

    // The plans are played from the record itself, a writable copy made for
    // this deal; keep every text terminated within its field.
    TSMustWinCard& tse = m_TSMustWinCard;
    tse.plordOutcard[sizeof(tse.plordOutcard) - 1] = '\0';
    tse.plordOutcard2[sizeof(tse.plordOutcard2) - 1] = '\0';

    m_TSWhoLord = tse.whoLord;
    if (tse.plordOutcard[0] == '\0') {
        m_TSWhoLord = -1;
        m_pTSOutCard = nullptr;
    } else {
        m_pTSOutCard = tse.plordOutcard;
    }

    if (ShuffleCardsTS_to_UserCheck(&tse) != 0) {
        m_pTSOutCard = nullptr;
        m_TSWhoLord = -1;
        return -1;
    }

    if (tse.checkbomb == 1) {
        if (tse.whoLord == SEAT_LEFT) {
            ShuffleCardsTS_to_CheckNoBomb(pCenterCards, pRightCards, 0);
        } else if (tse.whoLord == SEAT_RIGHT) {
            ShuffleCardsTS_to_CheckNoBomb(pCenterCards, pLeftCards, 0);
        }
    }
    return 0;
}

TSMustWinCard* CGame::GetNormalMustWinCards_ForMachine() {
    TSMustWinCard* tse = Cleared(m_TSMustWinCard);
    const int32_t m = m_PlayCount;
    int built = -1;
    switch (m % 7) {
        case 0: built = GetMustWinCard_for_type1(tse); break;
        case 1: built = GetMustWinCard_for_type2(tse); break;
        case 2: built = GetMustWinCard_for_type7(tse); break;
        case 3: built = GetMustWinCard_for_type4(tse); break;
        case 4: built = GetMustWinCard_for_type2(tse); break;
        case 5: built = GetMustWinCard_for_type6(tse); break;
        case 6: built = GetMustWinCard_for_type3(tse); break;
        default: built = GetMustWinCard_for_type2(tse); break;  // a negative count
    }
    return built == 0 ? tse : nullptr;
}

TSMustWinCard* CGame::GetLaiziMustWinCards_ForMachine() {
    TSMustWinCard* tse = Cleared(m_TSMustWinCard);
    const int32_t m = m_PlayCount;
    const int k = (m < 0) ? GetMyRand() % 7 : m % 7;
    int built = -1;
    switch (k) {
        case 0: built = GetLaiziMustWinCard_for_type1(tse); break;
        case 1: built = GetLaiziMustWinCard_for_type5(tse); break;
        case 2: built = GetLaiziMustWinCard_for_type3(tse); break;
        case 3: built = GetLaiziMustWinCard_for_type4(tse); break;
        case 4: built = GetLaiziMustWinCard_for_type2(tse); break;
        case 5: built = GetLaiziMustWinCard_for_type6(tse); break;
        default: built = GetLaiziMustWinCard_for_type7(tse); break;
    }
    return built == 0 ? tse : nullptr;
}

TSMustWinCard* CGame::GetNormalChaCards_For_User() {
    TSMustWinCard* tse = Cleared(m_TSMustWinCard);
    const int32_t m = m_PlayCount;
    int built = -1;
    switch (m % 3) {
        case 1: built = GetNormalChaCards_for_type2(tse); break;
        case 2: built = GetNormalChaCards_for_type3(tse); break;
        default: built = GetNormalChaCards_for_type1(tse); break;
    }
    return built == 0 ? tse : nullptr;
}

int CGame::ShuffleCardsTS_to_UserCheck(TSMustWinCard* tse) {
    if (tse == nullptr || pLeftCards == nullptr || pCenterCards == nullptr ||
        pRightCards == nullptr) {
        return -1;
    }
    PlayingCards* hands[3] = {pLeftCards, pCenterCards, pRightCards};

    ResetAllCards();
    for (PlayingCards* h : hands) h->NewGame();
    ZERO_CARDS(m_LordCards, kBottomCards);
    for (PlayingCards* h : hands) h->m_nCardsCount = 0;

    // The texts live in fixed fields; a text that fills its field without a
    // terminator is cut at the field's end.
    char left[sizeof(tse->pleftCard)];
    char center[sizeof(tse->pcenterCard)];
    char right[sizeof(tse->prightCard)];
    char bottom[sizeof(tse->pLordCard)];
    std::memcpy(left, tse->pleftCard, sizeof(left));
    std::memcpy(center, tse->pcenterCard, sizeof(center));
    std::memcpy(right, tse->prightCard, sizeof(right));
    std::memcpy(bottom, tse->pLordCard, sizeof(bottom));
    left[sizeof(left) - 1] = center[sizeof(center) - 1] = right[sizeof(right) - 1] = '\0';
    bottom[sizeof(bottom) - 1] = '\0';
    if (TestPreserShuffleCards2(left, center, right, bottom) != 0) {
        WriteLog("system error\n");
        return -1;
    }

    // A fixed hand may hold no more than the deal gives a seat.
    for (PlayingCards* h : hands) {
        if (h->m_nCardsCount < 0 || h->m_nCardsCount > kSeatCards) {
            WriteLog("system error\n");
            return -1;
        }
    }

    // The fixed bottom cards, up to the first one the deck does not hold.
    int b = 0;
    while (b < kBottomCards && MarkInDeck(m_AllCards, m_LordCards[b])) ++b;

    // Every fixed hand card must be a card of the deck, each once.
    int fixed = 0;
    for (PlayingCards* h : hands) {
        for (int i = 0; i < h->m_nCardsCount; ++i) {
            if (!MarkInDeck(m_AllCards, h->CardAt(i))) {
                WriteLog("system error\n");
                return -1;
            }
        }
        fixed += h->m_nCardsCount;
    }

    SortCards(MAX_DECK_CARDS, m_AllCards, 0);  // taken cards go to the end

    const int n = MAX_DECK_CARDS - fixed - b;
    // The n free cards lead the deck and every card after them is taken.
    // With nothing fixed n is the whole deck and there is no card after them.
    if (n < 0 || (n < MAX_DECK_CARDS && m_AllCards[n].value != kTaken) ||
        (n > 0 && m_AllCards[n - 1].value > CV_BigJoker)) {
        WriteLog("system error\n");
        return -1;
    }

    for (int d = 0; d < n; ++d) {
        const int j = GetMyRand() % n;
        const CCard c = m_AllCards[d];
        m_AllCards[d] = m_AllCards[j];
        m_AllCards[j] = c;
    }

    int d = 0;
    while (d < n) {
        const int before = d;
        for (PlayingCards* h : hands) {
            if (d < n && h->m_nCardsCount <= kSeatCards - 1) {
                h->SetCardAt(h->m_nCardsCount, m_AllCards[d++]);
                h->m_nCardsCount = static_cast<signed char>(h->m_nCardsCount + 1);
            }
        }
        if (d < n && b <= kBottomCards - 1) m_LordCards[b++] = m_AllCards[d++];
        if (d == before) break;  // every place is filled
    }

    for (PlayingCards* h : hands) {
        if (h->m_nCardsCount != kSeatCards) {
            WriteLog("system error\n");
            return -1;
        }
    }
    return 0;
}

int CGame::ShuffleCardsTS_to_CheckNoBomb(PlayingCards* a, PlayingCards* b, int /*mode*/) {
    if (a == nullptr || b == nullptr || a == b) return 0;
    a->m_laiziValue = 0;
    b->m_laiziValue = 0;
    a->FlushCardsTable();
    b->FlushCardsTable();
    if (!HasBomb(*a) && !HasBomb(*b)) return 0;

    // The rocket: the big joker (last card of the sorted hand) changes hands.
    if (a->tts_KingBomb == 1 && a->m_nCardsCount >= 1 && b->m_nCardsCount >= 2) {
        SwapCards(*a, a->m_nCardsCount - 1, *b, 1);
        a->FlushCardsTable();
        b->FlushCardsTable();
    }
    if (b->tts_KingBomb == 1 && b->m_nCardsCount >= 1 && a->m_nCardsCount >= 2) {
        SwapCards(*b, b->m_nCardsCount - 1, *a, 1);
        a->FlushCardsTable();
        b->FlushCardsTable();
    }
    if (!HasBomb(*a) && !HasBomb(*b)) return 0;

    PlayingCards* giver = a;
    PlayingCards* taker = b;
    const int bottomValue = m_LordCards[0].value;
    for (int pass = 0; pass < 6; ++pass) {
        for (int j = CV_Min; j <= CV_Two; ++j) {
            if (giver->tts_Value_num[j] != 4) continue;
            const int k = FirstOfValue(*giver, j);
            if (k < 0) continue;
            int l = -1;
            for (int v = CV_Min; v <= CV_Two; ++v) {
                if (taker->tts_Value_num[v] <= 2 && v != bottomValue) {
                    l = v;
                    break;
                }
            }
            int k2 = (l < 0) ? -1 : FirstOfValue(*taker, l);
            if (k2 < 0) k2 = 0;
            if (taker->m_nCardsCount <= k2) continue;
            SwapCards(*giver, k, *taker, k2);
        }
        giver->FlushCardsTable();
        taker->FlushCardsTable();
        if (!HasBomb(*a) && !HasBomb(*b)) return 0;
        PlayingCards* t = giver;
        giver = taker;
        taker = t;
    }
    return 0;
}
