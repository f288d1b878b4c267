// The computer players' free lead: the role rules in a fixed order with the
// lowest card as the fallback, the family of the lowest card, the farmers'
// guard against a landlord whose whole hand is one play, and the search for a
// stronger bomb once a planned play is set aside.
#include "ai/ai_support.h"

using ai::Bounded;
using ai::kFamilyBombsOnly;
using ai::kFamilyPairStraights;
using ai::kFamilyPairs;
using ai::kFamilyPlanes;
using ai::kFamilySingles;
using ai::kFamilyStraights;
using ai::kFamilyTriples;

// The farmers' leads return CT_Invalid for a seat that does not hold their role, so they can be
// called in turn without testing the role here.
int CGame::CardsPrompt(int* count, CCard* out, int seat) {
    PlayingCards* hand = GetUserClassForFlags(seat);
    if (hand == nullptr || count == nullptr || out == nullptr) return CT_Invalid;
    int r = CardsPrompt_normal_next(count, out, seat);
    if (r != CT_Invalid) return r;
    r = CardsPrompt_normal_pre(count, out, seat);
    if (r != CT_Invalid) return r;
    r = CardsPrompt_loard(count, out, seat);
    if (r != CT_Invalid) return r;
    // An empty hand must stop here, before its first card is read. That card counts as the lowest,
    // which relies on the hand being kept in ascending order.
    if (hand->m_nCardsCount < 1) return CT_Invalid;
    const int lowest = hand->m_Cards[0].value;
    return hand->Get_One_Cards(count, out, lowest);
}

// Applies only to a farmer facing a landlord whose whole hand is one play. It returns the type of
// the farmer's first available combination, or CT_Invalid when that type is the landlord's own.
int CGame::CardsPrompt_type_patch1(int seat) {
    const int lord = m_nCurrentLord;
    PlayingCards* hand = GetUserClassForFlags(seat);
    PlayingCards* lordHand = GetUserClassForFlags(lord);
    if (hand == nullptr || lordHand == nullptr || seat == lord) return CT_Invalid;

    CCard lordCards[MAX_PLAY_CARDS];
    const int n = lordHand->CopyCards(lordCards);
    if (n < 1) return CT_Invalid;
    const int whole = CheckCardsType(n, lordCards, static_cast<signed char>(m_current_laiziValue), 0);
    if (whole == CT_Invalid) return CT_Invalid;

    using Getter = int (PlayingCards::*)(int*, CCard*, int);
    // Planes come first and pairs last. Singles and bombs are not in the list, so a hand of those
    // alone gets no answer here.
    static constexpr Getter kOrder[] = {
        &PlayingCards::Get_ThreeD2_Cards, &PlayingCards::Get_ThreeD1_Cards, &PlayingCards::Get_ThreeS_Cards,
        &PlayingCards::Get_DoubleS_Cards, &PlayingCards::Get_SingleS_Cards, &PlayingCards::Get_Three2_Cards,
        &PlayingCards::Get_Three1_Cards,  &PlayingCards::Get_Three_Cards,   &PlayingCards::Get_Double_Cards,
    };
    // The getters need somewhere to write, but only the returned type is used.
    int scratchCount = 0;
    CCard scratch[MAX_PLAY_CARDS];
    for (Getter get : kOrder) {
        const int found = (hand->*get)(&scratchCount, scratch, 0);
        if (found == CT_Invalid) continue;
        // The first combination found settles the matter; when it matches the landlord's type,
        // later ones are not tried.
        return found == whole ? CT_Invalid : found;
    }
    return CT_Invalid;
}

// Finds the lowest card outside the bombs and names the family whose table holds it. The guard
// against the landlord's last play comes first and overrides this.
int CGame::CardsPrompt_type(int seat) {
    PlayingCards* hand = GetUserClassForFlags(seat);
    if (hand == nullptr) return CT_Invalid;
    const int guard = CardsPrompt_type_patch1(seat);
    if (guard != CT_Invalid) return guard;

    const int bombs = Bounded(hand->tts_Bomb_num, PlayingCards::kMaxBombs);
    // True when bombs and the rocket make up the whole hand, for example 2 bombs and the rocket
    // with 4 * 2 + 2 * 1 = 10 cards.
    if (hand->m_nCardsCount == 4 * hand->tts_Bomb_num + 2 * hand->tts_KingBomb) return kFamilyBombsOnly;

    CCard cards[MAX_PLAY_CARDS];
    const int n = hand->CopyCards(cards);
    // Sorts a copy, so the hand's own card order is untouched. The loop then stops at the first
    // card whose value is in no bomb.
    if (n > 0) SortCards(n, cards, m_current_laiziValue);
    int v = -1;
    for (int i = 0; i < n && v == -1; ++i) {
        bool inBomb = false;
        for (int b = 0; b < bombs; ++b) {
            if (cards[i].value == hand->tts_Bomb[b][0]) inBomb = true;
        }
        if (!inBomb) v = cards[i].value;
    }
    if (v == -1) return kFamilyBombsOnly;

    // The order of the lookups decides when a value is in several tables: a value that is both a
    // single and part of a straight counts as a single.
    const int singles = Bounded(hand->tts_One_num, PlayingCards::kMaxSingles);
    for (int i = 0; i < singles; ++i) {
        if (hand->tts_One[i] == v) return kFamilySingles;
    }
    const int pairs = Bounded(hand->tts_Two_num, PlayingCards::kMaxPairs);
    for (int i = 0; i < pairs; ++i) {
        if (hand->tts_Two[i][0] == v) return kFamilyPairs;
    }
    const int pairRows =
        Bounded(hand->tts_DoubleShun_num, PlayingCards::kMaxPairStraights);
    for (int r = 0; r < pairRows; ++r) {
        // A row ends at its first 0 or at its full length.
        for (int i = 0; i < PlayingCards::kPairStraightRowLen && hand->tts_DoubleShun[r][i] != 0; ++i) {
            if (hand->tts_DoubleShun[r][i] == v) return kFamilyPairStraights;
        }
    }
    const int rows = Bounded(hand->tts_SingleShun_num, PlayingCards::kMaxStraights);
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < PlayingCards::kStraightRowLen && hand->tts_SingleShun[r][i] != 0; ++i) {
            if (hand->tts_SingleShun[r][i] == v) return kFamilyStraights;
        }
    }
    const int planes = Bounded(hand->tts_ThreeShun_num, PlayingCards::kMaxPlanes);
    for (int i = 0; i < planes; ++i) {
        // A plane stores only its lowest and highest value, so 5 and 7 also cover 6.
        if (hand->tts_ThreeShun[i][0] <= v && v <= hand->tts_ThreeShun[i][1]) return kFamilyPlanes;
    }
    const int triples = Bounded(hand->tts_Three_num, PlayingCards::kMaxThrees);
    for (int i = 0; i < triples; ++i) {
        if (hand->tts_Three[i][0] == v) return kFamilyTriples;
    }
    // With no family found, FarmerLead::Walk passes over its blocks and goes on to the bombs and
    // 2s.
    return CT_Invalid;
}

// Looks for a bomb stronger than value that remains once the planned play is taken out. On entry
// count and cards hold that play; on success they hold the bomb. After a failure callers should
// fill in their play again, as the farmers' leads do.
int CGame::CheckCardsInBomb(int* count, CCard* cards, int seat, int value) {
    PlayingCards* hand = GetUserClassForFlags(seat);
    if (hand == nullptr || count == nullptr || cards == nullptr) return CT_Invalid;
    if (hand->tts_Bomb_num == 0) return CT_Invalid;
    // Set the planned play aside so that the bomb table describes the rest.
    if (hand->Will_play(*count, cards) != 0) return CT_Invalid;
    const int bombs = Bounded(hand->tts_Bomb_num, PlayingCards::kMaxBombs);
    for (int i = 0; i < bombs; ++i) {
        // Strictly stronger is required, so a bomb equal to value is passed over.
        const int strength = CarculateBombCardsValue(hand->tts_Bomb[i][0], hand->tts_Bomb[i][1], m_current_laiziValue);
        if (strength > value && hand->Get_Bomb_Cards(count, cards, i) != CT_Invalid) {
            hand->Will_Un_play();
            return CT_Bomb;
        }
    }
    // Both exits after a successful Will_play must undo it, or the hand would stay without the
    // planned cards.
    hand->Will_Un_play();
    return CT_Invalid;
}
