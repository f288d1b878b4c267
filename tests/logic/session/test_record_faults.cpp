// The record when the store is busy or failing: a start that finds the file
// held by another process plays on and loads the stored record at a later
// round start, never writing the defaults over it; a database that cannot be
// written is told by Init; saves that fail after the start are reported by
// the facade and cleared by the next one that lands.
//
// The read-only and full folders are real: a small tmpfs mounted for the
// test (root does not heed a folder's permission bits, a read-only mount
// stops everyone). Without the right to mount those cases are skipped.
#include <sqlite3.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "../record/lock_holder.h"
#include "test_facade_support.h"

namespace {

using ft::UserCoins;
using rt::LockHolder;

std::string StoredText(const std::string& dir) {
    sqlite3* db = nullptr;
    std::string out = "<error>";
    if (sqlite3_open_v2((dir + "/divivada").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT md5 FROM table2001", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t != nullptr ? reinterpret_cast<const char*>(t) : "<null>";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// The stored row read as a record.
Player_Manarger_DB_Base StoredRecord(const std::string& dir) {
    Player_Manarger_DB_Base record;
    const std::string text = StoredText(dir);
    int capacity = static_cast<int>(kPlayerRecordSize);
    DecryptionData(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()),
                   record.RecordBytes(), &capacity);
    EXPECT_EQ(capacity, static_cast<int>(kPlayerRecordSize)) << text;
    return record;
}

class RecordFaults : public ft::FacadeTest {
protected:
    void TearDown() override {
        SetDbBusyTimeout(3000);
        ft::FacadeTest::TearDown();
    }

    // A whole room round through the facade, the user's seat played by the
    // computer's rules; answers the user's coins at the deal.
    int PlayRound(int mode = 1010) {
        Deal(mode);
        const int atDeal = UserCoins();
        UserLandlord();
        for (int i = 0; i < 200 && ddzProject::CheckCurrentPlayEnd() == -1; ++i) {
            const int seat = ddzProject::GetWhoCurrentPlay();
            CCard cards[MAX_PLAY_CARDS] = {};
            int n = 0;
            EXPECT_NE(ddzProject::PlayingCards(&n, cards, seat == SEAT_CENTER ? AUTO_PLAY_USER : seat, -1), DDZ_FAIL);
        }
        EXPECT_NE(ddzProject::CheckCurrentPlayEnd(), -1) << "the round ended";
        return atDeal;
    }
};

TEST_F(RecordFaults, ALockHeldAtTheStartIsWaitedOutAndTheStoredRecordLoadsAtARoundStart) {
    PlayRound();
    SetCoins(123456);
    const std::string stored = StoredText(dir_);
    ASSERT_EQ(StoredRecord(dir_).m_AllPlayCount, 1);
    ddzProject::UnInit();

    SetDbBusyTimeout(50);
    LockHolder lock(dir_ + "/divivada");
    ASSERT_TRUE(lock.held());
    ASSERT_EQ(ddzProject::Init(dir_.c_str()), -1);
    game_ = ddzProject::Session();
    EXPECT_EQ(UserCoins(), ft::kDefaultCoins) << "the game plays on a record in memory";
    EXPECT_EQ(ddzProject::manager_GetSaveState(), 0);
    const int failed = ddzProject::manager_GetFailedSaveCount();

    // Two rounds while the file is held: each start tries and gives up, each
    // end's save is refused.
    for (int round = 0; round < 2; ++round) {
        const int before = UserCoins();
        EXPECT_EQ(PlayRound(), before) << "still the record in memory";
        EXPECT_EQ(ddzProject::manager_GetSaveState(), 0);
    }
    EXPECT_EQ(ddzProject::getPlayGameCount(0), 2) << "the rounds counted in memory";
    EXPECT_EQ(ddzProject::manager_GetFailedSaveCount(), failed + 2);
    lock.Release();
    EXPECT_EQ(StoredText(dir_), stored) << "nothing was written over the stored record";

    // The next round start reads the stored record and goes on from it.
    EXPECT_EQ(PlayRound(), 123456);
    EXPECT_EQ(ddzProject::manager_GetSaveState(), 1);
    EXPECT_EQ(ddzProject::manager_GetFailedSaveCount(), failed + 2);
    const Player_Manarger_DB_Base after = StoredRecord(dir_);
    EXPECT_EQ(after.m_AllPlayCount, 2) << "the stored total goes on from its stored value";
    EXPECT_EQ(after.Get_Score(), UserCoins()) << "the round's save landed";
    EXPECT_EQ(ddzProject::getPlayGameCount(0), 2);

    // And the next start finds it whole.
    ddzProject::UnInit();
    Relaunch();
    EXPECT_EQ(UserCoins(), after.Get_Score());
}

TEST_F(RecordFaults, WithNoRecordStoredTheRecordInMemoryBecomesTheStoredOne) {
    ddzProject::UnInit();
    std::error_code ignored;
    std::filesystem::remove(dir_ + "/divivada", ignored);
    // An empty database that another process holds: no table, nothing stored.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ + "/divivada").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    SetDbBusyTimeout(50);
    LockHolder lock(dir_ + "/divivada");
    ASSERT_TRUE(lock.held());
    ASSERT_EQ(ddzProject::Init(dir_.c_str()), -1);
    game_ = ddzProject::Session();
    PlayRound();
    const int coins = UserCoins();
    lock.Release();

    // The round start makes the table and saves what this session won.
    PlayRound();
    EXPECT_EQ(ddzProject::manager_GetSaveState(), 1);
    const Player_Manarger_DB_Base stored = StoredRecord(dir_);
    EXPECT_EQ(stored.m_AllPlayCount, 2);
    EXPECT_EQ(stored.Get_Score(), UserCoins());
    EXPECT_NE(coins, ft::kDefaultCoins);
}

// ---- Folders that turn read-only or full -----------------------------------

class FailingFolder : public RecordFaults {
protected:
    void SetUp() override {
        RecordFaults::SetUp();
        if (HasFatalFailure()) return;
        ddzProject::UnInit();
        mount_ = dir_ + "/small";
        std::filesystem::create_directory(mount_);
        if (mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=96k") != 0) {
            const int error = errno;
            mount_.clear();
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(error) << ")";
        }
        ASSERT_EQ(ddzProject::Init(mount_.c_str()), 0);
        game_ = ddzProject::Session();
    }
    void TearDown() override {
        ddzProject::UnInit();
        _MySqlitedb_Close(&g_ddzmanager_db);
        if (!mount_.empty()) umount2(mount_.c_str(), MNT_DETACH);
        RecordFaults::TearDown();
    }
    bool ReadOnly(bool on) {
        // A filesystem with a file open for writing refuses to turn read-only
        // (EBUSY), and the store keeps its database open between saves: let
        // it go first, as whoever remounts a folder under a running game must.
        if (on) CloseRecordConnection();
        return mount("tmpfs", mount_.c_str(), "tmpfs", MS_REMOUNT | (on ? MS_RDONLY : 0), "size=96k") == 0;
    }
    // Fills the filesystem to its last byte.
    bool Fill() {
        std::ofstream filler(mount_ + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 1000 && filler.write(block.data(), static_cast<std::streamsize>(block.size())); ++i) {
            filler.flush();
        }
        filler.close();
        return std::filesystem::file_size(mount_ + "/filler") < 1000 * block.size();
    }
    void Empty() {
        std::error_code ignored;
        std::filesystem::remove(mount_ + "/filler", ignored);
    }

    std::string mount_;
};

TEST_F(FailingFolder, AFailingSaveIsReportedAndTheNextOneThatLandsClearsIt) {
    struct Fault {
        const char* name;
        std::function<bool()> start;
        std::function<void()> end;
    };
    const Fault faults[] = {
        {"the folder made read-only after the start", [this] { return ReadOnly(true); }, [this] { ReadOnly(false); }},
        {"a full filesystem", [this] { return Fill(); }, [this] { Empty(); }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        ASSERT_EQ(ddzProject::manager_GetSaveState(), 1);
        const std::string stored = StoredText(mount_);
        const int failed = ddzProject::manager_GetFailedSaveCount();
        ASSERT_TRUE(fault.start());

        const int atDeal = PlayRound();
        EXPECT_EQ(ddzProject::manager_GetSaveState(), 0) << "the round's save failed";
        EXPECT_EQ(ddzProject::manager_GetFailedSaveCount(), failed + 1);
        EXPECT_EQ(ddzProject::manager_DataEntryTryGold(10), -1);
        EXPECT_EQ(ddzProject::manager_GetFailedSaveCount(), failed + 2);
        EXPECT_EQ(StoredText(mount_), stored);
        EXPECT_NE(UserCoins(), atDeal) << "the game goes on in memory";

        fault.end();
        EXPECT_EQ(ddzProject::manager_DataEntryTryGold(10), 0);
        EXPECT_EQ(ddzProject::manager_GetSaveState(), 1);
        EXPECT_EQ(ddzProject::manager_GetFailedSaveCount(), failed + 2);
        EXPECT_EQ(StoredRecord(mount_).Get_Score(), UserCoins()) << "what was won while failing is kept";
    }
}

TEST_F(FailingFolder, ARecordInAReadOnlyFolderIsLoadedAndInitAnswersMinusOne) {
    SetCoins(4242);
    ddzProject::UnInit();
    ASSERT_TRUE(ReadOnly(true));
    EXPECT_EQ(ddzProject::Init(mount_.c_str()), -1);
    game_ = ddzProject::Session();
    EXPECT_EQ(UserCoins(), 4242) << "the stored record is read";
    EXPECT_EQ(ddzProject::manager_GetSaveState(), 0);

    ASSERT_TRUE(ReadOnly(false));
    EXPECT_EQ(ddzProject::manager_DataEntryTryGold(1), 0);
    EXPECT_EQ(ddzProject::manager_GetSaveState(), 1);
    EXPECT_EQ(StoredRecord(mount_).Get_Score(), 4243);
}

TEST_F(FailingFolder, ADatabaseOnAFullFilesystemMakesInitAnswerMinusOne) {
    SetCoins(5151);
    ddzProject::UnInit();
    ASSERT_TRUE(Fill());
    EXPECT_EQ(ddzProject::Init(mount_.c_str()), -1) << "its first write fails";
    game_ = ddzProject::Session();
    EXPECT_EQ(UserCoins(), 5151);
    EXPECT_EQ(ddzProject::manager_GetSaveState(), 0);
    Empty();
    EXPECT_EQ(ddzProject::manager_DataEntryTryGold(1), 0);
    EXPECT_EQ(ddzProject::manager_GetSaveState(), 1);
}

TEST_F(RecordFaults, SaveStateAndFailedSavesNeedTheLogic) {
    ddzProject::UnInit();
    EXPECT_EQ(ddzProject::manager_GetSaveState(), DDZ_FAIL);
    EXPECT_EQ(ddzProject::manager_GetFailedSaveCount(), DDZ_FAIL);
    EXPECT_EQ(ddzProject::GetBombMultiple(), DDZ_FAIL);
}

}  // namespace
