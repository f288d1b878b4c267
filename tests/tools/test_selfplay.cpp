// Soak of the self-play driver: a few hundred whole rounds per room mode
// through the facade, every invariant checked after every move, no computer
// move refused, and the replay promise of a pinned clock.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "ai/ai_support.h"
#include "cards/playing_cards.h"
#include "logic.h"
#include "selfplay.h"
#include "../logic/record/lock_holder.h"

namespace {

constexpr int64_t kT0 = 1710072000;  // 2024-03-10 12:00:00 UTC

class SelfPlayTest : public ::testing::Test {
protected:
    void TearDown() override {
        ddzProject::UnInit();
        _MySqlitedb_Close(&g_ddzmanager_db);
        SetTempFloder(nullptr);
        std::error_code ignored;
        for (const std::string& d : dirs_) std::filesystem::remove_all(d, ignored);
    }

    std::string FreshDir() {
        char pattern[] = "/tmp/ddz-selfplay-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        dirs_.push_back(pattern);
        return pattern;
    }

    // Plays the rounds with the round lines and violation lines captured.
    SelfPlayTotals Run(int mode, int rounds, int64_t clock, std::string* lines = nullptr, bool dormant = false,
                       int expect = 0, bool save = true) {
        SelfPlayOptions options;
        options.dormant = dormant;
        options.save = save;
        options.dir = FreshDir();
        options.rounds = rounds;
        options.mode = mode;
        options.pinClock = true;
        options.clock = clock;
        options.quiet = lines == nullptr;
        std::FILE* out = std::tmpfile();
        options.out = out;
        options.err = stderr;
        SelfPlayTotals totals;
        EXPECT_EQ(RunSelfPlay(options, &totals), expect) << mode;
        if (lines != nullptr) {
            std::rewind(out);
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, out) != nullptr) *lines += buffer;
        }
        std::fclose(out);
        return totals;
    }

    std::vector<std::string> dirs_;
};

class SelfPlaySoak : public SelfPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(SelfPlaySoak, HundredsOfRoundsBreakNoInvariant) {
    const int mode = GetParam();
    constexpr int kRounds = 300;
    const SelfPlayTotals totals = Run(mode, kRounds, kT0 + mode);
    EXPECT_EQ(totals.violations, 0) << SelfPlaySummary(totals);
    // A computer's play the session turns into a pass is a fault of the rules.
    EXPECT_EQ(totals.refused, 0) << SelfPlaySummary(totals);
    EXPECT_EQ(totals.rounds, kRounds) << SelfPlaySummary(totals);
    EXPECT_GT(totals.moves, kRounds * 10) << SelfPlaySummary(totals);
    // Every round was counted in the record, and saved: a new start finds them.
    ASSERT_EQ(ddzProject::Init(dirs_.back().c_str()), 0);
    EXPECT_EQ(ddzProject::getPlayGameCount(0), kRounds);
}

INSTANTIATE_TEST_SUITE_P(RoomModes, SelfPlaySoak, ::testing::Values(1010, 1020, 1030, 1040, 8001, 8002),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// In the wild-card room a computer's free lead may hold cards that read as
// several plays (a four with two singles that is also a pair straight): the
// session must read it as the play the rule chose, not turn it into a pass.
// These rounds reach such a lead in round 1826.
TEST_F(SelfPlayTest, AWildFreeLeadIsReadAsThePlayTheComputerChose) {
    const SelfPlayTotals totals = Run(8002, 1830, 1710072000);
    EXPECT_EQ(totals.violations, 0) << SelfPlaySummary(totals);
    EXPECT_EQ(totals.refused, 0) << SelfPlaySummary(totals);
}

TEST_F(SelfPlayTest, APinnedClockReplaysTheSameRounds) {
    std::string first, second, other;
    const SelfPlayTotals a = Run(8001, 20, kT0, &first);
    const SelfPlayTotals b = Run(8001, 20, kT0, &second);
    Run(8001, 20, kT0 + 3600, &other);
    EXPECT_EQ(a.violations, 0);
    EXPECT_EQ(SelfPlaySummary(a), SelfPlaySummary(b));
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_NE(first.find("round 20: mode=8001 landlord="), std::string::npos) << first;
}

// Without the save the rounds play exactly the same (the record changes in
// memory), and the disk keeps the record as Init left it.
TEST_F(SelfPlayTest, WithoutTheSaveTheSameRoundsLeaveTheDiskAlone) {
    std::string saved, unsaved;
    Run(1020, 15, kT0, &saved);
    Run(1020, 15, kT0, &unsaved, false, 0, false);
    EXPECT_EQ(saved, unsaved);
    EXPECT_NE(unsaved.find("round 15: mode=1020"), std::string::npos) << unsaved;
    EXPECT_EQ(ddzProject::getPlayGameCount(0), 15);
    ddzProject::UnInit();
    ASSERT_EQ(ddzProject::Init(dirs_.back().c_str()), 0);
    EXPECT_EQ(ddzProject::getPlayGameCount(0), 0);
}

// With the move lines each move of a round is one line between the round
// lines (seat, answer, the cards shown), and the round lines stay as they are.
TEST_F(SelfPlayTest, MoveLinesListEveryMoveAndLeaveTheRoundLinesAlone) {
    std::string plain;
    Run(8001, 6, kT0, &plain, false, 0, false);
    SelfPlayOptions options;
    options.save = false;
    options.dir = FreshDir();
    options.rounds = 6;
    options.mode = 8001;
    options.pinClock = true;
    options.clock = kT0;
    options.moves = true;
    std::FILE* out = std::tmpfile();
    options.out = out;
    SelfPlayTotals totals;
    ASSERT_EQ(RunSelfPlay(options, &totals), 0);
    std::rewind(out);
    std::string rounds;
    long moves = 0, cards = 0, plays = 0;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
        const std::string line = buffer;
        if (line.rfind("  seat ", 0) != 0) {
            rounds += line;
            continue;
        }
        ++moves;
        int seat = -1, answer = -1, used = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "  seat %d: %d%n", &seat, &answer, &used), 2) << line;
        EXPECT_TRUE(seat >= 0 && seat <= 2) << line;
        int color = 0, value = 0, more = 0, n = 0;
        for (const char* p = line.c_str() + used; std::sscanf(p, " %d.%d%n", &color, &value, &more) == 2; p += more) ++n;
        cards += n;
        if (n > 0) ++plays;
        EXPECT_EQ(answer == 0, n == 0) << line;
    }
    std::fclose(out);
    EXPECT_EQ(rounds, plain);
    EXPECT_EQ(moves, totals.moves);
    EXPECT_GT(plays, 6 * 2);
    EXPECT_GE(cards, 6 * 17L);  // somebody plays out a whole hand every round
}

// Each round line names the seats and labels the changes, and it tells the
// user's coins the way the settlement moved them: the user's coins before the
// deal plus the user's change less the fee, chained from round to round, with
// "won" exactly for the rounds the user's side won.
TEST_F(SelfPlayTest, RoundLinesTellTheUsersSettlement) {
    std::string lines;
    const SelfPlayTotals totals = Run(1010, 40, kT0 + 7, &lines);
    ASSERT_EQ(totals.violations, 0);
    std::istringstream in(lines);
    std::string line;
    int rounds = 0;
    int coins = 100000;  // a new record's coins
    int userLost = 0;
    while (std::getline(in, line)) {
        int index = 0, mode = 0, multiple = 0, left = 0, user = 0, right = 0, fee = 0, before = 0, after = 0;
        char lord[16] = {}, winner[16] = {}, outcome[16] = {};
        ASSERT_EQ(std::sscanf(line.c_str(),
                              "round %d: mode=%d landlord=%15s multiple=%d winner=%15s (user %15[a-z]) changes left=%d "
                              "user=%d right=%d fee=%d user coins %d -> %d",
                              &index, &mode, lord, &multiple, winner, outcome, &left, &user, &right, &fee, &before,
                              &after),
                  12)
            << line;
        ++rounds;
        EXPECT_EQ(index, rounds) << line;
        EXPECT_EQ(mode, 1010) << line;
        const std::string l = lord, w = winner;
        ASSERT_TRUE(l == "left" || l == "user" || l == "right") << line;
        ASSERT_TRUE(w == "left" || w == "user" || w == "right") << line;
        const bool userWon = (l == "user") == (w == l);
        EXPECT_EQ(std::string(outcome), userWon ? "won" : "lost") << line;
        userLost += userWon ? 0 : 1;
        EXPECT_EQ(before, coins) << line;
        EXPECT_EQ(userWon, user > 0) << line;
        const int lordChange = l == "left" ? left : (l == "user" ? user : right);
        EXPECT_EQ(lordChange > 0, w == l) << line;
        if (after > 0) {
            EXPECT_EQ(left + user + right, 0) << line;
            EXPECT_EQ(after, before + user - fee) << line;
        }
        coins = after;
    }
    EXPECT_EQ(rounds, 40);
    EXPECT_GT(userLost, 0);  // the lines cover rounds the user lost, too
    EXPECT_LT(userLost, 40);
}

// Refused before any round: an endgame id without a deal of its own.
TEST_F(SelfPlayTest, ARefusedModeStopsBeforeAnyRound) {
    for (const int mode : {4120}) {
        SelfPlayOptions options;
        options.dir = FreshDir();
        options.mode = mode;
        options.quiet = true;
        options.err = nullptr;
        SelfPlayTotals totals;
        EXPECT_EQ(RunSelfPlay(options, &totals), -1) << mode;
        EXPECT_EQ(SelfPlaySummary(totals), "rounds=0 moves=0 refused=0 violations=0") << mode;
    }
}

// Every endgame level is played from its preset with the user as landlord,
// every move checked as in a room, and settled by the level's rules: the
// entry fee of a level not yet passed, no coins at the end, the game counted.
TEST_F(SelfPlayTest, EveryLevelIsPlayedWithoutAViolation) {
    constexpr int kRounds = 4;
    for (int level = 4010; level <= 4110; level += 10) {
        std::string lines;
        const SelfPlayTotals totals = Run(level, kRounds, kT0 + level, &lines);
        EXPECT_EQ(totals.violations, 0) << level << " " << SelfPlaySummary(totals);
        EXPECT_EQ(totals.refused, 0) << level << " " << SelfPlaySummary(totals);
        EXPECT_EQ(totals.rounds, kRounds) << level;
        EXPECT_EQ(totals.levels, kRounds) << level;
        EXPECT_GT(totals.moves, kRounds * 3) << level;
        const std::string last = "round " + std::to_string(kRounds) + ": mode=" + std::to_string(level) + " level winner=";
        EXPECT_NE(lines.find(last), std::string::npos) << lines;
        EXPECT_EQ(ddzProject::getPlayGameCount(0), kRounds) << level;
        ddzProject::UnInit();
    }
}

// A level already passed is entered free, and one still open costs its fee
// at every entry; the driver expects each, so both play without a violation.
TEST_F(SelfPlayTest, ALevelsEntryFeeFollowsItsState) {
    for (const int state : {1, 3}) {
        const std::string dir = FreshDir();
        ASSERT_EQ(ddzProject::Init(dir.c_str()), 0);
        ddzProject::Session()->SetOpenAndClosePlayMode(4030, state);
        ddzProject::Session()->MyFlushDatatoSqlite();
        ddzProject::UnInit();
        SelfPlayOptions options;
        options.dir = dir;
        options.rounds = 3;
        options.mode = 4030;
        options.pinClock = true;
        options.clock = kT0;
        options.quiet = true;
        SelfPlayTotals totals;
        ASSERT_EQ(RunSelfPlay(options, &totals), 0);
        EXPECT_EQ(totals.violations, 0) << state;
        UserInfo_st info{};
        ASSERT_EQ(ddzProject::manager_GetPlayerInfo(&info, SEAT_CENTER), 0);
        if (totals.levelsWon == 0) {
            EXPECT_EQ(info.m_Score, state == 3 ? 100000 : 100000 - 3 * kCrackEntryFee) << state;
        }
        ddzProject::UnInit();
    }
}

bool IsContestMode(int mode) { return CGame::CheckisGeague1(mode) == 0 || CGame::CheckisZhiYingDaJiangGame(mode) == 0; }

// The modes no screen offers are reached by their ids with the driver's
// dormant option, and their rounds keep every invariant; the unlimited-doubling
// pot is won and lost along the way. A contest plays long enough for the user
// to go out several times and enter again; at these clocks 3050, 7001 and 7002
// also play a whole contest through and pay the final rank's prize.
class DormantSelfPlay : public SelfPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(DormantSelfPlay, ReachedByItsIdAndPlayedWithoutAViolation) {
    const int mode = GetParam();
    const int rounds = IsContestMode(mode) ? 30 : 8;
    const SelfPlayTotals totals = Run(mode, rounds, kT0 + mode, nullptr, true);
    EXPECT_EQ(totals.violations, 0) << SelfPlaySummary(totals);
    EXPECT_EQ(totals.rounds, rounds) << SelfPlaySummary(totals);
}

INSTANTIATE_TEST_SUITE_P(DormantModes, DormantSelfPlay,
                         ::testing::Values(3010, 3030, 3050, 3060, 3070, 3080, 3090, 7001, 7002, 7003, 7004, 7005,
                                           7006, 7007, 7008, 6001, 6002, 6003, 2011, 2035, 2069),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// The prize of a contest's final rank is paid after the round's settlement:
// the round account holds the user's coins before it, the record the coins
// with it. Each contest is taken to its last round with the user far ahead of
// the field, so the final rank is the first, withheld to the second except in
// 3010 and 3030 (paid in call credit there, no coins); the checker takes the
// prize on top of the account and nothing more.
struct ContestFinal {
    int mode;
    int prizeCoins;  // the second rank's prize; 0 where no coins are paid
};
void PrintTo(const ContestFinal& c, std::ostream* os) { *os << c.mode << " paying " << c.prizeCoins; }

class ContestLastRound : public SelfPlayTest, public ::testing::WithParamInterface<ContestFinal> {};

TEST_P(ContestLastRound, PaysTheFinalRanksPrizeOnTopOfTheRoundAccountWithoutAViolation) {
    const ContestFinal c = GetParam();
    SelfPlayOptions options;
    options.dormant = true;
    options.dir = FreshDir();
    options.mode = c.mode;
    std::FILE* out = std::tmpfile();
    options.out = out;
    options.err = stderr;
    PinClock(kT0 + c.mode);
    ASSERT_EQ(ddzProject::Init(options.dir.c_str()), 0);
    SingleGame* game = ddzProject::Session();
    ASSERT_NE(game, nullptr);
    game->Set_AwardsTickets(3);
    game->Set_EliteCard(3);
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(c.mode), 0);
    using F = SingleGame::ContestField;
    game->Contest(F::kContestRoundsPlayed) = game->Contest(F::kContestRounds) - 1;
    game->Contest(F::kContestUserPoints) = 1000000;

    SelfPlayTotals totals;
    const bool played = PlaySelfPlayRound(options, 1, &totals);
    UnpinClock();
    std::rewind(out);
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, out) != nullptr;
    std::fclose(out);
    ASSERT_TRUE(played && read);
    EXPECT_EQ(totals.violations, 0) << line;
    EXPECT_EQ(totals.rounds, 1) << line;
    EXPECT_EQ(game->Contest(F::kContestRoundsPlayed), game->Contest(F::kContestRounds));
    EXPECT_EQ(game->Contest(F::kContestUserOut), 1);
    EXPECT_EQ(game->Contest(F::kContestUserRank), c.mode == 3010 || c.mode == 3030 ? 1 : 2);

    Manager_Account a{};
    ASSERT_EQ(ddzProject::manager_GetPlayEndAccount(&a), 0);
    EXPECT_EQ(game->Get_Score(), int64_t{a.m_CenterRemanderScore} + c.prizeCoins);
    const std::string shown = " with a contest prize of " + std::to_string(c.prizeCoins) + "\n";
    const std::string text = line;
    EXPECT_EQ(text.size() > shown.size() && text.compare(text.size() - shown.size(), shown.size(), shown) == 0,
              c.prizeCoins > 0)
        << text;
}

INSTANTIATE_TEST_SUITE_P(EveryContest, ContestLastRound,
                         ::testing::Values(ContestFinal{3010, 0}, ContestFinal{3030, 0}, ContestFinal{3050, 8000},
                                           ContestFinal{3060, 0}, ContestFinal{3070, 10000},
                                           ContestFinal{3080, 10000}, ContestFinal{3090, 10000},
                                           ContestFinal{7001, 1000}, ContestFinal{7002, 3000},
                                           ContestFinal{7003, 5000}, ContestFinal{7004, 8000},
                                           ContestFinal{7005, 10000}, ContestFinal{7006, 20000},
                                           ContestFinal{7007, 30000}, ContestFinal{7008, 20000}),
                         [](const ::testing::TestParamInfo<ContestFinal>& info) {
                             return std::to_string(info.param.mode);
                         });

TEST_F(SelfPlayTest, DormantModesNeedTheDriversOptionAndClosedContestsStayClosed) {
    for (int mode : {3010, 6001, 2012}) {
        const SelfPlayTotals totals = Run(mode, 3, kT0, nullptr, false, -1);
        EXPECT_EQ(totals.rounds, 0) << mode;
    }
    for (int mode : {3020, 3040}) {
        const SelfPlayTotals totals = Run(mode, 3, kT0, nullptr, true, -1);
        EXPECT_EQ(totals.rounds, 0) << mode;
    }
}

}  // namespace

// ---- What became of the record ------------------------------------------------

class SelfPlayRecord : public SelfPlayTest {
protected:
    void TearDown() override {
        SetDbBusyTimeout(3000);
        SelfPlayTest::TearDown();
    }
    // Plays `rounds` rounds of room one in `dir`; answers the record line.
    std::string PlayIn(const std::string& dir, int rounds, SelfPlayTotals* totals) {
        SelfPlayOptions options;
        options.dir = dir;
        options.rounds = rounds;
        options.mode = 1010;
        options.pinClock = true;
        options.clock = kT0;
        options.quiet = true;
        std::FILE* err = std::tmpfile();
        options.err = err;
        EXPECT_EQ(RunSelfPlay(options, totals), 0);
        std::rewind(err);
        std::string text;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, err) != nullptr) text += buffer;
        std::fclose(err);
        ddzProject::UnInit();
        return text;
    }
    // The games total of the stored record, as the next start reads it.
    int StoredGames(const std::string& dir) {
        EXPECT_EQ(ddzProject::Init(dir.c_str()), 0);
        const int games = ddzProject::getPlayGameCount(0);
        ddzProject::UnInit();
        return games;
    }
};

TEST_F(SelfPlayRecord, ADamagedRowIsRecoveredAndTheAskedRoundsArePlayed) {
    const std::string dir = FreshDir();
    SelfPlayTotals first;
    EXPECT_EQ(PlayIn(dir, 3, &first), "record: loaded whole (or none stored: a new one made); saving on\n");
    // The stored text gets two characters more than one record: not whole.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/divivada").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE table2001 SET md5=md5||'00'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    SelfPlayTotals totals;
    const std::string line = PlayIn(dir, 5, &totals);
    EXPECT_EQ(line, "record: recovered (the row as stored kept in table2001_kept); saving on\n");
    EXPECT_EQ(totals.rounds, 5) << "the first run after the recovery plays";
    EXPECT_EQ(totals.violations, 0) << SelfPlaySummary(totals);
    EXPECT_EQ(StoredGames(dir), 8);
}

TEST_F(SelfPlayRecord, AFolderLockedForTheFirstMomentsIsPlayedOnAndItsRoundsAddedOnceFree) {
    const std::string dir = FreshDir();
    SelfPlayTotals first;
    PlayIn(dir, 4, &first);
    ASSERT_EQ(StoredGames(dir), 4);

    constexpr int kRounds = 40;
    SetDbBusyTimeout(50);
    SelfPlayTotals totals;
    std::string line;
    {
        rt::LockHolder lock(dir + "/divivada", 0.6);
        ASSERT_TRUE(lock.held());
        line = PlayIn(dir, kRounds, &totals);
    }
    EXPECT_EQ(totals.rounds, kRounds);
    EXPECT_EQ(totals.violations, 0) << SelfPlaySummary(totals);
    int loadedAt = 0, failed = 0;
    ASSERT_EQ(std::sscanf(line.c_str(),
                          "record: could not be used at the start (busy, unreadable or unwritable); loaded at the "
                          "start of round %d; saving on; %d saves failed",
                          &loadedAt, &failed),
              2)
        << line;
    EXPECT_GT(loadedAt, 1) << line;
    EXPECT_EQ(failed, loadedAt - 1) << "the end of every round played in memory";
    // The rounds from the load on are added to the stored total, never to a
    // default record's.
    EXPECT_EQ(StoredGames(dir), 4 + kRounds - loadedAt + 1) << line;
}

// ---- Byte for byte ----------------------------------------------------------
//
// The self-play output of a pinned clock, round lines and summary, exactly as
// the rules gave it when the files under golden/ were written. Every speed-up
// of the rules must leave it unchanged: a file differs only when the game
// itself was meant to change (then the file is written anew, on purpose).

namespace {

std::string GoldenText(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "golden" / name;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return "(missing " + path.string() + ")";
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
}

struct GoldenRun {
    int mode;
    int rounds;
    int64_t clock;
};

class SelfPlayGolden : public SelfPlayTest, public ::testing::WithParamInterface<GoldenRun> {};

}  // namespace

TEST_P(SelfPlayGolden, ThePinnedClockOutputIsByteForByteTheRecordedOne) {
    const GoldenRun run = GetParam();
    std::string lines;
    const SelfPlayTotals totals = Run(run.mode, run.rounds, run.clock, &lines, false, 0, false);
    lines += SelfPlaySummary(totals) + "\n";
    const std::string name = "selfplay-" + std::to_string(run.mode) + "-" + std::to_string(run.clock) + ".txt";
    const std::string golden = GoldenText(name);
    ASSERT_EQ(lines.size(), golden.size()) << name;
    // The first differing line tells more than two whole outputs.
    size_t at = 0;
    while (at < lines.size() && lines[at] == golden[at]) ++at;
    if (at < lines.size()) {
        const size_t from = golden.rfind('\n', at) == std::string::npos ? 0 : golden.rfind('\n', at) + 1;
        FAIL() << name << " differs at byte " << at << ":\n  got      " << lines.substr(from, lines.find('\n', at) - from)
               << "\n  recorded " << golden.substr(from, golden.find('\n', at) - from);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RoomsAndLevels, SelfPlayGolden,
    ::testing::Values(GoldenRun{1010, 300, 1710072000}, GoldenRun{8001, 300, 1767225600},
                      GoldenRun{4010, 4, 1710072000}, GoldenRun{4020, 4, 1710072000},
                      GoldenRun{4030, 4, 1710072000}, GoldenRun{4040, 4, 1710072000},
                      GoldenRun{4050, 4, 1710072000}, GoldenRun{4060, 4, 1710072000},
                      GoldenRun{4070, 4, 1710072000}, GoldenRun{4080, 4, 1710072000},
                      GoldenRun{4090, 4, 1710072000}, GoldenRun{4100, 4, 1710072000},
                      GoldenRun{4110, 4, 1710072000}),
    [](const ::testing::TestParamInfo<GoldenRun>& info) {
        return std::to_string(info.param.mode) + "_" + std::to_string(info.param.clock);
    });

// Whole self-play runs with the rebuild's memo on and off (every hand of every
// move then worked out afresh): the same rounds, byte for byte.
TEST_F(SelfPlayTest, WholeRunsAreTheSameWithAndWithoutTheRebuildMemo) {
    for (const int mode : {1010, 8001}) {
        std::string with, without;
        const SelfPlayTotals a = Run(mode, 80, 1767225600, &with, false, 0, false);
        PlayingCards::UseRebuildMemo(false);
        const SelfPlayTotals b = Run(mode, 80, 1767225600, &without, false, 0, false);
        PlayingCards::UseRebuildMemo(true);
        EXPECT_EQ(a.violations, 0);
        EXPECT_EQ(SelfPlaySummary(a), SelfPlaySummary(b)) << mode;
        EXPECT_EQ(with, without) << mode;
    }
}

// Every hand of whole self-play runs (the classic room, both wild-card rooms
// at two clocks, a few endgame levels), worked out afresh with the memo off, is worked out a
// second time through the card lists alone: every byte alike, and the runs
// the same as with the memo and without the check. The checked runs make
// every trial in full (the finishing plans without their early stop, every
// undo a rebuild, so no remembered trial either), so that they rebuild every
// hand a trial tries, and the runs are the same as with those shortcuts.
TEST_F(SelfPlayTest, EveryFreshRebuildOfWholeRunsMatchesTheListDecomposition) {
    struct Case {
        int mode;
        int rounds;
        long clock;
        bool wildRoom;
    };
    const Case cases[] = {{1010, 60, 1710072000, false}, {8001, 60, 1710072000, true},
                          {8001, 40, 1767225600, true},  {8002, 60, 1710072000, true},
                          {4010, 4, 1710072000, false},  {4060, 4, 1710072000, false},
                          {4110, 4, 1710072000, false}};
    // DDZ_CROSSCHECK_ROUNDS sets the rounds of the room modes.
    const char* env = std::getenv("DDZ_CROSSCHECK_ROUNDS");
    const int roomRounds = env != nullptr ? std::max(1, std::atoi(env)) : 0;
    for (Case c : cases) {
        if (roomRounds > 0 && (c.mode < 4000 || c.mode >= 8000)) c.rounds = roomRounds;
        std::string plain, checked;
        const SelfPlayTotals a = Run(c.mode, c.rounds, c.clock, &plain, false, 0, false);
        PlayingCards::UseRebuildMemo(false);
        PlayingCards::CrossCheckDecomposition(true);
        ai::UseFinishingPlanShortcut(false);
        PlayingCards::UseUndoSnapshots(false);
        const SelfPlayTotals b = Run(c.mode, c.rounds, c.clock, &checked, false, 0, false);
        PlayingCards::UseUndoSnapshots(true);
        ai::UseFinishingPlanShortcut(true);
        long compared = 0, differed = 0, keptWild = 0;
        PlayingCards::CrossCheckTotals(&compared, &differed, &keptWild);
        PlayingCards::CrossCheckDecomposition(false);
        PlayingCards::UseRebuildMemo(true);
        EXPECT_GT(compared, c.rounds * 10L) << c.mode;
        if (roomRounds > 0) {
            std::printf("mode %d clock %ld: %d rounds, %ld fresh rebuilds compared, %ld kept wild cards, %ld differed\n",
                        c.mode, c.clock, c.rounds, compared, keptWild, differed);
        }
        EXPECT_EQ(differed, 0) << c.mode;
        // In the wild-card rooms many hands keep wild cards in the working
        // list, where the straights read them.
        if (c.wildRoom) {
            EXPECT_GT(keptWild, c.rounds * 5L) << c.mode;
        } else if (c.mode == 1010) {
            EXPECT_EQ(keptWild, 0) << c.mode;
        }
        EXPECT_EQ(a.violations, 0);
        EXPECT_EQ(SelfPlaySummary(a), SelfPlaySummary(b)) << c.mode;
        EXPECT_EQ(plain, checked) << c.mode;
    }
}
