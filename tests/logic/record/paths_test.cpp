// The database path and the device identifier set at start.
#include "record_test_support.h"

namespace {

class StorePath : public ::testing::Test {
protected:
    // The path is global to the process and would outlast the test. A null directory is refused
    // and empties it, so the next test starts without one.
    void TearDown() override { SetTempFloder(nullptr); }
};

TEST_F(StorePath, OneTrailingSlashIsDropped) {
    struct Case {
        const char* dir;
        const char* path;
    };
    // Just the last slash goes: "/data/app//" keeps one of its two and gets another from
    // "/divivada", while "/" shrinks to nothing before the name is added.
    const Case cases[] = {
        {"/data/app", "/data/app/divivada"},
        {"/data/app/", "/data/app/divivada"},
        {"/data/app//", "/data/app//divivada"},
        {"/", "/divivada"},
        {"rel", "rel/divivada"},
    };
    for (const Case& c : cases) {
        char caller[64];
        std::snprintf(caller, sizeof caller, "%s", c.dir);
        EXPECT_EQ(SetTempFloder(caller), 0) << c.dir;
        EXPECT_STREQ(g_ddzmanager_dbflename, c.path) << c.dir;
        EXPECT_STREQ(caller, c.dir) << "the caller's text is not edited";
    }
}

TEST_F(StorePath, UnusableDirectoryLeavesStoreUnavailable) {
    // "/divivada" is 9 characters, so this directory has 1014 and the whole path comes to exactly
    // 1023. One more character must be refused.
    const std::string fits(1023 - std::strlen("/divivada"), 'd');
    ASSERT_EQ(SetTempFloder(fits.c_str()), 0);
    EXPECT_EQ(std::strlen(g_ddzmanager_dbflename), 1023u);

    const std::string tooLong = fits + "d";
    const std::string huge(5000, 'h');
    const char* refused[] = {nullptr, "", tooLong.c_str(), huge.c_str()};
    for (const char* dir : refused) {
        // A good path is set before every refusal, so the empty path checked below comes from this
        // refusal and not from the round before.
        ASSERT_EQ(SetTempFloder("/tmp"), 0);
        EXPECT_EQ(SetTempFloder(dir), -1);
        EXPECT_STREQ(g_ddzmanager_dbflename, "");
        // Nothing may open a database behind an empty path.
        Manage_PlayUserInfo record;
        rt::StampIdentifiers(record);
        EXPECT_EQ(record.CreateMySqliteDataBase(), -1);
        EXPECT_EQ(record.MyFlushDatatoSqlite(), -1);
        EXPECT_EQ(record.MyFlushSqliteDataToThis(), -1);
        EXPECT_EQ(g_ddzmanager_db, nullptr);
    }
    sqlite3* handle = nullptr;
    EXPECT_EQ(_MySqlitedb_Open(&handle, ""), -1);
    EXPECT_EQ(_MySqlitedb_Open(&handle, nullptr), -1);
    EXPECT_EQ(handle, nullptr);
}

TEST(DeviceGuid, IsTheDigestTextPaddedWithNul) {
    // The filler shows that the zeros at 32 to 39 were written by the call and were not there
    // already.
    std::memset(g_deviceguid, 'x', sizeof g_deviceguid);
    EXPECT_EQ(ddzProject::SetDeviceGuid(nullptr), -1);
    EXPECT_EQ(ddzProject::SetDeviceGuid(rt::kUserGuid), 0);
    EXPECT_EQ(std::string(g_deviceguid, 32), rt::kUserGuidMd5);
    for (int i = 32; i < 40; ++i) EXPECT_EQ(g_deviceguid[i], '\0') << i;
}

}  // namespace
