// Speed of the work a computer move repeats many times: rebuilding one seat's
// combination tables after a change of its cards (FlushCardsTable through
// SetCards), and each finder looking for a play of its type in a hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "plays.h"

namespace {

using benchplays::MakeHands;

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
BENCHMARK(BM_FlushCardsTable)->ArgNames({"cards", "wild"})->ArgsProduct({{17, 20}, {0, 8}});

// The same hands worked out afresh every time (the rebuild's memo off, which
// otherwise answers all 256 hands after the first lap): the decomposition on
// the value counts (counts:1) and through the card lists alone (counts:0).
void BM_FlushCardsTableFresh(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int wild = static_cast<int>(state.range(1));
    const auto hands = MakeHands(256, size, 3);
    PlayingCards::UseRebuildMemo(false);
    PlayingCards::UseCountDecomposition(state.range(2) != 0);
    PlayingCards hand;
    hand.m_laiziValue = wild;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hand.SetCards(size, hands[i++ & 255].data()));
    }
    PlayingCards::UseCountDecomposition(true);
    PlayingCards::UseRebuildMemo(true);
}
BENCHMARK(BM_FlushCardsTableFresh)
    ->ArgNames({"cards", "wild", "counts"})
    ->ArgsProduct({{17, 20}, {0, 8}, {0, 1}});

// The same with the wild value 8 on hands whose working list keeps wild
// cards (they hold one to three 8s that no bomb takes): the hands whose
// straights read wild cards, which the lists used to decide on alone.
void BM_FlushCardsTableFreshKeptWild(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    constexpr int kWild = 8;
    std::vector<std::vector<CCard>> hands;
    for (const auto& h : MakeHands(4096, size, 11)) {
        if (hands.size() == 256) break;
        PlayingCards probe;
        probe.m_laiziValue = kWild;
        probe.SetCards(size, h.data());
        int inBombs = 0;
        for (int b = 0; b < probe.tts_Bomb_num; ++b) inBombs += probe.tts_Bomb[b][1];
        const int held = probe.tts_Value_num[kWild];
        if (held < 4 && held > inBombs) hands.push_back(h);
    }
    if (hands.size() < 256) {
        state.SkipWithError("too few hands keep wild cards");
        return;
    }
    PlayingCards::UseRebuildMemo(false);
    PlayingCards::UseCountDecomposition(state.range(1) != 0);
    PlayingCards hand;
    hand.m_laiziValue = kWild;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hand.SetCards(size, hands[i++ & 255].data()));
    }
    PlayingCards::UseCountDecomposition(true);
    PlayingCards::UseRebuildMemo(true);
}
BENCHMARK(BM_FlushCardsTableFreshKeptWild)->ArgNames({"cards", "counts"})->ArgsProduct({{17, 20}, {0, 1}});

// Args: type, hand size, wild value. The play's size is that of the type's
// play in the fixed table; the search is a lead's (beats value 0), over a
// pool of 256 dealt hands held in the card order as a seat holds them,
// answered or not. "found" is the share of hands that held one.
void BM_Finder(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    const int wild = static_cast<int>(state.range(2));
    int need = 0;
    for (const auto& p : benchplays::Table())
        if (p.type == type) need = static_cast<int>(p.cards.size());
    auto hands = MakeHands(256, size, 9);
    for (auto& h : hands) CGame_Base::SortCards(size, h.data(), wild);
    CCard work[MAX_PLAY_CARDS];
    CCard out[MAX_PLAY_CARDS];
    size_t i = 0;
    long found = 0;
    for (auto _ : state) {
        const auto& h = hands[i++ & 255];
        std::copy(h.begin(), h.end(), work);
        const int r = CGame_Base::Search_Cards_byType(type, size, work, need, out, 0, wild);
        found += r >= 0;
        benchmark::DoNotOptimize(out);
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Finder)
    ->ArgNames({"type", "cards", "wild"})
    ->ArgsProduct({{CT_Single, CT_Double, CT_Three, CT_Three1, CT_Three2, CT_SingleS, CT_DoubleS, CT_ThreeS,
                    CT_ThreeD, CT_ThreeTD, CT_FourD, CT_FourTD, CT_Bomb, CT_KingBomb},
                   {17, 20},
                   {0, 8}})
    ->MinTime(0.1);

}  // namespace
