// Speed of whole rounds through the facade, the way the table drives them:
// deal, bids, doubles, every computer-played move with its checks and the
// settlement, through the self-play driver's round loop (which also checks the
// round's invariants after every move). Once without the record's save at the
// end of the round and once with it, on the normal disk (a folder under /tmp).
// Also the facade's start on a new and on an existing data folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "logic.h"
#include "selfplay.h"

namespace {

constexpr int64_t kClock = 1710072000;

std::string ScratchDir() {
    char dir[] = "/tmp/ddz-bench-XXXXXX";
    return mkdtemp(dir) != nullptr ? dir : "";
}

void Remove(const std::string& dir) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

// Args: play mode, save (0 or 1). The clock is pinned, so every run plays the
// same sequence of rounds.
void BM_Round(benchmark::State& state) {
    const std::string dir = ScratchDir();
    if (dir.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    SelfPlayOptions options;
    options.dir = dir;
    options.rounds = 0;
    options.mode = static_cast<int>(state.range(0));
    options.save = state.range(1) != 0;
    options.quiet = true;
    SelfPlayTotals totals;
    if (RunSelfPlay(options, &totals) != 0) {
        state.SkipWithError("the facade did not start");
        Remove(dir);
        return;
    }
    PinClock(kClock);
    int index = 0;
    for (auto _ : state) {
        if (!PlaySelfPlayRound(options, ++index, &totals)) {
            state.SkipWithError("mode refused");
            break;
        }
    }
    UnpinClock();
    if (totals.rounds > 0) {
        state.counters["moves/round"] = static_cast<double>(totals.moves) / totals.rounds;
        state.counters["rounds/s"] = benchmark::Counter(static_cast<double>(totals.rounds), benchmark::Counter::kIsRate);
    }
    if (totals.violations != 0) state.SkipWithError("broken invariants");
    ddzProject::UnInit();
    Remove(dir);
}
BENCHMARK(BM_Round)
    ->ArgNames({"mode", "save"})
    ->ArgsProduct({{1010, 1020, 1030, 1040, 8001, 8002}, {0}})
    ->Args({1010, 1})
    ->Unit(benchmark::kMicrosecond);

// Args: 0 a new data folder (the database is created), 1 an existing one
// (the record is read back). The folder is made outside the timed part.
void BM_FacadeInit(benchmark::State& state) {
    const bool existing = state.range(0) != 0;
    PinClock(kClock);
    std::string dir = ScratchDir();
    if (existing && ddzProject::Init(dir.c_str()) != 0) state.SkipWithError("the facade did not start");
    for (auto _ : state) {
        if (!existing) {
            state.PauseTiming();
            ddzProject::UnInit();
            Remove(dir);
            dir = ScratchDir();
            state.ResumeTiming();
        } else {
            ddzProject::UnInit();
        }
        if (ddzProject::Init(dir.c_str()) != 0) {
            state.SkipWithError("the facade did not start");
            break;
        }
    }
    ddzProject::UnInit();
    UnpinClock();
    Remove(dir);
}
BENCHMARK(BM_FacadeInit)->ArgName("existing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
