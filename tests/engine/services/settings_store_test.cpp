#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "platform/file_utils.h"
#include "service_test_support.h"
#include "services/settings_store.h"
#include "engine/sandbox.h"

using eng::SettingsStore;
using eng_test::LogCapture;
using eng_test::ScratchDir;

namespace {

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

class SettingsStoreTest : public enginetest::SandboxTest {
protected:
    void SetUp() override {
        eng::FileUtils::instance().setWritableDir(dir.path());
        store.reload();
    }
    void TearDown() override {
        eng::FileUtils::instance().setWritableDir(".");
    }
    // What a fresh process would read: memory dropped, file read again.
    void restart() { store.reload(); }

    ScratchDir dir;
    SettingsStore& store = SettingsStore::instance();
};

TEST_F(SettingsStoreTest, AbsentKeysAnswerTheirDefaults) {
    EXPECT_TRUE(store.getBool("music_key", true));
    EXPECT_FALSE(store.getBool("BUY_FESTIVAL", false));
    EXPECT_EQ(store.getInt("AGE_INFO", 20), 20);
    EXPECT_EQ(store.getString("NAME_INFO", ""), "");
    EXPECT_EQ(store.getBlob("User_Date", "dflt"), "dflt");
    EXPECT_FALSE(store.contains("music_key"));
    EXPECT_FALSE(fileExists(store.filePath()));   // reading writes nothing
}

TEST_F(SettingsStoreTest, EveryTypeRoundTripsThroughTheFile) {
    const std::string blob("\x01\x00\x00\x00\xff\xff\xff\x7f\x00", 9);
    const std::string name = "玩家一号";
    ASSERT_TRUE(store.setBool("music_key", false));
    ASSERT_TRUE(store.setBool("BU_LIMITED", true));
    ASSERT_TRUE(store.setInt("AGE_INFO", 33));
    ASSERT_TRUE(store.setInt("neg", -2147483647 - 1));
    ASSERT_TRUE(store.setInt("SaveMoney_Data", 100000));
    ASSERT_TRUE(store.setString("NAME_INFO", name));
    ASSERT_TRUE(store.setString("empty", ""));
    ASSERT_TRUE(store.setBlob("Fortune_Data", blob));
    ASSERT_TRUE(store.setBlob("empty_blob", nullptr, 0));
    EXPECT_EQ(store.filePath(), dir.file(SettingsStore::kFileName));
    ASSERT_TRUE(fileExists(store.filePath()));

    restart();
    EXPECT_FALSE(store.getBool("music_key", true));
    EXPECT_TRUE(store.getBool("BU_LIMITED", false));
    EXPECT_EQ(store.getInt("AGE_INFO", 0), 33);
    EXPECT_EQ(store.getInt("neg", 0), -2147483647 - 1);
    EXPECT_EQ(store.getInt("SaveMoney_Data", 0), 100000);
    EXPECT_EQ(store.getString("NAME_INFO", "x"), name);
    EXPECT_EQ(store.getString("empty", "x"), "");
    EXPECT_EQ(store.getBlob("Fortune_Data", ""), blob);
    EXPECT_EQ(store.getBlob("empty_blob", "x"), "");
    EXPECT_FALSE(fileExists(store.filePath() + ".tmp"));

    // Overwriting, also with another type, keeps one value per key.
    ASSERT_TRUE(store.setInt("AGE_INFO", 34));
    ASSERT_TRUE(store.setString("music_key", "text now"));
    restart();
    EXPECT_EQ(store.getInt("AGE_INFO", 0), 34);
    EXPECT_EQ(store.getString("music_key", ""), "text now");
    EXPECT_TRUE(store.getBool("music_key", true));   // no longer a bool: default
}

TEST_F(SettingsStoreTest, FixedLengthBlobReadsPadShortBlobsWithZeros) {
    unsigned char out[32];
    std::memset(out, 0xAA, sizeof out);
    EXPECT_FALSE(store.readBlob("User_Date", out, sizeof out));
    for (unsigned char b : out) EXPECT_EQ(b, 0);

    ASSERT_TRUE(store.setBlob("User_Date", std::string("\x11\x22\x33\x44\x55", 5)));
    restart();
    std::memset(out, 0xAA, sizeof out);
    EXPECT_TRUE(store.readBlob("User_Date", out, sizeof out));
    EXPECT_EQ(out[0], 0x11);
    EXPECT_EQ(out[4], 0x55);
    for (std::size_t i = 5; i < sizeof out; ++i) EXPECT_EQ(out[i], 0) << i;

    unsigned char small[2] = {0, 0};   // a longer blob is cut to what the reader holds
    EXPECT_TRUE(store.readBlob("User_Date", small, sizeof small));
    EXPECT_EQ(small[1], 0x22);

    ASSERT_TRUE(store.setInt("an_int", 5));   // not a blob: reads as absent
    EXPECT_FALSE(store.readBlob("an_int", out, sizeof out));
}

TEST_F(SettingsStoreTest, DamagedFilesReadAsEmptyAreKeptAsideAndTheStoreGoesOn) {
    SettingsStore::Entries good;
    good["music_key"] = {SettingsStore::Type::Bool, std::string(1, '\0')};
    good["NAME_INFO"] = {SettingsStore::Type::String, "someone"};
    const std::string valid = SettingsStore::encode(good);

    std::string flipped = valid;
    flipped[flipped.size() - 2] ^= 0x20;
    std::string badVersion = valid;
    badVersion[4] = 9;
    std::string badType = valid;
    badType[20] = 9;   // first entry's type byte (checksum will not match either)

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", "hello, this is not a store"},
        {"header only, cut", valid.substr(0, 10)},
        {"payload cut", valid.substr(0, valid.size() - 3)},
        {"extra bytes", valid + "zz"},
        {"flipped bit", flipped},
        {"bad version", badVersion},
        {"bad type", badType},
    };
    // Each damaged file is kept beside the earlier ones: .corrupt, .corrupt.1, ...
    int kept = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string aside = store.filePath() + ".corrupt" + (kept ? "." + std::to_string(kept) : "");
        ++kept;
        dir.write(SettingsStore::kFileName, c.bytes);
        LogCapture capture;
        restart();
        EXPECT_TRUE(store.getBool("music_key", true));
        EXPECT_EQ(store.getString("NAME_INFO", "none"), "none");
        EXPECT_TRUE(capture.contains("damaged"));
        EXPECT_EQ(readFileBytes(aside), c.bytes);
        EXPECT_TRUE(capture.contains(aside));

        // The next write makes a good file again.
        ASSERT_TRUE(store.setInt("AGE_INFO", 21));
        restart();
        EXPECT_EQ(store.getInt("AGE_INFO", 0), 21);
    }

    EXPECT_EQ(readFileBytes(store.filePath() + ".corrupt"), "") << "the first copy is still the first";
    EXPECT_EQ(readFileBytes(store.filePath() + ".corrupt.1"), "hello, this is not a store");

    // The valid bytes themselves decode (the cases above fail for their damage).
    dir.write(SettingsStore::kFileName, valid);
    restart();
    EXPECT_FALSE(store.getBool("music_key", true));
    EXPECT_EQ(store.getString("NAME_INFO", ""), "someone");
}

// A value equal to the stored one writes nothing; a value held back changes
// memory only and reaches the file with the next write or a flush.
TEST_F(SettingsStoreTest, OnlyChangesAreWrittenAndHeldBackValuesWaitForAFlush) {
    ASSERT_TRUE(store.setInt("AGE_INFO", 30));
    ASSERT_TRUE(store.setString("NAME_INFO", "someone"));
    const std::size_t writes = store.writeCount();
    EXPECT_TRUE(store.setInt("AGE_INFO", 30));
    EXPECT_TRUE(store.setString("NAME_INFO", "someone"));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.writeCount(), writes) << "nothing changed, nothing written";

    for (int i = 1; i <= 60; ++i)
        ASSERT_TRUE(store.setInt("SaveMoney_Data", i * 10, SettingsStore::Write::Later));
    EXPECT_EQ(store.writeCount(), writes);
    EXPECT_TRUE(store.hasUnwritten());
    EXPECT_EQ(store.getInt("SaveMoney_Data", 0), 600) << "memory has it";
    SettingsStore::Entries onDisk;
    std::string why;
    ASSERT_TRUE(SettingsStore::decode(readFileBytes(store.filePath()), onDisk, why)) << why;
    EXPECT_EQ(onDisk.count("SaveMoney_Data"), 0u) << "the file not yet";
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.writeCount(), writes + 1);
    EXPECT_FALSE(store.hasUnwritten());
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.writeCount(), writes + 1) << "a second flush has nothing to write";
    restart();
    EXPECT_EQ(store.getInt("SaveMoney_Data", 0), 600);

    // A held-back value goes with the next real write.
    ASSERT_TRUE(store.setInt("SaveMoney_Data", 610, SettingsStore::Write::Later));
    ASSERT_TRUE(store.setBool("music_key", false));
    restart();
    EXPECT_EQ(store.getInt("SaveMoney_Data", 0), 610);
    // A reload forgets what was held back (a process that ended without a flush).
    ASSERT_TRUE(store.setInt("SaveMoney_Data", 620, SettingsStore::Write::Later));
    restart();
    EXPECT_EQ(store.getInt("SaveMoney_Data", 0), 610);
}

// A folder where the store's file should be: it reads as empty, every write
// fails, and the failure is reported once as an error, not at every write.
// Once the folder is gone the next write succeeds, with what memory held.
TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsReportedOnce) {
    ASSERT_EQ(::mkdir(store.filePath().c_str(), 0755), 0);
    LogCapture capture;
    restart();
    EXPECT_EQ(store.getInt("AGE_INFO", 20), 20);
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(store.setInt("SaveMoney_Data", 10 * i));
    int errors = 0;
    for (const auto& l : capture.lines())
        errors += l.priority == eng::LogPriority::Error && l.text.find("cannot replace") != std::string::npos;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(store.getInt("SaveMoney_Data", 0), 590) << "held for this run";
    ASSERT_EQ(::rmdir(store.filePath().c_str()), 0);
    EXPECT_TRUE(store.flush()) << "the failed write waits for the next chance";
    restart();
    EXPECT_EQ(store.getInt("SaveMoney_Data", 0), 590);
}

TEST_F(SettingsStoreTest, LeftoverTemporaryFileIsIgnoredAndOverwritten) {
    ASSERT_TRUE(store.setInt("SaveMoney_Data", 10));
    dir.write(std::string(SettingsStore::kFileName) + ".tmp", "half-written junk");
    restart();
    EXPECT_EQ(store.getInt("SaveMoney_Data", 0), 10);
    ASSERT_TRUE(store.setInt("SaveMoney_Data", 20));
    restart();
    EXPECT_EQ(store.getInt("SaveMoney_Data", 0), 20);
}

TEST_F(SettingsStoreTest, UnwritableDirectoryFailsTheWriteButKeepsTheOldFile) {
    ASSERT_TRUE(store.setInt("AGE_INFO", 40));
    if (::geteuid() == 0) {
        // Root ignores permissions; take the folder away instead.
        std::string moved = dir.path() + "-moved";
        ASSERT_EQ(::rename(dir.path().c_str(), moved.c_str()), 0);
        LogCapture capture;
        EXPECT_FALSE(store.setInt("AGE_INFO", 41));
        EXPECT_TRUE(capture.contains("cannot write"));
        EXPECT_EQ(store.getInt("AGE_INFO", 0), 41);   // held for this run
        ASSERT_EQ(::rename(moved.c_str(), dir.path().c_str()), 0);
    } else {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
        LogCapture capture;
        EXPECT_FALSE(store.setInt("AGE_INFO", 41));
        EXPECT_TRUE(capture.contains("cannot write"));
        ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
    }
    restart();
    EXPECT_EQ(store.getInt("AGE_INFO", 0), 40);
}

TEST_F(SettingsStoreTest, ChangingTheWritableDirectoryLoadsThatDirectorysFile) {
    ASSERT_TRUE(store.setString("NAME_INFO", "first"));
    ScratchDir other;
    eng::FileUtils::instance().setWritableDir(other.path());
    EXPECT_EQ(store.getString("NAME_INFO", "none"), "none");
    ASSERT_TRUE(store.setString("NAME_INFO", "second"));
    eng::FileUtils::instance().setWritableDir(dir.path());
    EXPECT_EQ(store.getString("NAME_INFO", ""), "first");
}

// A child writes ever-changing values as fast as it can and is killed at
// random moments. After every kill the file must decode, and hold a value the
// child had finished writing: never a mixture and never a damaged file.
TEST_F(SettingsStoreTest, KilledWriterAlwaysLeavesOldOrNewValue) {
    const std::size_t kBlob = 16 * 1024;   // large enough to be caught mid-write
    const int kRounds = 100;
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 12000);
    int lastSeen = 0;
    int killsMidRun = 0;

    for (int round = 0; round < kRounds; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Child: continue from what the file holds.
            SettingsStore& s = SettingsStore::instance();
            s.reload();
            int v = s.getInt("counter", 0);
            for (;;) {
                ++v;
                std::string blob(kBlob, static_cast<char>(v & 0xFF));
                s.setBlob("payload", blob);
                s.setInt("counter", v);   // counter written after its payload
            }
        }
        ::usleep(static_cast<useconds_t>(1000 + delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (WIFSIGNALED(status)) ++killsMidRun;

        std::string bytes = readFileBytes(store.filePath());
        if (bytes.empty() && lastSeen == 0) continue;   // killed before its first write
        SettingsStore::Entries entries;
        std::string why;
        ASSERT_TRUE(SettingsStore::decode(bytes, entries, why)) << "round " << round << ": " << why;

        restart();
        int counter = store.getInt("counter", 0);
        std::string payload = store.getBlob("payload", "");
        EXPECT_GE(counter, lastSeen) << "a value went back";
        if (counter > 0 || !payload.empty()) {
            ASSERT_EQ(payload.size(), kBlob);
            // The payload is that of the counter or of the one after it (killed
            // between the two writes), and uniform.
            char first = payload[0];
            EXPECT_TRUE(first == static_cast<char>(counter & 0xFF) ||
                        first == static_cast<char>((counter + 1) & 0xFF));
            EXPECT_EQ(payload.find_first_not_of(first), std::string::npos);
        }
        lastSeen = counter;
    }
    RecordProperty("completed_writes", lastSeen);
    EXPECT_GT(lastSeen, 0) << "the child never completed a write";
    EXPECT_EQ(killsMidRun, kRounds);
}
