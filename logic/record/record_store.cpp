// The record database: table table2001 holds one row keyed by the user
// identifier, its md5 column the record's 329 bytes as 658 upper-case hex
// characters. Create, save and load, with the load's repair and version caps.
#include <sqlite3.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "cards/utils.h"
#include "record/db_connection.h"
#include "record/player_record.h"
#include "record/record_internal.h"

using namespace ddz_record;

namespace {

constexpr int kLayoutCurrent = 2000;
constexpr int kLayoutOlder = 1000;
constexpr std::size_t kRecordTextLength = 2 * kPlayerRecordSize;  // 658

constexpr const char* kCreateTable = "CREATE TABLE table2001 (guid varchar(256),version varchar(64),md5 varchar(2048) )";
constexpr const char* kSelectGuids = "SELECT guid FROM table2001";
constexpr const char* kOlderProbe = "SELECT userguid FROM userinfo";

int WrapAdd(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

constexpr const char* kProbeColumns = "SELECT guid,version,md5 FROM table2001 LIMIT 0";

// Inserts the record's row; the connection must be open.
bool InsertRow(const std::string& key, const char* md5) {
    return RunQuery(g_ddzmanager_db, "INSERT INTO table2001 (guid,version,md5) values(?,'2',?)", key.c_str(), md5,
                    nullptr, nullptr, true) == SQLITE_OK;
}

// Writes the record text into the key's row, inserting the row when none
// matches; the connection must be open.
bool WriteRow(const std::string& key, const char* md5) {
    if (RunQuery(g_ddzmanager_db, "UPDATE table2001 SET md5=? WHERE guid=?", md5, key.c_str(), nullptr, nullptr,
                 true) != SQLITE_OK) {
        return false;
    }
    return sqlite3_changes(g_ddzmanager_db) > 0 || InsertRow(key, md5);
}

// Exactly one record: 658 upper-case hex characters.
bool IsWholeRecordText(const char* text) {
    if (strnlen(text, kRecordTextLength + 1) != kRecordTextLength) return false;
    for (std::size_t i = 0; i < kRecordTextLength; ++i) {
        if (!IsUpperHex(text[i])) return false;
    }
    return true;
}

// The first row of a single-column result, as text.
int FirstValue(void* out, int count, char** values, char** /*names*/) {
    if (count > 0 && values != nullptr && values[0] != nullptr) *static_cast<std::string*>(out) = values[0];
    return 0;
}

// 0 the file passes SQLite's quick integrity check, 1 it fails it (or is no
// database at all), -1 it cannot be told now (busy, I/O).
int Integrity(sqlite3* db) {
    std::string answer;
    const int rc = RunQuery(db, "PRAGMA quick_check(1)", nullptr, nullptr, FirstValue, &answer);
    const int primary = rc & 0xFF;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return 1;
    if (rc != SQLITE_OK) return -1;
    return answer == "ok" ? 0 : 1;
}

// Moves a damaged database file (and any journal beside it) to
// "<path>.damaged-<time>", never over an earlier copy. True when moved.
bool KeepDamagedFile(const char* path) {
    std::error_code error;
    const std::string base = std::string(path) + ".damaged-" + std::to_string(MyGetCurrentTime());
    std::string target = base;
    for (int n = 1; std::filesystem::exists(target, error) && n < 100; ++n) target = base + "-" + std::to_string(n);
    if (std::filesystem::exists(target, error) || std::rename(path, target.c_str()) != 0) {
        WriteLog("damaged database could not be kept aside: %s", path);
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string from = std::string(path) + suffix;
        if (std::filesystem::exists(from, error)) std::rename(from.c_str(), (target + suffix).c_str());
    }
    WriteLog("damaged database kept aside as %s; a new one is made", target.c_str());
    return true;
}

}  // namespace

int Manage_PlayUserInfo::GetFlushDatatoSqlitedbSQL(char* buffer, int code, int layout) {
    if (layout == kLayoutCurrent) return private_Version2_0_0_GetFlushDatatoSqlitedbSQL(buffer, code);
    if (layout == kLayoutOlder) return private_Version1_0_0_GetFlushDatatoSqlitedbSQL(buffer, code);
    if (buffer != nullptr) std::memset(buffer, 0, kDbValueSize);
    return -1;
}

int Manage_PlayUserInfo::private_Version2_0_0_GetFlushDatatoSqlitedbSQL(char* buffer, int code) {
    if (buffer == nullptr) return -1;
    std::memset(buffer, 0, kDbValueSize);
    switch (code) {
        case 20001:
            std::snprintf(buffer, kDbValueSize, "%s", kCreateTable);
            return 0;
        case 20002:
            // The readable form of the row's insertion; the store itself binds
            // the identifier (InsertRow) instead of running this text.
            std::snprintf(buffer, kDbValueSize, "INSERT INTO table2001 (guid,version,md5) values(\"%s\",\"2\",\"NULL\")",
                          GuidText(m_UserGUID).c_str());
            return 0;
        case 20003:
            std::snprintf(buffer, kDbValueSize, "%s", kSelectGuids);
            return 0;
        case 20004: {
            int capacity = static_cast<int>(kDbValueSize) - 1;
            int rc = EncryptionData(RecordBytes(), static_cast<int>(kPlayerRecordSize),
                                    reinterpret_cast<unsigned char*>(buffer), &capacity);
            if (rc != 0 || capacity != static_cast<int>(kRecordTextLength)) {
                std::memset(buffer, 0, kDbValueSize);
                return -1;
            }
            buffer[kRecordTextLength] = '\0';
            return 0;
        }
        default:
            return -1;
    }
}

int Manage_PlayUserInfo::CreateMySqliteDataBase() { return private_Version2_0_0_CreateMySqliteDataBase(); }

int Manage_PlayUserInfo::MyFlushDatatoSqlite() {
    const int r = private_Version2_0_0_MyFlushDatatoSqlite();
    if (r != 0) {
        NoteFailedSave();
        WriteLog("record not saved (%d saves failed)", FailedSaveCount());
    } else {
        NoteWriteLanded();
    }
    return r;
}

int Manage_PlayUserInfo::MyFlushSqliteDataToThis() { return private_Version2_0_0_MyFlushSqliteDataToThis(); }

int Manage_PlayUserInfo::private_Version2_0_0_CreateMySqliteDataBase() {
    // Until this create (or a later load) has shown what the file holds, the
    // record in memory may not replace anything stored.
    ForbidSaves();
    ResetStartState();
    const std::string key = GuidText(m_UserGUID);
    if (key.empty()) return -1;

    std::optional<ConnectionScope> connection(std::in_place);
    if (!connection->ok()) {
        WriteLog("Faild(%d)  %s, %d\n", SQLITE_CANTOPEN, __FILE__, __LINE__);
        return -1;
    }
    bool keptAside = false;
    const int health = Integrity(g_ddzmanager_db);
    if (health < 0) return -1;  // busy or unreadable now: try again at the next start
    if (health > 0) {
        // Never move a file from under a connection someone else opened.
        if (!connection->owned()) return -1;
        connection.reset();
        if (!KeepDamagedFile(g_ddzmanager_dbflename)) return -1;
        keptAside = true;
        connection.emplace();
        if (!connection->ok()) return -1;
    }

    bool unusableTable = false;
    int probe = RunQuery(g_ddzmanager_db, kSelectGuids, nullptr, nullptr, nullptr, nullptr);
    if (probe == SQLITE_OK) {
        // The table is there; it is the record's only if it has the columns
        // every save writes, else no save could ever land in it.
        if (RunQuery(g_ddzmanager_db, kProbeColumns, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK) {
            connection->Keep();
            return 0;
        }
        unusableTable = true;
    } else if (LastErrorIsMissingColumn(g_ddzmanager_db)) {
        unusableTable = true;
    } else if (!LastErrorIsMissingTable(g_ddzmanager_db)) {
        // Busy, I/O or a file that is no database must not lead to defaults
        // being written.
        WriteLog("Faild(%d)  %s, %d\n", probe, __FILE__, __LINE__);
        return -1;
    }

    unsigned char before[kPlayerRecordSize];
    std::memcpy(before, RecordBytes(), kPlayerRecordSize);

    // The table, its row, the older layout's values, the saved record and the
    // drop of the older tables form one transaction: a crash leaves either the
    // file as it was or the finished new layout.
    bool done = false;
    {
        TransactionScope transaction;
        char text[kDbValueSize];
        bool older = false;
        bool keepOlder = false;
        bool ok = transaction.ok();
        // Another process may have made the table while this one waited for
        // the file: then there is nothing to create.
        if (ok && !unusableTable &&
            RunQuery(g_ddzmanager_db, kProbeColumns, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK) {
            if (keptAside) NoteStartState(kRecordReset);
            connection->Keep();
            return 0;
        }
        if (ok && unusableTable) {
            // A table2001 without the record's columns is kept under a name of
            // its own, for inspection, and a new one made beside it.
            const std::string rename =
                "ALTER TABLE table2001 RENAME TO table2001_damaged_" + std::to_string(MyGetCurrentTime());
            ok = MyExcSQLExec(rename.c_str()) == SQLITE_OK;
            if (ok) WriteLog("unusable table2001 kept aside: %s", rename.c_str());
        }
        ok = ok && MyExcSQLExec(kCreateTable) == SQLITE_OK && InsertRow(key, "NULL");
        if (ok) {
            // The older layout is there when its userinfo table is, with or
            // without its key column.
            int rc = RunQuery(g_ddzmanager_db, kOlderProbe, nullptr, nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK || LastErrorIsMissingColumn(g_ddzmanager_db)) {
                older = true;
            } else if (!LastErrorIsMissingTable(g_ddzmanager_db)) {
                ok = false;
            }
        }
        if (ok && older) {
            const int read = private_Version1_0_0_MyFlushSqliteDataToThis();
            ok = read >= 0;
            keepOlder = read == 1;  // something could not be read: leave it where it is
        }
        if (ok) {
            MinChangeVersion1ToVersion2();
            ok = private_Version2_0_0_GetFlushDatatoSqlitedbSQL(text, 20004) == 0 &&
                 MyUpdateSQLExec("table2001", "md5", text, "guid", key.c_str()) == 0 &&
                 sqlite3_changes(g_ddzmanager_db) > 0;
        }
        if (ok) {
            // Read the record back before anything older is dropped.
            const char* stored = MyGetValueSQLExec("table2001", "md5", "guid", key.c_str());
            ok = stored != nullptr && std::strcmp(stored, text) == 0;
        }
        // An older table that will not drop stays: the new record is saved,
        // and a file holding table2001 is never migrated again.
        if (ok && older && !keepOlder && private_Version1_0_0_DeleteAllTable() != 0) {
            WriteLog("an older table could not be dropped and stays in the file");
        }
        done = ok && transaction.Commit();
    }
    if (!done) {
        std::memcpy(RecordBytes(), before, kPlayerRecordSize);
        WriteLog("Faild(%d)  %s, %d\n", sqlite3_errcode(g_ddzmanager_db), __FILE__, __LINE__);
        return -1;
    }
    AllowSavesHere();
    NoteWriteLanded();
    if (keptAside || unusableTable) NoteStartState(kRecordReset);
    connection->Keep();
    return 1;
}

int Manage_PlayUserInfo::CheckRecordWritable() {
    bool landed = false;
    if (SavesAllowedHere()) {
        const std::string key = GuidText(m_UserGUID);
        char text[kDbValueSize];
        ConnectionScope connection;
        // SQLite opens a file it may not write read-only without a word.
        if (!key.empty() && connection.ok() && sqlite3_db_readonly(g_ddzmanager_db, "main") == 0 &&
            private_Version2_0_0_GetFlushDatatoSqlitedbSQL(text, 20004) == 0) {
            TransactionScope transaction;
            std::string row;
            bool ok = transaction.ok() && RunQuery(g_ddzmanager_db, "SELECT md5 FROM table2001 WHERE guid=?",
                                                   key.c_str(), nullptr, FirstValue, &row) == SQLITE_OK;
            if (ok && row.empty()) {
                // No row holds a record: nothing stored is replaced by this one.
                ok = WriteRow(key, text);
            } else if (ok) {
                // SQLite leaves a page alone when a value is written over
                // with itself, which would prove nothing: the row is changed
                // and put back, so that the page really goes through the
                // journal and the file.
                const std::string marked = row + "-";
                ok = RunQuery(g_ddzmanager_db, "UPDATE table2001 SET md5=? WHERE guid=?", marked.c_str(), key.c_str(),
                              nullptr, nullptr) == SQLITE_OK &&
                     RunQuery(g_ddzmanager_db, "UPDATE table2001 SET md5=? WHERE guid=?", row.c_str(), key.c_str(),
                              nullptr, nullptr) == SQLITE_OK;
            }
            landed = ok && transaction.Commit();
            if (landed) connection.Keep();
        }
    }
    if (landed) {
        NoteWriteLanded();
        return 0;
    }
    NoteWriteRefused();
    WriteLog("the record cannot be written at %s", g_ddzmanager_dbflename);
    return -1;
}

int Manage_PlayUserInfo::private_Version2_0_0_MyFlushDatatoSqlite() {
    if (!SavesAllowedHere()) {
        WriteLog("Faild(%d)  %s, %d\n", -1, __FILE__, __LINE__);
        return -1;
    }
    const std::string key = GuidText(m_UserGUID);
    char text[kDbValueSize];
    if (key.empty() || private_Version2_0_0_GetFlushDatatoSqlitedbSQL(text, 20004) != 0) return -1;

    ConnectionScope connection;
    if (!connection.ok()) {
        WriteLog("Faild(%d)  %s, %d\n", SQLITE_CANTOPEN, __FILE__, __LINE__);
        return -1;
    }
    // One transaction per save, so that a crash leaves the previous record or
    // this one, never a part of each.
    TransactionScope transaction;
    if (!transaction.ok() || !WriteRow(key, text) || !transaction.Commit()) return -1;
    connection.Keep();
    return 0;
}

int Manage_PlayUserInfo::private_Version2_0_0_MyFlushSqliteDataToThis() {
    const std::string key = GuidText(m_UserGUID);
    if (key.empty()) return -1;
    const char* value = MyGetValueSQLExec("table2001", "md5", "guid", key.c_str());
    if (value == nullptr) return -1;  // the database could not be read: keep what is stored safe
    if (value[0] == '\0' || std::strcmp(value, "NULL") == 0) {
        // No stored record: saving this one loses nothing.
        AllowSavesHere();
        NoteStartState(kRecordReset);
        return -1;
    }
    char text[kDbValueSize];
    std::snprintf(text, sizeof text, "%s", value);
    const bool whole = IsWholeRecordText(text);

    unsigned char before[kPlayerRecordSize];
    std::memcpy(before, RecordBytes(), kPlayerRecordSize);
    const bool loaded = private_Version2_0_0_SetFlushDbDatatoClassSQL(text, kLayoutCurrent) == 0;
    if (loaded) {
        // Later saves must land in the row the next start reads, whatever key
        // the stored bytes name.
        std::memcpy(m_UserGUID, before + offsetof(PlayerRecordData, m_UserGUID), sizeof m_UserGUID);
        WriteLog("m_version =%d", m_version);

        // Counters once stored without the mask read far below zero. Only a
        // record that the mask puts right is one of those: counters that stay
        // below zero with it are damage, and adding the mask again at every
        // start would move the coins each time. Asked again after the older
        // versions' changes, which may leave counters the next start would
        // otherwise repair, so that loading what this load saves changes
        // nothing.
        const auto repairUnmasked = [this] {
            const bool unmasked = Get_AwardsTickets() < 0 || Get_EliteCard() < 0;
            if (!unmasked || WrapAdd(Get_AwardsTickets(), g_randMinData) < 0 ||
                WrapAdd(Get_EliteCard(), g_randMinData) < 0) {
                return;
            }
            if (m_CallRMB <= 219) Set_CallRMB(WrapAdd(Get_CallRMB(), g_randMinData));
            Set_EliteCard(WrapAdd(Get_EliteCard(), g_randMinData));
            Set_Score(WrapAdd(Get_Score(), g_randMinData));
            Set_AwardsTickets(WrapAdd(Get_AwardsTickets(), g_randMinData));
            Set_Coupon(WrapAdd(Get_Coupon(), g_randMinData));
        };
        repairUnmasked();
        if (m_version >= 1 && m_version <= 149) {
            if (m_ChongzhiRMB < 1) MinChangeVersion1ToVersion2();
            MinChangeVersion149ToVersion150();
            repairUnmasked();
        }
        m_version = kPlayerRecordVersion;
    }
    if (whole) {
        AllowSavesHere();
        return 0;
    }
    // Not one whole record: the stored row is copied aside as it is, then
    // rewritten with what could be read (the defaults when nothing could), so
    // that the player's progress from now on is kept.
    if (KeepAndRewrite(key, loaded ? "not a whole record" : "no record in the text")) {
        AllowSavesHere();
        NoteStartState(loaded ? kRecordRecovered : kRecordReset);
    } else {
        WriteLog("Faild(%d)  %s, %d\n", -1, __FILE__, __LINE__);
    }
    return loaded ? 0 : -1;
}

bool Manage_PlayUserInfo::KeepAndRewrite(const std::string& key, const char* reason) {
    char text[kDbValueSize];
    if (private_Version2_0_0_GetFlushDatatoSqlitedbSQL(text, 20004) != 0) return false;
    ConnectionScope connection;
    if (!connection.ok()) return false;
    TransactionScope transaction;
    if (!transaction.ok() || !KeepStoredRows(key, reason) || !WriteRow(key, text) || !transaction.Commit()) return false;
    connection.Keep();
    return true;
}

int Manage_PlayUserInfo::private_Version2_0_0_SetFlushDbDatatoClassSQL(const char* text, int layout) {
    if (layout != kLayoutCurrent || text == nullptr) return -1;
    // Characters past one record's worth would only give bytes that are dropped.
    const std::size_t length = strnlen(text, kRecordTextLength);
    char digits[kRecordTextLength + 1] = {};
    bool anyHex = false;
    for (std::size_t i = 0; i < length; ++i) {
        // Lower-case hex is still hex: read as the upper-case digits it spells.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        anyHex = anyHex || IsUpperHex(c);
        digits[i] = c;
    }
    if (!anyHex) return -1;
    unsigned char data[kPlayerRecordSize] = {};
    int capacity = static_cast<int>(sizeof data);
    DecryptionData(reinterpret_cast<const unsigned char*>(digits), static_cast<int>(length), data, &capacity);
    if (capacity < 0 || capacity > static_cast<int>(kPlayerRecordSize)) return -1;
    std::memcpy(RecordBytes(), data, static_cast<std::size_t>(capacity));
    return 0;
}

int Manage_PlayUserInfo::MinChangeVersion1ToVersion2() {
    if (Get_Score() > 200000) Set_Score(200000);
    if (Get_Coupon() > 1000) Set_Coupon(1000);
    if (Get_CallRMB() > 9) Set_CallRMB(9);
    return 0;
}

int Manage_PlayUserInfo::MinChangeVersion149ToVersion150() {
    Set_CallRMB(0);
    if (Get_EliteCard() > 0) {
        int cards = Get_EliteCard() / 200;
        Set_EliteCard(cards < 2 ? 1 : cards);
    }
    return 0;
}
