// Speed of a computer's free lead: AutoGetCards on fixed leading positions of
// the landlord, the next farmer and the pre farmer, with and without a wild
// value. A lead never changes a hand, so every iteration asks the same
// position; the median over the repetitions is the figure to read.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ai_table.h"

namespace {

// The landlord (seat 2) after the bottom cards, the next farmer (seat 0) and
// the pre farmer (seat 1) as dealt.
constexpr const char* kNext = "3,4,4,5,6,7,9,9,10,J,Q,Q,K,A,2,N,8,";
constexpr const char* kPre = "3,3,5,6,6,7,8,8,10,J,J,K,K,A,2,2,M,";
constexpr const char* kLord = "3,4,4,5,5,6,7,7,8,9,9,10,10,J,Q,Q,K,A,A,2,";

void BM_LeadByRole(benchmark::State& state) {
    const int seat = static_cast<int>(state.range(0));
    const int wild = static_cast<int>(state.range(1));
    BenchTable table;
    if (!table.Deal(kNext, kPre, kLord, wild)) {
        state.SkipWithError("the position could not be dealt");
        return;
    }
    int count = 0;
    CCard out[MAX_PLAY_CARDS];
    for (auto _ : state) {
        const int r = table.AutoGetCards(seat, CT_Invalid, &count, out);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(out);
    }
}
// Seat 2 the landlord, 0 the next farmer, 1 the pre farmer; no wild value and
// the wild 9.
BENCHMARK(BM_LeadByRole)
    ->ArgNames({"seat", "wild"})
    ->ArgsProduct({{2, 0, 1}, {0, 9}})
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
