// ddz-selfplay: plays whole rounds through the game's facade, as a table
// screen would, with the user's seat played by the computer's rules, and
// checks the round's invariants after every move. An endgame level is played
// from its preset deal and settled by the level's own rules.
//
//   ddz-selfplay [--dir DIR] [--rounds N] [--mode ID] [--dormant] [--clock SECONDS] [--quiet]
//                [--no-save]
//
// Prints one line a round and a summary line; exits 1 when an invariant broke,
// 2 for bad options or a data folder that cannot be used.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "selfplay.h"

namespace {

// Written to stdout for --help, which exits 0, and to stderr after a bad option, which exits 2, so
// a script reading stdout gets only results.
void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: ddz-selfplay [--dir DIR] [--rounds N] [--mode ID] [--dormant] [--clock SECONDS] [--quiet]\n"
                 "                    [--no-save] [--moves]\n"
                 "  --dir DIR        data folder (default: ddz in the user's data directory)\n"
                 "  --rounds N       rounds to play (default 10)\n"
                 "  --mode ID        play mode: 1010, 1020, 1030, 1040, 8001, 8002 (default 1010), or an\n"
                 "                   endgame level 4010..4110 (steps of 10; opened first when locked)\n"
                 "  --dormant        allow the modes no screen offers: contests 3010..3090 (steps of 10)\n"
                 "                   and 7001..7008, unlimited doubling 6001..6003, break-to-end levels\n"
                 "                   2011..2069 (not the tens); the record gets what their entry takes\n"
                 "  --clock SECONDS  pin the clock at SECONDS since the epoch: rounds replay exactly\n"
                 "  --quiet          only the summary line\n"
                 "  --no-save        never save the player record at the end of a round (the\n"
                 "                   rounds play the same; for measuring and soaking)\n"
                 "  --moves          also a line per move: the seat, the answer and the cards\n"
                 "                   (to compare two builds' runs byte for byte)\n");
}

// Takes the whole text as one decimal number within lo..hi, both included, and writes *out only on
// success. A null text is refused, so callers may pass the value of an option that came last
// without checking it.
bool ParseLong(const char* text, long long lo, long long hi, long long* out) {
    if (text == nullptr || *text == '\0') return false;
    // strtoll reports overflow only through errno and never clears it, so an older error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    // end must stand on the terminator: "12x" stops at the x and is refused, not read as 12.
    if (errno != 0 || end == nullptr || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// A relative XDG_DATA_HOME is ignored and HOME is tried next. With neither usable, the folder is
// ddz under the current directory.
std::string DefaultDir() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && *data == '/') return std::string(data) + "/ddz";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::string(home) + "/.local/share/ddz";
    return "ddz";
}

}  // namespace

int main(int argc, char** argv) {
    SelfPlayOptions options;
    // An empty dir after the loop means that --dir was not given, since that option refuses an
    // empty value.
    options.dir.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Null for the last argument. Each branch that uses the value tests it first and then
        // steps i past it.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long v = 0;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--moves") {
            options.moves = true;
        } else if (arg == "--no-save") {
            options.save = false;
        } else if (arg == "--dormant") {
            options.dormant = true;
        } else if (arg == "--dir" && value != nullptr && *value != '\0') {
            options.dir = value;
            ++i;
        } else if (arg == "--rounds" && ParseLong(value, 0, 1000000, &v)) {
            options.rounds = static_cast<int>(v);
            ++i;
        } else if (arg == "--mode" && ParseLong(value, 0, 99999, &v)) {
            options.mode = static_cast<int>(v);
            ++i;
        } else if (arg == "--clock" && ParseLong(value, 0, 253402300799LL, &v)) {
            options.pinClock = true;
            options.clock = v;
            ++i;
        } else {
            // An option whose value is absent, malformed or out of range fails its own branch and
            // ends here too, so the value is printed beside the name.
            std::fprintf(stderr, "ddz-selfplay: bad option %s%s%s\n", arg.c_str(), value != nullptr ? " " : "",
                         value != nullptr ? value : "");
            Usage(stderr);
            return 2;
        }
    }
    if (options.dir.empty()) options.dir = DefaultDir();
    std::error_code error;
    // A folder that already exists is no error here, and the error_code form reports failure
    // without throwing.
    std::filesystem::create_directories(options.dir, error);
    if (error) {
        std::fprintf(stderr, "ddz-selfplay: cannot make %s: %s\n", options.dir.c_str(), error.message().c_str());
        return 2;
    }

    SelfPlayTotals totals;
    const int r = RunSelfPlay(options, &totals);
    // Printed before the result is tested, so a run that stopped early still shows what it
    // counted.
    std::printf("%s\n", SelfPlaySummary(totals).c_str());
    // A refused run outranks broken invariants: with both, the exit code is 2.
    if (r != 0) return 2;
    return totals.violations > 0 ? 1 : 0;
}
