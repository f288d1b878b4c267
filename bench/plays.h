// Fixed inputs of the card-rule benchmarks: one play of every type, natural
// and with the wild value 8, and fixed pools of dealt hands. Built once before
// the timed loops; nothing random or clocked runs inside them.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <random>
#include <vector>

#include "cards/card_rules.h"

namespace benchplays {

constexpr int kWild = 8;

struct Play {
    int type;
    int wild;  // 0 or kWild
    std::vector<CCard> cards;
};

// Cards from values; each value's copies take the colours 0, 1, 2, 3 in turn,
// jokers colour 4.
inline std::vector<CCard> Cards(std::initializer_list<int> values) {
    std::vector<CCard> out;
    int seen[18] = {};
    for (int v : values) out.push_back({v >= CV_SmallJoker ? CC_Joker : seen[v]++ % 4, v});
    return out;
}

// One play of every type; the wild ones hold one card of value 8 standing in.
inline const std::vector<Play>& Table() {
    static const std::vector<Play> table = {
        {CT_Single, 0, Cards({5})},
        {CT_Double, 0, Cards({7, 7})},
        {CT_Three, 0, Cards({9, 9, 9})},
        {CT_Three1, 0, Cards({9, 9, 9, 4})},
        {CT_Three2, 0, Cards({9, 9, 9, 4, 4})},
        {CT_SingleS, 0, Cards({3, 4, 5, 6, 7})},
        {CT_DoubleS, 0, Cards({3, 3, 4, 4, 5, 5})},
        {CT_ThreeS, 0, Cards({5, 5, 5, 6, 6, 6})},
        {CT_ThreeD, 0, Cards({5, 5, 5, 6, 6, 6, 3, 9})},
        {CT_ThreeTD, 0, Cards({5, 5, 5, 6, 6, 6, 3, 3, 9, 9})},
        {CT_FourD, 0, Cards({10, 10, 10, 10, 3, 4})},
        {CT_FourTD, 0, Cards({10, 10, 10, 10, 3, 3, 4, 4})},
        {CT_Bomb, 0, Cards({6, 6, 6, 6})},
        {CT_KingBomb, 0, Cards({16, 17})},
        {CT_Double, kWild, Cards({7, 8})},
        {CT_Three, kWild, Cards({9, 9, 8})},
        {CT_Three1, kWild, Cards({9, 9, 8, 4})},
        {CT_Three2, kWild, Cards({9, 9, 8, 4, 4})},
        {CT_SingleS, kWild, Cards({3, 4, 5, 8, 7})},
        {CT_DoubleS, kWild, Cards({3, 3, 4, 8, 5, 5})},
        {CT_ThreeS, kWild, Cards({5, 5, 8, 6, 6, 6})},
        {CT_ThreeD, kWild, Cards({5, 5, 8, 6, 6, 6, 3, 9})},
        {CT_ThreeTD, kWild, Cards({5, 5, 8, 6, 6, 6, 3, 3, 9, 9})},
        {CT_FourD, kWild, Cards({10, 10, 10, 8, 3, 4})},
        {CT_FourTD, kWild, Cards({10, 10, 10, 8, 3, 3, 4, 4})},
        {CT_Bomb, kWild, Cards({6, 6, 6, 8})},
    };
    return table;
}

inline std::vector<CCard> FullDeck() {
    std::vector<CCard> deck;
    for (int v = 3; v <= 15; ++v)
        for (int c = 0; c < 4; ++c) deck.push_back({c, v});
    deck.push_back({4, 16});
    deck.push_back({4, 17});
    return deck;
}

// A fixed pool of dealt hands of `size` cards (the same for every run).
inline std::vector<std::vector<CCard>> MakeHands(int count, int size, unsigned seed) {
    std::vector<CCard> deck = FullDeck();
    std::mt19937 rng(seed);
    std::vector<std::vector<CCard>> hands;
    for (int i = 0; i < count; ++i) {
        std::shuffle(deck.begin(), deck.end(), rng);
        hands.emplace_back(deck.begin(), deck.begin() + size);
    }
    return hands;
}

}  // namespace benchplays
