// Speed of the card rules that the computer players call in their inner loops:
// recognition, valuation (with and without a wild value) and the card order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "cards/card_rules.h"

namespace {

// A fixed pool of random plays of 1..8 cards drawn from a real deck, so every
// run measures the same work.
std::vector<std::vector<CCard>> MakePlays(int count, unsigned seed) {
    std::vector<CCard> deck;
    for (int v = 3; v <= 15; ++v)
        for (int c = 0; c < 4; ++c) deck.push_back({c, v});
    deck.push_back({4, 16});
    deck.push_back({4, 17});
    std::mt19937 rng(seed);
    std::vector<std::vector<CCard>> plays;
    for (int i = 0; i < count; ++i) {
        std::shuffle(deck.begin(), deck.end(), rng);
        int n = 1 + static_cast<int>(rng() % 8);
        plays.emplace_back(deck.begin(), deck.begin() + n);
    }
    return plays;
}

void BM_CheckCardsType(benchmark::State& state) {
    const int wild = static_cast<int>(state.range(0));
    auto plays = MakePlays(1024, 7);
    CCard work[MAX_PLAY_CARDS];
    size_t i = 0;
    for (auto _ : state) {
        const auto& p = plays[i++ & 1023];
        std::copy(p.begin(), p.end(), work);
        benchmark::DoNotOptimize(CGame_Base::CheckCardsType(static_cast<int>(p.size()), work,
                                                            static_cast<signed char>(wild), 0));
    }
}
BENCHMARK(BM_CheckCardsType)->Arg(0)->Arg(8);

void BM_CarculateCardsValue(benchmark::State& state) {
    const int wild = static_cast<int>(state.range(0));
    auto plays = MakePlays(1024, 11);
    // Keep only the plays that are real plays, with their types.
    std::vector<std::pair<int, std::vector<CCard>>> typed;
    for (auto& p : plays) {
        CCard work[MAX_PLAY_CARDS];
        std::copy(p.begin(), p.end(), work);
        int t = CGame_Base::CheckCardsType(static_cast<int>(p.size()), work,
                                           static_cast<signed char>(wild), 0);
        if (t > 0) typed.emplace_back(t, std::vector<CCard>(work, work + p.size()));
    }
    CCard work[MAX_PLAY_CARDS];
    size_t i = 0;
    for (auto _ : state) {
        const auto& [type, cards] = typed[i++ % typed.size()];
        std::copy(cards.begin(), cards.end(), work);
        benchmark::DoNotOptimize(
            CGame_Base::CarculateCardsValue(type, static_cast<int>(cards.size()), work, wild));
    }
}
BENCHMARK(BM_CarculateCardsValue)->Arg(0)->Arg(8);

void BM_SortHand(benchmark::State& state) {
    std::mt19937 rng(5);
    std::vector<CCard> deck;
    for (int v = 3; v <= 15; ++v)
        for (int c = 0; c < 4; ++c) deck.push_back({c, v});
    CCard work[MAX_PLAY_CARDS];
    for (auto _ : state) {
        state.PauseTiming();
        std::shuffle(deck.begin(), deck.end(), rng);
        std::copy(deck.begin(), deck.begin() + 20, work);
        state.ResumeTiming();
        benchmark::DoNotOptimize(CGame_Base::SortCards(20, work, 8));
    }
}
BENCHMARK(BM_SortHand);

}  // namespace
