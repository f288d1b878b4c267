// A stored record whose masked counters read below zero even with the mask
// added again (found by the fuzz target fuzz_record, from a damaged row): the
// load took it for a record stored without the mask and added the mask at
// every start, so each restart moved the coins. Loading it again gives back
// what was saved; a record really stored without the mask is still put right
// once.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "record/player_record.h"
#include "record_test_support.h"

namespace {

using namespace rt;

class RecordLoadRepeatTest : public RecordDirTest {};

TEST_F(RecordLoadRepeatTest, CountersBelowZeroWithTheMaskAreLoadedAsSavedAtEveryStart) {
    Manage_PlayUserInfo saved;
    StampIdentifiers(saved);
    ASSERT_EQ(saved.CreateMySqliteDataBase(), 1);
    saved.Set_AwardsTickets(INT_MIN + 5);
    saved.Set_Score(1000);
    ASSERT_EQ(saved.MyFlushDatatoSqlite(), 0);
    for (int start = 0; start < 3; ++start) {
        Manage_PlayUserInfo loaded;
        StampIdentifiers(loaded);
        ASSERT_EQ(loaded.CreateMySqliteDataBase(), 0);
        ASSERT_EQ(loaded.MyFlushSqliteDataToThis(), 0);
        EXPECT_EQ(loaded.Get_Score(), 1000) << "start " << start;
        EXPECT_EQ(loaded.Get_AwardsTickets(), INT_MIN + 5) << "start " << start;
        ASSERT_EQ(loaded.MyFlushDatatoSqlite(), 0);
    }
}

TEST_F(RecordLoadRepeatTest, ARecordStoredWithoutTheMaskIsPutRightOnceAndThenLoadsAsSaved) {
    Manage_PlayUserInfo saved;
    StampIdentifiers(saved);
    ASSERT_EQ(saved.CreateMySqliteDataBase(), 1);
    // Stored without the mask: each counter's stored int is the plain value.
    saved.Set_Score(1234 - g_randMinData);
    saved.Set_AwardsTickets(7 - g_randMinData);
    saved.Set_EliteCard(3 - g_randMinData);
    saved.Set_Coupon(9 - g_randMinData);
    ASSERT_EQ(saved.MyFlushDatatoSqlite(), 0);
    for (int start = 0; start < 2; ++start) {
        Manage_PlayUserInfo loaded;
        StampIdentifiers(loaded);
        ASSERT_EQ(loaded.CreateMySqliteDataBase(), 0);
        ASSERT_EQ(loaded.MyFlushSqliteDataToThis(), 0);
        EXPECT_EQ(loaded.Get_Score(), 1234) << "start " << start;
        EXPECT_EQ(loaded.Get_AwardsTickets(), 7) << "start " << start;
        EXPECT_EQ(loaded.Get_EliteCard(), 3) << "start " << start;
        EXPECT_EQ(loaded.Get_Coupon(), 9) << "start " << start;
        ASSERT_EQ(loaded.MyFlushDatatoSqlite(), 0);
    }
}

// The older versions' changes run after the repair and can leave counters
// that the repair would put right at the next start (found by fuzz_record):
// a record of version 100 whose elite cards wrap below zero with the mask
// until the change divides them. Loading what the first load saved changes
// nothing.
TEST_F(RecordLoadRepeatTest, AnOlderVersionLoadedOnceThenLoadsAsSaved) {
    Manage_PlayUserInfo saved;
    StampIdentifiers(saved);
    ASSERT_EQ(saved.CreateMySqliteDataBase(), 1);
    saved.m_version = 100;
    saved.m_ChongzhiRMB = 0;
    saved.Set_AwardsTickets(-559101198);
    saved.Set_EliteCard(1697862000);
    ASSERT_EQ(saved.MyFlushDatatoSqlite(), 0);
    std::vector<unsigned char> first;
    for (int start = 0; start < 3; ++start) {
        Manage_PlayUserInfo loaded;
        StampIdentifiers(loaded);
        ASSERT_EQ(loaded.CreateMySqliteDataBase(), 0);
        ASSERT_EQ(loaded.MyFlushSqliteDataToThis(), 0);
        if (start == 0) first = Bytes(loaded);
        else EXPECT_EQ(Hex(loaded), Hex(first.data(), first.size())) << "start " << start;
        ASSERT_EQ(loaded.MyFlushDatatoSqlite(), 0);
    }
}

}  // namespace
