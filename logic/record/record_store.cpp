// The record database: table table2001 holds one row keyed by the user
// identifier, its md5 column the record's 329 bytes as 658 upper-case hex
// characters. Create, save and load, with the load's repair and version caps.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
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

// Inserts the record's row; the connection must be open.
bool InsertRow(const std::string& key, const char* md5) {
    return RunQuery(g_ddzmanager_db, "INSERT INTO table2001 (guid,version,md5) values(?,'2',?)", key.c_str(), md5,
                    nullptr, nullptr) == SQLITE_OK;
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

int Manage_PlayUserInfo::MyFlushDatatoSqlite() { return private_Version2_0_0_MyFlushDatatoSqlite(); }

int Manage_PlayUserInfo::MyFlushSqliteDataToThis() { return private_Version2_0_0_MyFlushSqliteDataToThis(); }

int Manage_PlayUserInfo::private_Version2_0_0_CreateMySqliteDataBase() {
    // Until this create (or a later load) has shown what the file holds, the
    // record in memory may not replace anything stored.
    ForbidSaves();
    const std::string key = GuidText(m_UserGUID);
    if (key.empty()) return -1;

    ConnectionScope connection;
    if (!connection.ok()) {
        WriteLog("Faild(%d)  %s, %d\n", SQLITE_CANTOPEN, __FILE__, __LINE__);
        return -1;
    }
    int probe = RunQuery(g_ddzmanager_db, kSelectGuids, nullptr, nullptr, nullptr, nullptr);
    if (probe == SQLITE_OK) return 0;
    // Only a missing table means a new database; busy, I/O or a file that is
    // no database must not lead to defaults being written.
    if (!LastErrorIsMissingTable(g_ddzmanager_db)) {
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
        bool ok = transaction.ok() && MyExcSQLExec(kCreateTable) == SQLITE_OK && InsertRow(key, "NULL");
        if (ok) {
            int rc = RunQuery(g_ddzmanager_db, kOlderProbe, nullptr, nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) {
                older = true;
            } else if (!LastErrorIsMissingTableOrColumn(g_ddzmanager_db)) {
                ok = false;
            }
        }
        if (ok && older) ok = private_Version1_0_0_MyFlushSqliteDataToThis() == 0;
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
        if (ok && older) ok = private_Version1_0_0_DeleteAllTable() == 0;
        done = ok && transaction.Commit();
    }
    if (!done) {
        std::memcpy(RecordBytes(), before, kPlayerRecordSize);
        WriteLog("Faild(%d)  %s, %d\n", sqlite3_errcode(g_ddzmanager_db), __FILE__, __LINE__);
        return -1;
    }
    AllowSavesHere();
    return 1;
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
    if (!transaction.ok()) return -1;
    if (MyUpdateSQLExec("table2001", "md5", text, "guid", key.c_str()) != 0) return -1;
    if (sqlite3_changes(g_ddzmanager_db) == 0 && !InsertRow(key, text)) return -1;
    return transaction.Commit() ? 0 : -1;
}

int Manage_PlayUserInfo::private_Version2_0_0_MyFlushSqliteDataToThis() {
    const std::string key = GuidText(m_UserGUID);
    if (key.empty()) return -1;
    const char* value = MyGetValueSQLExec("table2001", "md5", "guid", key.c_str());
    if (value == nullptr) return -1;  // the database could not be read: keep what is stored safe
    if (value[0] == '\0' || std::strcmp(value, "NULL") == 0) {
        // No stored record: saving this one loses nothing.
        AllowSavesHere();
        return -1;
    }
    char text[kDbValueSize];
    std::snprintf(text, sizeof text, "%s", value);
    if (private_Version2_0_0_SetFlushDbDatatoClassSQL(text, kLayoutCurrent) != 0) {
        // A stored text that is not a whole record: leave it for inspection
        // and refuse to write over it.
        WriteLog("Faild(%d)  %s, %d\n", -1, __FILE__, __LINE__);
        return -1;
    }
    WriteLog("m_version =%d", m_version);

    // Counters once stored without the mask read far below zero.
    if (Get_AwardsTickets() < 0 || Get_EliteCard() < 0) {
        if (m_CallRMB <= 219) Set_CallRMB(WrapAdd(Get_CallRMB(), g_randMinData));
        Set_EliteCard(WrapAdd(Get_EliteCard(), g_randMinData));
        Set_Score(WrapAdd(Get_Score(), g_randMinData));
        Set_AwardsTickets(WrapAdd(Get_AwardsTickets(), g_randMinData));
        Set_Coupon(WrapAdd(Get_Coupon(), g_randMinData));
    }
    if (m_version >= 1 && m_version <= 149) {
        if (m_ChongzhiRMB < 1) MinChangeVersion1ToVersion2();
        MinChangeVersion149ToVersion150();
    }
    m_version = kPlayerRecordVersion;
    AllowSavesHere();
    return 0;
}

int Manage_PlayUserInfo::private_Version2_0_0_SetFlushDbDatatoClassSQL(const char* text, int layout) {
    if (layout != kLayoutCurrent || text == nullptr) return -1;
    // Only a whole record is taken: exactly 658 upper-case hex characters.
    std::size_t length = strnlen(text, kRecordTextLength + 1);
    if (length != kRecordTextLength) return -1;
    for (std::size_t i = 0; i < length; ++i) {
        if (!IsUpperHex(text[i])) return -1;
    }
    unsigned char data[kDbValueSize] = {};
    int capacity = static_cast<int>(sizeof data);
    DecryptionData(reinterpret_cast<const unsigned char*>(text), static_cast<int>(length), data, &capacity);
    if (capacity != static_cast<int>(kPlayerRecordSize)) return -1;
    std::memcpy(RecordBytes(), data, kPlayerRecordSize);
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
