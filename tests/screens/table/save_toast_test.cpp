// The player is told with the host's toast once when their progress stops
// being saved and once when it is saved again: directly, and at the table,
// where a round's end save fails while another process holds the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../../logic/record/lock_holder.h"
#include "core/director.h"
#include "screens/harness.h"
#include "screens/services/save_notice.h"
#include "screens/services/words.h"

namespace {

using screen_test::TableHarness;

class SaveToastTest : public TableHarness {
protected:
    void SetUp() override {
        TableHarness::SetUp();
        save_notice::Reset();
        SetDbBusyTimeout(50);
        failed = YInternationWords::getTips("savefail");
        saved = YInternationWords::getTips("saveok");
    }
    void TearDown() override {
        SetDbBusyTimeout(3000);
        save_notice::Reset();
        TableHarness::TearDown();
    }
    std::string database() const { return data.path() + "/divivada"; }
    bool settlementOpen() const {
        eng::Scene* s = eng::Director::instance().runningScene();
        return s && s->childByName("detaillayer");
    }
    bool playToSettlement() {
        for (double t = 0; t < 600; t += 0.1) {
            if (settlementOpen()) return true;
            runFor(0.1);
        }
        return settlementOpen();
    }
    // The texts, once the harness has loaded them.
    std::string failed, saved;
};

TEST_F(SaveToastTest, OneToastWhenSavingStopsAndOneWhenItWorksAgain) {
    ASSERT_FALSE(failed.empty());
    ASSERT_NE(failed, saved);
    save_notice::Tell();
    EXPECT_TRUE(host->toasts().empty()) << "saving works: nothing to tell";
    {
        rt::LockHolder lock(database());
        ASSERT_TRUE(lock.held());
        EXPECT_EQ(ddzProject::manager_DataEntryTryGold(1), -1);
        save_notice::Tell();
        EXPECT_EQ(ddzProject::manager_DataEntryTryGold(1), -1);
        save_notice::Tell();
        save_notice::Tell();
    }
    EXPECT_EQ(host->toasts(), std::vector<std::string>{failed}) << "told once";
    EXPECT_EQ(ddzProject::manager_DataEntryTryGold(1), 0);
    save_notice::Tell();
    save_notice::Tell();
    EXPECT_EQ(host->toasts(), (std::vector<std::string>{failed, saved}));
}

TEST_F(SaveToastTest, ARoundWhoseSaveFailsIsToldAtItsEndAndTheNextSavedRoundToo) {
    openDealt(1010);
    host->clear();
    {
        rt::LockHolder lock(database());
        ASSERT_TRUE(lock.held());
        ASSERT_TRUE(playToSettlement());
    }
    EXPECT_EQ(ddzProject::manager_GetSaveState(), 0);
    EXPECT_EQ(host->toasts(), std::vector<std::string>{failed});

    // The next round: its start changes nothing, its end saves again.
    eng::Node* next = eng::Director::instance().runningScene()->childByName("detaillayer")->childByName("nextbtn");
    ASSERT_NE(next, nullptr);
    tapAt(centreOf(next));
    ASSERT_FALSE(settlementOpen());
    EXPECT_EQ(host->toasts(), std::vector<std::string>{failed});
    ASSERT_TRUE(playToSettlement());
    EXPECT_EQ(ddzProject::manager_GetSaveState(), 1);
    EXPECT_EQ(host->toasts(), (std::vector<std::string>{failed, saved}));
}

// A table opened while the stored record could not be read plays on the
// record in memory; the round start after the file is free again brings in
// the stored coins, which the user's plate shows.
TEST_F(SaveToastTest, TheStoredRecordComesInAtARoundStartWithItsCoinsOnThePlate) {
    ASSERT_EQ(ddzProject::manager_DataEntryTryGold(23456 - coins()), 0);
    ddzProject::UnInit();
    {
        rt::LockHolder lock(database());
        ASSERT_TRUE(lock.held());
        ASSERT_EQ(ddzProject::Init(data.path().c_str()), -1);
        save_notice::Tell();
        EXPECT_EQ(host->toasts(), std::vector<std::string>{failed});
        openDealt(1010);
        EXPECT_EQ(nodeAs<eng::Label>("cmshake/cscore")->text(), "100000") << "the record in memory";
        ASSERT_TRUE(playToSettlement());
    }
    eng::Node* next = eng::Director::instance().runningScene()->childByName("detaillayer")->childByName("nextbtn");
    ASSERT_NE(next, nullptr);
    tapAt(centreOf(next));
    EXPECT_EQ(ddzProject::manager_GetSaveState(), 1);
    EXPECT_EQ(coins(), 23456);
    EXPECT_EQ(nodeAs<eng::Label>("cmshake/cscore")->text(), "23456");
    EXPECT_EQ(host->toasts(), (std::vector<std::string>{failed, saved}));
}

}  // namespace
