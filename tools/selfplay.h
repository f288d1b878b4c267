// Self-play: whole rounds driven through the facade only, the way a table
// screen drives them (mode, deal, bids, doubles, moves with the user's seat
// played by the computer's rules, the end poll, the round account), with the
// round's invariants checked after every step. Shared by the ddz-selfplay
// program and the soak tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct SelfPlayOptions {
    std::string dir;              // the writable data folder handed to Init
    int rounds = 10;
    int mode = 1010;              // play mode selected before every deal
    bool pinClock = false;        // pin the clock at `clock` (rounds replay exactly)
    int64_t clock = 0;
    bool quiet = false;           // no line per round
    bool moves = false;           // also a line per move (seat, answer, cards), for comparing runs
    // Save the player record at the end of every round, as the game does;
    // false lowers the facade's save-on-end switch after every deal, so the
    // rounds play the same but never touch the disk after Init.
    bool save = true;
    // Allows the dormant modes no screen offers (contests 3010..3090 and
    // 7001..7008, unlimited doubling 6001..6003, break-to-end levels
    // 2011..2069): before every selection the record is given what the
    // mode's entry takes, and each round is checked by its own mode's rules.
    bool dormant = false;
    std::FILE* out = stdout;      // round lines and the summary line
    std::FILE* err = stderr;      // one line per broken invariant (the first few)
};

struct SelfPlayTotals {
    int rounds = 0;       // rounds played to their end
    long moves = 0;       // plays and passes of all seats
    // Computer moves (the user's seat played by the computer's rules
    // included) that the rules answered with a play the session's checks
    // rejected, so that the session recorded a pass instead. Passes the rules
    // chose themselves (nothing to follow with, the scripted computer holding
    // back) are not counted.
    long refused = 0;
    long violations = 0;  // broken invariants
    long redeals = 0;     // deals nobody called
    // Rounds of a scripted deal (one computer dealt a prepared hand and plan),
    // those in which the scripted computer was the landlord, and how many of
    // each its side won; landlord wins in the other rounds for comparison.
    long scripted = 0;
    long scriptedWon = 0;
    long scriptedLord = 0;
    long scriptedLordWon = 0;
    long lordWon = 0;
    // Endgame level rounds, and those the user (always the landlord) won.
    long levels = 0;
    long levelsWon = 0;
};

// Initialises the facade on options.dir and plays options.rounds rounds,
// adding to *totals, whatever Init answered (as the game does: after -1 every
// round start tries the stored record again). Writes one line on options.err
// saying what became of the record (RecordFateLine). 0 when the rounds were
// played (look at violations), -1 when the mode was refused (a message on
// options.err).
int RunSelfPlay(const SelfPlayOptions& options, SelfPlayTotals* totals);

// What became of the player record in a run of a tool.
struct RecordFate {
    int start = 0;          // Init's answer
    int loadedAtRound = 0;  // after -1: the round at whose start it was loaded, 0 none
    int rounds = 0;         // rounds started
    bool loaded = true;     // the stored record is known at the end (saves may write)
    bool savingWorks = true;
    int failedSaves = 0;    // saves that failed during the run
};
// The one line "record: ..." for a RecordFate.
std::string RecordFateLine(const RecordFate& fate);

// Plays one round on an initialised facade in `mode`; `index` numbers the
// round in messages. Adds to *totals; false when the mode was refused.
bool PlaySelfPlayRound(const SelfPlayOptions& options, int index, SelfPlayTotals* totals);

// Whether `mode` is one of the dormant modes (reached only with `dormant`).
bool IsDormantSelfPlayMode(int mode);

// The summary line "rounds=N moves=M refused=R violations=V", followed by
// " scripted=S won=W as-landlord=L won=X other-landlords-won=Y" when scripted
// deals were played, and " levels=N user-won=W" when endgame levels were.
std::string SelfPlaySummary(const SelfPlayTotals& totals);
