#include "core/ReadOnlySqlite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/HostileSqlite.h"
#include "tests/support/RunCost.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = qvtest::ReadFileBytes(entry.path());
    return files;
}

// Runs Python's sqlite3 on a database; the script sees it as `con`.
void WithPython(const fs::path& db, const std::string& script) {
    ASSERT_EQ(qvtest::RunPython("import sqlite3, sys, shutil, os\ncon = sqlite3.connect(sys.argv[1])\n" + script, db),
              "");
}

// The first column of the first row, as text; empty when the read fails.
std::string FirstValue(ReadOnlySqlite& db, const std::string& sql) {
    sqlite3_stmt* st = db.Prepare(sql);
    if (st == nullptr) return {};
    std::string value;
    if (pSqlite3Step(st) == SQLITE_ROW) {
        const unsigned char* text = pSqlite3ColumnText(st, 0);
        value = text ? reinterpret_cast<const char*>(text) : "";
    }
    pSqlite3Finalize(st);
    return value;
}

class ReadOnlySqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (LoadSqliteLibrary() != 1) GTEST_SKIP() << "SQLite missing";
        folder = qvtest::MakeTempDir("readonlysqlite");
    }
    fs::path folder;
};

// A stranger's WAL-mode file read through the open is left exactly as it
// was: no -wal or -shm appears beside it, and a -wal it came with (rows
// not yet written back) is read, but neither written back nor removed.
TEST_F(ReadOnlySqliteTest, AWalModeFileIsLeftAsItWas) {
    struct Case {
        const char* what;
        const char* script;
    } cases[] = {
        {"WAL mode, closed cleanly",
         "con.execute('PRAGMA journal_mode=WAL')\ncon.execute('CREATE TABLE t(a)')\n"
         "con.execute(\"INSERT INTO t VALUES ('kept')\")\ncon.commit()\ncon.close()\n"},
        // The copy is taken while the writer still holds its -wal, as a file
        // copied off a running program's folder would be.
        {"WAL mode with its -wal beside it",
         "con.execute('PRAGMA journal_mode=WAL')\ncon.execute('PRAGMA wal_autocheckpoint=0')\n"
         "con.execute('CREATE TABLE t(a)')\ncon.execute(\"INSERT INTO t VALUES ('kept')\")\ncon.commit()\n"
         "d = os.path.join(os.path.dirname(sys.argv[1]), 'copy')\nos.mkdir(d)\n"
         "shutil.copy(sys.argv[1], os.path.join(d, 'w.db'))\n"
         "shutil.copy(sys.argv[1] + '-wal', os.path.join(d, 'w.db-wal'))\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path made = qvtest::MakeTempDir("wal") / "w.db";
        WithPython(made, c.script);
        const fs::path path = fs::exists(made.parent_path() / "copy") ? made.parent_path() / "copy" / "w.db" : made;
        const auto before = FolderBytes(path.parent_path());
        {
            ReadOnlySqlite db;
            ASSERT_TRUE(db.Open(path.string())) << db.Error();
            EXPECT_EQ(db.KindOf("t"), ReadOnlySqlite::TableKind::Plain);
            // The row the -wal alone holds is read too.
            EXPECT_EQ(FirstValue(db, "SELECT a FROM t"), "kept");
            EXPECT_EQ(FolderBytes(path.parent_path()), before) << "while open";
        }
        EXPECT_EQ(FolderBytes(path.parent_path()), before) << "after closing";
    }
}

// A rollback journal is never replayed: replaying a stranger's journal ends by
// deleting the super-journal its last bytes name, which may be any file of the
// user's. A database with one still to apply is refused, with or without a
// -wal beside it; an empty journal or one whose header is zeroed (as SQLite
// leaves a finished persistent journal) is no transaction, and the file reads.
TEST_F(ReadOnlySqliteTest, AJournalStillToApplyIsRefusedAndNamesNoFileToDelete) {
    const char* const kWalScript =
        "con.execute('PRAGMA journal_mode=WAL')\ncon.execute('PRAGMA wal_autocheckpoint=0')\n"
        "con.execute('CREATE TABLE t(a)')\ncon.execute(\"INSERT INTO t VALUES ('kept')\")\ncon.commit()\n"
        "d = os.path.join(os.path.dirname(sys.argv[1]), 'copy')\nos.mkdir(d)\n"
        "shutil.copy(sys.argv[1], os.path.join(d, 'w.db'))\n"
        "shutil.copy(sys.argv[1] + '-wal', os.path.join(d, 'w.db-wal'))\n";
    const char* const kPlainScript = "con.execute('CREATE TABLE t(a)')\ncon.execute(\"INSERT INTO t VALUES ('kept')\")\n"
                                     "con.commit()\n";
    enum class Journal { Hot, Empty, Zeroed };
    const struct {
        const char* what;
        const char* script;
        Journal journal;
    } cases[] = {
        {"a journal naming a user's file", kPlainScript, Journal::Hot},
        {"the same journal beside a -wal", kWalScript, Journal::Hot},
        {"an empty journal", kPlainScript, Journal::Empty},
        {"a journal with its header zeroed", kPlainScript, Journal::Zeroed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path made = qvtest::MakeTempDir("journal") / "w.db";
        WithPython(made, c.script);
        const fs::path path = fs::exists(made.parent_path() / "copy") ? made.parent_path() / "copy" / "w.db" : made;
        const fs::path victim = qvtest::MakeTempDir("victim") / "Tract12.qvd";
        qvtest::WriteFileBytes(victim, "the user's cruise");
        qvtest::WriteHotJournal(path, victim);
        if (c.journal == Journal::Empty) qvtest::WriteFileBytes(path.string() + "-journal", "");
        if (c.journal == Journal::Zeroed) {
            std::string bytes = qvtest::ReadFileBytes(path.string() + "-journal");
            std::fill(bytes.begin(), bytes.begin() + 28, '\0');
            qvtest::WriteFileBytes(path.string() + "-journal", bytes);
        }
        const auto before = FolderBytes(path.parent_path());
        {
            ReadOnlySqlite db;
            const bool opened = db.Open(path.string());
            if (c.journal == Journal::Hot) {
                EXPECT_FALSE(opened);
                EXPECT_EQ(db.Error(), path.string() +
                                          ": the database was not closed cleanly: open it in the program that wrote it");
            } else {
                ASSERT_TRUE(opened) << db.Error();
                EXPECT_EQ(FirstValue(db, "SELECT a FROM t"), "kept");
            }
        }
        EXPECT_EQ(qvtest::ReadFileBytes(victim), "the user's cruise");
        EXPECT_EQ(FolderBytes(path.parent_path()), before);
    }
}

// Names that a URI would otherwise read as its query, fragment or escapes.
TEST_F(ReadOnlySqliteTest, APathWithUriCharactersOpensTheFileItNames) {
    const fs::path path = folder / "a b?immutable=0#x%41 é.db";
    WithPython(path, "con.execute('CREATE TABLE t(a)')\ncon.execute(\"INSERT INTO t VALUES ('here')\")\ncon.commit()\n");
    ReadOnlySqlite db;
    ASSERT_TRUE(db.Open(path.string())) << db.Error();
    EXPECT_EQ(FirstValue(db, "SELECT a FROM t"), "here");
    EXPECT_FALSE(db.Open((folder / "missing.db").string()));
    EXPECT_FALSE(fs::exists(folder / "missing.db"));
}

TEST_F(ReadOnlySqliteTest, OnlyPlainTablesCountAsTablesAndNothingIsWritten) {
    const fs::path path = folder / "kinds.db";
    WithPython(path,
               "con.executescript('''CREATE TABLE plain(a); CREATE TABLE \"Quoted Name\"(a);"
               "CREATE VIEW endless AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT i FROM r;"
               "CREATE VIRTUAL TABLE words USING fts5(a); CREATE INDEX plain_a ON plain(a);"
               "CREATE TRIGGER plain AFTER INSERT ON plain BEGIN SELECT 1; END;''')\ncon.commit()\n");
    const std::string bytes = qvtest::ReadFileBytes(path);
    ReadOnlySqlite db;
    ASSERT_TRUE(db.Open(path.string())) << db.Error();
    const struct {
        const char* name;
        ReadOnlySqlite::TableKind kind;
    } cases[] = {
        {"plain", ReadOnlySqlite::TableKind::Plain},       {"PLAIN", ReadOnlySqlite::TableKind::Plain},
        {"Quoted Name", ReadOnlySqlite::TableKind::Plain}, {"endless", ReadOnlySqlite::TableKind::NotPlain},
        {"words", ReadOnlySqlite::TableKind::NotPlain},    {"plain_a", ReadOnlySqlite::TableKind::Missing},
        {"absent", ReadOnlySqlite::TableKind::Missing},    {"x' OR '1'='1", ReadOnlySqlite::TableKind::Missing},
    };
    for (const auto& c : cases) EXPECT_EQ(db.KindOf(c.name), c.kind) << c.name;
    sqlite3_stmt* insert = db.Prepare("INSERT INTO plain VALUES (1);");
    ASSERT_NE(insert, nullptr);
    EXPECT_NE(pSqlite3Step(insert), SQLITE_DONE);
    pSqlite3Finalize(insert);
    db.Close();
    EXPECT_EQ(qvtest::ReadFileBytes(path), bytes);
}

// An endless statement stops when the caller cancels, and without a cancel
// when it has done more than its bounds allow; either way in a moment.
TEST_F(ReadOnlySqliteTest, AnEndlessStatementStopsOnCancelOrAtItsBound) {
    const fs::path path = folder / "empty.db";
    WithPython(path, "con.execute('CREATE TABLE t(a)')\ncon.commit()\n");
    const std::string endless = "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT count(*) FROM r;";
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "bounded");
        ReadOnlySqlite::Bounds bounds;
        bounds.maxStepsPerStatement = 5'000'000;
        ReadOnlySqlite db;
        ASSERT_TRUE(db.Open(path.string(), bounds)) << db.Error();
        int asked = 0;
        if (cancel) db.SetCancel([&asked] { return ++asked >= 3; });
        const double start = qvtest::ThreadCpuSeconds();
        sqlite3_stmt* st = db.Prepare(endless);
        ASSERT_NE(st, nullptr);
        EXPECT_NE(pSqlite3Step(st), SQLITE_ROW);
        pSqlite3Finalize(st);
        EXPECT_LT(qvtest::ThreadCpuSeconds() - start, qvtest::CpuSecondsAllowed(3.0));
        EXPECT_EQ(db.Cancelled(), cancel);
        EXPECT_EQ(db.OverWorked(), !cancel);
        if (cancel) {
            EXPECT_EQ(asked, 3);
        }
        // The next statement starts with a fresh budget.
        db.SetCancel(nullptr);
        EXPECT_EQ(FirstValue(db, "SELECT count(*) FROM t"), "0");
        EXPECT_FALSE(db.Cancelled() || db.OverWorked());
    }
}

TEST_F(ReadOnlySqliteTest, AValueLongerThanTheBoundIsNotRead) {
    const fs::path path = folder / "long.db";
    WithPython(path, "con.execute('CREATE TABLE t(a)')\ncon.execute('INSERT INTO t VALUES (?)', ('x' * 5000,))\n"
                     "con.commit()\n");
    ReadOnlySqlite::Bounds bounds;
    bounds.maxValueBytes = 4096;
    ReadOnlySqlite db;
    ASSERT_TRUE(db.Open(path.string(), bounds)) << db.Error();
    sqlite3_stmt* st = db.Prepare("SELECT a FROM t;");
    ASSERT_NE(st, nullptr);
    EXPECT_NE(pSqlite3Step(st), SQLITE_ROW);
    pSqlite3Finalize(st);
}

}  // namespace
