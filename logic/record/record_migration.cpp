// The older database layout: six tables (userinfo, table1001 .. table1005)
// holding every value as a separate cell, each number as the hex of its
// decimal text. Read once into a fresh record, then dropped.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cards/utils.h"
#include "record/db_connection.h"
#include "record/player_record.h"
#include "record/record_internal.h"

using namespace ddz_record;

namespace {

// Missions 701 .. 705 and 751 .. 761, then the eight further ones, in the
// order of m_RenWuState.
constexpr int kDailyAndLastingMissions[16] = {701, 702, 703, 704, 705, 751, 752, 753,
                                              754, 755, 756, 757, 758, 759, 760, 761};
// The order is part of the mapping: entry i belongs to code 521 + i and to m_RenWuState[16 + i],
// so reordering would load states into the wrong missions.
constexpr int kFurtherMissions[8] = {2010, 2020, 2030, 2040, 2050, 2060, 4050, 4110};

constexpr const char* kOlderTables[6] = {"userinfo", "table1001", "table1002", "table1003", "table1004", "table1005"};

// The id whose encoded key a catalogue code names, -1 for none.
long OlderKeyId(int code) {
    // Codes 316 to 331 index the table directly: 316 gives 701 and 321 gives 751.
    if (code >= 316 && code <= 331) return kDailyAndLastingMissions[code - 316];
    if (code >= 521 && code <= 528) return kFurtherMissions[code - 521];
    if (code >= 370 && code <= 380) return 4010 + 10 * (code - 370);
    // Chapters lie 20 codes apart and use the first nine of each block. Code 433 is 22 past the
    // start, so chapter 2, level 2, id 2023; the last one, 519, gives 2069. Remainders 9 to 19
    // name nothing and fall through to -1.
    if (code >= 411 && code <= 519) {
        int chapter = (code - 411) / 20 + 1;
        int level = (code - 411) % 20;
        if (level <= 8) return 2001 + 10 * chapter + level;
    }
    return -1;
}

// A 32-bit field takes the low 32 bits of the number, a state byte the low 8.
int32_t Low32(long long value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }
// Keeps only the low byte and reads it as signed: 300 becomes 44 and 255 becomes -1.
signed char Low8(long long value) { return static_cast<signed char>(static_cast<uint8_t>(static_cast<uint64_t>(value))); }

// Decodes an older cell into `out` (kDbValueSize bytes), always leaving a NUL.
void DecodeOlderCell(const char* text, char* out) {
    std::memset(out, 0, kDbValueSize);
    // One byte is held back from the codec so that the final NUL always has room.
    int capacity = static_cast<int>(kDbValueSize) - 1;
    // Two hex digits make one byte, so at most 2,046 characters can fit in the 1,023 usable bytes;
    // a longer cell is cut there.
    std::size_t length = strnlen(text, 2 * (kDbValueSize - 1));
    DecryptionData(reinterpret_cast<const unsigned char*>(text), static_cast<int>(length),
                   reinterpret_cast<unsigned char*>(out), &capacity);
    out[kDbValueSize - 1] = '\0';
}

// The leading decimal integer under atol's rule, saturating instead of
// overflowing on absurdly long digit runs.
long long LeadingInteger(const char* text) { return std::strtoll(text, nullptr, 10); }

}  // namespace

// Fills the buffer with either the statement that lists the user keys (code 102) or the encoded
// row key of a mission or level. Code 316 means id 701, whose key is the text "373031". The buffer
// must hold kDbValueSize bytes; with an unknown code it is left empty and the answer is -1.
int Manage_PlayUserInfo::private_Version1_0_0_GetFlushDatatoSqlitedbSQL(char* buffer, int code) {
    if (buffer == nullptr) return -1;
    std::memset(buffer, 0, kDbValueSize);
    if (code == 102) {
        std::strcpy(buffer, "SELECT userguid FROM userinfo");
        return 0;
    }
    long id = OlderKeyId(code);
    if (id < 0) return -1;
    if (EncrySingleData(id, buffer) != 0) {
        std::memset(buffer, 0, kDbValueSize);
        return -1;
    }
    return 0;
}

// `out` must have kDbValueSize bytes, because that size is assumed and not passed in. On failure
// it holds an empty text.
int Manage_PlayUserInfo::EncrySingleData(long value, char* out) {
    if (out == nullptr) return -1;
    char decimal[32] = {};
    Myltoa(value, decimal, 10);
    // Goes in as the room available and comes back as the length written. It is range-checked
    // below because it then becomes the index of the terminating NUL.
    int capacity = static_cast<int>(kDbValueSize) - 1;
    if (EncryptionData(reinterpret_cast<const unsigned char*>(decimal), static_cast<int>(std::strlen(decimal)),
                       reinterpret_cast<unsigned char*>(out), &capacity) != 0 ||
        capacity < 0 || capacity > static_cast<int>(kDbValueSize) - 1) {
        out[0] = '\0';
        return -1;
    }
    out[capacity] = '\0';
    return 0;
}

// Decodes one cell and stores it in the field the code names. These are target codes, a different
// numbering from the key codes of OlderKeyId except for 521 to 528, which serve as both. Codes
// without a target, such as 13 or 23 to 34, answer -1 and leave the record unchanged.
int Manage_PlayUserInfo::private_Version1_0_0_SetFlushDbDatatoClassSQL(const char* text, int code) {
    if (text == nullptr) return -1;
    // Find the target before touching anything, so a bad code stores nothing.
    // Targets are byte offsets: the fields are packed.
    enum class Kind { Device, Int32, Int64, Byte, Masked };
    // A plain 32-bit field is the default kind, so those cases set only an offset.
    Kind kind = Kind::Int32;
    std::size_t offset = 0;
    void (Player_Manarger_DB_Base::*maskedSetter)(int) = nullptr;
    switch (code) {
        case 2: kind = Kind::Device; break;
        case 3: offset = offsetof(PlayerRecordData, m_Grade); break;
        case 4: offset = offsetof(PlayerRecordData, m_Sex); break;
        // Masked counters are reached through their setter instead of an offset; writing the
        // decoded number straight into the bytes would leave out the mask.
        case 5: kind = Kind::Masked; maskedSetter = &Player_Manarger_DB_Base::Set_Score; break;
        case 6: kind = Kind::Masked; maskedSetter = &Player_Manarger_DB_Base::Set_Coupon; break;
        case 7: kind = Kind::Masked; maskedSetter = &Player_Manarger_DB_Base::Set_EliteCard; break;
        case 8: kind = Kind::Masked; maskedSetter = &Player_Manarger_DB_Base::Set_CallRMB; break;
        case 9: offset = offsetof(PlayerRecordData, m_NoteCard1); break;
        case 10: offset = offsetof(PlayerRecordData, m_NoteCard3); break;
        case 11: offset = offsetof(PlayerRecordData, m_GoldEye); break;
        case 12: kind = Kind::Int64; offset = offsetof(PlayerRecordData, m_lastChangedate); break;
        case 14: offset = offsetof(PlayerRecordData, m_NoteCard1Used); break;
        case 15: offset = offsetof(PlayerRecordData, m_NoteCard3Used); break;
        case 16: offset = offsetof(PlayerRecordData, m_DenRuDays); break;
        case 17: offset = offsetof(PlayerRecordData, m_DenRuAward); break;
        case 18: offset = offsetof(PlayerRecordData, m_LuckyCount); break;
        case 19: offset = offsetof(PlayerRecordData, m_WinCount); break;
        case 20: offset = offsetof(PlayerRecordData, m_AllWinCount); break;
        case 21: offset = offsetof(PlayerRecordData, m_PlayCount); break;
        case 22: offset = offsetof(PlayerRecordData, m_AllPlayCount); break;
        case 35: kind = Kind::Int64; offset = offsetof(PlayerRecordData, m_DenRuStartDate); break;
        case 36: kind = Kind::Int64; offset = offsetof(PlayerRecordData, m_DenRuLastDate); break;
        default:
            kind = Kind::Byte;
            if (code >= 300 && code <= 315) {
                offset = offsetof(PlayerRecordData, m_RenWuState) + static_cast<std::size_t>(code - 300);
            } else if (code >= 521 && code <= 528) {
                // The further missions follow the first sixteen in the same array, so 521 lands on
                // index 16 and 528 on index 23, the last.
                offset = offsetof(PlayerRecordData, m_RenWuState) + 16 + static_cast<std::size_t>(code - 521);
            } else if (code >= 340 && code <= 350) {
                offset = offsetof(PlayerRecordData, m_CrackState) + static_cast<std::size_t>(code - 340);
            } else if (code >= 401 && code <= 509 && (code - 401) % 20 <= 8) {
                // Steps over whole chapters, then over the changed flag to the level. Code 423 is
                // 22 past 401: chapter index 1, level index 2, so byte 235 + 11 + 1 + 2 = 249. The
                // tenth level byte is never a target.
                offset = offsetof(PlayerRecordData, m_BreakToEnd) +
                         sizeof(BreakToEndChapter) * static_cast<std::size_t>((code - 401) / 20) +
                         offsetof(BreakToEndChapter, m_Level) + static_cast<std::size_t>((code - 401) % 20);
            } else {
                return -1;
            }
    }

    char decoded[kDbValueSize];
    DecodeOlderCell(text, decoded);
    if (kind == Kind::Device) {
        // Clearing first removes the tail of a longer earlier identifier; copying at most 39
        // characters keeps a closing NUL.
        std::memset(m_DeviceGUID, 0, sizeof m_DeviceGUID);
        std::memcpy(m_DeviceGUID, decoded, strnlen(decoded, sizeof m_DeviceGUID - 1));
        return 0;
    }
    // Text that does not start with a number yields 0, and that 0 is stored.
    const long long value = LeadingInteger(decoded);
    unsigned char* field = RecordBytes() + offset;
    switch (kind) {
        case Kind::Int32: {
            const int32_t v = Low32(value);
            // Copied bytewise because the packed record gives no alignment: the 64-bit
            // m_lastChangedate, for one, sits at offset 124, which is not a multiple of 8.
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case Kind::Int64: {
            const int64_t v = static_cast<int64_t>(value);
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case Kind::Byte:
            *reinterpret_cast<signed char*>(field) = Low8(value);
            break;
        case Kind::Masked:
            (this->*maskedSetter)(Low32(value));
            break;
        // Already handled by the early return above; listed only so that the switch covers every
        // kind.
        case Kind::Device:
            break;
    }
    return 0;
}

// Matches columns by name, so the column order of SELECT * does not matter. When no row exists,
// RunQuery calls it once without values and the record stays as it was; with several rows the
// later ones overwrite the earlier.
int UserInfoRowCallback(void* record, int count, char** values, char** names) {
    if (record == nullptr || values == nullptr || names == nullptr) return 0;
    auto* info = static_cast<Manage_PlayUserInfo*>(record);
    for (int i = 0; i < count; ++i) {
        if (names[i] == nullptr || values[i] == nullptr) continue;
        if (std::strncmp(names[i], "arg", 3) != 0) continue;
        const char* digits = names[i] + 3;
        // Only one or two characters starting with 1 to 9 pass, which rules out forms strtol would
        // accept, such as "arg05", "arg+5" or "arg 5".
        if (digits[0] < '1' || digits[0] > '9' || std::strlen(digits) > 2) continue;
        char* end = nullptr;
        long column = std::strtol(digits, &end, 10);
        if (*end != '\0' || column < 2 || column > 12) continue;
        // For arg2 to arg12 the column number is itself the target code, so arg5 goes to the
        // masked score.
        info->private_Version1_0_0_SetFlushDbDatatoClassSQL(values[i], static_cast<int>(column));
    }
    return 0;
}

// m_UserGUID must already hold the player's key, since it selects the userinfo row and the four
// play counters. The connection scope spans the whole read, so the lookups share one connection.
int Manage_PlayUserInfo::private_Version1_0_0_MyFlushSqliteDataToThis() {
    ConnectionScope connection;
    if (!connection.ok()) return -1;
    // Every lookup stands alone: one that fails leaves its field as it was and
    // the others still run. A missing table or column simply has nothing to
    // give; any other failure (I/O, corruption) is remembered, so that the
    // caller keeps the older tables that could not be read whole.
    bool failed = false;
    const std::string key = GuidText(m_UserGUID);

    int rc = RunQuery(g_ddzmanager_db, "SELECT * FROM userinfo WHERE userguid=?", key.c_str(), nullptr,
                      UserInfoRowCallback, this);
    // Tested straight after the query, because the helper looks at the connection's last error and
    // a later statement would replace it.
    if (rc != SQLITE_OK && !LastErrorIsMissingTableOrColumn(g_ddzmanager_db)) failed = true;

    // Tells apart null, a lookup that failed, and an empty text, no row or a null cell, which
    // keeps the field's present value. The returned text lies in the shared value buffer that the
    // next lookup overwrites, so it is decoded at once.
    auto read = [&](const char* table, const char* column, const char* keyColumn, const char* rowKey, int code) {
        const char* text = MyGetValueSQLExec(table, column, keyColumn, rowKey);
        if (text == nullptr) {
            if (!LastErrorIsMissingTableOrColumn(g_ddzmanager_db)) failed = true;
            return;
        }
        if (text[0] != '\0') private_Version1_0_0_SetFlushDbDatatoClassSQL(text, code);
    };

    // These rows have fixed keys instead of the player's. Column meaning depends on the row: arg3
    // feeds code 14, 15, 16 or 21 according to the key, so table, key and code must be changed
    // together.
    read("table1003", "arg3", "userguid", "NKDK-NOTES-TUPIRA-MOLVEN-U5DROM1", 14);
    read("table1003", "arg3", "userguid", "NKDK-NOTES-TUPIRA-MOLVEN-U5DROM3", 15);
    read("table1003", "arg1", "userguid", "ADEF-ZEMBRIX-CHANGE-NAME-U5DROM", 35);
    read("table1003", "arg2", "userguid", "ADEF-ZEMBRIX-CHANGE-NAME-U5DROM", 36);
    read("table1003", "arg3", "userguid", "ADEF-ZEMBRIX-CHANGE-NAME-U5DROM", 16);
    read("table1003", "arg4", "userguid", "ADEF-ZEMBRIX-CHANGE-NAME-U5DROM", 17);
    read("table1003", "arg1", "userguid", "OBCK-ZEMBRIX-CHANGE-NAME-U5DROM", 18);
    read("table1003", "arg1", "userguid", key.c_str(), 19);
    read("table1003", "arg2", "userguid", key.c_str(), 20);
    read("table1003", "arg3", "userguid", key.c_str(), 21);
    read("table1003", "arg4", "userguid", key.c_str(), 22);

    // A buffer of its own, because the lookup clears the shared value buffer and would wipe a key
    // kept there.
    char rowKey[kDbValueSize];
    // The key code finds the row and the target code, 16 lower, picks the field: 316 reads mission
    // 701 into m_RenWuState[0] through code 300.
    for (int i = 0; i < 16; ++i) {
        if (private_Version1_0_0_GetFlushDatatoSqlitedbSQL(rowKey, 316 + i) == 0)
            read("table1004", "arg1", "guid", rowKey, 300 + i);
    }
    for (int j = 0; j < 8; ++j) {
        if (private_Version1_0_0_GetFlushDatatoSqlitedbSQL(rowKey, 521 + j) == 0)
            read("table1004", "arg1", "guid", rowKey, 521 + j);
    }
    // Id 4110 occurs in two tables: here it fills m_CrackState[10], while the loop above reads it
    // from table1004 into m_RenWuState[23].
    for (int k = 0; k <= 10; ++k) {
        if (private_Version1_0_0_GetFlushDatatoSqlitedbSQL(rowKey, 370 + k) == 0)
            read("table1001", "arg1", "guid", rowKey, 340 + k);
    }
    // Key codes run 10 above target codes. The last pass reads code 519, id 2069, into code 509,
    // level index 8 of the sixth chapter.
    for (int c = 1; c <= 6; ++c) {
        for (int l = 0; l <= 8; ++l) {
            if (private_Version1_0_0_GetFlushDatatoSqlitedbSQL(rowKey, 411 + 20 * (c - 1) + l) == 0)
                read("table1001", "arg1", "guid", rowKey, 401 + 20 * (c - 1) + l);
        }
    }

    // After a real failure Keep is not called, so the store's connection is closed with the
    // outermost scope and the next operation starts afresh.
    if (!failed) connection.Keep();
    if (failed) WriteLog("some values of the older tables could not be read; the tables are kept");
    return failed ? 1 : 0;
}

// Can be repeated: tables dropped by an earlier run count as missing and do not make it fail. The
// values go with the tables, so they must have been read completely and saved beforehand.
int Manage_PlayUserInfo::private_Version1_0_0_DeleteAllTable() {
    ConnectionScope connection;
    if (!connection.ok()) return -1;
    bool failed = false;
    char sql[64];
    for (const char* table : kOlderTables) {
        // SQLite cannot bind a table name as a parameter, so it is written into the text; the
        // names come only from the constant list and fit the 64 bytes easily.
        std::snprintf(sql, sizeof sql, "DROP TABLE %s", table);
        // A table the file lacks is passed over; the next DROP still runs.
        if (MyExcSQLExec(sql) != SQLITE_OK && !LastErrorIsMissingTable(g_ddzmanager_db)) failed = true;
    }
    if (!failed) connection.Keep();
    return failed ? -1 : 0;
}
