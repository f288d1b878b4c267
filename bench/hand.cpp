// Speed of the work a computer move repeats many times: rebuilding one seat's
// combination tables after a change of its cards, and looking for a play of a
// given type that beats the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "cards/card_rules.h"
#include "cards/playing_cards.h"

namespace {

std::vector<CCard> FullDeck() {
    std::vector<CCard> deck;
    for (int v = 3; v <= 15; ++v)
        for (int c = 0; c < 4; ++c) deck.push_back({c, v});
    deck.push_back({4, 16});
    deck.push_back({4, 17});
    return deck;
}

// A fixed pool of dealt hands of `size` cards, so every run measures the same work.
std::vector<std::vector<CCard>> MakeHands(int count, int size, unsigned seed) {
    std::vector<CCard> deck = FullDeck();
    std::mt19937 rng(seed);
    std::vector<std::vector<CCard>> hands;
    for (int i = 0; i < count; ++i) {
        std::shuffle(deck.begin(), deck.end(), rng);
        hands.emplace_back(deck.begin(), deck.begin() + size);
    }
    return hands;
}

// Args: hand size, wild value (0 none).
void BM_FlushCardsTable(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int wild = static_cast<int>(state.range(1));
    const auto hands = MakeHands(256, size, 3);
    PlayingCards hand;
    hand.m_laiziValue = wild;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hand.SetCards(size, hands[i++ & 255].data()));
    }
}
BENCHMARK(BM_FlushCardsTable)->Args({17, 0})->Args({20, 0})->Args({17, 8})->Args({20, 8});

// Args: type, need, wild value. Each search beats the smallest play (value 0).
void BM_SearchCardsByType(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const int need = static_cast<int>(state.range(1));
    const int wild = static_cast<int>(state.range(2));
    const auto hands = MakeHands(256, 20, 9);
    CCard work[MAX_PLAY_CARDS];
    CCard out[MAX_PLAY_CARDS];
    size_t i = 0;
    for (auto _ : state) {
        const auto& h = hands[i++ & 255];
        std::copy(h.begin(), h.end(), work);
        benchmark::DoNotOptimize(
            CGame_Base::Search_Cards_byType(type, static_cast<int>(h.size()), work, need, out, 0, wild));
    }
}
BENCHMARK(BM_SearchCardsByType)
    ->Args({CT_Double, 2, 0})
    ->Args({CT_SingleS, 5, 0})
    ->Args({CT_SingleS, 5, 8})
    ->Args({CT_DoubleS, 6, 8})
    ->Args({CT_ThreeD, 8, 0})
    ->Args({CT_ThreeTD, 10, 8})
    ->Args({CT_Bomb, 4, 8});

}  // namespace
