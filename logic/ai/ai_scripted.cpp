// The scripted computer's plan: on a scripted deal one computer seat plays the
// moves of a prepared plan text. A move that fits is played and leaves the
// plan; while following, a plan without a fitting move makes the seat pass
// (the normal move sees the plan still in force); on a free lead without any
// playable move the plan is dropped and the seat plays by the normal rules.
#include "ai/ai_support.h"

namespace {

// A card count of the three hands is "pressed" at 10 cards or fewer.
constexpr int kPressedCards = 10;

bool Pressed(CGame& game, int seat) {
    const int lord = game.m_nCurrentLord;
    auto low = [&](int s) {
        const PlayingCards* h = game.GetUserClassForFlags(s);
        return h != nullptr && h->m_nCardsCount <= kPressedCards;
    };
    if (seat == lord) return low(ai::PreFarmer(lord)) || low(ai::NextFarmer(lord));
    return low(lord);
}

}  // namespace

int CGame::AI_Patch_TSCard(int* count, CCard* out, int seat) {
    char* plan = m_pTSOutCard;
    PlayingCards* hand = GetUserClassForFlags(seat);
    if (plan == nullptr || seat != m_TSWhoLord || hand == nullptr || count == nullptr || out == nullptr) {
        return CT_Invalid;
    }
    TSOutCardChecked(plan, seat);
    const int moves = GetTSOutCardOutshuCount(plan);
    hand->FlushCardsTable();

    const bool following = m_currentPlayCardsType != CT_Invalid;
    const int tableValue = m_currentPlayCardsValue;

    // Move i's cards from the hand into out; its type, -1 when it is no play
    // of cards the hand holds.
    auto take = [&](int i) -> int {
        int values[MAX_PLAY_CARDS] = {};
        int n = 0;
        if (GetTSOutCardOutcardByshuIndex(plan, i, values, &n, nullptr, nullptr) != 0 || n < 1) return CT_Invalid;
        const int type = hand->Get_TSArray_Cards(count, out, n, values);
        if (type == CT_Invalid || !hand->Holds(*count, out)) return CT_Invalid;
        return type;
    };
    // The session's own check against the table, on a copy: a move answered
    // here is never turned into a pass.
    auto fitsTable = [&]() {
        CCard copy[MAX_PLAY_CARDS];
        for (int i = 0; i < *count; ++i) copy[i] = out[i];
        return CheckCards(*count, copy, -1) != CT_Invalid;
    };
    auto answer = [&](int i, int type) -> int {
        TSOutCardRemovedIndex(plan, i);
        return type;
    };

    if (following) {
        for (int i = 0; i < moves; ++i) {
            const int type = take(i);
            if (type == CT_Invalid || type != m_currentPlayCardsType || *count != m_currentPlayCardsCount) continue;
            if (ai::PlayValue(type, *count, out, m_current_laiziValue) > tableValue && fitsTable()) {
                return answer(i, type);
            }
        }
        if (!Pressed(*this, seat)) return CT_Invalid;
        for (int j = 0; j < moves; ++j) {
            const int type = take(j);
            if (type != CT_Bomb && type != CT_KingBomb) continue;
            if (ai::PlayValue(type, *count, out, m_current_laiziValue) > tableValue && fitsTable()) {
                return answer(j, type);
            }
        }
        return CT_Invalid;
    }

    for (int j = 0; j < moves; ++j) {
        const int type = take(j);
        if (type != CT_Invalid && type != CT_Bomb && type != CT_KingBomb) return answer(j, type);
    }
    // Only bombs and the rocket are left to lead, or nothing at all: then the
    // plan is dropped and the normal lead decides.
    const int type = take(0);
    if (type != CT_Invalid) return answer(0, type);
    m_pTSOutCard = nullptr;
    return CT_Invalid;
}
