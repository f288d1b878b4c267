// Play legality: may these cards be played now, against the play on the table?
#include "table/game.h"

namespace {

bool KnownType(int type) {
    return type >= CT_Single && type <= CT_FourTD;
}

}  // namespace

int CGame::CheckCards(int n, CCard* cards, int forced) {
    const int table = m_currentPlayCardsType;
    if (table == CT_KingBomb) return CT_Invalid;  // nothing beats the rocket
    // A table or a forced reading that is no play type cannot be matched.
    if (table != CT_Invalid && !KnownType(table)) return CT_Invalid;
    if (forced != CT_Invalid && !KnownType(forced)) return CT_Invalid;
    // Refused before anything is sorted: the caller's cards stay as given.
    if (n < 1 || n > MAX_PLAY_CARDS || cards == nullptr || !RealCards(n, cards)) return CT_Invalid;

    const int w = EffectiveWild(m_current_laiziValue);
    // A follower's cards are read as the table's type; the caller's reading
    // counts only on a free lead.
    const int readAs = (table == CT_Invalid) ? forced : table;
    const int type = CheckCardsType(n, cards, static_cast<signed char>(w),
                                    static_cast<signed char>(readAs));
    if (type == CT_Invalid) return CT_Invalid;
    if (table == CT_Invalid) return type;
    if (type == CT_KingBomb) return CT_KingBomb;
    if (type == CT_Bomb) {
        if (table != CT_Bomb) return CT_Bomb;  // a bomb beats every other type
        return CarculateCardsValue(CT_Bomb, n, cards, w) > m_currentPlayCardsValue ? CT_Bomb
                                                                                   : CT_Invalid;
    }
    if (type != table || n != m_currentPlayCardsCount) return CT_Invalid;
    return CarculateCardsValue(type, n, cards, w) > m_currentPlayCardsValue ? type : CT_Invalid;
}
