// The one-time migration of the older six-table layout into table2001.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>

#include "record_test_support.h"

namespace {

// The older layout's encoding of a number: the hex of its decimal text.
std::string E(long long value) { return rt::Hex(std::to_string(value)); }

// SQLite takes a bracketed word as a quoted identifier, so varchar[40] parses as part of the type
// name and the column is still called userguid. The key column is userguid in userinfo, table1002
// and table1003 but guid in the other three, which is why StateRow names its columns.
const char kOlderSchema[] =
    "CREATE TABLE userinfo (userguid varchar[40], arg1 varchar(256), arg2 varchar(256), arg3 varchar(256),"
    " arg4 varchar(256), arg5 varchar(256), arg6 varchar(256), arg7 varchar(256), arg8 varchar(256),"
    " arg9 varchar(256), arg10 varchar(256), arg11 varchar(256), arg12 varchar(256));"
    "CREATE TABLE table1001 (guid varchar[256], arg1 varchar(256), arg2 varchar(256), arg3 varchar(256));"
    "CREATE TABLE table1002 (userguid varchar[40], arg1 varchar(512), arg2 varchar(256), arg3 varchar(256));"
    "CREATE TABLE table1003 (userguid varchar[40], arg1 varchar(256), arg2 varchar(256), arg3 varchar(256),"
    " arg4 varchar(256));"
    "CREATE TABLE table1004 (guid varchar[256], arg1 varchar(256), arg2 varchar(256), arg3 varchar(256),"
    " arg4 varchar(256));"
    "CREATE TABLE table1005 (guid varchar[256], arg1 varchar(256), arg2 varchar(256), arg3 varchar(256),"
    " arg4 varchar(256));";

// Nothing is escaped: a single quote inside the text would end the SQL literal early, so pass only
// hex or plain identifiers.
std::string Quote(const std::string& text) { return "'" + text + "'"; }

// Both the key and the state go in as hex of their decimal text, so id 4020 is stored under
// '34303230'. Only guid and arg1 are named, which lets the same row go into the full tables and
// into the cut-down two-column ones; columns left out become NULL.
std::string StateRow(const char* table, long id, long long state) {
    return std::string("INSERT INTO ") + table + " (guid, arg1) VALUES (" + Quote(E(id)) + ", " + Quote(E(state)) +
           ");";
}

// The tag is quoted here and stored as plain text, but the other arguments are pasted in as SQL,
// so a caller passes Quote(E(n)) for a number, '' in quotes for an empty cell, and leaves the
// default for NULL. The insert names no columns and therefore needs a table1003 with exactly five.
std::string Tag(const char* tag, const std::string& arg1, const std::string& arg2 = "NULL",
                const std::string& arg3 = "NULL", const std::string& arg4 = "NULL") {
    return std::string("INSERT INTO table1003 VALUES (") + Quote(tag) + ", " + arg1 + ", " + arg2 + ", " + arg3 +
           ", " + arg4 + ");";
}

// The position is the index in m_RenWuState: 701 is entry 0, 751 entry 5, 2010 entry 16 and 4110
// entry 23. Reordering the list would make the expected states below wrong.
const int kMissions[24] = {701, 702, 703, 704, 705, 751, 752, 753, 754, 755, 756, 757,
                           758, 759, 760, 761, 2010, 2020, 2030, 2040, 2050, 2060, 4050, 4110};

// Works on the database file at db_, which the base fixture provides together with StoredText.
// Tests write an older layout into it with SQL first and then call Start, so that the record under
// test meets the file as a first start would.
class Migration : public rt::RecordDirTest {
protected:
    // Sorted inside the subquery so that the joined text can be compared as a whole. Views are
    // listed too, because one test puts a view in the place of table1005.
    std::string Tables() const {
        return rt::QueryText(db_, "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master"
                                  " WHERE type IN ('table','view') ORDER BY name)");
    }
    // Runs the first start on the file and answers the record it made.
    int Start(Manage_PlayUserInfo& record) {
        // The identifiers must be set before the database is opened, since the user's own rows are
        // found by them. The answer is 1 when this call made table2001 and 0 when the table was
        // there already; after a 0 the tests call MyFlushSqliteDataToThis to get the stored
        // values.
        rt::StampIdentifiers(record);
        return record.CreateMySqliteDataBase();
    }
};

// Fills the older tables with a different value for nearly every field, so that a value stored in
// the wrong place shows, and compares the whole record byte for byte with one built by hand.
TEST_F(Migration, OlderDatabaseIsReadCappedSavedAndDropped) {
    const int64_t start = rt::kT0 - 5 * rt::kDay;
    const int64_t last = rt::kT0 - rt::kDay;
    const int64_t changed = 5000000000LL;  // needs all 64 bits
    std::string sql = kOlderSchema;
    // The cells from arg2 on are, in order, device identifier, grade, sex, score, coupon, elite
    // cards, call money, the two note cards, gold eye and the change date. The expected record
    // below is set in the same order.
    sql += "INSERT INTO userinfo VALUES (" + Quote(rt::kUserGuid) + ", 'not read', " +
           Quote(rt::Hex(std::string("OLD-DEVICE-ID"))) + ", " + Quote(E(57)) + ", " + Quote(E(1)) + ", " +
           Quote(E(250000)) + ", " + Quote(E(1500)) + ", " + Quote(E(3)) + ", " + Quote(E(12)) + ", " +
           Quote(E(2)) + ", " + Quote(E(4)) + ", " + Quote(E(6)) + ", " + Quote(E(changed)) + ");";
    // A second user's row in the same table: if the lookup by userguid were dropped, the grade
    // could come out as 999 cut to its field instead of 57.
    sql += "INSERT INTO userinfo (userguid, arg3) VALUES ('SOMEONE-ELSE', " + Quote(E(999)) + ");";
    // In table1003 the tag decides what the cells mean. The two NOTES rows carry their used
    // counters in arg3, the ADEF row holds the login dates, streak and award, the OBCK row the
    // lucky count, and the row under the user's own identifier the win and play counts.
    sql += Tag("NKDK-NOTES-TUPIRA-MOLVEN-U5DROM1", "NULL", "NULL", Quote(E(1)));
    sql += Tag("NKDK-NOTES-TUPIRA-MOLVEN-U5DROM3", "NULL", "NULL", Quote(E(2)));
    sql += Tag("ADEF-ZEMBRIX-CHANGE-NAME-U5DROM", Quote(E(start)), Quote(E(last)), Quote(E(4)), Quote(E(0)));
    sql += Tag("OBCK-ZEMBRIX-CHANGE-NAME-U5DROM", Quote(E(2)));
    sql += Tag(rt::kUserGuid, Quote(E(3)), Quote(E(30)), Quote(E(5)), Quote(E(50)));
    // No expected field is set from this row, so a nine turning up in the dates or play counts
    // would mean that it had been read.
    sql += Tag("CRACK-ZEMBRIX-CHANGE-NAME-U5DROM", Quote(E(9)), Quote(E(9)), Quote(E(9)), Quote(E(9)));
    // States cycle through 0, 1 and 2, so a shift by one entry is noticed. The last one is 300,
    // which does not fit a byte: 300 - 256 leaves 44.
    for (int i = 0; i < 24; ++i) sql += StateRow("table1004", kMissions[i], i == 23 ? 300 : i % 3);
    sql += StateRow("table1001", 4010, 2) + StateRow("table1001", 4020, 3) + StateRow("table1001", 4030, 1);
    // An id 2000 + 10 * chapter + level goes to m_BreakToEnd[chapter - 1].m_Level[level - 1]: 2023
    // is [1] and [2], 2069 is [5] and [8]. The zero for 2011 has to be stored as well, not skipped
    // as if the row were absent.
    sql += StateRow("table1001", 2023, 4) + StateRow("table1001", 2069, 300) + StateRow("table1001", 2011, 0);
    // The cells here and in table1005 are not hex and leave no trace in the expected record; the
    // rows are there to show that these two tables are dropped even when they hold data.
    sql += "INSERT INTO table1002 VALUES (" + Quote(rt::kUserGuid) + ", 'x', 'y', 'z');";
    sql += "INSERT INTO table1005 VALUES ('VOSE-DDZZ-VERSION-MOLVEN-U5DROM3', 'x', 'y', 'z', 'w');";
    rt::RunSql(db_, sql);

    Manage_PlayUserInfo record;
    ASSERT_EQ(Start(record), 1);
    EXPECT_EQ(Tables(), "table2001") << "all six older tables are dropped";

    Manage_PlayUserInfo want;
    // The device identifier comes from the older row and replaces the one stamped by Start, while
    // the user identifier stays.
    rt::StampIdentifiers(want, rt::kUserGuid, "OLD-DEVICE-ID");
    want.m_Grade = 57;
    want.m_Sex = 1;
    want.Set_Score(200000);  // 250000 capped
    want.Set_Coupon(1000);   // 1500 capped
    want.Set_EliteCard(3);
    want.Set_CallRMB(9);  // 12 capped
    want.m_NoteCard1 = 2;
    want.m_NoteCard3 = 4;
    want.m_GoldEye = 6;
    want.m_lastChangedate = changed;
    want.m_NoteCard1Used = 1;
    want.m_NoteCard3Used = 2;
    want.m_DenRuStartDate = start;
    want.m_DenRuLastDate = last;
    want.m_DenRuDays = 4;
    want.m_DenRuAward = 0;
    want.m_LuckyCount = 2;
    want.m_WinCount = 3;
    want.m_AllWinCount = 30;
    want.m_PlayCount = 5;
    want.m_AllPlayCount = 50;
    for (int i = 0; i < 23; ++i) want.m_RenWuState[i] = static_cast<signed char>(i % 3);
    want.m_RenWuState[23] = 44;  // 300, low 8 bits
    want.m_CrackState[0] = 2;
    want.m_CrackState[1] = 3;
    want.m_CrackState[2] = 1;
    want.m_BreakToEnd[1].m_Level[2] = 4;
    want.m_BreakToEnd[5].m_Level[8] = 44;
    want.m_BreakToEnd[0].m_Level[0] = 0;
    EXPECT_EQ(rt::Bytes(record), rt::Bytes(want));
    // No save was called in this test, so matching text in the file shows that
    // CreateMySqliteDataBase stored the migrated record itself.
    EXPECT_EQ(StoredText(), rt::Hex(want));

    // The second start takes the other path: table2001 exists, so the answer is 0 and the values
    // come from the stored record, with the older tables already gone.
    Manage_PlayUserInfo next;
    ASSERT_EQ(Start(next), 0);
    ASSERT_EQ(next.MyFlushSqliteDataToThis(), 0);
    EXPECT_EQ(rt::Bytes(next), rt::Bytes(want));
}

// The userinfo table is what marks a file as the older layout. With table1001 alone, the state 3
// for level 4020 is ignored, the defaults are saved and the table is left where it was.
TEST_F(Migration, FileWithoutOlderLayoutSavesTheDefaults) {
    rt::RunSql(db_, "CREATE TABLE table1001 (guid, arg1);" + StateRow("table1001", 4020, 3));
    Manage_PlayUserInfo record;
    Manage_PlayUserInfo defaults;
    rt::StampIdentifiers(defaults);
    ASSERT_EQ(Start(record), 1);
    EXPECT_EQ(rt::Bytes(record), rt::Bytes(defaults));
    EXPECT_EQ(Tables(), "table1001,table2001") << "without userinfo nothing is read or dropped";
}

// The older layout is added after table2001 has been made. The grade of 99 must not come in, and
// the older tables must stay, because dropping them belongs to the migration that did not run.
TEST_F(Migration, ExistingCurrentTableIsNeverMigrated) {
    Manage_PlayUserInfo first;
    ASSERT_EQ(Start(first), 1);
    rt::RunSql(db_, std::string(kOlderSchema) + "INSERT INTO userinfo (userguid, arg3) VALUES (" +
                        Quote(rt::kUserGuid) + ", " + Quote(E(99)) + ");");
    Manage_PlayUserInfo again;
    ASSERT_EQ(Start(again), 0);
    ASSERT_EQ(again.MyFlushSqliteDataToThis(), 0);
    EXPECT_EQ(+again.m_Grade, 0);
    EXPECT_EQ(Tables(), "table1001,table1002,table1003,table1004,table1005,table2001,userinfo");
}

// Each case is a damaged or incomplete older file. Whatever can be read is taken, the rest keeps
// its default, and in every case the start still answers 1, drops the older tables and saves a
// record that the next start loads unchanged.
TEST_F(Migration, PartialOlderLayouts) {
    struct Case {
        const char* name;
        std::string sql;
        // A plain function pointer, so the lambdas cannot capture; anything they need has to come
        // from the record or from a constant.
        void (*check)(const Manage_PlayUserInfo&);
    };
    const std::string user = Quote(rt::kUserGuid);
    const Case cases[] = {
        {"userinfo without the user's row: the other tables are still read",
         std::string(kOlderSchema) + "INSERT INTO userinfo (userguid, arg3) VALUES ('OTHER', " + Quote(E(8)) +
             ");" + StateRow("table1001", 4010, 3) + StateRow("table1004", 755, 1),
         [](const Manage_PlayUserInfo& r) {
             EXPECT_EQ(+r.m_Grade, 0);
             EXPECT_EQ(+r.m_CrackState[0], 3);
             // Mission 755 is entry 9 of kMissions. The same index in m_CrackState must stay 0,
             // since table1004 feeds the missions and table1001 the levels.
             EXPECT_EQ(+r.m_RenWuState[9], 1);
             EXPECT_EQ(+r.m_CrackState[9], 0);
             EXPECT_EQ(+r.m_CrackState[10], 0);
         }},
        {"null cells keep defaults, empty cells set zero",
         std::string(kOlderSchema) + "INSERT INTO userinfo (userguid, arg2, arg3, arg5, arg6) VALUES (" + user +
             ", '', NULL, '', NULL);" + Tag("OBCK-ZEMBRIX-CHANGE-NAME-U5DROM", "''") +
             "INSERT INTO table1001 (guid, arg1) VALUES (" + Quote(E(4010)) + ", '');",
         [](const Manage_PlayUserInfo& r) {
             EXPECT_EQ(r.Get_Score(), 0) << "an empty text is the number 0";
             EXPECT_EQ(r.Get_Coupon(), 0);
             // All 40 bytes are compared, so an empty identifier may not leave the end of a former
             // one behind.
             EXPECT_EQ(std::string(r.m_DeviceGUID, 40), std::string(40, '\0'));
             EXPECT_EQ(+r.m_LuckyCount, 3) << "an empty lookup keeps the default";
             // Level 4010 starts out as 1, and the empty cell keeps that, as with the lucky count;
             // only in the userinfo row does an empty text count as 0.
             EXPECT_EQ(+r.m_CrackState[0], 1);
         }},
        {"long device identifier is cut to 39 characters",
         std::string(kOlderSchema) + "INSERT INTO userinfo (userguid, arg2) VALUES (" + user + ", " +
             Quote(rt::Hex(std::string(60, 'D'))) + ");",
         [](const Manage_PlayUserInfo& r) {
             EXPECT_EQ(std::string(r.m_DeviceGUID, 39), std::string(39, 'D'));
             EXPECT_EQ(r.m_DeviceGUID[39], '\0');
             EXPECT_EQ(std::string(r.m_UserGUID), rt::kUserGuid) << "the key never changes";
         }},
        {"missing tables and columns leave defaults",
         "CREATE TABLE userinfo (userguid, arg3, arg5); INSERT INTO userinfo VALUES (" + user + ", " +
             Quote(E(12)) + ", " + Quote(E(-40)) + ");"
             "CREATE TABLE table1003 (userguid, arg1, arg2, arg3, arg4);" +
             Tag(rt::kUserGuid, Quote(E(1)), Quote(E(2)), Quote(E(3)), Quote(E(4))),
         [](const Manage_PlayUserInfo& r) {
             EXPECT_EQ(+r.m_Grade, 12);
             // The upper cap on the score does not touch negative numbers, so -40 comes through as
             // stored.
             EXPECT_EQ(r.Get_Score(), -40);
             EXPECT_EQ(+r.m_lastChangedate, 0);
             EXPECT_EQ(+r.m_AllPlayCount, 4);
         }},
        {"older tables without their key columns: the other tables are still read",
         "CREATE TABLE userinfo (arg3); INSERT INTO userinfo VALUES (" + Quote(E(12)) + ");"
         "CREATE TABLE table1003 (arg1, arg2, arg3, arg4); INSERT INTO table1003 VALUES (" + Quote(E(1)) +
             ", " + Quote(E(2)) + ", " + Quote(E(3)) + ", " + Quote(E(4)) + ");"
             "CREATE TABLE table1001 (arg1); INSERT INTO table1001 VALUES (" + Quote(E(3)) + ");" +
             "CREATE TABLE table1004 (guid, arg1);" + StateRow("table1004", 701, 2),
         [](const Manage_PlayUserInfo& r) {
             // Without userguid the user's row cannot be picked out, so the 12 is not taken even
             // though it is the only row. The same holds for table1003 and table1001 here, while
             // table1004 has its key and is read.
             EXPECT_EQ(+r.m_Grade, 0);
             EXPECT_EQ(+r.m_AllPlayCount, 0);
             EXPECT_EQ(+r.m_CrackState[0], 1);
             EXPECT_EQ(+r.m_RenWuState[0], 2);
         }},
        {"cells that are not clean numbers",
         std::string(kOlderSchema) + "INSERT INTO userinfo (userguid, arg3, arg4, arg9) VALUES (" + user + ", " +
             Quote(rt::Hex(std::string("12abc"))) + ", " + Quote(rt::Hex(std::string("abc"))) + ", " +
             Quote(rt::Hex(std::string(400, '9'))) + ");" +
             "INSERT INTO table1004 (guid, arg1) VALUES (" + Quote(E(701)) + ", 'ZZ!');",
         [](const Manage_PlayUserInfo& r) {
             // Reading stops at the first character that is no digit: "12abc" gives 12, and "abc"
             // gives 0.
             EXPECT_EQ(+r.m_Grade, 12);
             EXPECT_EQ(+r.m_Sex, 0);
             // The 400 nines become the largest 64-bit value, 0x7FFFFFFFFFFFFFFF, whose low 32
             // bits are all ones, which is -1 as a signed int.
             EXPECT_EQ(+r.m_NoteCard1, -1) << "an overlong number saturates, then its low 32 bits";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A table2001 left by the case before would make Start answer 0 and skip the migration.
        std::filesystem::remove(db_);
        rt::RunSql(db_, c.sql);
        Manage_PlayUserInfo record;
        ASSERT_EQ(Start(record), 1);
        c.check(record);
        EXPECT_EQ(Tables(), "table2001");
        EXPECT_EQ(StoredText(), rt::Hex(record));
        Manage_PlayUserInfo next;
        ASSERT_EQ(Start(next), 0) << "the second start finds table2001";
        ASSERT_EQ(next.MyFlushSqliteDataToThis(), 0);
        EXPECT_EQ(rt::Bytes(next), rt::Bytes(record));
    }
}

TEST_F(Migration, AnOlderTableThatWillNotDropStaysAndTheMigrationStands) {
    // table1005 is a view here, so its DROP TABLE fails for a reason other
    // than a missing table: the record is still migrated and saved, the view
    // stays, and saving works from then on.
    std::string sql = "CREATE TABLE userinfo (userguid, arg3); INSERT INTO userinfo VALUES (" +
                      Quote(rt::kUserGuid) + ", " + Quote(E(21)) + "); CREATE VIEW table1005 AS SELECT 1;";
    rt::RunSql(db_, sql);
    Manage_PlayUserInfo record;
    ASSERT_EQ(Start(record), 1);
    EXPECT_EQ(+record.m_Grade, 21);
    EXPECT_EQ(Tables(), "table1005,table2001");
    // The grade moves from 21 to 22 so that the next load can tell this later save from the one
    // the migration made.
    record.m_Grade = 22;
    EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);

    Manage_PlayUserInfo next;
    ASSERT_EQ(Start(next), 0) << "a file holding table2001 is not migrated again";
    ASSERT_EQ(next.MyFlushSqliteDataToThis(), 0);
    EXPECT_EQ(+next.m_Grade, 22);
}

// Checks that the migration is one whole step on disk: wherever the process dies, the file
// afterwards shows all the older tables or only table2001, and a further start ends with the same
// values either way.
TEST_F(Migration, AKilledMigrationLeavesTheOlderLayoutOrTheWholeNewOne) {
    std::string sql = std::string(kOlderSchema) + "INSERT INTO userinfo (userguid, arg3, arg5) VALUES (" +
                      Quote(rt::kUserGuid) + ", " + Quote(E(33)) + ", " + Quote(E(1234)) + ");";
    for (int i = 0; i < 24; ++i) sql += StateRow("table1004", kMissions[i], 1);
    // The older file is built once under another name and copied in for each round. copy_file
    // throws when its target exists, so db_ is removed before every copy.
    const std::string older = db_ + ".older";
    std::filesystem::remove(db_);
    rt::RunSql(older, sql);
    const std::string olderTables = "table1001,table1002,table1003,table1004,table1005,userinfo";

    // Time one whole migration, then kill children somewhere inside one.
    std::filesystem::copy_file(older, db_);
    const auto t0 = std::chrono::steady_clock::now();
    Manage_PlayUserInfo timed;
    ASSERT_EQ(Start(timed), 1);
    // At least 1000 microseconds, so that the waits below still differ when the migration is very
    // quick.
    const long span = std::max<long>(
        1000, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());

    int migrated = 0;
    for (int kill = 0; kill < 12; ++kill) {
        std::filesystem::remove(db_);
        // A journal left by the killed child belongs to the file just removed. SQLite could
        // otherwise roll it back into the fresh copy.
        std::filesystem::remove(db_ + "-journal");
        std::filesystem::copy_file(older, db_);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Manage_PlayUserInfo record;
            // _exit ends the child without running the exit handlers or flushing the output
            // buffers it shares in copy with the parent test process.
            _exit(Start(record) == 1 ? 0 : 3);
        }
        // With a span of 1000 the waits run 0, 125, 250 and so on to 1375 microseconds. A child
        // that has already finished stays a zombie until waitpid, so the signal cannot reach some
        // other process. The loop variable hides the function kill, hence the leading colons in
        // the call.
        usleep(static_cast<useconds_t>(span * kill / 8));  // from at once to after the end
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        // The next start finds either the older layout whole and migrates it,
        // or the migrated record; never a half of each. (A read-write look,
        // which rolls back what the killed child left, as any opener does.)
        rt::RunSql(db_, "SELECT count(*) FROM sqlite_master");
        const std::string tables = Tables();
        ASSERT_TRUE(tables == olderTables || tables == "table2001") << "kill " << kill << ": " << tables;
        if (tables == "table2001") ++migrated;
        Manage_PlayUserInfo record;
        const int created = Start(record);
        ASSERT_EQ(created, tables == "table2001" ? 0 : 1) << "kill " << kill;
        // A record that was just migrated already holds its values in memory; one found in
        // table2001 has to be loaded first.
        if (created == 0) ASSERT_EQ(record.MyFlushSqliteDataToThis(), 0);
        EXPECT_EQ(+record.m_Grade, 33) << "kill " << kill;
        EXPECT_EQ(record.Get_Score(), 1234) << "kill " << kill;
        EXPECT_EQ(+record.m_RenWuState[23], 1) << "kill " << kill;
        EXPECT_EQ(Tables(), "table2001");
    }
    // How many children get through depends on the machine's speed, so the number is reported with
    // the results and not asserted.
    RecordProperty("migrated_before_the_kill", migrated);
}

// For a key code the buffer receives the hex of the matching id. Codes 316 to 320 give 701 to 705,
// 321 to 331 give 751 to 761, 370 to 380 give 4010 to 4110 in tens, and chapter levels start at
// 411 with 20 codes to a chapter but only nine in use, so 419 is 2019, 420 is refused and 431 is
// 2021.
TEST(OlderCatalogue, KeysAndCodes) {
    Manage_PlayUserInfo record;
    char buffer[1024];
    struct Case {
        int code;
        long id;  // -1: refused
    };
    const Case cases[] = {{316, 701}, {320, 705}, {321, 751}, {331, 761}, {521, 2010}, {526, 2060}, {527, 4050},
                          {528, 4110}, {370, 4010}, {380, 4110}, {411, 2011}, {419, 2019}, {431, 2021},
                          {519, 2069}, {332, -1}, {381, -1}, {420, -1}, {430, -1}, {520, -1}, {529, -1},
                          {0, -1}, {101, -1}};
    for (const Case& c : cases) {
        // Filled with x so that the empty string expected for a refused code must have been
        // written by the call.
        std::memset(buffer, 'x', sizeof buffer);
        int answer = record.GetFlushDatatoSqlitedbSQL(buffer, c.code, 1000);
        if (c.id < 0) {
            EXPECT_EQ(answer, -1) << c.code;
            EXPECT_STREQ(buffer, "") << c.code;
        } else {
            EXPECT_EQ(answer, 0) << c.code;
            EXPECT_EQ(std::string(buffer), E(c.id)) << c.code;
        }
    }
    // Code 102 answers a plain SQL statement, not hex.
    ASSERT_EQ(record.GetFlushDatatoSqlitedbSQL(buffer, 102, 1000), 0);
    EXPECT_STREQ(buffer, "SELECT userguid FROM userinfo");
    EXPECT_EQ(record.private_Version1_0_0_GetFlushDatatoSqlitedbSQL(nullptr, 102), -1);
    EXPECT_STREQ((record.GetFlushDatatoSqlitedbSQL(buffer, 370, 1000), buffer), "34303130");

    ASSERT_EQ(record.EncrySingleData(100000, buffer), 0);
    EXPECT_STREQ(buffer, "313030303030");
    ASSERT_EQ(record.EncrySingleData(-5, buffer), 0);
    // The hex digits are upper case, and the minus sign is encoded like any other character: 2D
    // for the sign, 35 for the 5.
    EXPECT_STREQ(buffer, "2D35");
    EXPECT_EQ(record.EncrySingleData(1, nullptr), -1);
}

// The codes here name where a value is stored, not its key: missions 0 to 15 are 300 to 315, level
// states end at 350, and chapter levels start at 401 with 20 codes to a chapter, so 401 + 5 * 20 +
// 8 = 509 is the ninth level of chapter six.
TEST(OlderReader, StoresByCode) {
    struct Case {
        int code;
        long long value;
        int64_t (*read)(const Manage_PlayUserInfo&);
    };
    const Case cases[] = {
        {3, 8, [](const Manage_PlayUserInfo& r) -> int64_t { return r.m_Grade; }},
        {5, 250, [](const Manage_PlayUserInfo& r) -> int64_t { return r.Get_Score(); }},
        {8, 7, [](const Manage_PlayUserInfo& r) -> int64_t { return r.Get_CallRMB(); }},
        {12, 6000000000LL, [](const Manage_PlayUserInfo& r) -> int64_t { return r.m_lastChangedate; }},
        {14, 1, [](const Manage_PlayUserInfo& r) -> int64_t { return r.m_NoteCard1Used; }},
        {16, 0x100000005LL, [](const Manage_PlayUserInfo& r) -> int64_t { return r.m_DenRuDays; }},
        {22, -3, [](const Manage_PlayUserInfo& r) -> int64_t { return r.m_AllPlayCount; }},
        {35, 7000000000LL, [](const Manage_PlayUserInfo& r) -> int64_t { return r.m_DenRuStartDate; }},
        {36, 123, [](const Manage_PlayUserInfo& r) -> int64_t { return r.m_DenRuLastDate; }},
        {300, 2, [](const Manage_PlayUserInfo& r) -> int64_t { return r.m_RenWuState[0]; }},
        {315, 255, [](const Manage_PlayUserInfo& r) -> int64_t { return r.m_RenWuState[15]; }},
        {528, 1, [](const Manage_PlayUserInfo& r) -> int64_t { return r.m_RenWuState[23]; }},
        {350, 3, [](const Manage_PlayUserInfo& r) -> int64_t { return r.m_CrackState[10]; }},
        {401, 5, [](const Manage_PlayUserInfo& r) -> int64_t { return r.m_BreakToEnd[0].m_Level[0]; }},
        {509, 6, [](const Manage_PlayUserInfo& r) -> int64_t { return r.m_BreakToEnd[5].m_Level[8]; }},
    };
    // One entry for each case, in the same order. They differ from the input where the field is
    // narrower: 0x100000005 keeps its low 32 bits, 5, and 255 in a signed byte is -1.
    const int64_t wants[] = {8, 250, 7, 6000000000LL, 1, 5, -3, 7000000000LL, 123, 2, -1, 1, 3, 5, 6};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Manage_PlayUserInfo record;
        EXPECT_EQ(record.private_Version1_0_0_SetFlushDbDatatoClassSQL(E(cases[i].value).c_str(), cases[i].code), 0);
        EXPECT_EQ(cases[i].read(record), wants[i]) << cases[i].code;
    }
    // These lie just outside the accepted ranges or in the gaps between them. Code 316 is a key
    // code for the catalogue but no place to store, and a refusal must leave every byte as it was.
    for (int refused : {0, 1, 13, 23, 34, 37, 299, 316, 339, 351, 400, 410, 510, 520, 529}) {
        Manage_PlayUserInfo record;
        const std::vector<unsigned char> before = rt::Bytes(record);
        EXPECT_EQ(record.private_Version1_0_0_SetFlushDbDatatoClassSQL(E(1).c_str(), refused), -1) << refused;
        EXPECT_EQ(rt::Bytes(record), before) << refused;
    }
    Manage_PlayUserInfo record;
    EXPECT_EQ(record.private_Version1_0_0_SetFlushDbDatatoClassSQL(nullptr, 3), -1);
}

// Column names have to match exactly: arg1, arg13, arg03 and xarg3 are all passed over, and arg3
// with a null value stores nothing. The answer is 0 even for null arguments, because a non-zero
// answer from an sqlite3_exec callback would end the query.
TEST(OlderReader, UserInfoRowCallbackTakesOnlyItsColumns) {
    Manage_PlayUserInfo record;
    const std::vector<unsigned char> before = rt::Bytes(record);
    const std::string v = E(77);
    char* values[] = {const_cast<char*>(v.c_str()), const_cast<char*>(v.c_str()), const_cast<char*>(v.c_str()),
                      const_cast<char*>(v.c_str()), const_cast<char*>(v.c_str()), nullptr};
    char* names[] = {const_cast<char*>("arg1"), const_cast<char*>("arg13"), const_cast<char*>("arg03"),
                     const_cast<char*>("xarg3"), const_cast<char*>("userguid"), const_cast<char*>("arg3")};
    EXPECT_EQ(UserInfoRowCallback(&record, 6, values, names), 0);
    EXPECT_EQ(UserInfoRowCallback(&record, 6, nullptr, names), 0);
    EXPECT_EQ(UserInfoRowCallback(nullptr, 6, values, names), 0);
    EXPECT_EQ(rt::Bytes(record), before);
    char* grade[] = {const_cast<char*>("arg3")};
    EXPECT_EQ(UserInfoRowCallback(&record, 1, values, grade), 0);
    EXPECT_EQ(+record.m_Grade, 77);
}

}  // namespace
