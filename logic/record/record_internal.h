// Helpers shared by the record store's sources; not part of the public logic.
#pragma once

#include <cstddef>
#include <string>

#include "record/db_connection.h"

struct sqlite3;
struct PlayerRecordData;

namespace ddz_record {

// One operation's use of the process-wide connection. The store keeps its own
// connection open between operations: the outermost scope reuses it while it
// still holds the file at g_ddzmanager_dbflename (same path, same file by
// device and inode, same process), else closes it and opens the path anew.
// An operation that does not call Keep() closes the store's connection when
// its outermost scope ends, so that after any error the next operation starts
// clean. A connection someone else opened into g_ddzmanager_db is joined and
// never closed. Outside an operation the connection holds no transaction and
// so no lock on the file.
class ConnectionScope {
public:
    ConnectionScope();
    ~ConnectionScope();
    ConnectionScope(const ConnectionScope&) = delete;
    ConnectionScope& operator=(const ConnectionScope&) = delete;

    bool ok() const { return ok_; }
    // Whether this is the outermost scope on the store's own connection, which
    // it may close (and the file under it may be moved).
    bool owned() const { return owned_; }
    // The operation went well: the store's connection stays open after it.
    void Keep() { kept_ = true; }

private:
    bool ok_ = false;
    bool outermost_ = false;
    bool owned_ = false;
    bool kept_ = false;
};

// A transaction on the open connection. Begins one only when none is running;
// a nested scope joins the outer transaction and leaves commit to it.
class TransactionScope {
public:
    TransactionScope();
    ~TransactionScope();  // rolls back unless committed
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    bool ok() const { return ok_; }
    bool Commit();

private:
    bool ok_ = false;
    bool owner_ = false;
    bool done_ = false;
};

// The sqlite3_exec row-callback signature.
using RowCallback = int (*)(void* context, int count, char** values, char** names);

// Runs `sql` with up to two bound text parameters, calling `callback` once per
// row as sqlite3_exec would; with no rows it is called once without values.
// Answers SQLite's result code (SQLITE_OK when every row was delivered).
// `keepPrepared` keeps the statement prepared on the store's kept connection
// for the next run; only for fixed texts that every save runs.
int RunQuery(sqlite3* db, const char* sql, const char* bind1, const char* bind2, RowCallback callback,
             void* context, bool keepPrepared = false);

// True when the last error on the connection says a table (or column) the
// statement names does not exist, as opposed to busy, I/O or a file that is
// not a database.
bool LastErrorIsMissingTable(sqlite3* db);
bool LastErrorIsMissingColumn(sqlite3* db);
bool LastErrorIsMissingTableOrColumn(sqlite3* db);

// A plain SQL identifier: letters, digits and underscores, not starting with a digit.
bool IsPlainIdentifier(const char* name);

// The key text of a char[40] identifier that need not end in a NUL.
std::string GuidText(const char* guid);

// Whether saves may write at the current path: only once this process has
// created the table there, or loaded (or found no stored record) there.
bool SavesAllowedHere();
void AllowSavesHere();
void ForbidSaves();

// What this process's start found in the stored record (kRecordWhole,
// kRecordRecovered or kRecordReset): the create resets it to kRecordWhole,
// then the create and the load only ever raise it.
void ResetStartState();
void NoteStartState(int state);
// Counts a save that answered -1 (Manage_PlayUserInfo::FailedSaveCount); the
// last write then did not land.
void NoteFailedSave();
// A write of the record reached the file (Manage_PlayUserInfo::SavingWorks).
void NoteWriteLanded();
// A write that did not land without being a save (the start's write check).
void NoteWriteRefused();
bool LastWriteLanded();

// Copies every row of the user's key in table2001 into table2001_kept (made
// when missing), value for value, with the time and the reason; the
// connection must be open. True when the copy is in place.
bool KeepStoredRows(const std::string& key, const char* reason);

}  // namespace ddz_record
