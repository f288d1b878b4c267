// The process-wide connection, its open and close rules and the three statement
// operations of the record. Every value goes into SQL as a bound parameter;
// only fixed statement texts and checked identifiers are ever formatted.
#include "record/db_connection.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cards/utils.h"
#include "record/player_record.h"
#include "record/record_internal.h"

namespace {
char s_dbPath[kDbPathSize];

// The path at which saves were found safe, and whether they are.
std::string s_savesPath;
bool s_savesAllowed = false;

int s_busyMilliseconds = 3000;
int s_startState = kRecordWhole;
int s_failedSaves = 0;
// Whether the last write of the record (a save, the create's first save or
// the start's write check) reached the file.
bool s_lastWriteLanded = true;

// The connection the store opened and keeps between operations, with what it
// was opened on: the path, the file there (device and inode) and the process.
// Statements every save runs stay prepared on it, so that a save does not
// parse them again; they are finalized when it closes.
struct PreparedStatement {
    const char* sql = nullptr;
    sqlite3_stmt* stmt = nullptr;
};
struct HeldConnection {
    sqlite3* db = nullptr;
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    pid_t pid = 0;
    PreparedStatement prepared[6];
};
HeldConnection s_held;
// Connection scopes running now; the first one is the operation's own.
int s_scopeDepth = 0;

bool HeldIsCurrent() { return s_held.db != nullptr && g_ddzmanager_db == s_held.db; }

// Whether the kept connection still holds the file the path names: the path
// unchanged and the file there not removed or replaced (a restored copy, a
// damaged file moved aside) since the connection opened it.
bool HeldStillFits() {
    if (s_held.path != g_ddzmanager_dbflename) return false;
    struct stat st;
    return stat(s_held.path.c_str(), &st) == 0 && st.st_dev == s_held.device && st.st_ino == s_held.inode;
}

// A connection made before a fork belongs to the parent, and an SQLite
// connection must not be carried across a fork: the child neither uses nor
// closes it (its memory stays, unused) and opens its own.
void ForgetInheritedConnection() {
    if (s_held.db == nullptr || s_held.pid == getpid()) return;
    if (g_ddzmanager_db == s_held.db) g_ddzmanager_db = nullptr;
    s_held = HeldConnection{};
}

bool OpenHeldConnection() {
    if (_MySqlitedb_Open(&g_ddzmanager_db, g_ddzmanager_dbflename) != 0) return false;
    s_held.db = g_ddzmanager_db;
    s_held.path = g_ddzmanager_dbflename;
    s_held.pid = getpid();
    struct stat st;
    if (stat(s_held.path.c_str(), &st) == 0) {
        s_held.device = st.st_dev;
        s_held.inode = st.st_ino;
    }
    return true;
}

// A statement for `sql` on `db`: the one kept prepared on the store's
// connection when `keep` asks for it (and there is room), else a new one the
// caller finalizes. Null when it does not prepare; *rc says why.
sqlite3_stmt* PrepareStatement(sqlite3* db, const char* sql, bool keep, bool* kept, int* rc) {
    *kept = false;
    PreparedStatement* slot = nullptr;
    if (keep && db == s_held.db) {
        for (PreparedStatement& p : s_held.prepared) {
            if (p.sql != nullptr && std::strcmp(p.sql, sql) == 0) {
                *kept = true;
                *rc = SQLITE_OK;
                return p.stmt;
            }
            if (p.sql == nullptr && slot == nullptr) slot = &p;
        }
    }
    sqlite3_stmt* stmt = nullptr;
    *rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (*rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    if (slot != nullptr && stmt != nullptr) {
        slot->sql = sql;
        slot->stmt = stmt;
        *kept = true;
    }
    return stmt;
}

// Done with a statement: a kept one is reset (it then holds no lock and no
// bound text), any other finalized.
void ReleaseStatement(sqlite3_stmt* stmt, bool kept) {
    if (!kept) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

// Runs one fixed statement without rows: SQLite's result code.
int ExecFixed(sqlite3* db, const char* sql) {
    bool kept = false;
    int rc = SQLITE_OK;
    sqlite3_stmt* stmt = PrepareStatement(db, sql, true, &kept, &rc);
    if (stmt == nullptr) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    ReleaseStatement(stmt, kept);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}
}  // namespace

char* g_ddzmanager_dbflename = s_dbPath;
sqlite3* g_ddzmanager_db = nullptr;
char g_ddzmanager_value[kDbValueSize];

int SetDbBusyTimeout(int milliseconds) {
    const int previous = s_busyMilliseconds;
    s_busyMilliseconds = milliseconds < 0 ? 0 : milliseconds;
    ForgetInheritedConnection();
    // The kept connection waits as long as a new one would.
    if (s_held.db != nullptr) sqlite3_busy_timeout(s_held.db, s_busyMilliseconds);
    return previous;
}

int _MySqlitedb_Open(sqlite3** handle, const char* path) {
    if (handle == nullptr) return -1;
    _MySqlitedb_Close(handle);
    // An empty path would open a private temporary database and every save
    // would vanish with it.
    if (path == nullptr || path[0] == '\0') {
        WriteLog("Error: %s\n", "no database path");
        return -1;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path, &db) != SQLITE_OK) {
        WriteLog("Error: %s\n", db != nullptr ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return -1;
    }
    // A second process or an outside reader holds the file only for a moment:
    // wait for it instead of failing the operation at once.
    sqlite3_busy_timeout(db, s_busyMilliseconds);
    // The first pragma makes a query without rows call its row callback once.
    if (sqlite3_exec(db, "PRAGMA empty_result_callbacks = ON;", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA show_datatypes = ON;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        WriteLog("Error: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return -1;
    }
    *handle = db;
    return 0;
}

int _MySqlitedb_Close(sqlite3** handle) {
    if (handle == nullptr || *handle == nullptr) return 0;
    if (*handle == s_held.db) {
        for (PreparedStatement& p : s_held.prepared) sqlite3_finalize(p.stmt);
        s_held = HeldConnection{};
    }
    int rc = sqlite3_close(*handle);
    if (rc != SQLITE_OK) {
        // A statement is still open somewhere; let SQLite finish the close
        // when it is finalized rather than leak the connection.
        sqlite3_close_v2(*handle);
    }
    *handle = nullptr;
    return rc == SQLITE_OK ? 0 : -1;
}

void CloseRecordConnection() {
    ForgetInheritedConnection();
    if (s_held.db == nullptr) return;
    if (HeldIsCurrent()) {
        _MySqlitedb_Close(&g_ddzmanager_db);
    } else {
        sqlite3* held = s_held.db;
        _MySqlitedb_Close(&held);
    }
}

int ValueRowCallback(void* column, int count, char** values, char** names) {
    std::memset(g_ddzmanager_value, 0, sizeof g_ddzmanager_value);
    const char* wanted = static_cast<const char*>(column);
    if (wanted == nullptr || values == nullptr || names == nullptr) return 0;
    for (int i = 0; i < count; ++i) {
        if (names[i] != nullptr && std::strcmp(names[i], wanted) == 0 && values[i] != nullptr) {
            std::size_t n = strnlen(values[i], kDbValueSize - 1);
            std::memcpy(g_ddzmanager_value, values[i], n);
            g_ddzmanager_value[n] = '\0';
        }
    }
    return 0;
}

namespace ddz_record {

ConnectionScope::ConnectionScope() {
    outermost_ = s_scopeDepth++ == 0;
    if (outermost_) {
        ForgetInheritedConnection();
        if (s_held.db != nullptr && !HeldIsCurrent()) {
            // Someone put another connection into the handle: the kept one is
            // no longer reachable and only holds the file open.
            sqlite3* held = s_held.db;
            _MySqlitedb_Close(&held);
        }
        if (HeldIsCurrent() && !HeldStillFits()) _MySqlitedb_Close(&g_ddzmanager_db);
    }
    if (g_ddzmanager_db != nullptr) {
        ok_ = true;
        owned_ = outermost_ && HeldIsCurrent();
        return;
    }
    ok_ = OpenHeldConnection();
    owned_ = ok_ && outermost_;
}

ConnectionScope::~ConnectionScope() {
    --s_scopeDepth;
    if (!owned_ || !HeldIsCurrent()) return;
    // No transaction outlives an operation: between operations the file is
    // free for every other process.
    if (sqlite3_get_autocommit(g_ddzmanager_db) == 0) {
        sqlite3_exec(g_ddzmanager_db, "ROLLBACK", nullptr, nullptr, nullptr);
        kept_ = false;
    }
    if (!kept_) _MySqlitedb_Close(&g_ddzmanager_db);
}

TransactionScope::TransactionScope() {
    if (g_ddzmanager_db == nullptr) return;
    if (sqlite3_get_autocommit(g_ddzmanager_db) == 0) {
        ok_ = true;  // joins the running transaction
        return;
    }
    ok_ = ExecFixed(g_ddzmanager_db, "BEGIN IMMEDIATE") == SQLITE_OK;
    owner_ = ok_;
}

TransactionScope::~TransactionScope() {
    if (owner_ && !done_ && g_ddzmanager_db != nullptr && sqlite3_get_autocommit(g_ddzmanager_db) == 0) {
        sqlite3_exec(g_ddzmanager_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

bool TransactionScope::Commit() {
    if (!ok_) return false;
    if (!owner_) return true;
    done_ = true;
    if (ExecFixed(g_ddzmanager_db, "COMMIT") == SQLITE_OK) return true;
    if (sqlite3_get_autocommit(g_ddzmanager_db) == 0) {
        sqlite3_exec(g_ddzmanager_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return false;
}

int RunQuery(sqlite3* db, const char* sql, const char* bind1, const char* bind2, RowCallback callback,
             void* context, bool keepPrepared) {
    if (db == nullptr || sql == nullptr) return SQLITE_MISUSE;
    bool kept = false;
    int rc = SQLITE_OK;
    sqlite3_stmt* stmt = PrepareStatement(db, sql, keepPrepared, &kept, &rc);
    if (stmt == nullptr) return rc;
    if (bind1 != nullptr) sqlite3_bind_text(stmt, 1, bind1, -1, SQLITE_TRANSIENT);
    if (bind2 != nullptr) sqlite3_bind_text(stmt, 2, bind2, -1, SQLITE_TRANSIENT);

    const int count = sqlite3_column_count(stmt);
    std::vector<char*> values(static_cast<std::size_t>(count) + 1, nullptr);
    std::vector<char*> names(static_cast<std::size_t>(count) + 1, nullptr);
    bool delivered = false;
    for (;;) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
            break;
        }
        if (rc != SQLITE_ROW) break;
        delivered = true;
        if (callback == nullptr) continue;
        for (int i = 0; i < count; ++i) {
            names[i] = const_cast<char*>(sqlite3_column_name(stmt, i));
            values[i] = sqlite3_column_type(stmt, i) == SQLITE_NULL
                            ? nullptr
                            : reinterpret_cast<char*>(const_cast<unsigned char*>(sqlite3_column_text(stmt, i)));
        }
        if (callback(context, count, values.data(), names.data()) != 0) {
            rc = SQLITE_ABORT;
            break;
        }
    }
    if (rc == SQLITE_OK && !delivered && callback != nullptr) {
        for (int i = 0; i < count; ++i) names[i] = const_cast<char*>(sqlite3_column_name(stmt, i));
        callback(context, count, nullptr, names.data());
    }
    ReleaseStatement(stmt, kept);
    return rc;
}

static bool LastErrorStartsWith(sqlite3* db, const char* prefix) {
    if (db == nullptr || sqlite3_errcode(db) != SQLITE_ERROR) return false;
    const char* message = sqlite3_errmsg(db);
    return message != nullptr && std::strncmp(message, prefix, std::strlen(prefix)) == 0;
}

bool LastErrorIsMissingTable(sqlite3* db) { return LastErrorStartsWith(db, "no such table"); }

bool LastErrorIsMissingColumn(sqlite3* db) { return LastErrorStartsWith(db, "no such column"); }

bool LastErrorIsMissingTableOrColumn(sqlite3* db) { return LastErrorIsMissingTable(db) || LastErrorIsMissingColumn(db); }

bool IsPlainIdentifier(const char* name) {
    if (name == nullptr || name[0] == '\0' || (name[0] >= '0' && name[0] <= '9')) return false;
    std::size_t n = 0;
    for (const char* p = name; *p != '\0'; ++p, ++n) {
        char c = *p;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain || n >= 64) return false;
    }
    return true;
}

std::string GuidText(const char* guid) { return std::string(guid, strnlen(guid, kPlayerGuidSize)); }

bool SavesAllowedHere() {
    return s_savesAllowed && g_ddzmanager_dbflename[0] != '\0' && s_savesPath == g_ddzmanager_dbflename;
}

void AllowSavesHere() {
    s_savesPath = g_ddzmanager_dbflename;
    s_savesAllowed = !s_savesPath.empty();
}

void ForbidSaves() {
    s_savesAllowed = false;
    s_savesPath.clear();
}

void ResetStartState() { s_startState = kRecordWhole; }

void NoteStartState(int state) {
    if (state > s_startState) s_startState = state;
}

void NoteFailedSave() {
    if (s_failedSaves < INT32_MAX) ++s_failedSaves;
    s_lastWriteLanded = false;
}

void NoteWriteLanded() { s_lastWriteLanded = true; }

void NoteWriteRefused() { s_lastWriteLanded = false; }

bool LastWriteLanded() { return s_lastWriteLanded; }

bool KeepStoredRows(const std::string& key, const char* reason) {
    if (g_ddzmanager_db == nullptr) return false;
    if (sqlite3_exec(g_ddzmanager_db,
                     "CREATE TABLE IF NOT EXISTS table2001_kept (guid varchar(256),version varchar(64),"
                     "md5 varchar(2048),kept_at INTEGER,reason varchar(64) )",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    // Copied inside SQL, so the kept value is the stored one byte for byte,
    // whatever its type.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(g_ddzmanager_db,
                           "INSERT INTO table2001_kept (guid,version,md5,kept_at,reason) "
                           "SELECT guid,version,md5,?,? FROM table2001 WHERE guid=?",
                           -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    sqlite3_bind_int64(stmt, 1, static_cast<sqlite3_int64>(MyGetCurrentTime()));
    sqlite3_bind_text(stmt, 2, reason, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, key.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return false;
    WriteLog("stored record kept aside in table2001_kept at %lld: %s", static_cast<long long>(MyGetCurrentTime()),
             reason);
    return true;
}

}  // namespace ddz_record

using namespace ddz_record;

int Manage_PlayUserInfo::RecordStartState() { return s_startState; }

bool Manage_PlayUserInfo::SavesEnabled() { return SavesAllowedHere(); }

int Manage_PlayUserInfo::FailedSaveCount() { return s_failedSaves; }

bool Manage_PlayUserInfo::SavingWorks() { return SavesAllowedHere() && s_lastWriteLanded; }

int Manage_PlayUserInfo::MyExcSQLExec(const char* sql) {
    if (sql == nullptr) return -1;
    ConnectionScope connection;
    if (!connection.ok()) {
        WriteLog("Faild(%d)  %s, %d\n", SQLITE_CANTOPEN, __FILE__, __LINE__);
        return -1;
    }
    int rc = sqlite3_exec(g_ddzmanager_db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) connection.Keep();
    return rc;
}

int Manage_PlayUserInfo::MyUpdateSQLExec(const char* table, const char* column, const char* value,
                                         const char* keyColumn, const char* key) {
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(column) || !IsPlainIdentifier(keyColumn) ||
        value == nullptr || key == nullptr) {
        return -1;
    }
    char sql[kDbValueSize];
    std::snprintf(sql, sizeof sql, "UPDATE %s SET %s=? WHERE %s=?", table, column, keyColumn);
    ConnectionScope connection;
    if (!connection.ok()) {
        WriteLog("Faild(%d)  %s, %d\n", SQLITE_CANTOPEN, __FILE__, __LINE__);
        return -1;
    }
    int rc = RunQuery(g_ddzmanager_db, sql, value, key, nullptr, nullptr);
    if (rc != SQLITE_OK) WriteLog("Faild(%d)  %s, %d\n", rc, __FILE__, __LINE__);
    if (rc == SQLITE_OK) connection.Keep();
    return rc == SQLITE_OK ? 0 : -1;
}

char* Manage_PlayUserInfo::MyGetValueSQLExec(const char* table, const char* column, const char* keyColumn,
                                             const char* key) {
    // Cleared before every query: a failed or empty query never answers the
    // text of an earlier one.
    std::memset(g_ddzmanager_value, 0, sizeof g_ddzmanager_value);
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(keyColumn) || column == nullptr || key == nullptr) {
        return nullptr;
    }
    char sql[kDbValueSize];
    std::snprintf(sql, sizeof sql, "SELECT * FROM %s WHERE %s=?", table, keyColumn);
    ConnectionScope connection;
    if (!connection.ok()) return nullptr;
    int rc = RunQuery(g_ddzmanager_db, sql, key, nullptr, ValueRowCallback, const_cast<char*>(column));
    if (rc == SQLITE_OK) connection.Keep();
    if (rc != SQLITE_OK) {
        std::memset(g_ddzmanager_value, 0, sizeof g_ddzmanager_value);
        return nullptr;
    }
    return g_ddzmanager_value;
}
