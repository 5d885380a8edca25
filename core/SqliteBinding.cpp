#include "core/SqliteBinding.h"

#include "platform/ModuleLoader.h"

#include <iterator>

int (*pSqlite3Open)(const char*, sqlite3**) = nullptr;
int (*pSqlite3Prepare)(sqlite3*, const char*, int, sqlite3_stmt**, const char**) = nullptr;
int (*pSqlite3Step)(sqlite3_stmt*) = nullptr;
int (*pSqlite3Finalize)(sqlite3_stmt*) = nullptr;
int (*pSqlite3Close)(sqlite3*) = nullptr;
int (*pSqlite3ColumnCount)(sqlite3_stmt*) = nullptr;
const void* (*pSqlite3ColumnBlob)(sqlite3_stmt*, int) = nullptr;
double (*pSqlite3ColumnDouble)(sqlite3_stmt*, int) = nullptr;
int (*pSqlite3ColumnInt)(sqlite3_stmt*, int) = nullptr;
std::int64_t (*pSqlite3ColumnInt64)(sqlite3_stmt*, int) = nullptr;
const unsigned char* (*pSqlite3ColumnText)(sqlite3_stmt*, int) = nullptr;
const void* (*pSqlite3ColumnText16)(sqlite3_stmt*, int) = nullptr;
sqlite3_value* (*pSqlite3ColumnValue)(sqlite3_stmt*, int) = nullptr;
int (*pSqlite3ColumnBytes)(sqlite3_stmt*, int) = nullptr;
int (*pSqlite3ColumnBytes16)(sqlite3_stmt*, int) = nullptr;
int (*pSqlite3ColumnType)(sqlite3_stmt*, int) = nullptr;
const char* (*pSqlite3ColumnName)(sqlite3_stmt*, int) = nullptr;
int (*pSqlite3Exec)(sqlite3*, const char*, SqliteExecCallback, void*, char**) = nullptr;
void (*pSqlite3Free)(void*) = nullptr;
int (*pSqlite3BindBlob64)(sqlite3_stmt*, int, const void*, std::uint64_t, SqliteDestructor) = nullptr;
int (*pSqlite3BindBlob)(sqlite3_stmt*, int, const void*, int, SqliteDestructor) = nullptr;
int (*pSqlite3BindText)(sqlite3_stmt*, int, const char*, int, SqliteDestructor) = nullptr;
int (*pSqlite3BindInt64)(sqlite3_stmt*, int, std::int64_t) = nullptr;
int (*pSqlite3BindDouble)(sqlite3_stmt*, int, double) = nullptr;
int (*pSqlite3BindNull)(sqlite3_stmt*, int) = nullptr;
int (*pSqlite3Reset)(sqlite3_stmt*) = nullptr;
int (*pSqlite3ClearBindings)(sqlite3_stmt*) = nullptr;
const char* (*pSqlite3Errmsg)(sqlite3*) = nullptr;
int (*pSqlite3OpenV2)(const char*, sqlite3**, int, const char*) = nullptr;
void (*pSqlite3ProgressHandler)(sqlite3*, int, int (*)(void*), void*) = nullptr;
int (*pSqlite3Limit)(sqlite3*, int, int) = nullptr;

namespace {

struct EntryBinding {
    const char* name;
    void** pointer;   // where the bound address goes
    bool called;      // the program's routines call it, so it must be present
};

template <typename Fn>
void** Slot(Fn*& pointer) {
    return reinterpret_cast<void**>(&pointer);
}

}  // namespace

int LoadSqliteLibraryNamed(const char* soname) {
    void* library = LoadSystemLibrary(soname);
    if (!library) return 0;

    const EntryBinding entries[] = {
        {"sqlite3_open", Slot(pSqlite3Open), true},
        {"sqlite3_prepare", Slot(pSqlite3Prepare), true},
        {"sqlite3_step", Slot(pSqlite3Step), true},
        {"sqlite3_finalize", Slot(pSqlite3Finalize), true},
        {"sqlite3_close", Slot(pSqlite3Close), true},
        {"sqlite3_column_count", Slot(pSqlite3ColumnCount), true},
        {"sqlite3_column_blob", Slot(pSqlite3ColumnBlob), true},
        {"sqlite3_column_double", Slot(pSqlite3ColumnDouble), true},
        {"sqlite3_column_int", Slot(pSqlite3ColumnInt), true},
        {"sqlite3_column_int64", Slot(pSqlite3ColumnInt64), true},
        {"sqlite3_column_text", Slot(pSqlite3ColumnText), true},
        {"sqlite3_column_text16", Slot(pSqlite3ColumnText16), false},
        {"sqlite3_column_value", Slot(pSqlite3ColumnValue), false},
        {"sqlite3_column_bytes", Slot(pSqlite3ColumnBytes), true},
        {"sqlite3_column_bytes16", Slot(pSqlite3ColumnBytes16), false},
        {"sqlite3_column_type", Slot(pSqlite3ColumnType), true},
        {"sqlite3_column_name", Slot(pSqlite3ColumnName), true},
        {"sqlite3_exec", Slot(pSqlite3Exec), false},
        {"sqlite3_free", Slot(pSqlite3Free), false},
        {"sqlite3_bind_blob64", Slot(pSqlite3BindBlob64), false},
        {"sqlite3_bind_blob", Slot(pSqlite3BindBlob), true},
        {"sqlite3_bind_text", Slot(pSqlite3BindText), true},
        {"sqlite3_bind_int64", Slot(pSqlite3BindInt64), true},
        {"sqlite3_bind_double", Slot(pSqlite3BindDouble), true},
        {"sqlite3_bind_null", Slot(pSqlite3BindNull), true},
        {"sqlite3_reset", Slot(pSqlite3Reset), true},
        {"sqlite3_clear_bindings", Slot(pSqlite3ClearBindings), true},
        {"sqlite3_errmsg", Slot(pSqlite3Errmsg), true},
        {"sqlite3_open_v2", Slot(pSqlite3OpenV2), false},
        {"sqlite3_progress_handler", Slot(pSqlite3ProgressHandler), false},
        {"sqlite3_limit", Slot(pSqlite3Limit), false},
    };

    // Resolve everything first: the callers call the pointers without testing
    // them, so a library missing an entry they call counts as not loaded.
    void* resolved[std::size(entries)];
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        resolved[i] = GetModuleEntry(library, entries[i].name);
        if (!resolved[i] && entries[i].called) {
            FreeModule(library);
            return 0;
        }
    }
    for (std::size_t i = 0; i < std::size(entries); ++i) *entries[i].pointer = resolved[i];
    return 1;
}

int LoadSqliteLibrary() { return LoadSqliteLibraryNamed(kSqliteLibraryName); }

int UnloadSqliteLibrary() { return 0; }
