#include "ai/ai_support.h"

namespace ai {

int PlayValue(int type, int n, const CCard* cards, int wild) {
    if (n < 1 || n > MAX_PLAY_CARDS || cards == nullptr) return 0;
    CCard copy[MAX_PLAY_CARDS];
    for (int i = 0; i < n; ++i) copy[i] = cards[i];
    return CGame_Base::CarculateCardsValue(type, n, copy, EffectiveWild(wild));
}

int WholeHandType(const PlayingCards* hand, int wild, int forced) {
    CCard cards[MAX_PLAY_CARDS];
    const int n = hand->CopyCards(cards);
    if (n < 1) return CT_Invalid;
    return CGame_Base::CheckCardsType(n, cards, static_cast<signed char>(EffectiveWild(wild)),
                                      static_cast<signed char>(forced));
}

int WholeHandValue(const PlayingCards* hand, int type, int wild) {
    CCard cards[MAX_PLAY_CARDS];
    const int n = hand->CopyCards(cards);
    if (n < 1) return 0;
    return CGame_Base::CarculateCardsValue(type, n, cards, EffectiveWild(wild));
}

bool HoldsPlayAbove(const PlayingCards* hand, int type, int need, int value, int wild, CCard* found) {
    CCard cards[MAX_PLAY_CARDS];
    const int n = hand->CopyCards(cards);
    if (n < 1) return false;
    CCard scratch[MAX_PLAY_CARDS];
    CCard* out = found != nullptr ? found : scratch;
    return CGame_Base::Search_Cards_byType(type, n, cards, need, out, value, EffectiveWild(wild)) != CT_Invalid;
}

int StrongestBombValue(const PlayingCards* hand, int wild) {
    int best = 0;
    const int bombs = Bounded(hand->tts_Bomb_num, PlayingCards::kMaxBombs);
    for (int i = 0; i < bombs; ++i) {
        const int v = CGame_Base::CarculateBombCardsValue(hand->tts_Bomb[i][0], hand->tts_Bomb[i][1], wild);
        if (v > best) best = v;
    }
    return best;
}

}  // namespace ai
