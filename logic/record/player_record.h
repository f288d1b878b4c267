// The player record: everything the game keeps about the player between
// launches, in one packed block of 329 bytes that is at once the in-memory
// object and the stored form (saved verbatim as hexadecimal text), so every
// byte offset below is a file format and is checked at compile time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "the stored record is the little-endian image of the struct");

// Added to the five masked counters in memory and in the stored record. Never
// change it: a record saved under one mask reads wrong under another.
constexpr int32_t g_randMinData = 0x2A5C3E17;
static_assert(g_randMinData > 0, "the mask is a positive 32-bit value");

// The build variant. 7006 starts a new record with one elite card and one
// 3-day card counter.
#ifndef DDZ_VERSION_FOR_DDZ
#define DDZ_VERSION_FOR_DDZ 7002
#endif
constexpr int g_ddz_version_for_ddz = DDZ_VERSION_FOR_DDZ;

// Format version written into every record at load.
constexpr int32_t kPlayerRecordVersion = 153;
constexpr std::size_t kPlayerRecordSize = 329;
constexpr std::size_t kPlayerGuidSize = 40;

// What the start of this process found in the stored record
// (Manage_PlayUserInfo::RecordStartState).
// The stored record was loaded whole, or there was none and a new one was made.
constexpr int kRecordWhole = 0;
// The stored text was not a whole record (shorter, longer, or with characters
// other than upper-case hex digits): what it holds was read over the defaults
// and the original row was kept in table2001_kept before being rewritten.
constexpr int kRecordRecovered = 1;
// Nothing could be read (an empty text, none at all, no hex digit in it, or a
// database that failed its integrity check): a new record was started with
// saving enabled, and whatever was there was kept aside (the row in
// table2001_kept, a damaged file under the name "divivada.damaged-<time>").
constexpr int kRecordReset = 2;

#pragma pack(push, 1)

// One break-to-end chapter: a changed flag and ten level bytes (the tenth unused).
struct BreakToEndChapter {
    unsigned char m_Dirty;
    signed char m_Level[10];
};

// The 329 bytes of the record, field after field with no padding. Plain data
// only, so the record can be copied and stored as its raw bytes.
struct PlayerRecordData {
    int32_t m_version;                 // record format version
    char m_UserGUID[kPlayerGuidSize];  // row key, NUL-padded (need not end in NUL)
    char m_DeviceGUID[kPlayerGuidSize];
    int32_t m_Grade;                   // experience points
    int32_t m_Sex;
    int32_t m_Score;                   // coins, masked
    int32_t m_Coupon;                  // masked
    int32_t m_EliteCard;               // masked
    int32_t m_CallRMB;                 // masked
    int32_t m_AwardsTickets;           // masked
    int32_t m_NoteCard1;               // owned 1-day card counters
    int32_t m_NoteCard3;               // owned 3-day card counters
    int32_t m_GoldEye;
    int64_t m_lastChangedate;
    int32_t m_NoteCard1Used;           // 1-day card counter active today when > 0
    int32_t m_NoteCard3Used;           // days left on the 3-day card counter
    int32_t m_DenRuDays;               // login streak in days
    int32_t m_DenRuAward;              // streak reward waiting (1) or taken (0)
    int32_t m_LuckyCount;
    int32_t m_WinCount;                // today
    int32_t m_AllWinCount;
    int32_t m_PlayCount;               // today
    int32_t m_AllPlayCount;
    int64_t m_DenRuStartDate;          // start of the current login streak
    int64_t m_DenRuLastDate;           // last counted login day; daily-reset reference
    unsigned char m_CrackIndex[11];
    signed char m_HighRoomWinCount;
    unsigned char m_RenWuDirty;
    signed char m_RenWuState[24];      // mission states by id
    signed char m_RenWu706;
    signed char m_RenWu707;
    unsigned char m_CrackDirty;
    signed char m_CrackState[11];      // endgame levels 4010 .. 4110
    BreakToEndChapter m_BreakToEnd[6];
    int32_t m_ChongzhiRMB;
    int32_t m_ChongzhiRMB2;
    int32_t m_Reserved1;
    int32_t m_LeagueFlag;
    int32_t m_LuckyCallRMB;
    unsigned char m_LeagueFirst[7];
    unsigned char m_Reserved2;
};

#pragma pack(pop)

static_assert(std::is_standard_layout_v<PlayerRecordData>);
static_assert(std::is_trivially_copyable_v<PlayerRecordData>);
static_assert(alignof(PlayerRecordData) == 1);
static_assert(sizeof(BreakToEndChapter) == 11);
static_assert(sizeof(PlayerRecordData) == kPlayerRecordSize);
static_assert(offsetof(PlayerRecordData, m_version) == 0);
static_assert(offsetof(PlayerRecordData, m_UserGUID) == 4);
static_assert(offsetof(PlayerRecordData, m_DeviceGUID) == 44);
static_assert(offsetof(PlayerRecordData, m_Grade) == 84);
static_assert(offsetof(PlayerRecordData, m_Sex) == 88);
static_assert(offsetof(PlayerRecordData, m_Score) == 92);
static_assert(offsetof(PlayerRecordData, m_Coupon) == 96);
static_assert(offsetof(PlayerRecordData, m_EliteCard) == 100);
static_assert(offsetof(PlayerRecordData, m_CallRMB) == 104);
static_assert(offsetof(PlayerRecordData, m_AwardsTickets) == 108);
static_assert(offsetof(PlayerRecordData, m_NoteCard1) == 112);
static_assert(offsetof(PlayerRecordData, m_NoteCard3) == 116);
static_assert(offsetof(PlayerRecordData, m_GoldEye) == 120);
static_assert(offsetof(PlayerRecordData, m_lastChangedate) == 124);
static_assert(offsetof(PlayerRecordData, m_NoteCard1Used) == 132);
static_assert(offsetof(PlayerRecordData, m_NoteCard3Used) == 136);
static_assert(offsetof(PlayerRecordData, m_DenRuDays) == 140);
static_assert(offsetof(PlayerRecordData, m_DenRuAward) == 144);
static_assert(offsetof(PlayerRecordData, m_LuckyCount) == 148);
static_assert(offsetof(PlayerRecordData, m_WinCount) == 152);
static_assert(offsetof(PlayerRecordData, m_AllWinCount) == 156);
static_assert(offsetof(PlayerRecordData, m_PlayCount) == 160);
static_assert(offsetof(PlayerRecordData, m_AllPlayCount) == 164);
static_assert(offsetof(PlayerRecordData, m_DenRuStartDate) == 168);
static_assert(offsetof(PlayerRecordData, m_DenRuLastDate) == 176);
static_assert(offsetof(PlayerRecordData, m_CrackIndex) == 184);
static_assert(offsetof(PlayerRecordData, m_HighRoomWinCount) == 195);
static_assert(offsetof(PlayerRecordData, m_RenWuDirty) == 196);
static_assert(offsetof(PlayerRecordData, m_RenWuState) == 197);
static_assert(offsetof(PlayerRecordData, m_RenWu706) == 221);
static_assert(offsetof(PlayerRecordData, m_RenWu707) == 222);
static_assert(offsetof(PlayerRecordData, m_CrackDirty) == 223);
static_assert(offsetof(PlayerRecordData, m_CrackState) == 224);
static_assert(offsetof(PlayerRecordData, m_BreakToEnd) == 235);
static_assert(offsetof(PlayerRecordData, m_ChongzhiRMB) == 301);
static_assert(offsetof(PlayerRecordData, m_ChongzhiRMB2) == 305);
static_assert(offsetof(PlayerRecordData, m_Reserved1) == 309);
static_assert(offsetof(PlayerRecordData, m_LeagueFlag) == 313);
static_assert(offsetof(PlayerRecordData, m_LuckyCallRMB) == 317);
static_assert(offsetof(PlayerRecordData, m_LeagueFirst) == 321);
static_assert(offsetof(PlayerRecordData, m_Reserved2) == 328);

// The accessors of the five masked counters; they alone add or remove the mask.
// No virtual functions: the record is a base of the game object and its bytes
// are its stored form.
class Player_Manarger_DB_Base : public PlayerRecordData {
public:
    Player_Manarger_DB_Base() = default;

    int Get_Score() const;
    int Get_Coupon() const;
    int Get_EliteCard() const;
    int Get_CallRMB() const;
    int Get_AwardsTickets() const;

    // No range check: any value is stored as given, the mask wrapping in 32 bits.
    void Set_Score(int value);
    void Set_Coupon(int value);
    void Set_EliteCard(int value);
    void Set_CallRMB(int value);
    void Set_AwardsTickets(int value);

    // The record's 329 bytes, first byte first.
    unsigned char* RecordBytes() { return reinterpret_cast<unsigned char*>(static_cast<PlayerRecordData*>(this)); }
    const unsigned char* RecordBytes() const {
        return reinterpret_cast<const unsigned char*>(static_cast<const PlayerRecordData*>(this));
    }
};

// The player record with its SQLite store, its progress and daily state and the
// one-time migration of the older database layout. Every SQL operation uses the
// connection the store keeps open between operations, opening the database at
// g_ddzmanager_dbflename when there is none (or the one kept no longer holds
// the file at that path); an operation that fails closes it. Between
// operations the connection holds no transaction and no lock.
class Manage_PlayUserInfo : public Player_Manarger_DB_Base {
public:
    // All bytes zero, then the defaults of a new record. The identifiers stay
    // empty; the session writes them.
    Manage_PlayUserInfo();
    ~Manage_PlayUserInfo() = default;

    // Writes every default of a new record; leaves the identifiers and the bytes
    // without a default as they are. Answers 0.
    int ResetAllDataForCreateDBase();

    // ---- Store ---------------------------------------------------------------

    // 1 table created (and the record saved, migrating an older layout first),
    // 0 the table was already there, -1 the database cannot be used now
    // (busy past the timeout, unreadable or unwritable: nothing created, read
    // or written). A file that fails the integrity check, or is no database,
    // is moved aside whole ("divivada.damaged-<time>") and a new one made (1).
    int CreateMySqliteDataBase();
    // Saves the record: 0 saved (the row is inserted when missing), -1 refused or
    // failed (nothing changed on disk; counted in FailedSaveCount). Refused
    // until this process has either created the table or loaded, or found no
    // stored record at, the current path, so that defaults never replace a
    // stored record.
    int MyFlushDatatoSqlite();
    // Loads the stored record over this one: 0 loaded (whole, or the part a
    // shorter, longer or not upper-case text holds, over the defaults), -1
    // nothing loaded (no row, an empty text or one without a hex digit, or the
    // database could not be read). A text that is not exactly one record is
    // kept in table2001_kept and the row rewritten with what was loaded (or
    // with the defaults when nothing could be read), so saving goes on; only
    // when the database cannot be read or the copy cannot be made do saves
    // stay refused. The row's key is kept as this record's m_UserGUID.
    int MyFlushSqliteDataToThis();
    // kRecordWhole, kRecordRecovered or kRecordReset: what the last create and
    // load of this process found.
    static int RecordStartState();
    // Whether saves may write at the current path (see MyFlushDatatoSqlite).
    static bool SavesEnabled();
    // Saves that answered -1 in this process.
    static int FailedSaveCount();
    // Whether saving works now: saves may write at the current path and the
    // last write of the record (a save, the create's or the write check's)
    // reached the file. A failed save turns it off, the next one that lands
    // turns it on again.
    static bool SavingWorks();
    // The start's write check once the stored record is known: changes the
    // stored row and puts its text back (or saves this record when no row
    // holds one) in one committed transaction, so that a database that was opened
    // read-only, or whose folder is read-only or full, is told at once
    // instead of at the first lost round. 0 the write landed; -1 it did not,
    // or saves are refused here (SavingWorks is then false; the stored row is
    // unchanged either way).
    int CheckRecordWritable();
    int MinChangeVersion1ToVersion2();
    int MinChangeVersion149ToVersion150();

    // Statement catalogues into a caller's 1,024-byte buffer (cleared first):
    // layout 2000 the current one, 1000 the older one; -1 for anything else.
    int GetFlushDatatoSqlitedbSQL(char* buffer, int code, int layout);
    int private_Version2_0_0_GetFlushDatatoSqlitedbSQL(char* buffer, int code);
    int private_Version2_0_0_CreateMySqliteDataBase();
    int private_Version2_0_0_MyFlushDatatoSqlite();
    int private_Version2_0_0_MyFlushSqliteDataToThis();
    // Decodes a stored text over the record with the hex codec: its first
    // bytes, at most 329, over the record from offset 0. 0 done, -1 wrong
    // layout, null text, or a text without any hex digit (the record unchanged).
    int private_Version2_0_0_SetFlushDbDatatoClassSQL(const char* text, int layout);

    // ---- Statements ------------------------------------------------------------

    // Runs one fixed statement: SQLite's result code (0 done), -1 when the
    // database could not be opened.
    int MyExcSQLExec(const char* sql);
    // UPDATE table SET column=value WHERE keyColumn=key, the values bound: 0 the
    // statement ran (sqlite3_changes tells whether a row matched), -1 not run or
    // failed. Table and column names must be plain identifiers.
    int MyUpdateSQLExec(const char* table, const char* column, const char* value, const char* keyColumn,
                        const char* key);
    // The named column of the last row whose keyColumn equals key, in the
    // process-wide value buffer: an empty text for no row or a null value; null
    // when the database cannot be opened or the statement fails.
    char* MyGetValueSQLExec(const char* table, const char* column, const char* keyColumn, const char* key);

    // ---- Older layout ----------------------------------------------------------

    int private_Version1_0_0_GetFlushDatatoSqlitedbSQL(char* buffer, int code);
    int private_Version1_0_0_SetFlushDbDatatoClassSQL(const char* text, int code);
    // Number to the older layout's encoding: the hex of its decimal text.
    int EncrySingleData(long value, char* out);
    // Reads the older tables into the record, each value by its own lookup: a
    // lookup that fails leaves its field as it was. 0 every lookup ran (or
    // found its table or column missing), 1 some lookup failed otherwise (the
    // caller then keeps the older tables), -1 the database could not be opened.
    int private_Version1_0_0_MyFlushSqliteDataToThis();
    // Drops the six older tables: 0 when each was dropped or already missing,
    // -1 when one stayed (the others are still dropped).
    int private_Version1_0_0_DeleteAllTable();

    // ---- Progress and daily state ----------------------------------------------

    int SetOpenAndClosePlayMode(int id, int flag);
    int GetOpenAndClosePlayMode(int id);
    int GetBreakToEndPlayWinCount(int id);
    int GetBreakToEndPlayMustWinCountWillBreak(int id);
    // Stores the state (an unknown id stores nothing) and saves the record:
    // the save's answer, 0 or -1 (the state stays in memory either way).
    int SetRenWuIsFinsh(int id, signed char state);
    int GetRenWuIsFinsh(int id);
    int CheckResetDayRenWu();
    int UpdateDenRuInfo();

private:
    signed char* RenWuByte(int id);
    // Copies the key's stored row into table2001_kept and writes this record
    // into it, in one transaction. True when both are done.
    bool KeepAndRewrite(const std::string& key, const char* reason);
};

static_assert(std::is_standard_layout_v<Manage_PlayUserInfo>);
static_assert(sizeof(Manage_PlayUserInfo) == kPlayerRecordSize);
