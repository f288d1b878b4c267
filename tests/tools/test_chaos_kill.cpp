// The kill driver as part of the suite: a few children killed at random
// instants on one data folder, the database whole and the record going on
// from the last save after each.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "kill_driver.h"

namespace {

TEST(ChaosKill, AChildKilledAtRandomInstantsLosesNoSaveAndLeavesTheDatabaseWhole) {
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/ddz-kill-XXXXXX" : "/tmp/ddz-kill-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    KillOptions options;
    options.dir = buffer.data();
    options.kills = 8;
    options.maxDelayMs = 60;
    options.seed = 20261226;
    KillTotals totals;
    EXPECT_EQ(RunKills(options, &totals), 0);
    EXPECT_EQ(totals.violations, 0) << KillSummary(totals);
    EXPECT_EQ(totals.kills, 8) << KillSummary(totals);
    EXPECT_GT(totals.roundsSaved, 0) << KillSummary(totals);
    std::error_code ignored;
    std::filesystem::remove_all(options.dir, ignored);
}

}  // namespace
