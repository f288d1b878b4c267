// Speed of whole rounds through the facade, the way the table drives them:
// deal, bids, doubles, every move with its checks, the settlement and the save
// of the player record at the end of the round.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "selfplay.h"

namespace {

void BM_SelfPlayRound(benchmark::State& state) {
    char dir[] = "/tmp/ddz-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    SelfPlayOptions options;
    options.dir = dir;
    options.rounds = 1;
    options.mode = static_cast<int>(state.range(0));
    options.pinClock = true;
    options.clock = 1710072000;
    options.quiet = true;
    SelfPlayTotals totals;
    if (RunSelfPlay(options, &totals) != 0) {
        state.SkipWithError("the facade did not start");
        return;
    }
    int index = 1;
    for (auto _ : state) {
        if (!PlaySelfPlayRound(options, ++index, &totals)) {
            state.SkipWithError("mode refused");
            break;
        }
    }
    state.counters["moves/round"] = benchmark::Counter(static_cast<double>(totals.moves) / totals.rounds);
    if (totals.violations != 0) state.SkipWithError("broken invariants");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_SelfPlayRound)->Arg(1010)->Unit(benchmark::kMicrosecond);

}  // namespace
