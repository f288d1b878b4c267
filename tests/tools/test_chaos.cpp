// The chaos driver as part of the suite: 200,000 adversarial facade calls
// from a fixed seed, interleaved with legitimate rounds, with no invariant
// broken; and the same seed gives the same run.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "chaos.h"
#include "logic.h"
#include "selfplay.h"

namespace {

class ChaosTest : public ::testing::Test {
protected:
    void TearDown() override {
        ddzProject::UnInit();
        _MySqlitedb_Close(&g_ddzmanager_db);
        SetTempFloder(nullptr);
        std::error_code ignored;
        for (const std::string& d : dirs_) std::filesystem::remove_all(d, ignored);
    }

    std::string FreshDir() {
        // Saves fsync: a memory file system when there is one keeps this short.
        std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/ddz-chaos-XXXXXX" : "/tmp/ddz-chaos-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        EXPECT_NE(mkdtemp(buffer.data()), nullptr);
        dirs_.emplace_back(buffer.data());
        return dirs_.back();
    }

    ChaosTotals Run(uint64_t seed, long calls) {
        ChaosOptions options;
        options.dir = FreshDir();
        options.seed = seed;
        options.calls = calls;
        ChaosTotals totals;
        EXPECT_EQ(RunChaos(options, &totals), 0);
        return totals;
    }

    std::vector<std::string> dirs_;
};

TEST_F(ChaosTest, TwoHundredThousandAdversarialCallsBreakNoInvariant) {
    const ChaosTotals t = Run(20261226, 200000);
    EXPECT_EQ(t.violations, 0) << ChaosSummary(t);
    EXPECT_EQ(t.calls, 200000);
    // The run reached every phase it is meant to test.
    EXPECT_GT(t.moves, 1000) << ChaosSummary(t);
    EXPECT_GT(t.rounds, 20) << ChaosSummary(t);
    EXPECT_GT(t.restarts, 10) << ChaosSummary(t);
    EXPECT_GT(t.savesChecked, 100) << ChaosSummary(t);
    EXPECT_GT(t.refused, 10000) << ChaosSummary(t);
}

TEST_F(ChaosTest, ASeedReplaysTheSameRun) {
    const ChaosTotals a = Run(7, 3000);
    const ChaosTotals b = Run(7, 3000);
    EXPECT_EQ(ChaosSummary(a), ChaosSummary(b));
}

// Found by the soak: in a room without a ceiling a computer's coins reach
// the top of their range after some 100,000 rounds and stop there; the
// self-play checker expected the unbounded sum and reported every round won
// by that computer as broken.
TEST_F(ChaosTest, SelfPlayCheckerAcceptsComputerCoinsStoppingAtTheTopOfTheirRange) {
    PinClock(1710072000);
    ASSERT_EQ(ddzProject::Init(FreshDir().c_str()), 0);
    ASSERT_EQ(ddzProject::manager_DataEntryTryGold(5000000), 0);
    SelfPlayOptions options;
    options.mode = 1040;
    options.quiet = true;
    options.out = nullptr;
    SelfPlayTotals totals;
    for (int i = 1; i <= 30; ++i) {
        SingleGame* game = ddzProject::Session();
        game->m_LeftRemanderScore = INT32_MAX - 100;
        game->m_RightRemanderScore = INT32_MAX - 100;
        ASSERT_TRUE(PlaySelfPlayRound(options, i, &totals));
    }
    UnpinClock();
    EXPECT_EQ(totals.rounds, 30);
    EXPECT_EQ(totals.violations, 0) << SelfPlaySummary(totals);
}

// After a recovered row the driver runs its calls, as the game plays on, and
// says in its last line what became of the record.
TEST_F(ChaosTest, ARecoveredRowIsPlayedOnAndTold) {
    ChaosOptions options;
    options.dir = FreshDir();
    options.seed = 11;
    options.calls = 2000;
    {
        SelfPlayOptions first;
        first.dir = options.dir;
        first.rounds = 1;
        first.quiet = true;
        first.err = nullptr;
        SelfPlayTotals played;
        ASSERT_EQ(RunSelfPlay(first, &played), 0);
        ddzProject::UnInit();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((options.dir + "/divivada").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE table2001 SET md5=substr(md5,1,600)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    std::FILE* err = std::tmpfile();
    options.err = err;
    ChaosTotals totals;
    EXPECT_EQ(RunChaos(options, &totals), 0);
    std::rewind(err);
    char line[512] = {};
    std::string last;
    while (std::fgets(line, sizeof line, err) != nullptr) last = line;
    std::fclose(err);
    EXPECT_EQ(totals.calls, 2000);
    EXPECT_EQ(totals.violations, 0) << ChaosSummary(totals);
    EXPECT_EQ(last, "record: recovered (the row as stored kept in table2001_kept); saving on\n");
}

}  // namespace
