// The chaos driver as part of the suite: 200,000 adversarial facade calls
// from a fixed seed, interleaved with legitimate rounds, with no invariant
// broken; and the same seed gives the same run.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "chaos.h"
#include "logic.h"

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

}  // namespace
