// ddz-kill: runs the game logic in a child process on one data folder and
// kills it at random instants, many times, checking the database and the
// record after every kill (see kill_driver.h).
//
//   ddz-kill [--dir DIR] [--kills N] [--seed N] [--max-delay MS]
//
// Prints a summary line; exits 1 when an invariant broke, 2 for bad options
// or when no child could be started.
#include <cstdio>
#include <string>

#include "kill_driver.h"
#include "tool_args.h"

namespace {

void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: ddz-kill [--dir DIR] [--kills N] [--seed N] [--max-delay MS]\n"
                 "  --dir DIR         data folder (default: ddz-kill in the temporary directory)\n"
                 "  --kills N         children to kill (default 100)\n"
                 "  --seed N          seed of the kill instants and the modes (default 1)\n"
                 "  --max-delay MS    a kill lands 0..MS ms after the child starts (default 150)\n");
}

}  // namespace

int main(int argc, char** argv) {
    KillOptions options;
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
        } else if (arg == "--kills" && tool_args::ParseLong(value, 0, 100000000, &v)) {
            options.kills = static_cast<int>(v);
            ++i;
        } else if (arg == "--seed" && tool_args::ParseLong(value, 0, (1LL << 62), &v)) {
            options.seed = static_cast<uint64_t>(v);
            ++i;
        } else if (arg == "--max-delay" && tool_args::ParseLong(value, 0, 600000, &v)) {
            options.maxDelayMs = static_cast<int>(v);
            ++i;
        } else {
            std::fprintf(stderr, "ddz-kill: bad option %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (!tool_args::DataFolder(&options.dir, "ddz-kill", "ddz-kill")) return 2;
    KillTotals totals;
    const int r = RunKills(options, &totals);
    std::printf("%s\n", KillSummary(totals).c_str());
    if (r != 0) return 2;
    return totals.violations > 0 ? 1 : 0;
}
