// The computer players' rules that are not built yet: the follows by role.
// Each answers -1, "does not apply", so the dispatch goes on: a computer
// passes when following, and every round still ends. Each body is replaced
// when its rule is built.
#include "table/game.h"

int CGame::AutoGetNormalCards_Gen_next(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_pre(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_next_onecard(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_pre_onecard(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_preand_next_showhandle(int, int, int*, CCard*, int) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_preand_next_patch(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_next_follow_partner(int, int, int*, CCard*) { return -1; }
int CGame::AutoGetNormalCards_Gen_pre_follow_partner(int, int, int*, CCard*) { return -1; }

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
