// The computer players' entry points. Their rules are not built yet: every
// move is a pass, after the one step every move takes first.
#include "table/game.h"

int CGame::AutoGetCards(int /*seat*/, int /*tableType*/, int* /*count*/, CCard* /*out*/) {
    // The user's hint starts over after every computer move.
    m_PromptValue = 0;
    m_PromptType = CT_Single;
    return CT_Invalid;
}

int CGame::AI_Patch(int* /*count*/, CCard* /*out*/, int /*seat*/) { return CT_Invalid; }

int CGame::AutoGetNormalCards(int /*seat*/, int /*tableType*/, int* /*count*/, CCard* /*out*/) {
    return CT_Invalid;
}

int CGame::AutoGetNormalCards_Gen(int /*seat*/, int /*tableType*/, int* /*count*/, CCard* /*out*/) {
    return CT_Invalid;
}
