// Soak of the self-play driver: a few hundred whole rounds per room mode
// through the facade, every invariant checked after every move, no computer
// move refused, and the replay promise of a pinned clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "logic.h"
#include "selfplay.h"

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

// Refused before any round: a level (its preset is no room deal) and an endgame
// id without a deal of its own.
TEST_F(SelfPlayTest, ARefusedModeStopsBeforeAnyRound) {
    for (const int mode : {4010, 4120}) {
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

// The modes no screen offers are reached by their ids with the driver's
// dormant option, and their rounds keep every invariant; a contest of three
// rounds runs past its end into a new one, and the unlimited-doubling pot is
// won and lost along the way.
class DormantSelfPlay : public SelfPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(DormantSelfPlay, ReachedByItsIdAndPlayedWithoutAViolation) {
    const int mode = GetParam();
    constexpr int kRounds = 8;
    const SelfPlayTotals totals = Run(mode, kRounds, kT0 + mode, nullptr, true);
    EXPECT_EQ(totals.violations, 0) << SelfPlaySummary(totals);
    EXPECT_EQ(totals.rounds, kRounds) << SelfPlaySummary(totals);
}

INSTANTIATE_TEST_SUITE_P(DormantModes, DormantSelfPlay,
                         ::testing::Values(3010, 3030, 3050, 3060, 3070, 3080, 3090, 7001, 7002, 7003, 7004, 7005,
                                           7006, 7007, 7008, 6001, 6002, 6003, 2011, 2035, 2069),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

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
