// The record store's one process-wide SQLite connection, its database path and
// the buffer of the single-value query. Only the main thread uses them.
#pragma once

#include <cstddef>

struct sqlite3;

constexpr std::size_t kDbPathSize = 1024;
constexpr std::size_t kDbValueSize = 1024;

// The database file's path, at most 1,023 characters and a NUL; empty while no
// usable directory has been given, and then the store opens nothing.
extern char* g_ddzmanager_dbflename;
// The connection, null while closed. The store keeps the one it opened between
// operations (see CloseRecordConnection).
extern sqlite3* g_ddzmanager_db;
// Text of the last single-value query.
extern char g_ddzmanager_value[kDbValueSize];

// How long an operation waits for another connection (a second process, an
// outside reader) to let go of the file before it fails: 3,000 ms unless set.
// Answers the previous value; a negative value is taken as 0.
int SetDbBusyTimeout(int milliseconds);

// Closes what the handle holds, then opens `path`, sets the busy timeout and
// switches on the two pragmas. 0 open; -1 refused (null or empty path) or failed, the handle null.
int _MySqlitedb_Open(sqlite3** handle, const char* path);
// Closes the connection if there is one and clears the handle. 0 closed (or
// nothing to close), -1 when SQLite refused to close.
int _MySqlitedb_Close(sqlite3** handle);

// Closes the connection the store keeps open between operations, if it has
// one; a connection opened by someone else into g_ddzmanager_db stays. The
// next operation opens the database at the path it then finds. Called when
// the data folder changes and when the session ends.
void CloseRecordConnection();

// Row callback of the single-value query; `column` is the wanted column's
// name. Clears the value buffer, then copies that column's text when the row
// has values and it is not null. Answers 0.
int ValueRowCallback(void* column, int count, char** values, char** names);

// Row callback of the older layout's userinfo select; `record` is the
// Manage_PlayUserInfo to fill. Stores the columns arg2 .. arg12 that hold a
// value; other columns and a call without values change nothing. Answers 0.
int UserInfoRowCallback(void* record, int count, char** values, char** names);
