#include "io/growth/FvsConversions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/SqliteBinding.h"
#include "io/growth/FvsInputTables.h"
#include "tests/support/HostileSqlite.h"
#include "tests/support/OdbcDrivers.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RunCost.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class FvsConversion : public ::testing::Test {
protected:
    void SetUp() override {
        qvtest::UsePrivateOdbcDrivers();
        if (qvtest::SqliteOdbcDriver().empty() || !LoadSqliteLibrary()) GTEST_SKIP() << "SQLite ODBC driver missing";
        folder = qvtest::MakeTempDir("fvsconv");
    }

    // Runs Python (Debian's, with sqlite3 and openpyxl) on a file.
    std::string Python(const std::string& script, const fs::path& file) { return qvtest::RunPython(script, file); }

    // A blank FVS database at path with the given statements run on it.
    void MakeDatabase(const fs::path& path, const std::string& statements) {
        std::string why;
        ASSERT_TRUE(MakeBlankFvsDatabase(path.string(), &why)) << why;
        ASSERT_EQ(Python("import sqlite3, sys\ncon = sqlite3.connect(sys.argv[1])\ncon.executescript(\"\"\"" +
                             statements + "\"\"\")\ncon.commit()\n",
                         path),
                  "");
    }

    std::string Query(const fs::path& db, const std::string& sql) {
        return Python("import sqlite3, sys\ncon = sqlite3.connect(sys.argv[1])\n"
                      "for row in con.execute(\"\"\"" + sql + "\"\"\"):\n"
                      "    print('|'.join('NULL' if v is None else str(v) for v in row))\n",
                      db);
    }

    qvtest::RecordingPresenter presenter;
    fs::path folder;
};

TEST(FvsConversionTargets, ReplaceOnlyTheExtension) {
    struct Case {
        const char* source;
        const char* accepted;
        const char* ext;
        const char* target;
    } cases[] = {
        {"/d/FVS_Submit.accdb", ".accdb|.mdb", ".db", "/d/FVS_Submit.db"},
        {"/d/my.accdb.files/run.ACCDB", ".accdb|.mdb", ".db", "/d/my.accdb.files/run.db"},
        {"/d/old.mdb", ".accdb|.mdb", ".xlsx", "/d/old.xlsx"},
        {"/d/a.db.xlsx", ".xlsx", ".db", "/d/a.db.db"},
        {"/d/FVS_Submit.db", ".accdb|.mdb", ".db", ""},  // not an accepted source: no target at all
        {"/d/FVS_Submit", ".xlsx", ".db", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FvsConversionTarget(c.source, c.accepted, c.ext), c.target) << c.source;
}

// The Access driver's name is served by the SQLite driver here, so an
// "Access" file is a SQLite file under the .accdb name.
TEST_F(FvsConversion, AccessIntoSqliteBindsQuotesAndLeavesEmptyValuesOut) {
    const fs::path source = folder / "FVS_Submit.accdb";
    MakeDatabase(source,
                 "INSERT INTO FVS_StandInit (Stand_ID, Variant, Region, Sam_Wt) VALUES ('0001-O''Neil', 'ne', 9, 2.5);"
                 "INSERT INTO FVS_StandInit (Stand_ID, Variant, PV_Code) VALUES ('0002-South', '', 'x');"
                 "INSERT INTO FVS_TreeInit (Stand_ID, Tree_ID, DBH) VALUES ('0001-O''Neil', 1, 12.5);");
    const FvsConversionOutcome out = ConvertFvsAccessToSqlite(source.string());
    ASSERT_TRUE(out.done) << presenter.LastText();
    EXPECT_EQ(out.target, (folder / "FVS_Submit.db").string());
    EXPECT_EQ(out.rows, 3);
    EXPECT_EQ(out.refusedRows, 0);
    EXPECT_EQ(Query(out.target, "SELECT Stand_ID, Variant, Region, typeof(Region), Sam_Wt, PV_Code FROM FVS_StandInit "
                                "ORDER BY 1"),
              "0001-O'Neil|ne|9|integer|2.5|NULL\n0002-South|NULL|NULL|null|NULL|x\n");
    EXPECT_EQ(Query(out.target, "SELECT Stand_ID, Tree_ID, DBH FROM FVS_TreeInit"), "0001-O'Neil|1|12.5\n");
    // A second run starts again from the template: no doubled rows.
    ASSERT_TRUE(ConvertFvsAccessToSqlite(source.string()).done);
    EXPECT_EQ(Query(out.target, "SELECT count(*) FROM FVS_StandInit"), "2\n");
}

// A stranger's source whose field names try to rewrite the insert: only
// names of the target's own columns go in, as quoted identifiers.
TEST_F(FvsConversion, AccessFieldNamesAreMatchedToTheTargetAndQuoted) {
    const fs::path source = folder / "hostile.accdb";
    MakeDatabase(source,
                 "ALTER TABLE FVS_StandInit ADD COLUMN \"Variant) VALUES ('owned');--\" TEXT;"
                 "ALTER TABLE FVS_StandInit ADD COLUMN \"Stand_ID,Variant\" TEXT;"
                 "ALTER TABLE FVS_StandInit ADD COLUMN \"Reg\"\"ion\" TEXT;"
                 "INSERT INTO FVS_StandInit (Stand_ID, Region, \"Variant) VALUES ('owned');--\", "
                 "\"Stand_ID,Variant\", \"Reg\"\"ion\") VALUES ('A', 9, 'x', 'y,z', 'w');");
    const FvsConversionOutcome out = ConvertFvsAccessToSqlite(source.string());
    ASSERT_TRUE(out.done) << presenter.LastText();
    EXPECT_EQ(out.rows, 1);
    EXPECT_EQ(out.refusedRows, 0);
    EXPECT_EQ(Query(out.target, "SELECT Stand_ID, Variant, Region FROM FVS_StandInit"), "A|NULL|9\n");
    // The target keeps the template's columns alone.
    EXPECT_EQ(Query(out.target, "SELECT count(*) FROM pragma_table_info('FVS_StandInit') WHERE name LIKE '%)%' "
                                "OR name LIKE '%,%' OR name LIKE '%\"%'"),
              "0\n");
}

TEST_F(FvsConversion, AnUnreadableSourceStopsWithTheConnectionMessage) {
    const fs::path source = folder / "broken.accdb";
    qvtest::WriteFileBytes(source, "not a database at all, just some bytes to refuse");
    EXPECT_FALSE(ConvertFvsAccessToSqlite(source.string()).done);
    EXPECT_NE(presenter.LastText().find("Could not"), std::string::npos) << presenter.LastText();
}

// The failures of the conversions are plain boxes: they are shown even when
// the quiet setting keeps the program's other boxes back.
TEST_F(FvsConversion, FailuresAreShownWhateverTheQuietSetting) {
    const fs::path broken = folder / "broken.accdb";
    qvtest::WriteFileBytes(broken, "not a database at all, just some bytes to refuse");
    const fs::path emptyRow = folder / "emptyrow.accdb";
    MakeDatabase(emptyRow, "INSERT INTO FVS_StandInit (Stand_ID) VALUES (NULL);"
                           "INSERT INTO FVS_StandInit (Stand_ID) VALUES ('A');");
    const struct {
        fs::path source;
        bool done;
        const char* message;
    } cases[] = {
        // The driver takes any file; the first table read finds it is no database.
        {broken, false, "Could not open source accdb table StandInit."},
        // A record with no value to copy gives no row; the others are copied.
        {emptyRow, true, "Not all tables were imported correctly."},
    };
    const std::int32_t quietBefore = QuietFlag;
    QuietFlag = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.string());
        presenter.Clear();
        const FvsConversionOutcome out = ConvertFvsAccessToSqlite(c.source.string());
        EXPECT_EQ(out.done, c.done);
        ASSERT_EQ(presenter.Count(), 1u);
        EXPECT_EQ(presenter.LastText(), c.message);
        if (c.done) EXPECT_EQ(Query(out.target, "SELECT Stand_ID FROM FVS_StandInit"), "A\n");
    }
    QuietFlag = quietBefore;
}

TEST_F(FvsConversion, DatabaseIntoWorkbookPutsRecordMOnRowMPlusOne) {
    const fs::path source = folder / "FVS_Submit.db";
    MakeDatabase(source,
                 "INSERT INTO FVS_StandInit (Stand_ID, Region) VALUES ('A', 9);"
                 "INSERT INTO FVS_StandInit (Stand_ID) VALUES (NULL);"
                 "INSERT INTO FVS_StandInit (Stand_ID, Sam_Wt) VALUES ('C', 12.3);"
                 "INSERT INTO FVS_TreeInit (Stand_ID, Species, DBH) VALUES ('A', 'LO', 14.5);");
    const FvsConversionOutcome out = ConvertFvsDatabaseToXlsx(source.string());
    ASSERT_TRUE(out.done) << presenter.LastText();
    EXPECT_EQ(out.target, (folder / "FVS_Submit.xlsx").string());
    const std::string script =
        "import openpyxl, sys\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "print(wb.sheetnames)\n"
        "ws = wb['FVS_StandInit']\n"
        "h = [c.value for c in ws[1]]\n"
        "print(h[0], h[8], h[26])\n"
        "for r in range(2, 5):\n"
        "    print(ws.cell(r, 1).value, ws.cell(r, 9).value, ws.cell(r, 27).value)\n"
        "t = wb['FVS_TreeInit']\n"
        "print(t.cell(2, 1).value, t.cell(2, 7).value, t.cell(2, 8).value)\n";
    EXPECT_EQ(Python(script, out.target),
              "['FVS_StandInit', 'FVS_PlotInit', 'FVS_TreeInit']\n"
              "Stand_ID Region Sam_Wt\n"
              "A 9 None\n"
              "None None None\n"
              "C None 12.3\n"
              "A LO 14.5\n");
}

TEST_F(FvsConversion, WorkbookIntoSqliteMatchesHeadersWithoutCaseAndRoundsWholeNumbers) {
    const fs::path source = folder / "FVS_Submit.xlsx";
    const std::string make =
        "import openpyxl, sys\n"
        "wb = openpyxl.Workbook()\n"
        "ws = wb.active\n"
        "ws.title = 'FVS_StandInit'\n"
        "ws.append([' stand_id ', 'REGION', 'Forest', 'District', 'Sam_Wt', 'Unknown_Column'])\n"
        "ws.append([\"O'Neil\", 2.5, 2.501, -2.5, 12.25, 'x'])\n"
        "ws.append(['B', 'abc', None, None, 'n/a', None])\n"
        "ws.append([None, None, None, None, None, None])\n"
        "ws.append(['after the blank row', 1, 1, 1, 1, None])\n"
        "wb.create_sheet('FVS_PlotInit').append(['Stand_ID', 'Plot_ID'])\n"
        "t = wb.create_sheet('FVS_TreeInit')\n"
        "t.append(['Stand_ID', 'Tree_ID', 'DBH'])\n"
        "t.append(['A', 3, 14.5])\n"
        "wb.save(sys.argv[1])\n";
    ASSERT_EQ(Python(make, source), "");
    const FvsConversionOutcome out = ImportFvsXlsxToSqlite(source.string(), false);
    ASSERT_TRUE(out.done) << presenter.LastText();
    EXPECT_EQ(out.rows, 3);
    EXPECT_EQ(Query(out.target, "SELECT Stand_ID, Region, Forest, District, Sam_Wt FROM FVS_StandInit ORDER BY 1"),
              "B|0|NULL|NULL|NULL\nO'Neil|2|3|-3|12.25\n");
    EXPECT_EQ(Query(out.target, "SELECT Stand_ID, Tree_ID, DBH FROM FVS_TreeInit"), "A|3|14.5\n");
    // Appending adds the rows again; a fresh import replaces them.
    ASSERT_TRUE(ImportFvsXlsxToSqlite(source.string(), true).done);
    EXPECT_EQ(Query(out.target, "SELECT count(*) FROM FVS_StandInit"), "4\n");
    ASSERT_TRUE(ImportFvsXlsxToSqlite(source.string(), false).done);
    EXPECT_EQ(Query(out.target, "SELECT count(*) FROM FVS_StandInit"), "2\n");
}

TEST_F(FvsConversion, TheAccessWriterSaysItCannotBeBuilt) {
    OnCreateFvsAccessFromSqlite();
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), kFvsNoAccessWriterText);
}

// A stranger's SQLite source: a table that is a view (this one endless) or a
// virtual table is refused in a moment and no workbook is written.
TEST_F(FvsConversion, ASourceTableThatIsNoPlainTableIsRefusedInAMoment) {
    const struct {
        const char* sql;
        const char* table;
    } cases[] = {
        {"DROP TABLE FVS_StandInit; CREATE VIEW FVS_StandInit AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL "
         "SELECT i + 1 FROM r) SELECT 'S' || i AS Stand_ID FROM r;",
         "FVS_StandInit"},
        {"DROP TABLE FVS_TreeInit; CREATE VIRTUAL TABLE FVS_TreeInit USING fts5(Stand_ID, Species);", "FVS_TreeInit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const fs::path source = qvtest::MakeTempDir("fvsview") / "FVS_Submit.db";
        MakeDatabase(source, c.sql);
        presenter.Clear();
        const double start = qvtest::ThreadCpuSeconds();
        const FvsConversionOutcome out = ConvertFvsDatabaseToXlsx(source.string());
        EXPECT_LT(qvtest::ThreadCpuSeconds() - start, qvtest::CpuSecondsAllowed(3.0));
        EXPECT_FALSE(out.done);
        EXPECT_EQ(presenter.LastText(), std::string("The source's ") + c.table +
                                            " is not a plain table (a view or a virtual table); only tables are read.");
        EXPECT_FALSE(fs::exists(out.target));
    }
}

// Appending writes into a database that is already there and may be
// anyone's: one whose table is a view, or that holds a trigger to run on the
// rows, is refused and left as it was.
TEST_F(FvsConversion, AppendingRefusesATargetWithAViewOrATrigger) {
    const fs::path source = folder / "FVS_Submit.xlsx";
    ASSERT_EQ(Python("import openpyxl, sys\nwb = openpyxl.Workbook()\nws = wb.active\nws.title = 'FVS_StandInit'\n"
                     "ws.append(['Stand_ID'])\nws.append(['A'])\nwb.create_sheet('FVS_PlotInit').append(['Stand_ID'])\n"
                     "wb.create_sheet('FVS_TreeInit').append(['Stand_ID'])\nwb.save(sys.argv[1])\n",
                     source),
              "");
    const fs::path target = folder / "FVS_Submit.db";
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"CREATE TABLE log(a); CREATE TRIGGER copy AFTER INSERT ON FVS_StandInit BEGIN INSERT INTO log VALUES (1); END;",
         "holds triggers"},
        {"DROP TABLE FVS_PlotInit; CREATE VIEW FVS_PlotInit AS SELECT * FROM FVS_StandInit;", "holds FVS_PlotInit as a view"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        MakeDatabase(target, c.sql);
        const std::string before = qvtest::ReadFileBytes(target);
        presenter.Clear();
        EXPECT_FALSE(ImportFvsXlsxToSqlite(source.string(), true).done);
        EXPECT_NE(presenter.LastText().find(c.message), std::string::npos) << presenter.LastText();
        EXPECT_EQ(qvtest::ReadFileBytes(target), before);
    }
}

// A rollback journal beside a database is never replayed, since replaying
// it deletes the file its last bytes name: a source or an append target with
// one is refused, and one left beside a target that is made anew goes with
// the old file. The blank database is installed here, so the new target is
// not empty when it is first opened for writing.
TEST_F(FvsConversion, AJournalBesideASourceOrTargetIsNeverReplayed) {
    const std::string savedProgram = ProgramFolder;
    ProgramFolder = qvtest::MakeTempDir("program").string();
    fs::create_directories(fs::path(FvsTemplatePath(".db")).parent_path());
    std::string why;
    ASSERT_TRUE(MakeBlankFvsDatabase(FvsTemplatePath(".db"), &why)) << why;
    const fs::path workbook = folder / "FVS_Submit.xlsx";
    ASSERT_EQ(Python("import openpyxl, sys\nwb = openpyxl.Workbook()\nws = wb.active\nws.title = 'FVS_StandInit'\n"
                     "ws.append(['Stand_ID'])\nws.append(['A'])\nwb.create_sheet('FVS_PlotInit').append(['Stand_ID'])\n"
                     "wb.create_sheet('FVS_TreeInit').append(['Stand_ID'])\nwb.save(sys.argv[1])\n",
                     workbook),
              "");
    const fs::path database = folder / "FVS_Submit.db";
    const std::string notClean = database.string() + ": the database was not closed cleanly: open it in the program "
                                                      "that wrote it";
    enum class Step { ReadSource, AppendTo, Replace };
    const struct {
        const char* what;
        Step step;
        bool done;
        std::string message;
    } cases[] = {
        {"a source database", Step::ReadSource, false, "Could not connect to Sqlite database. " + notClean},
        {"an append target", Step::AppendTo, false, "Could not connect to Sqlite database. " + notClean},
        {"a target made anew", Step::Replace, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeDatabase(database, "INSERT INTO FVS_StandInit (Stand_ID) VALUES ('B');");
        const fs::path victim = qvtest::MakeTempDir("QuorvelInfo") / "Tract12.qvd";
        qvtest::WriteFileBytes(victim, "the user's cruise");
        qvtest::WriteHotJournal(database, victim);
        presenter.Clear();
        const FvsConversionOutcome out = c.step == Step::ReadSource
                                             ? ConvertFvsDatabaseToXlsx(database.string())
                                             : ImportFvsXlsxToSqlite(workbook.string(), c.step == Step::AppendTo);
        EXPECT_EQ(out.done, c.done) << presenter.LastText();
        if (!c.done) EXPECT_EQ(presenter.LastText(), c.message);
        EXPECT_EQ(qvtest::ReadFileBytes(victim), "the user's cruise");
        EXPECT_EQ(fs::exists(database.string() + "-journal"), !c.done);
        if (c.done) EXPECT_EQ(Query(database, "SELECT Stand_ID FROM FVS_StandInit"), "A\n");
    }
    ProgramFolder = savedProgram;
}

}  // namespace
