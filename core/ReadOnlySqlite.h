#pragma once
// A SQLite database that came from outside the program, opened so that
// reading it can neither change it nor run anything of its own: read-only
// and immutable (no journal, -wal or -shm file appears beside it and its
// bytes stay as they were; a file that comes with a -wal still to apply is
// read from a private copy of the pair, so that nothing of it is lost and the
// stranger's files stay untouched), no writes even by a
// statement of ours (query_only), no function called from its schema
// (trusted_schema off), each value bounded, and a progress handler that
// stops a statement when the caller cancels or when it has done more work
// than any plain read of a table needs. Only the file's plain tables are
// meant to be read: a view may be recursive and endless and a virtual table
// may run a module, so callers ask KindOf first.
//
// A file that comes with a rollback journal still to apply is refused: rolling
// a journal back ends by deleting the super-journal that its last bytes name,
// and a stranger's journal may name any file the user may delete.
#include <cstdint>
#include <functional>
#include <string>

#include "core/SqliteBinding.h"

// What one statement on a stranger's database may take.
struct ReadOnlySqliteBounds {
    // The longest text or blob a value may hold.
    int maxValueBytes = 64 << 20;
    // Virtual-machine steps one statement may take; a plain read of the
    // largest table a reader takes needs a small part of this.
    std::int64_t maxStepsPerStatement = std::int64_t{2000} << 20;
};

// True when a -journal beside the database holds a transaction that SQLite
// would roll back when the file is next opened for writing (a journal that is
// there, not empty and whose header is not zeroed; one that cannot be read
// counts as such). Rolling it back deletes the super-journal its last bytes
// name, so a database that comes from anyone is refused while it has one.
bool SqliteJournalIsPending(const std::string& databasePath);

// The text of the refusal of such a database.
std::string SqliteJournalPendingText(const std::string& databasePath);

// Removes the -journal, -wal and -shm files beside a database that is being
// replaced by a new file, so that none of the old file's leftovers is applied
// to the new one.
void RemoveSqliteSideFiles(const std::string& databasePath);

class ReadOnlySqlite {
public:
    using Bounds = ReadOnlySqliteBounds;

    ReadOnlySqlite() = default;
    ~ReadOnlySqlite() { Close(); }
    ReadOnlySqlite(const ReadOnlySqlite&) = delete;
    ReadOnlySqlite& operator=(const ReadOnlySqlite&) = delete;

    // Opens path as above; false with Error() when the library is missing,
    // the file is not a regular file, comes with a rollback journal still to
    // apply, or does not open as a database.
    bool Open(const std::string& path, Bounds bounds = Bounds());
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    sqlite3* Handle() const { return db_; }

    // Asked while a statement runs; true stops it (the step then fails and
    // Cancelled() tells why).
    void SetCancel(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }

    enum class TableKind { Missing, Plain, NotPlain };
    // What the file defines under a name (without regard to case): a table
    // made by CREATE TABLE is Plain; a view or a virtual table is NotPlain; a
    // name it does not define as either (or one with a quote) is Missing.
    TableKind KindOf(const std::string& name);

    // Prepares one statement (null when it does not prepare); the step
    // budget starts again with each statement.
    sqlite3_stmt* Prepare(const std::string& sql);

    // Why the last statement stopped early: the caller cancelled, or it
    // took more steps than the bounds allow.
    bool Cancelled() const { return stop_ == Stop::Cancelled; }
    bool OverWorked() const { return stop_ == Stop::OverWorked; }
    const std::string& Error() const { return error_; }

    // The URI that opens path immutable: "file:" with the absolute path,
    // every byte but letters, digits and "/-._~" written as %XX.
    static std::string ImmutableUri(const std::string& path);

private:
    static constexpr int kStepsPerCall = 10000;
    enum class Stop { None, Cancelled, OverWorked };
    static int Progress(void* self);
    bool Run(const char* sql);

    // Copies the file with its -wal into a private folder when the -wal is
    // there and not empty (copy then names the copy; it stays empty when
    // there is nothing to apply). False when a copy cannot be made.
    bool PrivateCopyIfPending(const std::string& path, std::string& copy);

    sqlite3* db_ = nullptr;
    std::string privateFolder_;  // the private copy's folder, removed on Close
    Bounds bounds_;
    std::function<bool()> cancelled_;
    std::int64_t calls_ = 0;
    Stop stop_ = Stop::None;
    std::string error_;
};
