// The computer players' entry points: the call/grab decision and the fixed
// order in which a move is looked for (special cases, the scripted plan, the
// landlord's hold, then following by role or leading).
#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "table/game.h"

int CGame::AutoGetCards(int seat, int tableType, int* count, CCard* out) {
    // The user's hint starts over after every computer move.
    m_PromptValue = 0;
    m_PromptType = CT_Single;
    if (count == nullptr || out == nullptr || GetUserClassForFlags(seat) == nullptr) return CT_Invalid;
    if (m_currentPlayCardsType == CT_KingBomb) return CT_Invalid;  // nothing beats the rocket
    if (CheckisCrarck() == 0) return AutoGetCarckCards(seat, tableType, count, out);
    return AutoGetNormalCards(seat, tableType, count, out);
}

int CGame::AutoGetNormalCards(int seat, int tableType, int* count, CCard* out) {
    const int patched = AI_Patch(count, out, seat);
    if (patched != CT_Invalid) return patched;
    // The scripted computer found no fitting move in its plan: it passes.
    if (m_TSWhoLord == seat && m_pTSOutCard != nullptr) return CT_Invalid;
    if (AI_Patch10(count, out, seat) != CT_Invalid) return CT_Invalid;  // the landlord holds
    if (m_currentPlayCardsType != CT_Invalid) return AutoGetNormalCards_Gen(seat, tableType, count, out);
    m_currentPlayCardsValue = 0;
    return CardsPrompt(count, out, seat);
}

int CGame::AI_Patch(int* count, CCard* out, int seat) {
    using Patch = int (CGame::*)(int*, CCard*, int);
    static constexpr Patch kOrder[] = {
        &CGame::AI_Patch3, &CGame::AI_Patch1, &CGame::AI_Patch2, &CGame::AI_Patch4, &CGame::AI_Patch6,
        &CGame::AI_Patch7, &CGame::AI_Patch8, &CGame::AI_Patch9, &CGame::AI_Patch11, &CGame::AI_Patch_TSCard,
    };
    for (Patch patch : kOrder) {
        const int r = (this->*patch)(count, out, seat);
        if (r != CT_Invalid) return r;
    }
    return CT_Invalid;
}

int CGame::AutoGetNormalCards_Gen(int seat, int tableType, int* count, CCard* out) {
    int r = AutoGetNormalCards_Gen_lord(seat, tableType, count, out);
    if (r != CT_Invalid) return r;
    r = AutoGetNormalCards_Gen_pre(seat, tableType, count, out);
    if (r != CT_Invalid) return r;
    return AutoGetNormalCards_Gen_next(seat, tableType, count, out);
}

int CGame::DecisionGrabLord(int seat) {
    PlayingCards* hand = GetUserClassForFlags(seat);
    if (hand == nullptr) return 0;
    if (m_TSWhoLord == seat) return 1;
    if (hand->tts_KingBomb == 1) return 1;
    if (hand->tts_KingBomb + hand->tts_Bomb_num >= 3) return 1;
    const int power = hand->m_CardsPower;
    const bool wildRound = m_current_laiziValue > 0;
    if (power >= 6 && !wildRound) return 1;
    if (wildRound && power >= 6) {
        if (power >= 11) return 1;
        const int d = power - 6 * hand->tts_Bomb_num;
        if (d == 0) return 0;
        if (hand->Get_small_one_card_shenyu() > 3) return 0;
        if (d >= 5 && hand->tts_Laizi_num > 0) return 1;
        if (d >= 7) return 1;
    }
    if (power <= 3 || hand->Get_small_one_card_shenyu() > 3) return 0;
    if (wildRound && hand->tts_Laizi_num <= 1) return 0;
    return (GetMyRand() & 1) != 0 ? 1 : 0;
}
