#include "ai/ai_support.h"

#include <cstdint>
#include <cstring>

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

namespace {

// Recent yes/no answers of the finders, per thread. The finders are a
// function of the cards as listed, the type, the size, the value to beat and
// the wild value, and the computers ask the same question of the same hand
// again and again within a move; an answer is kept under all of these and
// found again only when every one is equal.
struct HeldAnswer {
    int count = -1;  // -1: empty slot
    int type = 0;
    int need = 0;
    int value = 0;
    int wild = 0;
    bool holds = false;
    CCard cards[MAX_PLAY_CARDS];
};

constexpr int kHeldAnswers = 256;  // a power of two
thread_local HeldAnswer g_heldAnswers[kHeldAnswers];

HeldAnswer& AnswerSlot(const CCard* cards, int n, int type, int need, int value, int wild) {
    uint64_t h = static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(static_cast<uint32_t>(type)) | (static_cast<uint64_t>(static_cast<uint32_t>(need)) << 8) |
         (static_cast<uint64_t>(static_cast<uint32_t>(value)) << 16) | (static_cast<uint64_t>(static_cast<uint32_t>(wild)) << 48);
    for (int i = 0; i < n; ++i) {
        h = (h ^ (static_cast<uint64_t>(static_cast<uint32_t>(cards[i].value)) << 3 ^
                  static_cast<uint64_t>(static_cast<uint32_t>(cards[i].color)))) * 0x100000001B3ull;
    }
    h *= 0x9E3779B97F4A7C15ull;
    return g_heldAnswers[(h >> 40) & (kHeldAnswers - 1)];
}

}  // namespace

bool HoldsPlayAbove(const PlayingCards* hand, int type, int need, int value, int wild, CCard* found) {
    CCard cards[MAX_PLAY_CARDS];
    const int n = hand->CopyCards(cards);
    if (n < 1) return false;
    const int w = EffectiveWild(wild);
    if (found == nullptr) {
        HeldAnswer& a = AnswerSlot(cards, n, type, need, value, w);
        if (a.count == n && a.type == type && a.need == need && a.value == value && a.wild == w &&
            std::memcmp(a.cards, cards, sizeof(CCard) * static_cast<size_t>(n)) == 0) {
            return a.holds;
        }
        a.count = n;
        a.type = type;
        a.need = need;
        a.value = value;
        a.wild = w;
        std::memcpy(a.cards, cards, sizeof(CCard) * static_cast<size_t>(n));
        CCard scratch[MAX_PLAY_CARDS];
        a.holds = CGame_Base::Search_Cards_byType(type, n, cards, need, scratch, value, w) != CT_Invalid;
        return a.holds;
    }
    return CGame_Base::Search_Cards_byType(type, n, cards, need, found, value, w) != CT_Invalid;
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
