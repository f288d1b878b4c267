// Speed of the card rules that the computer players call in their inner loops:
// recognition, valuation and wild-card readings of one play of every type
// (natural and wild), recognition over a pool of arbitrary card lists, and
// the card order of a 20-card hand. Each timed iteration copies its fixed
// input into a work array first (the rules sort in place): a few nanoseconds
// of every figure are that copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "plays.h"

namespace {

using benchplays::Play;
using benchplays::Table;

// Index into Table() (the registered cases are named by type and wild value).
const Play& PlayOf(const benchmark::State& state) { return Table()[static_cast<size_t>(state.range(0))]; }

// Labels the case "type=T wild=W n=N" and checks that the play is what the
// table says; false (and the case skipped) when it is not.
bool Prepare(benchmark::State& state, const Play& p) {
    CCard work[MAX_PLAY_CARDS];
    std::copy(p.cards.begin(), p.cards.end(), work);
    const int n = static_cast<int>(p.cards.size());
    state.SetLabel("type=" + std::to_string(p.type) + " wild=" + std::to_string(p.wild) + " n=" + std::to_string(n));
    if (CGame_Base::CheckCardsType(n, work, static_cast<signed char>(p.wild), 0) != p.type) {
        state.SkipWithError("the fixed play is not recognised as its type");
        return false;
    }
    return true;
}

void AllPlays(benchmark::internal::Benchmark* b) {
    for (size_t i = 0; i < Table().size(); ++i) b->Arg(static_cast<int64_t>(i));
}

// Times `rule` on the play of the case, on a fresh copy of its cards every
// iteration.
template <typename Rule>
void TimePlay(benchmark::State& state, Rule rule) {
    const Play& p = PlayOf(state);
    if (!Prepare(state, p)) return;
    const int n = static_cast<int>(p.cards.size());
    CCard work[MAX_PLAY_CARDS];
    for (auto _ : state) {
        std::copy(p.cards.begin(), p.cards.end(), work);
        benchmark::DoNotOptimize(work);
        benchmark::DoNotOptimize(rule(p, n, work));
    }
}

void BM_RecognisePlay(benchmark::State& state) {
    TimePlay(state, [](const Play& p, int n, CCard* work) {
        return CGame_Base::CheckCardsType(n, work, static_cast<signed char>(p.wild), 0);
    });
}
BENCHMARK(BM_RecognisePlay)->Apply(AllPlays);

void BM_ValuePlay(benchmark::State& state) {
    TimePlay(state, [](const Play& p, int n, CCard* work) {
        return CGame_Base::CarculateCardsValue(p.type, n, work, p.wild);
    });
}
BENCHMARK(BM_ValuePlay)->Apply(AllPlays);

// The reading of every wild play of the table as its type.
void BM_WildReading(benchmark::State& state) {
    CCard out[MAX_PLAY_CARDS];
    TimePlay(state, [&out](const Play& p, int n, CCard* work) {
        const int r = CGame_Base::ChangeLaiCards_byType(p.type, n, work, out, p.wild);
        benchmark::DoNotOptimize(out);
        return r;
    });
}
BENCHMARK(BM_WildReading)->Apply([](benchmark::internal::Benchmark* b) {
    for (size_t i = 0; i < Table().size(); ++i)
        if (Table()[i].wild != 0) b->Arg(static_cast<int64_t>(i));
});

// A fixed pool of arbitrary lists of 1..8 cards drawn from a real deck, most
// of them no play: the refusals cost as much as the answers.
std::vector<std::vector<CCard>> MakeLists(int count, unsigned seed) {
    std::vector<CCard> deck = benchplays::FullDeck();
    std::mt19937 rng(seed);
    std::vector<std::vector<CCard>> lists;
    for (int i = 0; i < count; ++i) {
        std::shuffle(deck.begin(), deck.end(), rng);
        const int n = 1 + static_cast<int>(rng() % 8);
        lists.emplace_back(deck.begin(), deck.begin() + n);
    }
    return lists;
}

void BM_CheckCardsTypePool(benchmark::State& state) {
    const int wild = static_cast<int>(state.range(0));
    const auto lists = MakeLists(1024, 7);
    CCard work[MAX_PLAY_CARDS];
    size_t i = 0;
    for (auto _ : state) {
        const auto& p = lists[i++ & 1023];
        std::copy(p.begin(), p.end(), work);
        benchmark::DoNotOptimize(CGame_Base::CheckCardsType(static_cast<int>(p.size()), work,
                                                            static_cast<signed char>(wild), 0));
    }
}
BENCHMARK(BM_CheckCardsTypePool)->ArgName("wild")->Arg(0)->Arg(8);

// The card order of 20 dealt cards, with and without a wild value.
void BM_SortCards20(benchmark::State& state) {
    const int wild = static_cast<int>(state.range(0));
    const auto hands = benchplays::MakeHands(256, 20, 5);
    CCard work[MAX_PLAY_CARDS];
    size_t i = 0;
    for (auto _ : state) {
        const auto& h = hands[i++ & 255];
        std::copy(h.begin(), h.end(), work);
        benchmark::DoNotOptimize(CGame_Base::SortCards(20, work, wild));
        benchmark::DoNotOptimize(work);
    }
}
BENCHMARK(BM_SortCards20)->ArgName("wild")->Arg(0)->Arg(8);

}  // namespace
