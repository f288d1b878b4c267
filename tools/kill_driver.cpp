// The kill driver. The child reports, through a pipe, what it loaded at its
// start and the totals after every round whose save succeeded; the parent
// reads the stored row with a connection of its own between two children.
#include "kill_driver.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <random>
#include <vector>

#include "logic.h"
#include "selfplay.h"

namespace {

// Limits the messages printed, not the violations counted.
constexpr int kMaxMessages = 20;

// What a record says about the progress the kills must not lose.
struct Progress {
    // -1 marks a value not read yet.
    int32_t games = -1;  // games in total
    int32_t coins = -1;
};

// Runs in the forked child and never returns: it plays rounds until the parent's SIGKILL. Its
// lines on fd are "start games coins" once, then "saved games coins" after each saved round; Once
// parses exactly these forms, so both sides must change together.
[[noreturn]] void ChildMain(const std::string& dir, int fd, uint64_t seed) {
    if (ddzProject::Init(dir.c_str()) != 0) {
        // dprintf writes straight to the descriptor. Lines held in a stdio buffer would be lost
        // with the kill.
        dprintf(fd, "init-failed\n");
        // _exit leaves without running the exit handlers or flushing the stdio buffers copied from
        // the parent.
        _exit(3);
    }
    const SingleGame* game = ddzProject::Session();
    // Must come before the first round, because the parent compares these numbers with the row
    // stored before the child started.
    dprintf(fd, "start %d %d\n", game->m_AllPlayCount, game->Get_Score());
    SelfPlayOptions options;
    options.dir = dir;
    options.quiet = true;
    options.out = nullptr;
    options.err = nullptr;
    static constexpr int kModes[] = {1010, 1020, 1030, 1040, 8001, 8002};
    for (int i = 1;; ++i) {
        // With seed 1 the first round has index (1 + 1) % 6 = 2, mode 1030, and the next one 1040.
        // The parent adds the kill number to the seed, so each child starts one mode further on.
        options.mode = kModes[(seed + static_cast<uint64_t>(i)) % 6];
        // Keep the coins in every room's band, as a player buying coins would.
        if (game->Get_Score() < 100000) ddzProject::manager_DataEntryTryGold(200000);
        // The amount is the difference to 1000000, so it is negative here: 6000000 coins give
        // -5000000.
        if (game->Get_Score() > 5000000) ddzProject::manager_DataEntryTryGold(1000000L - game->Get_Score());
        // Read before the round, so that a save failing during it shows as a changed count and the
        // round is not reported as saved.
        const int failed = Manage_PlayUserInfo::FailedSaveCount();
        SelfPlayTotals totals;
        if (!PlaySelfPlayRound(options, i, &totals)) options.mode = 1010;
        if (totals.rounds > 0 && Manage_PlayUserInfo::FailedSaveCount() == failed) {
            dprintf(fd, "saved %d %d\n", game->m_AllPlayCount, game->Get_Score());
        }
    }
}

// Reads the games and coins of the stored record through a connection of its own. Writes *out only
// when it returns true and *why only when it returns false.
bool StoredProgress(const std::string& dir, Progress* out, std::string* why) {
    const std::string path = dir + "/divivada";
    sqlite3* db = nullptr;
    // Read-write: a kill inside a transaction leaves a hot journal, which
    // only a connection that may write rolls back (as the next start does).
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *why = "the database does not open";
        // SQLite can hand back a handle even when opening fails, and that handle must be closed
        // too.
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    std::string check;
    const int checked = sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* c, int n, char** v, char**) {
            // A sound database answers with the single row "ok". Several problem rows are joined,
            // so the text then differs from "ok".
            if (n > 0 && v[0] != nullptr) *static_cast<std::string*>(c) += v[0];
            return 0;
        },
        &check, nullptr);
    if (checked != SQLITE_OK) check = std::string("no answer: ") + sqlite3_errmsg(db);
    std::string text;
    // The result is not tested: a failed query leaves the text as it was, and the size check below
    // judges what was read.
    sqlite3_exec(
        db, "SELECT md5 FROM table2001",
        [](void* c, int n, char** v, char**) {
            if (n > 0 && v[0] != nullptr) *static_cast<std::string*>(c) = v[0];
            return 0;
        },
        &text, nullptr);
    // Closed before any result is judged, so the returns below have no handle to release.
    sqlite3_close(db);
    if (check != "ok") {
        *why = "integrity check says: " + check;
        return false;
    }
    std::vector<unsigned char> bytes(kPlayerRecordSize + 1);
    // Goes in as the room in the buffer and is compared afterwards as the decoded length. It
    // starts one above the record size, so a value left untouched does not pass for a whole
    // record.
    int capacity = static_cast<int>(bytes.size());
    DecryptionData(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()), bytes.data(), &capacity);
    if (capacity != static_cast<int>(kPlayerRecordSize)) {
        *why = "the stored row is not one whole record";
        return false;
    }
    Player_Manarger_DB_Base record;
    std::memcpy(record.RecordBytes(), bytes.data(), kPlayerRecordSize);
    out->games = record.m_AllPlayCount;
    out->coins = record.Get_Score();
    return true;
}

class Killer {
public:
    // The seed fixes the sequence of delays, but how far a child gets in that time still depends
    // on the machine.
    Killer(const KillOptions& options, KillTotals* totals) : options_(options), totals_(totals), rng_(options.seed) {}

    int Run() {
        for (int k = 0; k < options_.kills; ++k) {
            if (!Once(k)) return -1;
        }
        return 0;
    }

private:
    // The format attribute counts the hidden this pointer, so the format is argument 3 and its
    // values start at 4.
    void Violation(int kill, const char* format, ...) __attribute__((format(printf, 3, 4))) {
        ++totals_->violations;
        if (totals_->violations > kMaxMessages || options_.err == nullptr) return;
        std::fprintf(options_.err, "kill %d (seed %llu): ", kill, static_cast<unsigned long long>(options_.seed));
        va_list args;
        va_start(args, format);
        std::vfprintf(options_.err, format, args);
        va_end(args);
        std::fputc('\n', options_.err);
    }

    // One cycle: read the stored row, start a child, kill it, then compare its report with the row
    // before and after. Returns false only when the pipe or the fork fails; a broken invariant is
    // counted and the run goes on.
    bool Once(int kill) {
        Progress before;
        std::string why;
        // A new folder has no database yet, which is no violation; there is then nothing to
        // compare the child's start with.
        const bool exists = access((options_.dir + "/divivada").c_str(), F_OK) == 0;
        const bool stored = exists && StoredProgress(options_.dir, &before, &why);
        if (exists && !stored) Violation(kill, "before the child: %s", why.c_str());

        int fds[2];
        if (pipe(fds) != 0) return false;
        // Output still buffered at the fork would exist in both processes and could be printed
        // twice.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            close(fds[0]);
            ChildMain(options_.dir, fds[1], options_.seed + static_cast<uint64_t>(kill));
        }
        // The parent must drop its own write end, or the read loop below would never see the end
        // of the pipe.
        close(fds[1]);
        const int delay = std::uniform_int_distribution<int>(0, options_.maxDelayMs)(rng_);
        // Splits milliseconds into seconds and nanoseconds: 1500 becomes 1 s and 500000000 ns.
        timespec ts{delay / 1000, (delay % 1000) * 1000000L};
        nanosleep(&ts, nullptr);
        // Sent before waitpid: until it is reaped, even a child that has already ended keeps its
        // pid, so the signal cannot reach another process.
        kill_(pid);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++totals_->kills;
        else {
            ++totals_->finished;
            Violation(kill, "the child ended by itself (status %d)", status);
        }

        // Everything the child said before it died.
        std::string said;
        char buffer[4096];
        // The pipe keeps what was written after the writer's death; read returns 0 once it is
        // drained.
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
        close(fds[0]);
        Progress start, last;
        bool started = false;
        for (std::size_t at = 0; at < said.size();) {
            const std::size_t end = said.find('\n', at);
            if (end == std::string::npos) break;  // cut by the kill
            const std::string line = said.substr(at, end - at);
            at = end + 1;
            Progress p;
            if (std::sscanf(line.c_str(), "start %d %d", &p.games, &p.coins) == 2) {
                start = p;
                // With no save reported, the row after the kill is measured against what the child
                // loaded.
                last = p;
                started = true;
            } else if (std::sscanf(line.c_str(), "saved %d %d", &p.games, &p.coins) == 2) {
                last = p;
                ++totals_->roundsSaved;
            } else if (line == "init-failed") {
                Violation(kill, "the child's start could not use the data folder");
            }
        }
        if (started && stored && (start.games != before.games || start.coins != before.coins)) {
            Violation(kill, "the child started from %d games, %d coins; stored were %d, %d", start.games, start.coins,
                      before.games, before.coins);
        }

        Progress after;
        // A kill before the start line may come while the database is still being made, so an
        // unreadable row counts only once the child has started.
        if (!StoredProgress(options_.dir, &after, &why)) {
            if (started) Violation(kill, "after the kill: %s", why.c_str());
            return true;
        }
        // The last save reported is stored, or the one being made when the
        // kill came (a round's save lands before its report).
        if (started && after.games != last.games && after.games != last.games + 1) {
            // With 7 reported, 7 and 8 are accepted; 6 means a reported save was lost.
            Violation(kill, "stored %d games after the kill; the last save reported %d", after.games, last.games);
        }
        return true;
    }

    // The parameter named kill in Once hides the system call there, hence this wrapper with the
    // global name.
    static void kill_(pid_t pid) { ::kill(pid, SIGKILL); }

    // A reference, so the options must outlive the Killer; RunKills keeps it within one call.
    const KillOptions& options_;
    KillTotals* totals_;
    std::mt19937_64 rng_;
};

}  // namespace

int RunKills(const KillOptions& options, KillTotals* totals) {
    Killer killer(options, totals);
    return killer.Run();
}

// Children that ended by themselves have no field of their own here, but each has also raised
// violations.
std::string KillSummary(const KillTotals& t) {
    char line[160];
    std::snprintf(line, sizeof line, "kills=%d rounds-saved=%ld violations=%d", t.kills, t.roundsSaved, t.violations);
    return line;
}
