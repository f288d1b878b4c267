// The connection the store keeps open between saves: it holds no lock between
// them, follows the file at the path when it is replaced or removed, closes on
// an error and on a change of folder, and is never used across a fork.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lock_holder.h"
#include "record_test_support.h"

namespace {

// How many of this process's open files are `path` (as the kernel names it,
// " (deleted)" added once it is unlinked).
int OpenFilesNamed(const std::string& path) {
    int count = 0;
    DIR* fds = opendir("/proc/self/fd");
    if (fds == nullptr) return -1;
    for (dirent* entry; (entry = readdir(fds)) != nullptr;) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = '\0';
        const std::string name = target;
        if (name == path || name == path + " (deleted)") ++count;
    }
    closedir(fds);
    return count;
}

class KeptConnection : public rt::RecordDirTest {
protected:
    void SetUp() override {
        rt::RecordDirTest::SetUp();
        rt::StampIdentifiers(record_);
        ASSERT_EQ(record_.CreateMySqliteDataBase(), 1);
    }
    // Saves grade `grade`; true when the save says it landed.
    bool Save(int grade) {
        record_.m_Grade = grade;
        return record_.MyFlushDatatoSqlite() == 0;
    }
    // The grade of the record stored in the file at `path`, read with a
    // connection of the test's own; -1 when there is none.
    static int GradeIn(const std::string& path) {
        const std::string text = rt::QueryText(path, "SELECT md5 FROM table2001");
        Manage_PlayUserInfo loaded;
        if (text.size() != 2 * kPlayerRecordSize ||
            loaded.private_Version2_0_0_SetFlushDbDatatoClassSQL(text.c_str(), 2000) != 0) {
            return -1;
        }
        return loaded.m_Grade;
    }
    // A copy of the current database file at `to`, as a restored backup is.
    void CopyFileTo(const std::string& to) {
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        out << rt::FileContents(db_);
    }

    Manage_PlayUserInfo record_;
};

TEST_F(KeptConnection, SavesReuseOneConnectionThatHoldsNoLockBetweenThem) {
    ASSERT_TRUE(Save(1));
    sqlite3* kept = g_ddzmanager_db;
    ASSERT_NE(kept, nullptr);
    for (int grade = 2; grade <= 5; ++grade) {
        ASSERT_TRUE(Save(grade));
        EXPECT_EQ(g_ddzmanager_db, kept);
        EXPECT_TRUE(rt::FileIsFree(db_)) << "after save " << grade;
        EXPECT_FALSE(std::filesystem::exists(db_ + "-journal")) << "the journal is gone after each commit";
        EXPECT_EQ(GradeIn(db_), grade);
    }
    EXPECT_EQ(OpenFilesNamed(db_), 1);
}

TEST_F(KeptConnection, FileReplacedBetweenSavesGetsTheNextSave) {
    ASSERT_TRUE(Save(10));
    CopyFileTo(db_ + ".restored");
    ASSERT_TRUE(Save(11));
    // The file is moved away (still a file, so still open-able by the old
    // connection) and a copy put in its place.
    ASSERT_EQ(std::rename(db_.c_str(), (db_ + ".old").c_str()), 0);
    ASSERT_EQ(std::rename((db_ + ".restored").c_str(), db_.c_str()), 0);
    ASSERT_EQ(GradeIn(db_), 10);
    ASSERT_TRUE(Save(12)) << "the first save after the replacement lands";
    EXPECT_EQ(GradeIn(db_), 12);
    EXPECT_EQ(GradeIn(db_ + ".old"), 11) << "nothing is written into the file moved away";
    EXPECT_EQ(OpenFilesNamed(db_ + ".old"), 0) << "the old file is let go";

    // Replaced by a copy written over it in place (the same file, new bytes):
    // the store reads what is there now, not what it saw before.
    CopyFileTo(db_ + ".copy");
    ASSERT_TRUE(Save(13));
    {
        const std::string copy = rt::FileContents(db_ + ".copy");
        std::ofstream out(db_, std::ios::binary | std::ios::trunc);
        out << copy;
    }
    Manage_PlayUserInfo loaded;
    rt::StampIdentifiers(loaded);
    ASSERT_EQ(loaded.MyFlushSqliteDataToThis(), 0);
    EXPECT_EQ(loaded.m_Grade, 12);
    ASSERT_TRUE(Save(14));
    EXPECT_EQ(GradeIn(db_), 14);
}

TEST_F(KeptConnection, TableRemadeByAnotherConnectionBetweenSavesGetsTheNextSave) {
    ASSERT_TRUE(Save(60));
    ASSERT_TRUE(Save(61));
    // Another program rebuilds the table (a new schema under the statements
    // the store keeps prepared), then drops it.
    rt::RunSql(db_,
               "DROP TABLE table2001;"
               "CREATE TABLE table2001 (guid varchar(256),version varchar(64),md5 varchar(2048), extra);");
    ASSERT_TRUE(Save(62)) << "the row is inserted into the new table";
    EXPECT_EQ(GradeIn(db_), 62);
    EXPECT_EQ(rt::QueryText(db_, "SELECT count(*) FROM table2001"), "1");
    ASSERT_TRUE(Save(63));
    EXPECT_EQ(GradeIn(db_), 63);
    rt::RunSql(db_, "DROP TABLE table2001");
    EXPECT_FALSE(Save(64));
    EXPECT_EQ(g_ddzmanager_db, nullptr);
    EXPECT_EQ(OpenFilesNamed(db_), 0) << "the failed save's close lets the file go";
}

TEST_F(KeptConnection, FileRemovedBetweenSavesIsNeverSavedIntoUnseen) {
    ASSERT_TRUE(Save(20));
    ASSERT_EQ(std::remove(db_.c_str()), 0);
    const int failed = Manage_PlayUserInfo::FailedSaveCount();
    // The file at the path is a new, empty one: a save into it is told as
    // failed (as a save into a vanished table is), not lost in the removed file.
    EXPECT_FALSE(Save(21));
    EXPECT_EQ(Manage_PlayUserInfo::FailedSaveCount(), failed + 1);
    EXPECT_FALSE(Manage_PlayUserInfo::SavingWorks());
    EXPECT_EQ(OpenFilesNamed(db_ + " (deleted)"), 0) << "the removed file is let go";

    // A start then makes the table again and the record in memory saves whole.
    ASSERT_EQ(record_.CreateMySqliteDataBase(), 1);
    ASSERT_TRUE(Save(22));
    EXPECT_EQ(GradeIn(db_), 22);
    EXPECT_TRUE(Manage_PlayUserInfo::SavingWorks());
}

TEST_F(KeptConnection, AnErrorClosesTheConnectionAndTheNextSaveOpensItAgain) {
    ASSERT_TRUE(Save(30));
    ASSERT_NE(g_ddzmanager_db, nullptr);
    SetDbBusyTimeout(50);
    {
        rt::LockHolder other(db_);
        ASSERT_TRUE(other.held());
        EXPECT_FALSE(Save(31));
        EXPECT_EQ(g_ddzmanager_db, nullptr) << "a failed save leaves no connection behind";
        EXPECT_FALSE(Save(32));
    }
    EXPECT_EQ(GradeIn(db_), 30);
    ASSERT_TRUE(Save(33));
    EXPECT_NE(g_ddzmanager_db, nullptr);
    EXPECT_EQ(GradeIn(db_), 33);
    EXPECT_TRUE(Manage_PlayUserInfo::SavingWorks());

    // A statement left running by a caller never keeps a transaction (and its
    // lock) past the operation.
    EXPECT_EQ(record_.MyExcSQLExec("BEGIN IMMEDIATE"), 0);
    EXPECT_TRUE(rt::FileIsFree(db_));
    ASSERT_TRUE(Save(34));
    EXPECT_EQ(GradeIn(db_), 34);
}

TEST_F(KeptConnection, AnotherProcessReadingAndWritingBetweenSavesIsNeverBlocked) {
    constexpr int kSaves = 20;
    int ask[2];
    int answer[2];
    ASSERT_EQ(pipe(ask), 0);
    ASSERT_EQ(pipe(answer), 0);
    signal(SIGPIPE, SIG_IGN);
    ASSERT_TRUE(Save(100));
    // The reader never waits: any lock the store kept would fail its read.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ask[1]);
        close(answer[0]);
        for (int grade; read(ask[0], &grade, sizeof grade) == static_cast<ssize_t>(sizeof grade);) {
            int got = -1;
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(db_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
                sqlite3_busy_timeout(db, 0);
                got = GradeIn(db_) == grade ? grade : -2;
                // Every fifth turn it writes a record of its own, with a
                // write lock taken at once or not at all.
                if (got == grade && grade % 5 == 0) {
                    Manage_PlayUserInfo own;
                    rt::StampIdentifiers(own);
                    own.m_Grade = -grade;
                    const std::string sql = "UPDATE table2001 SET md5='" + rt::Hex(own) + "'";
                    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) got = -3;
                }
            }
            sqlite3_close(db);
            if (write(answer[1], &got, sizeof got) != static_cast<ssize_t>(sizeof got)) _exit(4);
        }
        _exit(0);
    }
    close(ask[0]);
    close(answer[1]);
    for (int grade = 101; grade <= 100 + kSaves; ++grade) {
        ASSERT_TRUE(Save(grade)) << grade;
        int got = 0;
        ASSERT_EQ(write(ask[1], &grade, sizeof grade), static_cast<ssize_t>(sizeof grade));
        ASSERT_EQ(read(answer[0], &got, sizeof got), static_cast<ssize_t>(sizeof got));
        EXPECT_EQ(got, grade) << "-1: no open, -2: another record read, -3: the write was blocked";
        if (grade % 5 == 0) {
            // The store reads what the other process wrote, not what it saw last.
            Manage_PlayUserInfo loaded;
            rt::StampIdentifiers(loaded);
            ASSERT_EQ(loaded.MyFlushSqliteDataToThis(), 0);
            EXPECT_EQ(loaded.m_Grade, -grade);
        }
    }
    close(ask[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(answer[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The other process wrote last; the next save is stored over it.
    EXPECT_EQ(GradeIn(db_), -(100 + kSaves));
    ASSERT_TRUE(Save(999));
    EXPECT_EQ(GradeIn(db_), 999);
}

TEST_F(KeptConnection, AChildProcessOpensItsOwnAndTheParentsStaysUsable) {
    ASSERT_TRUE(Save(40));
    sqlite3* parents = g_ddzmanager_db;
    ASSERT_NE(parents, nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        record_.m_Grade = 41;
        const bool saved = record_.MyFlushDatatoSqlite() == 0;
        _exit(!saved ? 2 : g_ddzmanager_db == parents || g_ddzmanager_db == nullptr ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the child's save failed, 3: it used the parent's connection";
    EXPECT_EQ(GradeIn(db_), 41);
    EXPECT_EQ(g_ddzmanager_db, parents);
    ASSERT_TRUE(Save(42));
    EXPECT_EQ(GradeIn(db_), 42);
}

TEST_F(KeptConnection, AnotherFolderClosesTheConnectionAndOpensTheNewPath) {
    ASSERT_TRUE(Save(50));
    ASSERT_EQ(OpenFilesNamed(db_), 1);
    const std::string other = dir_ + "/other";
    std::filesystem::create_directory(other);
    ASSERT_EQ(SetTempFloder(other.c_str()), 0);
    EXPECT_EQ(OpenFilesNamed(db_), 0) << "the old folder's file is let go at once";

    Manage_PlayUserInfo elsewhere;
    rt::StampIdentifiers(elsewhere);
    ASSERT_EQ(elsewhere.CreateMySqliteDataBase(), 1);
    elsewhere.m_Grade = 51;
    ASSERT_EQ(elsewhere.MyFlushDatatoSqlite(), 0);
    EXPECT_EQ(GradeIn(other + "/divivada"), 51);
    EXPECT_EQ(GradeIn(db_), 50);

    // The session's start and end: Init on the first folder again reads its
    // record, UnInit lets every file go.
    EXPECT_EQ(ddzProject::Init(dir_.c_str()), kRecordWhole);
    EXPECT_EQ(OpenFilesNamed(other + "/divivada"), 0);
    EXPECT_EQ(ddzProject::Session()->m_Grade, 50);
    EXPECT_EQ(ddzProject::manager_DataEntryTryGold(5), 0);
    EXPECT_EQ(OpenFilesNamed(db_), 1);
    ddzProject::UnInit();
    EXPECT_EQ(OpenFilesNamed(db_), 0);
    EXPECT_EQ(g_ddzmanager_db, nullptr);
}

}  // namespace
