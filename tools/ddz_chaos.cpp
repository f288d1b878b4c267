// ddz-chaos: random and adversarial facade calls from a seed, interleaved with
// whole legitimate rounds, with what the facade shows checked after every
// call (see chaos.h).
//
//   ddz-chaos [--dir DIR] [--seed N] [--calls N] [--round-every N]
//
// Prints a summary line; exits 1 when an invariant broke, 2 for bad options
// or a data folder that cannot be used.
#include <cstdio>
#include <string>

#include "chaos.h"
#include "tool_args.h"

namespace {

void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: ddz-chaos [--dir DIR] [--seed N] [--calls N] [--round-every N]\n"
                 "  --dir DIR          data folder (default: ddz-chaos in the temporary directory)\n"
                 "  --seed N           seed of the call sequence (default 1)\n"
                 "  --calls N          adversarial facade calls (default 200000)\n"
                 "  --round-every N    a whole legitimate round about every N calls, 0 none (default 2000)\n");
}

}  // namespace

int main(int argc, char** argv) {
    ChaosOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long v = 0;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--dir" && value != nullptr && *value != '\0') {
            options.dir = value;
            ++i;
        } else if (arg == "--seed" && tool_args::ParseLong(value, 0, (1LL << 62), &v)) {
            options.seed = static_cast<uint64_t>(v);
            ++i;
        } else if (arg == "--calls" && tool_args::ParseLong(value, 0, (1LL << 40), &v)) {
            options.calls = static_cast<long>(v);
            ++i;
        } else if (arg == "--round-every" && tool_args::ParseLong(value, 0, 1000000000, &v)) {
            options.roundEvery = static_cast<int>(v);
            ++i;
        } else {
            std::fprintf(stderr, "ddz-chaos: bad option %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (!tool_args::DataFolder(&options.dir, "ddz-chaos", "ddz-chaos")) return 2;
    ChaosTotals totals;
    const int r = RunChaos(options, &totals);
    std::printf("%s\n", ChaosSummary(totals).c_str());
    if (r != 0) return 2;
    return totals.violations > 0 ? 1 : 0;
}
