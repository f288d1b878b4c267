// The computer players' hooks that are not built yet: the endgame levels'
// own rules and preset deals. Every round outside the levels is played by the
// built rules.
#include "table/game.h"

// The endgame levels' own rules come with the levels; until then a computer
// in a level plays the special cases and then its normal lead or follow.
int CGame::AutoGetCarckCards(int seat, int tableType, int* count, CCard* out) {
    const int patched = AI_Patch(count, out, seat);
    if (patched != CT_Invalid) return patched;
    if (m_currentPlayCardsType == CT_Invalid) {
        m_currentPlayCardsValue = 0;
        return AutoGetNormalCards(seat, tableType, count, out);
    }
    return AutoGetNormalCards_Gen(seat, tableType, count, out);
}

int CGame::CrarckShuffleCards() {
    m_TSWhoLord = -1;
    m_pTSOutCard = nullptr;
    return -1;
}
