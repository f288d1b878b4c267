// Soak of the self-play driver: a few hundred whole rounds per room mode
// through the facade, every invariant checked after every move, and the
// replay promise of a pinned clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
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
    SelfPlayTotals Run(int mode, int rounds, int64_t clock, std::string* lines = nullptr) {
        SelfPlayOptions options;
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
        EXPECT_EQ(RunSelfPlay(options, &totals), 0);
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
    EXPECT_EQ(totals.rounds, kRounds) << SelfPlaySummary(totals);
    EXPECT_GT(totals.moves, kRounds * 10) << SelfPlaySummary(totals);
    // Every round was counted in the record, and saved: a new start finds them.
    ASSERT_EQ(ddzProject::Init(dirs_.back().c_str()), 0);
    EXPECT_EQ(ddzProject::getPlayGameCount(0), kRounds);
}

INSTANTIATE_TEST_SUITE_P(RoomModes, SelfPlaySoak, ::testing::Values(1010, 1020, 1030, 1040, 8001, 8002),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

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

TEST_F(SelfPlayTest, ARefusedModeStopsBeforeAnyRound) {
    SelfPlayOptions options;
    options.dir = FreshDir();
    options.mode = 4010;  // endgame levels cannot be dealt yet
    options.quiet = true;
    options.err = nullptr;
    SelfPlayTotals totals;
    EXPECT_EQ(RunSelfPlay(options, &totals), -1);
    EXPECT_EQ(totals.rounds, 0);
    EXPECT_EQ(totals.moves, 0);
    EXPECT_EQ(SelfPlaySummary(totals), "rounds=0 moves=0 refused=0 violations=0");
}

}  // namespace
