// The record database: create, save, load, the load's repair and version
// caps, refusals of unusable files and stored texts, and the statement layer.
#include <cctype>
#include <climits>
#include <memory>

#include "record_test_support.h"

namespace {

// Writes a stored text for a key straight into the file, bound, as a fixture.
void PutStoredText(const std::string& path, const std::string& guid, const char* text) {
    // The key's row must already exist, because the statement below is an UPDATE. The ASSERT
    // macros return from the function on failure, which is why it returns void.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE table2001 SET md5=? WHERE guid=?", -1, &stmt, nullptr), SQLITE_OK);
    if (text != nullptr) {
        // The length -1 makes SQLite read up to the terminating NUL, and SQLITE_TRANSIENT makes it
        // take its own copy, so the caller's buffer need not outlive the call.
        sqlite3_bind_text(stmt, 1, text, -1, SQLITE_TRANSIENT);
    } else {
        // SQL null is a different stored value from an empty text, and the load tests use both.
        sqlite3_bind_null(stmt, 1);
    }
    sqlite3_bind_text(stmt, 2, guid.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    // An UPDATE that matches no row also ends in SQLITE_DONE; the change count is what proves that
    // the fixture really altered the row.
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Another connection holding the file in an exclusive transaction, so that
// every operation of the store finds it busy, until it goes away.
class ExclusiveHold {
public:
    // Opening the file takes no lock yet; BEGIN EXCLUSIVE takes it at once instead of at the first
    // write. A constructor cannot use the ASSERT macros, so the outcome goes into held_ and the
    // test has to check held() before it relies on the lock.
    explicit ExclusiveHold(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) == SQLITE_OK)
            held_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // The handle is closed even when the lock was not obtained, since sqlite3_open can hand back a
    // handle along with an error. Closing a null handle does nothing.
    ~ExclusiveHold() {
        if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    // A copy would own the same connection, and the second destructor would roll back and close it
    // again.
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;
    bool held() const { return held_; }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

// The fixture adds the first start and the row count to what the directory fixture provides. Its
// tests play several starts of the game by using a new Manage_PlayUserInfo object for each start
// against the same file.
class RecordStore : public rt::RecordDirTest {
protected:
    // Creates the database as a first start does and answers the saved record.
    void FirstStart(Manage_PlayUserInfo& record) {
        // The key has to be in the record before the database is created, because creation with an
        // empty key answers -1. An answer of 1 means a new table and row were made, 0 that the
        // table was there already, and -1 that nothing could be done.
        rt::StampIdentifiers(record);
        ASSERT_EQ(record.CreateMySqliteDataBase(), 1);
    }
    std::string RowCount() const { return rt::QueryText(db_, "SELECT count(*) FROM table2001"); }
};

TEST_F(RecordStore, FirstStartCreatesTheRowAndTheNextStartLoadsIt) {
    Manage_PlayUserInfo first;
    FirstStart(first);
    EXPECT_EQ(RowCount(), "1");
    EXPECT_EQ(rt::QueryText(db_, "SELECT guid FROM table2001"), rt::kUserGuid);
    EXPECT_EQ(rt::QueryText(db_, "SELECT version FROM table2001"), "2");
    // Creation already stores the complete record as hex, so no separate save is needed after a
    // first start.
    EXPECT_EQ(StoredText(), rt::Hex(first));
    EXPECT_TRUE(rt::FileIsFree(db_)) << "between operations the store holds no lock on the file";

    PinClock(rt::kT0 + 3600);  // later the same day: a new record has other times
    Manage_PlayUserInfo second;
    rt::StampIdentifiers(second);
    // Without this difference the byte comparison after the load would pass even if the load did
    // nothing.
    ASSERT_NE(rt::Bytes(second), rt::Bytes(first));
    EXPECT_EQ(second.CreateMySqliteDataBase(), 0);
    // Creation that answers 0 has only found the table; the stored record reaches the object in
    // this second call.
    EXPECT_EQ(second.MyFlushSqliteDataToThis(), 0);
    EXPECT_EQ(rt::Bytes(second), rt::Bytes(first));
    // The unary plus passes a plain integer value to the macro rather than a reference to the
    // member.
    EXPECT_EQ(+second.m_version, 153);
    EXPECT_EQ(RowCount(), "1");
}

TEST_F(RecordStore, ChangedRecordSavesAndLoadsWhole) {
    Manage_PlayUserInfo record;
    FirstStart(record);
    // The changes are spread over the record: counters with setters, plain fields, array elements,
    // a negative number and bytes with high values. A field that the save or the load left out
    // would show up in the comparison of all bytes at the end.
    record.Set_Score(123456);
    record.Set_AwardsTickets(9);
    record.m_AllPlayCount = 77;
    record.m_DenRuDays = 5;
    record.m_HighRoomWinCount = -3;
    record.m_CrackState[10] = 2;
    record.m_BreakToEnd[5].m_Level[9] = 42;
    record.m_LeagueFirst[6] = 0xFE;
    record.m_Reserved2 = 0x7F;
    ASSERT_EQ(record.MyFlushDatatoSqlite(), 0);
    EXPECT_EQ(StoredText(), rt::Hex(record));

    Manage_PlayUserInfo loaded;
    // Stamping gives this object the same key as the first, and that key selects the row to load.
    rt::StampIdentifiers(loaded);
    ASSERT_EQ(loaded.CreateMySqliteDataBase(), 0);
    ASSERT_EQ(loaded.MyFlushSqliteDataToThis(), 0);
    EXPECT_EQ(rt::Bytes(loaded), rt::Bytes(record));
}

TEST_F(RecordStore, SaveThatFindsNoRowInsertsIt) {
    Manage_PlayUserInfo record;
    FirstStart(record);
    // The row goes away after the store has seen it, so the next save's update matches nothing and
    // has to fall back to an insert. The table itself stays.
    rt::RunSql(db_, "DELETE FROM table2001");
    record.m_Grade = 31;
    EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
    EXPECT_EQ(RowCount(), "1");
    EXPECT_EQ(StoredText(), rt::Hex(record));
    EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
    EXPECT_EQ(RowCount(), "1") << "a second save updates, it does not insert again";
}

TEST_F(RecordStore, LoadWithoutStoredRecordKeepsDefaultsAndAllowsTheFirstSave) {
    Manage_PlayUserInfo record;
    FirstStart(record);
    // The four ways in which a row can hold no record. The text NULL in the last case is what the
    // catalogue's INSERT statement puts into md5 as a placeholder, so it must not be read as
    // record data.
    struct Case {
        const char* name;
        bool deleteRow;
        const char* text;  // null: SQL null
    };
    const Case cases[] = {{"no row", true, ""}, {"empty", false, ""}, {"sql null", false, nullptr},
                          {"placeholder", false, "NULL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a complete record back at the start of each turn, so that the case has something to
        // remove and PutStoredText finds a row to update.
        ASSERT_EQ(record.MyFlushDatatoSqlite(), 0);
        if (c.deleteRow) {
            rt::RunSql(db_, "DELETE FROM table2001");
        } else {
            PutStoredText(db_, rt::kUserGuid, c.text);
        }
        Manage_PlayUserInfo fresh;
        rt::StampIdentifiers(fresh);
        const std::vector<unsigned char> before = rt::Bytes(fresh);
        EXPECT_EQ(fresh.CreateMySqliteDataBase(), 0);
        // The load answers -1 but has established that nothing is stored. That is enough to permit
        // the save below, unlike a start that never loaded, which is refused in
        // SaveIsRefusedUntilTheFileIsKnown.
        EXPECT_EQ(fresh.MyFlushSqliteDataToThis(), -1);
        EXPECT_EQ(rt::Bytes(fresh), before);
        // Nothing was stored, so writing the defaults loses nothing.
        EXPECT_EQ(fresh.MyFlushDatatoSqlite(), 0);
        EXPECT_EQ(StoredText(), rt::Hex(fresh));
    }
}

// What a start makes of a stored text: hex read two digits a byte (lower
// case as upper case, any other character by the codec's digit rule), at most
// one record's worth over the defaults, the row's key kept.
std::vector<unsigned char> ReadOver(const Manage_PlayUserInfo& defaults, const std::string& text) {
    // Two digits make a byte, so anything past twice the record size is dropped before decoding.
    // substr accepts a shorter text and returns what there is.
    std::string digits = text.substr(0, 2 * kPlayerRecordSize);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, and plain char may be signed.
    for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    unsigned char data[kPlayerRecordSize] = {};
    // On the way in n is the room in data, on the way out the number of bytes decoded. A text of
    // 100 digits gives 50, so the copy below replaces the first 50 bytes and leaves the defaults
    // in the rest.
    int n = static_cast<int>(kPlayerRecordSize);
    DecryptionData(reinterpret_cast<const unsigned char*>(digits.data()), static_cast<int>(digits.size()), data, &n);
    Manage_PlayUserInfo want = defaults;
    std::memcpy(want.RecordBytes(), data, static_cast<std::size_t>(n));
    // The decoded bytes may carry another key. Putting the default one back mirrors the rule that
    // a record keeps the key of the row it was read from.
    std::memcpy(want.m_UserGUID, defaults.m_UserGUID, sizeof want.m_UserGUID);
    want.m_version = 153;
    return rt::Bytes(want);
}

TEST_F(RecordStore, StoredTextsAreReadAsFarAsTheyGoAndKeptWhenNotWhole) {
    Manage_PlayUserInfo record;
    FirstStart(record);
    record.Set_Score(4242);
    record.m_AllPlayCount = 19;
    record.m_Reserved2 = 0x7F;  // the last byte: an odd length loses its low digit
    ASSERT_EQ(record.MyFlushDatatoSqlite(), 0);
    const std::string good = rt::Hex(record);
    std::string lower = good;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string notHex = good;
    // Two digits a byte put byte 92 at digit 184. The length stays right, so this case differs
    // from a whole record by one character alone.
    notHex[2 * 92] = 'G';  // the first digit of the coins
    std::string otherKey = good;
    // Digits 8 to 15 are bytes 4 to 7 of the record. All digits stay valid, so the text still
    // counts as whole and the differing key is simply not taken over.
    otherKey.replace(8, 8, "41424344");  // stored bytes that name another key

    // kWhole expects the text to be accepted and left alone, kPart that some bytes are used and
    // the row is rewritten, kNothing that the defaults stand and the load answers -1.
    enum Load { kWhole, kPart, kNothing };
    struct Case {
        const char* name;
        std::string text;
        bool null;
        Load load;
    };
    // Whole means the exact form that a save writes. Lower case text decodes completely and a
    // longer text contains a full record, yet both count as parts, so their original is kept. The
    // 657 digits are 328 full bytes and half of another.
    const Case cases[] = {
        {"exact", good, false, kWhole},
        {"another key in the bytes", otherKey, false, kWhole},
        {"short: its 50 bytes", good.substr(0, 100), false, kPart},
        {"odd length", good.substr(0, 657), false, kPart},
        {"longer than a record", good + "00FF", false, kPart},
        {"lower case", lower, false, kPart},
        {"a character that is no hex digit", notHex, false, kPart},
        {"no hex digit at all", "not-hx: ?!", false, kNothing},
        {"empty", "", false, kNothing},
        {"sql null", "", true, kNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table of kept texts would otherwise still hold the previous turn's entry, and
        // KeptTexts would answer both.
        rt::RunSql(db_, "DROP TABLE IF EXISTS table2001_kept");
        PutStoredText(db_, rt::kUserGuid, c.null ? nullptr : c.text.c_str());
        // Stands for SQL null in the form in which the text queries report it, so the later
        // comparisons work for null and for text alike.
        const std::string original = c.null ? "<null>" : c.text;

        Manage_PlayUserInfo fresh;
        rt::StampIdentifiers(fresh);
        // Taken before the load runs: these are the bytes over which the stored ones are laid, and
        // the expected result when nothing is readable.
        const Manage_PlayUserInfo defaults = fresh;
        ASSERT_EQ(fresh.CreateMySqliteDataBase(), 0);
        EXPECT_EQ(fresh.MyFlushSqliteDataToThis(), c.load == kNothing ? -1 : 0);
        const std::vector<unsigned char> want = c.load == kNothing ? rt::Bytes(defaults) : ReadOver(defaults, c.text);
        EXPECT_EQ(rt::Bytes(fresh), want);
        EXPECT_EQ(rt::GuidText(fresh), rt::kUserGuid) << "saves go to the row the next start reads";
        EXPECT_TRUE(Manage_PlayUserInfo::SavesEnabled());

        const bool whole = c.load == kWhole;
        // A whole record needs no copy, and an empty text or null has nothing worth keeping. The
        // text without a hex digit is kept although not one byte of it could be used.
        const bool keptNothing = whole || c.text.empty();
        EXPECT_EQ(Manage_PlayUserInfo::RecordStartState(),
                  whole ? kRecordWhole : (c.load == kPart ? kRecordRecovered : kRecordReset));
        // Whatever was not one whole record is kept as it was stored, and the
        // row holds what was read.
        EXPECT_EQ(KeptTexts(), keptNothing ? "<error: no such table: table2001_kept>" : original);
        // Three outcomes: a whole text stays exactly as it was, an empty or null value is not
        // touched by the load, and anything else is replaced by the hex of the record now in
        // memory.
        EXPECT_EQ(StoredText(), whole ? c.text : (c.text.empty() ? original : rt::Hex(fresh)));

        fresh.Set_Score(31337);
        ASSERT_EQ(fresh.MyFlushDatatoSqlite(), 0) << "saving goes on";
        // A further start must find the repaired row whole. This shows that the recovery happens
        // once and is not repeated at later starts.
        Manage_PlayUserInfo next;
        rt::StampIdentifiers(next);
        ASSERT_EQ(next.CreateMySqliteDataBase(), 0);
        ASSERT_EQ(next.MyFlushSqliteDataToThis(), 0);
        EXPECT_EQ(next.Get_Score(), 31337);
        EXPECT_EQ(Manage_PlayUserInfo::RecordStartState(), kRecordWhole);
        EXPECT_EQ(RowCount(), "1");
    }
}

TEST_F(RecordStore, InitSaysWhatBecameOfTheStoredRecord) {
    // A directory without a database also answers kRecordWhole: a first start has lost nothing.
    ASSERT_EQ(ddzProject::Init(dir_.c_str()), kRecordWhole);
    ASSERT_EQ(ddzProject::manager_DataEntryTryGold(23), 0);
    // Taken after a successful save, so it is the exact text the whole case has to store again.
    const std::string saved = StoredText();
    struct Case {
        const char* name;
        std::string text;
        int answer;
    };
    const Case cases[] = {
        {"whole", saved, kRecordWhole},
        {"a shorter text", saved.substr(0, 300), kRecordRecovered},
        {"no hex", "?", kRecordReset},
        {"empty", "", kRecordReset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is changed while the manager is still initialised, and the next Init has to read
        // the file again instead of relying on the record in memory.
        PutStoredText(db_, rt::kUserGuid, c.text.c_str());
        EXPECT_EQ(ddzProject::Init(dir_.c_str()), c.answer);
        // This save turns a recovered or reset record into a stored whole one, which the following
        // Init then confirms.
        EXPECT_EQ(ddzProject::manager_DataEntryTryGold(1), 0) << "saving works";
        EXPECT_EQ(ddzProject::Init(dir_.c_str()), kRecordWhole) << "the next start finds a whole record";
    }
    ddzProject::UnInit();
}

TEST_F(RecordStore, KeptCopyHoldsTheStoredValueByteForByte) {
    Manage_PlayUserInfo record;
    FirstStart(record);
    // A value stored as a blob with a NUL inside, as no build of ours writes.
    rt::RunSql(db_, "UPDATE table2001 SET md5 = x'4142004344'");
    // The blob is the five bytes A, B, NUL, C, D. Read as a C string it ends after AB, which is
    // the single byte 0xAB, so the load recovers something; the kept copy has to go by the value's
    // length to hold all five.
    Manage_PlayUserInfo fresh;
    rt::StampIdentifiers(fresh);
    ASSERT_EQ(fresh.CreateMySqliteDataBase(), 0);
    EXPECT_EQ(fresh.MyFlushSqliteDataToThis(), 0);  // "AB" is one readable byte
    EXPECT_EQ(Manage_PlayUserInfo::RecordStartState(), kRecordRecovered);
    // typeof shows that the copy is still a blob and was not turned into text, and hex shows the
    // bytes behind the NUL.
    EXPECT_EQ(rt::QueryText(db_, "SELECT typeof(md5) || hex(md5) FROM table2001_kept"), "blob4142004344");
    EXPECT_EQ(rt::QueryText(db_, "SELECT guid FROM table2001_kept"), rt::kUserGuid);
    // The pinned clock makes the time of keeping predictable.
    EXPECT_EQ(rt::QueryText(db_, "SELECT kept_at FROM table2001_kept"), std::to_string(rt::kT0));
}

TEST_F(RecordStore, FileThatIsNotADatabaseIsKeptAsideAndANewOneMade) {
    // The text has 36 characters and doubles until it reaches at least 4096, which is after seven
    // rounds at 4608.
    std::string junk = "this file holds no database at all; ";
    while (junk.size() < 4096) junk += junk;
    {
        // The inner block closes the stream, so the junk is completely on disk before the store
        // opens the file.
        std::ofstream out(db_, std::ios::binary);
        out << junk;
    }
    Manage_PlayUserInfo record;
    rt::StampIdentifiers(record);
    // Answers 1 as for a first start, since the table and the row are made in a fresh file. The
    // start state is what tells the two situations apart.
    EXPECT_EQ(record.CreateMySqliteDataBase(), 1);
    EXPECT_EQ(Manage_PlayUserInfo::RecordStartState(), kRecordReset);
    // The name is built from the database path and the pinned time, so the test can compute it.
    const std::string kept = db_ + ".damaged-" + std::to_string(rt::kT0);
    EXPECT_EQ(rt::FileContents(kept), junk) << "the file is kept whole beside the new one";
    EXPECT_EQ(StoredText(), rt::Hex(record));
    record.Set_Score(5);
    EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
    EXPECT_EQ(StoredText(), rt::Hex(record)) << "the save lands in the new file";
    EXPECT_EQ(rt::FileContents(kept), junk);

    // A second damaged file the same second never replaces the first copy.
    {
        std::ofstream out(db_, std::ios::binary | std::ios::trunc);
        out << junk << "again";
    }
    Manage_PlayUserInfo again;
    rt::StampIdentifiers(again);
    EXPECT_EQ(again.CreateMySqliteDataBase(), 1);
    EXPECT_EQ(rt::FileContents(kept), junk);
    // The clock has not moved, so the plain name is taken and the second copy gets a numbered
    // suffix.
    EXPECT_EQ(rt::FileContents(kept + "-1"), junk + "again");
}

TEST_F(RecordStore, DatabaseTruncatedInsideItsTablePageIsKeptAndTheGameStarts) {
    Manage_PlayUserInfo record;
    FirstStart(record);
    record.Set_Score(6000);
    ASSERT_EQ(record.MyFlushDatatoSqlite(), 0);
    // Read after the save, so the cut below is made from a file that held a complete record with a
    // score of 6000.
    const std::string whole = rt::FileContents(db_);
    // The page size is asked from the file rather than assumed, because the cut has to fall inside
    // the second page.
    const std::size_t page = std::stoul(rt::QueryText(db_, "PRAGMA page_size"));
    ASSERT_GE(whole.size(), 2 * page);
    // Cut through the page that holds table2001's row.
    const std::string cut = whole.substr(0, page + page / 3);
    {
        std::ofstream out(db_, std::ios::binary | std::ios::trunc);
        out << cut;
    }
    EXPECT_EQ(ddzProject::Init(dir_.c_str()), kRecordReset) << "a new record, saving enabled";
    EXPECT_EQ(rt::FileContents(db_ + ".damaged-" + std::to_string(rt::kT0)), cut) << "the copy is kept";
    EXPECT_EQ(ddzProject::manager_DataEntryTryGold(5), 0) << "saves work";
    ddzProject::UnInit();
    EXPECT_EQ(ddzProject::Init(dir_.c_str()), kRecordWhole);
    UserInfo_st info{};
    ddzProject::manager_GetPlayerInfo(&info, 1);
    // A new record begins with 100000 and the entry above added 5. Had the old record been read,
    // the score would have been based on 6000.
    EXPECT_EQ(info.m_Score, 100005);
    ddzProject::UnInit();
}

TEST_F(RecordStore, TableWithoutTheRecordsColumnsIsKeptAsideAndANewOneMade) {
    // The table has the right name and a guid column but neither version nor md5, so no record can
    // be read from it or written to it.
    rt::RunSql(db_, "CREATE TABLE table2001 (guid, other); INSERT INTO table2001 VALUES ('x', 'y');");
    Manage_PlayUserInfo record;
    rt::StampIdentifiers(record);
    EXPECT_EQ(record.CreateMySqliteDataBase(), 1);
    EXPECT_EQ(Manage_PlayUserInfo::RecordStartState(), kRecordReset);
    // Here the file itself is a sound database, so the table is renamed inside it and the file
    // stays in place. The old row remains readable under the new name.
    const std::string kept = "table2001_damaged_" + std::to_string(rt::kT0);
    EXPECT_EQ(rt::QueryText(db_, "SELECT other FROM " + kept), "y");
    EXPECT_EQ(StoredText(), rt::Hex(record));
    EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
}

TEST_F(RecordStore, LockedDatabaseAnswersMinusOneAndKeepsTheRecord) {
    Manage_PlayUserInfo record;
    FirstStart(record);
    record.Set_Score(777);
    ASSERT_EQ(record.MyFlushDatatoSqlite(), 0);
    const std::string stored = StoredText();

    // Another connection holds the file exclusively: busy is not "no table".
    SetDbBusyTimeout(50);
    // Held through a pointer so that the lock can be released in the middle of the test while the
    // records live on. The short busy timeout set above keeps the refused calls from waiting long.
    auto lock = std::make_unique<ExclusiveHold>(db_);
    ASSERT_TRUE(lock->held());
    Manage_PlayUserInfo fresh;
    rt::StampIdentifiers(fresh);
    // An answer of 1 would mean that the store took the busy file for a new or damaged one and
    // replaced the player's record.
    EXPECT_EQ(fresh.CreateMySqliteDataBase(), -1);
    EXPECT_EQ(fresh.MyFlushSqliteDataToThis(), -1);
    EXPECT_EQ(fresh.MyFlushDatatoSqlite(), -1);
    record.Set_Score(778);
    // The counter is shared by all records, so the test compares with a value taken just before
    // the save instead of expecting a fixed number.
    const int failed = Manage_PlayUserInfo::FailedSaveCount();
    EXPECT_EQ(record.MyFlushDatatoSqlite(), -1) << "a save that cannot write says so";
    EXPECT_EQ(Manage_PlayUserInfo::FailedSaveCount(), failed + 1);
    lock.reset();

    EXPECT_EQ(StoredText(), stored);
    // The same object that was refused under the lock works afterwards, so a busy file leaves no
    // lasting refusal behind. It loads 777, the last score saved, not the 778 that could not be
    // written.
    EXPECT_EQ(fresh.CreateMySqliteDataBase(), 0);
    EXPECT_EQ(fresh.MyFlushSqliteDataToThis(), 0);
    EXPECT_EQ(fresh.Get_Score(), 777);
}

TEST_F(RecordStore, LockedNewFileCreatesNothing) {
    // Makes a real database file that lacks table2001. The store would normally create the table
    // here, and the lock has to stop it.
    rt::RunSql(db_, "CREATE TABLE other (x)");
    SetDbBusyTimeout(50);
    {
        ExclusiveHold lock(db_);
        ASSERT_TRUE(lock.held());
        Manage_PlayUserInfo record;
        rt::StampIdentifiers(record);
        EXPECT_EQ(record.CreateMySqliteDataBase(), -1);
        EXPECT_EQ(record.MyFlushDatatoSqlite(), -1);
    }
    // Queried after the inner block has released the lock; otherwise this query would find the
    // file busy as well.
    EXPECT_EQ(StoredText(), "<error: no such table: table2001>");
}

TEST_F(RecordStore, SaveIntoAVanishedTableFails) {
    Manage_PlayUserInfo record;
    FirstStart(record);
    rt::RunSql(db_, "DROP TABLE table2001");
    // A missing row is inserted again, but a missing table is not made anew by a save: creating
    // tables belongs to CreateMySqliteDataBase.
    EXPECT_EQ(record.MyFlushDatatoSqlite(), -1);
}

TEST_F(RecordStore, SaveIsRefusedUntilTheFileIsKnown) {
    Manage_PlayUserInfo record;
    FirstStart(record);
    Manage_PlayUserInfo other;
    rt::StampIdentifiers(other);
    // The answer 0 says that the table was there before, so a stored record may exist that this
    // object has not read. Saving now would overwrite it with defaults.
    ASSERT_EQ(other.CreateMySqliteDataBase(), 0);
    other.Set_Score(1);
    // Created-before table, nothing loaded yet: the stored record is unknown.
    EXPECT_EQ(other.MyFlushDatatoSqlite(), -1);
    EXPECT_EQ(StoredText(), rt::Hex(record));
    // A path elsewhere is unknown too.
    ASSERT_EQ(other.MyFlushSqliteDataToThis(), 0);
    // The permission to save belongs to the file that was loaded. Pointing the store at another
    // directory withdraws it, and returning to the first one restores it without a second load.
    ASSERT_EQ(SetTempFloder((dir_ + "/sub").c_str()), 0);
    EXPECT_EQ(other.MyFlushDatatoSqlite(), -1);
    ASSERT_EQ(SetTempFloder(dir_.c_str()), 0);
    EXPECT_EQ(other.MyFlushDatatoSqlite(), 0);
}

TEST_F(RecordStore, KeysAreBoundAndReadAtMostFortyBytes) {
    struct Case {
        const char* name;
        std::string key;
    };
    // The first key contains quotes and SQL text that must reach the database as a plain value.
    // The second fills the key field completely, so no NUL ends it.
    const Case cases[] = {
        {"quotes", "O'Brien\"); DROP TABLE table2001; --"},
        {"forty bytes without a NUL", std::string(40, 'K')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each key gets a file of its own; a table left from the previous turn would make creation
        // answer 0 and the row count 2.
        std::filesystem::remove(db_);
        Manage_PlayUserInfo record;
        // The device text is there to be noticed: a key read past its forty bytes would run on
        // into it and the stored guid would no longer equal the key.
        rt::StampIdentifiers(record, c.key.c_str(), "DEVICE-TEXT-AFTER-THE-KEY");
        ASSERT_EQ(record.CreateMySqliteDataBase(), 1);
        record.m_Grade = 5;
        ASSERT_EQ(record.MyFlushDatatoSqlite(), 0);
        EXPECT_EQ(rt::QueryText(db_, "SELECT guid FROM table2001"), c.key);
        EXPECT_EQ(RowCount(), "1");

        Manage_PlayUserInfo loaded;
        // The device text is left empty here, so the equality below also shows that it came from
        // the stored record.
        rt::StampIdentifiers(loaded, c.key.c_str(), "");
        ASSERT_EQ(loaded.CreateMySqliteDataBase(), 0);
        ASSERT_EQ(loaded.MyFlushSqliteDataToThis(), 0);
        EXPECT_EQ(rt::Bytes(loaded), rt::Bytes(record));

        char insert[1024];
        // The catalogue's INSERT puts the key into the text as it stands. The test compares this
        // text and does not run it.
        ASSERT_EQ(record.GetFlushDatatoSqlitedbSQL(insert, 20002, 2000), 0);
        EXPECT_EQ(std::string(insert),
                  "INSERT INTO table2001 (guid,version,md5) values(\"" + c.key + "\",\"2\",\"NULL\")");
    }
}

TEST_F(RecordStore, EmptyKeyIsRefused) {
    Manage_PlayUserInfo record;
    // The record was not stamped, so its key is empty. All three operations refuse it, since
    // without a key there is no row to address.
    EXPECT_EQ(record.CreateMySqliteDataBase(), -1);
    EXPECT_EQ(record.MyFlushSqliteDataToThis(), -1);
    EXPECT_EQ(record.MyFlushDatatoSqlite(), -1);
}

// One stored record and what the load should make of it. The first group of numbers is saved
// through the setters, the want group is read back through the getters.
struct VersionCase {
    const char* name;
    int32_t version;
    int32_t paid;  // m_ChongzhiRMB
    int coins, coupons, elite, call;
    int wantCoins, wantCoupons, wantElite, wantCall;
};

// Versions 1 to 149 are adjusted, while 150 and above, 0 and negative ones are left alone. In an
// adjusted record coins are cut to 200000 and coupons to 1000 unless something was paid; elite
// cards shrink and call credit becomes 0 even then. For elite cards 450 becomes 2, 199 becomes 1
// and 0 stays 0.
const VersionCase kVersionCases[] = {
    {"old unpaid: caps and elite cut", 100, 0, 500000, 5000, 450, 50, 200000, 1000, 2, 0},
    {"old paid: no caps, elite cut", 100, 5, 500000, 5000, 450, 50, 500000, 5000, 2, 0},
    {"old: small elite becomes one", 149, 0, 150000, 10, 199, 3, 150000, 10, 1, 0},
    {"old: no elite stays none", 1, 0, 150000, 10, 0, 3, 150000, 10, 0, 0},
    {"version 150 kept", 150, 0, 500000, 5000, 450, 50, 500000, 5000, 450, 50},
    {"version 152 kept", 152, 0, 500000, 5000, 450, 50, 500000, 5000, 450, 50},
    {"version 0 kept", 0, 0, 500000, 5000, 450, 50, 500000, 5000, 450, 50},
    {"negative version kept", -7, 0, 500000, 5000, 450, 50, 500000, 5000, 450, 50},
};

// Adds the case parameter to the same fixture, so the versions run against the same kind of
// database as the other tests.
class RecordVersions : public RecordStore, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(RecordVersions, LoadMigratesByStoredVersion) {
    const VersionCase& c = GetParam();
    Manage_PlayUserInfo stored;
    FirstStart(stored);
    // Set after creation, and the save stores it as it is; this is how a record of an older
    // version gets into the file.
    stored.m_version = c.version;
    stored.m_ChongzhiRMB = c.paid;
    stored.Set_Score(c.coins);
    stored.Set_Coupon(c.coupons);
    stored.Set_EliteCard(c.elite);
    stored.Set_CallRMB(c.call);
    stored.Set_AwardsTickets(4);
    ASSERT_EQ(stored.MyFlushDatatoSqlite(), 0);

    Manage_PlayUserInfo loaded;
    rt::StampIdentifiers(loaded);
    ASSERT_EQ(loaded.CreateMySqliteDataBase(), 0);
    ASSERT_EQ(loaded.MyFlushSqliteDataToThis(), 0);
    // The loaded record carries the current version whatever was stored, so after its next save
    // the adjustment does not apply to it again.
    EXPECT_EQ(+loaded.m_version, 153);
    EXPECT_EQ(loaded.Get_Score(), c.wantCoins);
    EXPECT_EQ(loaded.Get_Coupon(), c.wantCoupons);
    EXPECT_EQ(loaded.Get_EliteCard(), c.wantElite);
    EXPECT_EQ(loaded.Get_CallRMB(), c.wantCall);
    // Award tickets are in no rule of the adjustment and have to come through unchanged.
    EXPECT_EQ(loaded.Get_AwardsTickets(), 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordVersions, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so other characters are replaced: "old unpaid: caps" becomes
                             // "old_unpaid__caps". Two cases whose names become equal this way
                             // would clash.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST_F(RecordStore, CountersStoredWithoutTheMaskAreRepaired) {
    struct Case {
        const char* name;
        int32_t tickets, elite, score, coupon, call;  // raw stored values
        int wantTickets, wantElite, wantScore, wantCoupon, wantCall;
    };
    // The getters subtract the mask from the stored number, so a plain 220 that is not repaired
    // reads as 220 minus the mask; with a mask of 1000 that would be -780. The subtraction is done
    // unsigned so that it wraps instead of overflowing.
    const int unrepairedCall = static_cast<int>(220u - static_cast<uint32_t>(g_randMinData));
    // The repair adds the mask, which the getter then takes off again, so a plain 7 reads as 7. In
    // the last case the tickets already hold the mask, meaning zero tickets; adding it once more
    // makes them read as the mask itself.
    const Case cases[] = {
        {"all plain", 7, 3, 5000, 2, 219, 7, 3, 5000, 2, 219},
        {"call credit above 219 is left", 7, 3, 5000, 2, 220, 7, 3, 5000, 2, unrepairedCall},
        // Tickets stored properly masked still get the mask once more: the
        // repair treats all five alike once one of the two reads negative.
        {"elite alone triggers", g_randMinData, 3, 5000, 2, 0, g_randMinData, 3, 5000, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(db_);
        Manage_PlayUserInfo stored;
        FirstStart(stored);
        // The fields are written directly, because the setters would apply the mask and leave
        // nothing to repair.
        stored.m_AwardsTickets = c.tickets;
        stored.m_EliteCard = c.elite;
        stored.m_Score = c.score;
        stored.m_Coupon = c.coupon;
        stored.m_CallRMB = c.call;
        ASSERT_EQ(stored.MyFlushDatatoSqlite(), 0);

        Manage_PlayUserInfo loaded;
        rt::StampIdentifiers(loaded);
        ASSERT_EQ(loaded.CreateMySqliteDataBase(), 0);
        ASSERT_EQ(loaded.MyFlushSqliteDataToThis(), 0);
        EXPECT_EQ(loaded.Get_AwardsTickets(), c.wantTickets);
        EXPECT_EQ(loaded.Get_EliteCard(), c.wantElite);
        EXPECT_EQ(loaded.Get_Score(), c.wantScore);
        EXPECT_EQ(loaded.Get_Coupon(), c.wantCoupon);
        EXPECT_EQ(loaded.Get_CallRMB(), c.wantCall);
    }
}

TEST_F(RecordStore, CurrentCatalogue) {
    Manage_PlayUserInfo record;
    rt::StampIdentifiers(record);
    char buffer[1024];
    // A case gives the statement code, the layout number and the expected answer and text. For
    // 20004 the answer alone is compared.
    struct Case {
        int code;
        int layout;
        int answer;
        const char* text;  // null: not checked here
    };
    const Case cases[] = {
        {20001, 2000, 0, "CREATE TABLE table2001 (guid varchar(256),version varchar(64),md5 varchar(2048) )"},
        {20002, 2000, 0,
         "INSERT INTO table2001 (guid,version,md5) values(\"UUJURW2G-352F-6U00-N8W0-KO5NMZL96U99\",\"2\",\"NULL\")"},
        {20003, 2000, 0, "SELECT guid FROM table2001"},
        {20004, 2000, 0, nullptr},
        {20005, 2000, -1, ""},
        {1, 2000, -1, ""},
        {20001, 3000, -1, ""},
        {20001, 0, -1, ""},
    };
    for (const Case& c : cases) {
        // The buffer is filled with other characters first, so an empty text after a refused call
        // proves that the call itself cleared it.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(record.GetFlushDatatoSqlitedbSQL(buffer, c.code, c.layout), c.answer) << c.code;
        if (c.text != nullptr) {
            EXPECT_STREQ(buffer, c.text) << c.code;
        }
    }
    EXPECT_EQ(record.GetFlushDatatoSqlitedbSQL(nullptr, 20001, 2000), -1);
    EXPECT_EQ(record.private_Version2_0_0_SetFlushDbDatatoClassSQL(nullptr, 2000), -1);
    // The text is a valid record here, so the refusal can only come from the layout number.
    EXPECT_EQ(record.private_Version2_0_0_SetFlushDbDatatoClassSQL(rt::Hex(record).c_str(), 1000), -1);
}

// Works on a small table of its own to show that the statement functions take table, column and
// key from their arguments and do not depend on table2001.
class StatementLayer : public RecordStore {
protected:
    void SetUp() override {
        // The base set-up has to come first, as the table is created in the database file it
        // prepares.
        RecordStore::SetUp();
        rt::RunSql(db_,
                   "CREATE TABLE t (k, v, w);"
                   "INSERT INTO t VALUES ('a', 'first', NULL);"
                   "INSERT INTO t VALUES ('b', 'one', 'x');"
                   "INSERT INTO t VALUES ('b', 'two', 'y');");
    }
    // Not stamped with identifiers: the statement functions are given their key as an argument.
    Manage_PlayUserInfo record_;
};

TEST_F(StatementLayer, SingleValueQuery) {
    struct Case {
        const char* column;
        const char* key;
        const char* want;  // null: the query answers null
    };
    // An empty answer covers a null value, a missing row and an unknown column alike. The key b
    // has two rows, which makes the order of the inserts matter. The last key would match all rows
    // if it were pasted into the statement, but as a value it matches none.
    const Case cases[] = {
        {"v", "a", "first"},
        {"w", "a", ""},        // null value
        {"v", "b", "two"},     // the last row wins
        {"v", "zz", ""},       // no row
        {"nosuch", "a", ""},   // no such column among the row's
        {"v", "a' OR '1'='1", ""},
    };
    for (const Case& c : cases) {
        // A query that finds nothing must not answer the previous text.
        ASSERT_STREQ(record_.MyGetValueSQLExec("t", "v", "k", "a"), "first");
        const char* got = record_.MyGetValueSQLExec("t", c.column, "k", c.key);
        // Null is reserved for a query that could not be carried out, so finding nothing must give
        // an empty text instead.
        ASSERT_NE(got, nullptr) << c.column << " " << c.key;
        EXPECT_STREQ(got, c.want) << c.column << " " << c.key;
    }
    EXPECT_EQ(record_.MyGetValueSQLExec("missing", "v", "k", "a"), nullptr);
    // The shared value buffer is emptied on failure too, so code that reads it directly does not
    // see the earlier answer.
    EXPECT_STREQ(g_ddzmanager_value, "");
    // A table name cannot be bound like a value, so text that is more than a name has to be
    // refused.
    EXPECT_EQ(record_.MyGetValueSQLExec("t; DROP TABLE t", "v", "k", "a"), nullptr);
    EXPECT_EQ(record_.MyGetValueSQLExec("t", "v", "k", nullptr), nullptr);
}

TEST_F(StatementLayer, UpdateAndStatementAnswerTheirResults) {
    EXPECT_EQ(record_.MyUpdateSQLExec("t", "v", "it's", "k", "a"), 0);
    EXPECT_STREQ(record_.MyGetValueSQLExec("t", "v", "k", "a"), "it's");
    // An update that matches no row still counts as success, so the answer 0 does not prove that
    // anything was changed.
    EXPECT_EQ(record_.MyUpdateSQLExec("t", "v", "x", "k", "nobody"), 0);
    EXPECT_EQ(record_.MyUpdateSQLExec("missing", "v", "x", "k", "a"), -1);
    // Pasted into the statement, this column text would set two columns; it is refused as a name.
    EXPECT_EQ(record_.MyUpdateSQLExec("t", "v=1,w", "x", "k", "a"), -1);
    EXPECT_EQ(record_.MyExcSQLExec("DELETE FROM t WHERE k='b'"), 0);
    EXPECT_EQ(rt::QueryText(db_, "SELECT count(*) FROM t"), "1");
    // For a failed statement the test asks for some value other than 0 and fixes none. For a null
    // statement it expects exactly -1.
    EXPECT_NE(record_.MyExcSQLExec("DROP TABLE missing"), 0) << "a failed statement is reported";
    EXPECT_NE(record_.MyExcSQLExec("not sql"), 0);
    EXPECT_EQ(record_.MyExcSQLExec(nullptr), -1);
}

TEST_F(StatementLayer, OperationsKeepTheConnectionAsTheyFoundIt) {
    // The store's own connection stays open between operations, without a lock.
    EXPECT_STREQ(record_.MyGetValueSQLExec("t", "v", "k", "a"), "first");
    // The handle is remembered so that the test can tell a connection that stayed open from one
    // that was closed and opened again.
    sqlite3* kept = g_ddzmanager_db;
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(record_.MyUpdateSQLExec("t", "v", "z", "k", "a"), 0);
    EXPECT_EQ(g_ddzmanager_db, kept);
    EXPECT_TRUE(rt::FileIsFree(db_));
    // A failed operation closes it; the next one opens the file again.
    EXPECT_EQ(record_.MyGetValueSQLExec("missing", "v", "k", "a"), nullptr);
    EXPECT_EQ(g_ddzmanager_db, nullptr);
    EXPECT_STREQ(record_.MyGetValueSQLExec("t", "v", "k", "a"), "z");
    EXPECT_NE(g_ddzmanager_db, nullptr);
    // Between operations the store closes its own connection on request and sets the shared handle
    // back to null.
    CloseRecordConnection();
    EXPECT_EQ(g_ddzmanager_db, nullptr);

    // A connection opened by someone else is used and left open, even by an
    // operation that fails.
    ASSERT_EQ(_MySqlitedb_Open(&g_ddzmanager_db, g_ddzmanager_dbflename), 0);
    // The connection was opened outside the store's operations, so from here on the same calls
    // must neither close nor replace it. The failing query is the telling one: above, the same
    // failure closed the store's own connection.
    sqlite3* open = g_ddzmanager_db;
    EXPECT_STREQ(record_.MyGetValueSQLExec("t", "v", "k", "a"), "z");
    EXPECT_EQ(record_.MyUpdateSQLExec("t", "v", "y", "k", "a"), 0);
    EXPECT_EQ(record_.MyExcSQLExec("SELECT 1"), 0);
    EXPECT_EQ(record_.MyGetValueSQLExec("missing", "v", "k", "a"), nullptr);
    EXPECT_EQ(g_ddzmanager_db, open);
    CloseRecordConnection();
    EXPECT_EQ(g_ddzmanager_db, open) << "not the store's to close";
    EXPECT_EQ(_MySqlitedb_Close(&g_ddzmanager_db), 0);
    EXPECT_EQ(g_ddzmanager_db, nullptr);
    // Closing again with a null handle is accepted and answers 0, so callers need not check first.
    EXPECT_EQ(_MySqlitedb_Close(&g_ddzmanager_db), 0);
}

}  // namespace
