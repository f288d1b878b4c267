// A save killed at any moment leaves a whole record: the one before or the
// one being saved, never a mix and never none.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "record_test_support.h"

namespace {

// Record number n: fields all over the 329 bytes follow n, so a record made
// of parts of two saves cannot pass for either.
Manage_PlayUserInfo Numbered(const Manage_PlayUserInfo& base, uint32_t n) {
    Manage_PlayUserInfo record = base;
    record.m_Grade = static_cast<int32_t>(n);
    record.Set_Score(static_cast<int>(n * 7));
    record.m_AllPlayCount = static_cast<int32_t>(n * 3);
    record.m_DenRuLastDate = rt::kT0 + n;
    for (int i = 0; i < 24; ++i) record.m_RenWuState[i] = static_cast<signed char>(n + i);
    record.m_BreakToEnd[5].m_Level[9] = static_cast<signed char>(n);
    record.m_LuckyCallRMB = static_cast<int32_t>(~n);
    record.m_Reserved2 = static_cast<unsigned char>(n >> 8);
    return record;
}

class CrashSafety : public rt::RecordDirTest {};

TEST_F(CrashSafety, KilledSavesLeaveAWholeRecord) {
    Manage_PlayUserInfo base;
    rt::StampIdentifiers(base);
    ASSERT_EQ(base.CreateMySqliteDataBase(), 1);

    // Kill within about two saves' time, whatever the disk's speed.
    const auto t0 = std::chrono::steady_clock::now();
    for (uint32_t n = 1; n <= 10; ++n) ASSERT_EQ(Numbered(base, n).MyFlushDatatoSqlite(), 0);
    const auto perSave = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - t0).count() / 10;
    const long window = std::max<long>(200, std::min<long>(2 * perSave, 20000));

    uint32_t committed = 10;
    std::mt19937 random(20240310);
    int kills = 0;
    int inFlight = 0;      // kills that left a hot journal behind
    int newerThanSaid = 0;  // the save in flight had committed but not reported
    for (; kills < 220; ++kills) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            for (uint32_t n = committed + 1;; ++n) {
                if (Numbered(base, n).MyFlushDatatoSqlite() != 0) _exit(3);
                if (write(pipeFds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
            }
        }
        close(pipeFds[1]);
        usleep(static_cast<useconds_t>(random() % static_cast<unsigned long>(window)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed by itself: " << WEXITSTATUS(status);

        uint32_t reported = committed;
        uint32_t value = 0;
        while (read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) reported = value;
        close(pipeFds[0]);
        if (std::filesystem::exists(db_ + "-journal")) ++inFlight;

        Manage_PlayUserInfo loaded;
        rt::StampIdentifiers(loaded);
        ASSERT_EQ(loaded.MyFlushSqliteDataToThis(), 0) << "kill " << kills << ": no whole record";
        const uint32_t n = static_cast<uint32_t>(loaded.m_Grade);
        ASSERT_TRUE(n == reported || n == reported + 1)
            << "kill " << kills << ": loaded record " << n << ", last reported " << reported;
        ASSERT_EQ(rt::Bytes(loaded), rt::Bytes(Numbered(base, n))) << "kill " << kills << ": a mixed record";
        if (n == reported + 1) ++newerThanSaid;
        committed = n;
    }
    EXPECT_GE(kills, 200);
    EXPECT_GT(committed, 10u) << "the children never got a save done";
    RecordProperty("kills", kills);
    RecordProperty("hot_journals", inFlight);
    RecordProperty("unreported_commits", newerThanSaid);
    RecordProperty("saves", static_cast<int>(committed));
}

}  // namespace
