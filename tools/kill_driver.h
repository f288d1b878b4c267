// The kill driver: runs the game logic in a child process on one data folder
// (whole self-play rounds, each ending in a save) and kills it with SIGKILL
// at a random instant, many times. After every kill it checks the database's
// integrity and that the stored record is the last save the child reported
// (or the one it was making), and the next child's start checks that it
// loads exactly what was stored. Shared by the ddz-kill program and the soak.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct KillOptions {
    std::string dir;         // the data folder, kept from kill to kill
    int kills = 100;
    uint64_t seed = 1;
    int maxDelayMs = 150;    // a kill lands 0..maxDelayMs after the child starts
    std::FILE* err = stderr; // one line per broken invariant (the first few)
};

struct KillTotals {
    int kills = 0;         // children killed while running
    int finished = 0;      // children that ended before the kill (none expected)
    long roundsSaved = 0;  // round saves the children reported
    int violations = 0;
};

// 0 when the kills ran (look at violations), -1 when no child could be started.
int RunKills(const KillOptions& options, KillTotals* totals);

// "kills=N rounds-saved=R violations=V".
std::string KillSummary(const KillTotals& totals);
