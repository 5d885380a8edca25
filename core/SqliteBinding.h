#pragma once
// Run-time binding of the SQLite library. The program does not link SQLite:
// the routines that need a database call LoadSqliteLibrary first and then go
// through the program-wide function pointers below.
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

// The few SQLite constants the program's database routines use.
constexpr int SQLITE_OK = 0;
constexpr int SQLITE_ERROR = 1;
constexpr int SQLITE_ROW = 100;
constexpr int SQLITE_DONE = 101;
constexpr int SQLITE_INTEGER = 1;
constexpr int SQLITE_FLOAT = 2;
constexpr int SQLITE_TEXT = 3;
constexpr int SQLITE_BLOB = 4;
constexpr int SQLITE_NULL = 5;
constexpr int SQLITE_INTERRUPT = 9;
constexpr int SQLITE_OPEN_READONLY = 0x00000001;
constexpr int SQLITE_OPEN_READWRITE = 0x00000002;
constexpr int SQLITE_OPEN_CREATE = 0x00000004;
constexpr int SQLITE_OPEN_URI = 0x00000040;
// The engine refuses a file name that is a symbolic link (SQLite 3.31 on).
constexpr int SQLITE_OPEN_NOFOLLOW = 0x01000000;
constexpr int SQLITE_LIMIT_LENGTH = 0;

using SqliteDestructor = void (*)(void*);
// Bind destructors: the data stays valid until the statement is done / SQLite copies it.
inline const SqliteDestructor SQLITE_STATIC = nullptr;
inline const SqliteDestructor SQLITE_TRANSIENT = reinterpret_cast<SqliteDestructor>(-1);

using SqliteExecCallback = int (*)(void*, int, char**, char**);

// Program-wide entry points, null until bound (and null when the library
// lacks the name).
extern int (*pSqlite3Open)(const char* fileName, sqlite3** db);
extern int (*pSqlite3Prepare)(sqlite3* db, const char* sql, int sqlBytes, sqlite3_stmt** stmt, const char** tail);
extern int (*pSqlite3Step)(sqlite3_stmt* stmt);
extern int (*pSqlite3Finalize)(sqlite3_stmt* stmt);
extern int (*pSqlite3Close)(sqlite3* db);
extern int (*pSqlite3ColumnCount)(sqlite3_stmt* stmt);
extern const void* (*pSqlite3ColumnBlob)(sqlite3_stmt* stmt, int column);
extern double (*pSqlite3ColumnDouble)(sqlite3_stmt* stmt, int column);
extern int (*pSqlite3ColumnInt)(sqlite3_stmt* stmt, int column);
extern std::int64_t (*pSqlite3ColumnInt64)(sqlite3_stmt* stmt, int column);
extern const unsigned char* (*pSqlite3ColumnText)(sqlite3_stmt* stmt, int column);
extern const void* (*pSqlite3ColumnText16)(sqlite3_stmt* stmt, int column);
extern sqlite3_value* (*pSqlite3ColumnValue)(sqlite3_stmt* stmt, int column);
extern int (*pSqlite3ColumnBytes)(sqlite3_stmt* stmt, int column);
extern int (*pSqlite3ColumnBytes16)(sqlite3_stmt* stmt, int column);
extern int (*pSqlite3ColumnType)(sqlite3_stmt* stmt, int column);
extern const char* (*pSqlite3ColumnName)(sqlite3_stmt* stmt, int column);
extern int (*pSqlite3Exec)(sqlite3* db, const char* sql, SqliteExecCallback callback, void* arg, char** errorMessage);
extern void (*pSqlite3Free)(void* memory);
extern int (*pSqlite3BindBlob64)(sqlite3_stmt* stmt, int index, const void* data, std::uint64_t bytes,
                                 SqliteDestructor destructor);
extern int (*pSqlite3BindText)(sqlite3_stmt* stmt, int index, const char* text, int bytes,
                               SqliteDestructor destructor);
extern int (*pSqlite3BindInt64)(sqlite3_stmt* stmt, int index, std::int64_t value);
extern int (*pSqlite3BindDouble)(sqlite3_stmt* stmt, int index, double value);
extern int (*pSqlite3BindNull)(sqlite3_stmt* stmt, int index);
extern int (*pSqlite3BindBlob)(sqlite3_stmt* stmt, int index, const void* data, int bytes,
                               SqliteDestructor destructor);
// Re-running one prepared statement per table, and the cause of a failure.
extern int (*pSqlite3Reset)(sqlite3_stmt* stmt);
extern int (*pSqlite3ClearBindings)(sqlite3_stmt* stmt);
extern const char* (*pSqlite3Errmsg)(sqlite3* db);
// Optional: null when the library lacks them.
extern int (*pSqlite3OpenV2)(const char* fileName, sqlite3** db, int flags, const char* vfs);
extern void (*pSqlite3ProgressHandler)(sqlite3* db, int steps, int (*handler)(void*), void* arg);
extern int (*pSqlite3Limit)(sqlite3* db, int id, int value);

// The shared library loaded by LoadSqliteLibrary.
constexpr const char* kSqliteLibraryName = "libsqlite3.so.0";

// Loads the library by name and binds the entry points. Returns 1 when the
// library is loaded and every entry point the program calls is present;
// otherwise 0 with the pointers left as they were. The library stays loaded
// for the rest of the process.
int LoadSqliteLibrary();
// The same for a library of another name (for tests and alternative builds).
int LoadSqliteLibraryNamed(const char* soname);

// Marks the end of a caller's use; the library stays loaded. Returns 0.
int UnloadSqliteLibrary();
