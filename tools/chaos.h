// The chaos driver: from a seed, random sequences of facade operations with
// random and adversarial arguments (counts far outside a hand, null pointers,
// cards not in the hand, junk colours and values, seats out of range, bids and
// moves out of turn, before any deal and after the end, mode ids valid and
// near misses, huge coin amounts, clock jumps both ways, restarts),
// interleaved with whole legitimate rounds played by the self-play checker.
// After every call it checks what the facade shows: the 54 cards conserved
// between the hands, the bottom and the plays, no card twice, no hand above
// 20, a refused call changes nothing, coins never negative, every save
// reported as done is in the stored row (read with a connection of its own),
// and a restart loads what was stored. Shared by the ddz-chaos program and
// the test suite.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct ChaosOptions {
    std::string dir;             // the writable data folder handed to Init
    uint64_t seed = 1;
    long calls = 200000;         // facade calls made by the driver itself
    int roundEvery = 2000;       // a whole legitimate round about every this many calls (0 none)
    int64_t clock = 1710072000;  // where the pinned clock starts
    std::FILE* err = stderr;     // one line per broken invariant (the first few)
};

struct ChaosTotals {
    long calls = 0;       // adversarial facade calls made
    long refused = 0;     // of them answered DDZ_FAIL
    long moves = 0;       // of them moves the facade accepted (plays and passes)
    long checkedInPlay = 0;  // calls after which a round was under way (landlord fixed)
    long rounds = 0;      // legitimate rounds played to their end
    long restarts = 0;    // UnInit and Init again on the same folder
    long savesChecked = 0;  // saves reported as done and found in the stored row
    long violations = 0;  // broken invariants (the rounds' own included)
};

// Initialises the facade on options.dir and runs the calls, adding to
// *totals, whatever Init answered (after -1 every round start tries the
// stored record again); writes one line on options.err saying what became of
// the record (RecordFateLine). 0 when they ran (look at violations).
int RunChaos(const ChaosOptions& options, ChaosTotals* totals);

// "calls=N refused=R moves=M in-play=P rounds=K restarts=S saves=V violations=X".
std::string ChaosSummary(const ChaosTotals& totals);
