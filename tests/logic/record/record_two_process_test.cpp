// A second process or an outside reader on the same database: starts and
// saves wait for the file instead of failing, both processes' saves land, the
// later one wins, and a save is never reported done when it was not.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "record_test_support.h"

namespace {

class SharedFolder : public rt::RecordDirTest {
protected:
    // A start as the facade makes it: create, then load when the table was there.
    static bool Start(Manage_PlayUserInfo& record) {
        rt::StampIdentifiers(record);
        const int created = record.CreateMySqliteDataBase();
        if (created == 0) record.MyFlushSqliteDataToThis();
        return created >= 0 && Manage_PlayUserInfo::SavesEnabled();
    }
    // `count` saves of grades base, base + 1, ...; false at the first one
    // that is not done, or done but not stored as said.
    static bool SaveRun(Manage_PlayUserInfo& record, int base, int count) {
        for (int i = 0; i < count; ++i) {
            record.m_Grade = base + i;
            if (record.MyFlushDatatoSqlite() != 0) return false;
        }
        return true;
    }
    int StoredGrade() {
        Manage_PlayUserInfo loaded;
        rt::StampIdentifiers(loaded);
        EXPECT_EQ(loaded.MyFlushSqliteDataToThis(), 0);
        return loaded.m_Grade;
    }
};

TEST_F(SharedFolder, TwoProcessesBothStartAndBothSavesLand) {
    constexpr int kSaves = 25;
    int go[2];
    int turn[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(turn), 0);
    // A child that dies early must fail the test, not hang or kill it.
    signal(SIGPIPE, SIG_IGN);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(go[1]);
        close(turn[0]);
        char c = 0;
        if (read(go[0], &c, 1) != 1) _exit(5);
        Manage_PlayUserInfo record;
        if (!Start(record)) _exit(2);
        if (!SaveRun(record, 1000, kSaves)) _exit(3);
        // The last word: a save after the parent has finished its own.
        if (read(go[0], &c, 1) != 1) _exit(5);
        record.m_Grade = 4321;
        if (record.MyFlushDatatoSqlite() != 0) _exit(4);
        if (write(turn[1], "x", 1) != 1) _exit(5);
        _exit(0);
    }
    close(go[0]);
    close(turn[1]);
    // Both start on a folder without a database at the same moment, then save
    // over each other.
    ASSERT_EQ(write(go[1], "x", 1), 1);
    Manage_PlayUserInfo record;
    ASSERT_TRUE(Start(record));
    EXPECT_TRUE(SaveRun(record, 2000, kSaves));
    const int last = StoredGrade();
    // The parent's last save, or one of the child's still running.
    EXPECT_TRUE(last == 2000 + kSaves - 1 || (last >= 1000 && last < 1000 + kSaves)) << last;

    const bool told = write(go[1], "x", 1) == 1;
    char c = 0;
    const bool answered = told && read(turn[0], &c, 1) == 1;
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(go[1]);
    close(turn[0]);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: no start, 3: a save failed, 4: the last save failed";
    ASSERT_TRUE(answered);
    EXPECT_EQ(StoredGrade(), 4321) << "the later save wins";
    record.m_Grade = 8765;
    EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
    EXPECT_EQ(StoredGrade(), 8765);
    EXPECT_EQ(rt::QueryText(db_, "SELECT count(*) FROM table2001"), "1");
}

TEST_F(SharedFolder, AnOutsideHolderIsWaitedFor) {
    Manage_PlayUserInfo record;
    ASSERT_TRUE(Start(record));
    // Another connection holds the file for a moment, as a reader or a writer
    // in another process would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    const int failedBefore = Manage_PlayUserInfo::FailedSaveCount();
    record.m_Grade = 77;
    EXPECT_EQ(record.MyFlushDatatoSqlite(), 0) << "the save waits instead of failing";
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(Manage_PlayUserInfo::FailedSaveCount(), failedBefore);
    EXPECT_EQ(StoredGrade(), 77);

    // A holder that outlasts the timeout: the save says it failed, and is counted.
    SetDbBusyTimeout(50);
    ASSERT_EQ(sqlite3_open(db_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    record.m_Grade = 78;
    EXPECT_EQ(record.MyFlushDatatoSqlite(), -1);
    EXPECT_EQ(Manage_PlayUserInfo::FailedSaveCount(), failedBefore + 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(StoredGrade(), 77);
}

}  // namespace
