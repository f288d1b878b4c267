// Hints for the user: the next play to suggest (following or leading), the
// test whether anything beats the table at all, and the completion of a touch
// selection into a straight or pair straight.
//
// Two cursors of the table drive the cycles: m_PromptValue (the next
// suggestion must be worth more) and m_PromptType (the type being stepped
// through on a free lead, the type of the last suggestion when following).
#include <cstring>

#include "cards/playing_cards.h"
#include "table/game.h"

namespace {

// Cards handed in by the facade may be the user's own hand array, which lies
// unaligned inside the packed hand record: they are only ever copied as bytes.
void CopyCardBytes(CCard* dst, const CCard* src, int n) {
    std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src), sizeof(CCard) * static_cast<size_t>(n));
}

// The sizes the free-lead hint tries for each type, longest first; 0 ends.
const int* LeadSizes(int type) {
    static const int kSingle[] = {1, 0};
    static const int kDouble[] = {2, 0};
    static const int kThree[] = {3, 0};
    static const int kThree1[] = {4, 0};
    static const int kStraight[] = {12, 11, 10, 9, 8, 7, 6, 5, 0};
    static const int kPairStraight[] = {20, 18, 16, 14, 12, 10, 8, 6, 0};
    static const int kPlane[] = {18, 15, 12, 9, 6, 0};
    static const int kWinged[] = {20, 15, 16, 12, 10, 8, 0};
    static const int kFourD[] = {6, 0};
    static const int kBomb[] = {4, 0};
    static const int kRocket[] = {2, 0};
    static const int kThree2[] = {5, 0};
    static const int kFourTD[] = {8, 0};
    switch (type) {
        case CT_Double: return kDouble;
        case CT_Three: return kThree;
        case CT_Three1: return kThree1;
        case CT_SingleS: return kStraight;
        case CT_DoubleS: return kPairStraight;
        case CT_ThreeS: return kPlane;
        case CT_ThreeD: return kWinged;
        case CT_FourD: return kFourD;
        case CT_Bomb: return kBomb;
        case CT_KingBomb: return kRocket;
        case CT_Three2: return kThree2;
        case CT_ThreeTD: return kWinged;
        case CT_FourTD: return kFourTD;
        default: return kSingle;
    }
}

}  // namespace

int CGame::SearchCardByTypeforPrompt(int type, int count, CCard* hand, int need, CCard* out, int value) {
    return Search_Cards_byTypeAsHeld(type, count, hand, need, out, value, EffectiveWild(m_current_laiziValue));
}

int CGame::GetMyCurrentCardsPrompt(int count, CCard* hand, CCard* out, int test) {
    if (pCenterCards == nullptr || hand == nullptr || count < 1 || count > MAX_PLAY_CARDS ||
        count != pCenterCards->m_nCardsCount) {
        return 0;
    }
    if (test == 0 && out == nullptr) return 0;
    const int w = EffectiveWild(m_current_laiziValue);
    CCard cards[MAX_PLAY_CARDS];
    CopyCardBytes(cards, hand, count);
    if (PlayingCards::SortIfNeeded(cards, count, w)) CopyCardBytes(hand, cards, count);

    CCard found[MAX_PLAY_CARDS];
    if (m_currentPlayCardsType == CT_Invalid) {
        // A test only wants the count; the suggestion goes to scratch.
        const int n = GetMyCurrentCardsPrompt2(count, cards, test != 0 ? found : out);
        if (test != 0) m_PromptValue = 0;
        return n;
    }

    const int tableType = m_currentPlayCardsType;
    const int tableCount = m_currentPlayCardsCount;
    const int tableValue = m_currentPlayCardsValue;
    if (m_PromptType != CT_Bomb && m_PromptType != CT_KingBomb) m_PromptType = tableType;
    if (m_PromptValue < tableValue) m_PromptValue = tableValue;

    int type = -1, n = 0;
    for (int pass = 0; pass < 2 && type == -1; ++pass) {
        if (pass == 1) m_PromptValue = tableValue;
        // The table's own type first, then a bomb, then the rocket.
        if (SearchCardByTypeforPrompt(tableType, count, cards, tableCount, found, m_PromptValue) != -1) {
            type = tableType;
            n = tableCount;
        } else if (SearchCardByTypeforPrompt(CT_Bomb, count, cards, 4, found, m_PromptValue) != -1) {
            type = CT_Bomb;
            n = 4;
        } else if (SearchCardByTypeforPrompt(CT_KingBomb, count, cards, 2, found, m_PromptValue) != -1) {
            type = CT_KingBomb;
            n = 2;
        }
    }
    if (type == -1 || n < 1 || n > MAX_PLAY_CARDS) return 0;

    CCard valued[MAX_PLAY_CARDS];
    std::memcpy(valued, found, sizeof(CCard) * static_cast<size_t>(n));
    const int v = CarculateCardsValue(type, n, valued, w);
    // The rocket's finder does not look at the value, so an unchanged value
    // still has to move the cursor on.
    m_PromptValue = (v == m_PromptValue) ? m_PromptValue + 1 : v;
    if (test != 0) {
        m_PromptValue = 0;
        return n;
    }
    std::memcpy(valued, found, sizeof(CCard) * static_cast<size_t>(n));
    m_PromptType = CheckCardsType(n, valued, static_cast<signed char>(w), 0);
    CopyCardBytes(out, found, n);
    return n;
}

int CGame::GetMyCurrentCardsPrompt2(int count, CCard* hand, CCard* out) {
    if (hand == nullptr || out == nullptr || count < 1 || count > MAX_PLAY_CARDS) return 0;
    const int w = EffectiveWild(m_current_laiziValue);
    CCard cards[MAX_PLAY_CARDS];
    CopyCardBytes(cards, hand, count);

    // The whole hand as one play goes out at once.
    CCard whole[MAX_PLAY_CARDS];
    std::memcpy(whole, cards, sizeof(CCard) * static_cast<size_t>(count));
    if (CheckCardsType(count, whole, static_cast<signed char>(w), 0) != CT_Invalid) {
        CopyCardBytes(out, whole, count);
        return count;
    }
    PlayingCards::SortIfNeeded(cards, count, w);

    // Step through the types from the cursor; with the value cursor at 0 a
    // single is always found, so one turn of the types ends the search (the
    // bound only guards against a hand of cards no finder takes).
    CCard found[MAX_PLAY_CARDS];
    for (int turn = 0; turn <= 15; ++turn) {
        const int type = (m_PromptType >= CT_Single && m_PromptType <= CT_FourTD) ? m_PromptType : CT_Single;
        for (const int* size = LeadSizes(type); *size != 0; ++size) {
            if (count < *size) continue;
            if (SearchCardByTypeforPrompt(type, count, cards, *size, found, m_PromptValue) == -1) continue;
            const int n = *size;
            CCard valued[MAX_PLAY_CARDS];
            std::memcpy(valued, found, sizeof(CCard) * static_cast<size_t>(n));
            m_PromptValue = CarculateCardsValue(type, n, valued, w);
            CopyCardBytes(out, found, n);
            if (m_PromptType == CT_KingBomb) {
                // After the rocket the next press starts again with the lowest single.
                m_PromptType = CT_Single;
                m_PromptValue = 0;
            }
            return n;
        }
        m_PromptType = m_PromptType % 14 + 1;
        m_PromptValue = 0;
    }
    return 0;
}

int CGame::GetUnNormalCurrentCardsPrompt(int count, CCard* selection, CCard* out) {
    if (pCenterCards == nullptr || selection == nullptr || out == nullptr || count < 2 ||
        count > MAX_PLAY_CARDS) {
        return -1;
    }
    const int w = EffectiveWild(m_current_laiziValue);
    CCard sel[MAX_PLAY_CARDS];
    CopyCardBytes(sel, selection, count);
    if (!RealCards(count, sel)) return -1;
    CCard probe[MAX_PLAY_CARDS];
    std::memcpy(probe, sel, sizeof(CCard) * static_cast<size_t>(count));
    if (CheckCardsType(count, probe, static_cast<signed char>(w), 0) != CT_Invalid) return -1;
    if (count == pCenterCards->m_nCardsCount) return -1;
    if (count == 3 || count == 5) return -1;

    SortCards(count, sel, w);
    if (count == 4 && sel[1].value + 1 != sel[2].value) return -1;

    // Where the search runs: for two or four touched cards the user's cards
    // from the lowest touched value up (and the wild cards); for six or more
    // the touched cards themselves, any completion counting.
    CCard list[MAX_PLAY_CARDS];
    int n = 0;
    const bool fromStart = count == 2 || count == 4;
    if (fromStart) {
        CCard hand[MAX_PLAY_CARDS];
        const int hn = pCenterCards->CopyCards(hand);
        if (hn > 0) PlayingCards::SortIfNeeded(hand, hn, w);
        for (int i = 0; i < hn; ++i) {
            if (hand[i].value >= sel[0].value || (w > 0 && hand[i].value == w)) list[n++] = hand[i];
        }
        if (n < 1) return -1;
        PlayingCards::SortIfNeeded(list, n, w);
    } else {
        std::memcpy(list, sel, sizeof(CCard) * static_cast<size_t>(count));
        n = count;
    }

    CCard found[MAX_PLAY_CARDS];
    auto tryFind = [&](int type, int need, int value) {
        if (n < need) return false;
        if (SearchCardByTypeforPrompt(type, n, list, need, found, value) == -1) return false;
        if (fromStart && found[0].value != list[0].value) return false;
        CopyCardBytes(out, found, need);
        return true;
    };

    if (m_currentPlayCardsType == CT_Invalid) {
        if (tryFind(CT_DoubleS, 8, 0)) return 8;
        if (tryFind(CT_DoubleS, 6, 0)) return 6;
        if (tryFind(CT_SingleS, 6, m_PromptValue)) return 6;
        if (tryFind(CT_SingleS, 5, m_PromptValue)) return 5;
        return -1;
    }
    // Following: only a completion that beats the table is any use.
    const int need = m_currentPlayCardsCount;
    const int value = m_PromptValue > m_currentPlayCardsValue ? m_PromptValue : m_currentPlayCardsValue;
    if (need < 1 || need > MAX_PLAY_CARDS) return -1;
    if (m_currentPlayCardsType == CT_SingleS) return tryFind(CT_SingleS, need, value) ? need : -1;
    if (m_currentPlayCardsType == CT_DoubleS) return tryFind(CT_DoubleS, need, value) ? need : -1;
    return -1;
}
