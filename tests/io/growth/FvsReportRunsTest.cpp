#include "io/growth/FvsReportRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/SqliteBinding.h"
#include "io/growth/FvsInputTables.h"
#include "tests/support/HostileSqlite.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RunCost.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A stand-in for an FVS program: reads the six file names from its standard
// input, writes each output file with the run's key, its output database in
// its working folder, and a line to its standard output; it waits a little
// so that parallel runs overlap.
constexpr const char* kStubSimulator = R"SH(#!/bin/sh
read kw; read tree; read main; read list; read summary; read stats
kw=$(printf %s "$kw" | tr -d '\r')
key=$(tr -d '\r' < "$kw" | grep -A1 '^StandCN$' | tail -n 1)
for f in "$tree" "$main" "$list" "$summary" "$stats"; do
  f=$(printf %s "$f" | tr -d '\r')
  printf '%s %s\n' "$(basename "$f")" "$key" > "$f"
done
sleep 0.3
printf 'out %s\n' "$key" > FVSOut.db
echo "screen $key"
)SH";

class FvsRuns : public ::testing::Test {
protected:
    void SetUp() override {
        if (!LoadSqliteLibrary()) GTEST_SKIP() << "SQLite missing";
        folder = qvtest::MakeTempDir("fvsruns");
        programs = folder / "bin";
        fs::create_directories(programs);
        savedPrograms = FvsProgramFolder;
        FvsProgramFolder = programs.string();
        request.database = (folder / "FVS_Submit.db").string();
        request.reportFolder = (folder / "FVS").string();
        std::string why;
        ASSERT_TRUE(MakeBlankFvsDatabase(request.database, &why)) << why;
    }
    void TearDown() override { FvsProgramFolder = savedPrograms; }

    void InstallStub(const char* name) {
        const fs::path p = programs / name;
        qvtest::WriteFileBytes(p, kStubSimulator);
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    }
    void Run(const std::string& sql) {
        ASSERT_EQ(qvtest::RunPython("import sqlite3, sys\ncon = sqlite3.connect(sys.argv[1])\ncon.executescript(\"\"\"" +
                                        sql + "\"\"\")\ncon.commit()\n",
                                    request.database),
                  "");
    }
    std::string Report(const std::string& name) { return qvtest::ReadFileBytes(fs::path(request.reportFolder) / name); }
    bool ReportHas(const std::string& name) { return fs::exists(fs::path(request.reportFolder) / name); }

    qvtest::RecordingPresenter presenter;
    fs::path folder, programs;
    std::string savedPrograms;
    FvsRunRequest request;
};

TEST(FvsRunKeys, OnlyFileNameSafeKeysAreTaken) {
    for (const char* good : {"0001-North", "A.b_c-9", "0003-North-00017"}) EXPECT_TRUE(IsFvsRunKey(good)) << good;
    for (const char* bad : {"", ".", "..", "a b", "a/b", "a\\b", "O'Neil", "x;rm", "$(x)"})
        EXPECT_FALSE(IsFvsRunKey(bad)) << bad;
}

TEST(FvsKeywordFiles, BothLevelsNameTheirTableAndKey) {
    const std::string stand = FvsKeywordFileText(0, "  NoTriple\r\n", "0001-North", "/d/my.db");
    EXPECT_EQ(stand,
              "NoTriple\r\nScreen\r\nStandCN\r\n0001-North\r\nDatabase\r\nDSNIn\r\n/d/my.db\r\nStandSQL\r\nSELECT *\r\n"
              "FROM FVS_StandInit\r\nWHERE Stand_ID = '%Stand_CN%'\r\nEndSQL\r\nTreeSQL\r\nSELECT *\r\n"
              "FROM FVS_TreeInit\r\nWHERE Stand_ID = '%Stand_CN%'\r\nEndSQL\r\nEND\r\nProcess\r\nStop");
    const std::string plot = FvsKeywordFileText(1, "", "0001-North-00002", "/d/my.db");
    EXPECT_EQ(plot.substr(0, 8), "Screen\r\n");
    EXPECT_NE(plot.find("FROM FVS_PlotInit\r\nWHERE StandPlot_ID = '%Stand_CN%'\r\n"), std::string::npos);
    EXPECT_NE(plot.find("FROM FVS_TreeInit\r\nWHERE StandPlot_ID = '%Stand_CN%'\r\n"), std::string::npos);
}

TEST_F(FvsRuns, ParallelRunsKeepTheirOwnOutputsAndMergeKeepsTheLastStop) {
    InstallStub("FVSne");
    InstallStub("FVSsn");
    Run("INSERT INTO FVS_StandInit (Stand_ID, Variant, FVSKeywords) VALUES ('0001-North', 'ne', 'Echo\nstop');"
        "INSERT INTO FVS_StandInit (Stand_ID, Variant) VALUES ('0002-South', ' FVSSN ');"
        "INSERT INTO FVS_StandInit (Stand_ID, Variant) VALUES ('0003-East', 'NE');");
    request.parallel = 3;
    int calls = 0;
    request.progress = [&](int ended, int total) {
        ++calls;
        EXPECT_EQ(total, 3);
        EXPECT_LE(ended, 3);
        return true;
    };
    const FvsRunOutcome out = RunFvsReports(request);
    ASSERT_TRUE(out.prepared) << presenter.LastText();
    EXPECT_EQ(out.started, 3);
    EXPECT_EQ(out.ended, 3);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(out.keys, (std::vector<std::string>{"0001-North", "0002-South", "0003-East"}));
    for (const std::string& key : out.keys) {
        EXPECT_EQ(Report(key + "_FVSOut.db"), "out " + key + "\n");
        EXPECT_EQ(Report(key + "_FvsMainOutput.txt"), key + "_FvsMainOutput.txt " + key + "\n");
        EXPECT_EQ(Report(key + "_FvsScreen.txt"), "screen " + key + "\n");
    }
    EXPECT_FALSE(ReportHas("FVSOut.db"));
    const std::string base = request.reportFolder + "/0002-South";
    EXPECT_EQ(Report("0002-South_FvsStdin.txt"), base + "_FVSKeywords.txt\r\n" + base + "_FvsTreeData.txt\r\n" + base +
                                                    "_FvsMainOutput.txt\r\n" + base + "_FvsTreeList.txt\r\n" + base +
                                                    "_FvsSummary.txt\r\n" + base + "_FvsStats.txt\r\n");

    MergeFvsRunFiles(request.reportFolder, out.keys);
    EXPECT_EQ(Report("Merged_FvsMainOutput.txt"), "0001-North_FvsMainOutput.txt 0001-North\n"
                                                  "0002-South_FvsMainOutput.txt 0002-South\n"
                                                  "0003-East_FvsMainOutput.txt 0003-East\n");
    const std::string keywords = Report("Merged_FvsKeywords.txt");
    EXPECT_EQ(keywords.substr(0, 14), "Echo\r\nScreen\r\n");  // the row's own "stop" is dropped too
    std::size_t stops = 0;
    for (std::size_t at = 0; (at = keywords.find("Stop", at)) != std::string::npos; ++at) ++stops;
    EXPECT_EQ(stops, 1u);
    EXPECT_EQ(keywords.substr(keywords.size() - 6), "Stop\r\n");
    // A second merge appends behind the first.
    const std::string firstSummary = Report("Merged_FvsSummary.txt");
    MergeFvsRunFiles(request.reportFolder, out.keys);
    EXPECT_EQ(Report("Merged_FvsSummary.txt"), firstSummary + firstSummary);

    RemoveFvsRunFiles(request.reportFolder, out.keys);
    for (const std::string& key : out.keys) {
        EXPECT_FALSE(ReportHas(key + "_FVSKeywords.txt"));
        EXPECT_FALSE(ReportHas(key + "_FVSOut.db"));
        EXPECT_FALSE(ReportHas(key + "_FvsStdin.txt"));
    }
    EXPECT_TRUE(ReportHas("Merged_FvsStats.txt"));
}

TEST_F(FvsRuns, AKeyThatCannotNameFilesIsRefusedBeforeAnythingIsWritten) {
    InstallStub("FVSne");
    Run("INSERT INTO FVS_StandInit (Stand_ID, Variant) VALUES ('0001-North', 'ne');"
        "INSERT INTO FVS_StandInit (Stand_ID, Variant) VALUES ('../x; rm -rf', 'ne');");
    const FvsRunOutcome out = RunFvsReports(request);
    EXPECT_FALSE(out.prepared);
    EXPECT_EQ(out.started, 0);
    EXPECT_NE(presenter.LastText().find("The key ../x; rm -rf of FVS_StandInit cannot name the run's files"),
              std::string::npos)
        << presenter.LastText();
    EXPECT_FALSE(ReportHas("0001-North_FVSKeywords.txt"));
}

TEST_F(FvsRuns, AMissingProgramStartsNothingAndNamesIt) {
    Run("INSERT INTO FVS_PlotInit (Stand_ID, StandPlot_ID, Variant) VALUES ('0001-N', '0001-N-00001', 'cs');");
    request.byPlot = 1;
    const FvsRunOutcome out = RunFvsReports(request);
    EXPECT_TRUE(out.prepared);
    EXPECT_EQ(out.started, 0);
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_NE(presenter.LastText().find("FVScs"), std::string::npos) << presenter.LastText();
    EXPECT_TRUE(ReportHas("0001-N-00001_FVSKeywords.txt"));
    EXPECT_TRUE(ReportHas("0001-N-00001_FvsStdin.txt"));
}

TEST_F(FvsRuns, RowsAreCheckedBeforeAnyRun) {
    struct Case {
        const char* sql;
        int byPlot;
        const char* message;
    } cases[] = {
        {"INSERT INTO FVS_StandInit (Stand_ID, Variant) VALUES ('A', 'xx');", 0,
         "Blank values are not allowed in the Variant column"},
        // A key column without a declared type keeps a number a number.
        {"DROP TABLE FVS_StandInit; CREATE TABLE FVS_StandInit (Stand_ID, FVSKeywords TEXT, Variant TEXT);"
         "INSERT INTO FVS_StandInit (Stand_ID, Variant) VALUES (17, 'ne');",
         0,
         "Blank values are not allowed in the Stand_ID column"},
        {"INSERT INTO FVS_StandInit (Stand_ID, Variant) VALUES (NULL, 'ne');", 0,
         "Null values are not allowed in the Stand_ID column."},
        {"DROP TABLE FVS_PlotInit; CREATE TABLE FVS_PlotInit (Stand_ID TEXT, FVSKeywords TEXT);", 1,
         "The table FVS_PlotInit does not have the stand plot ID column STANDPLOT_ID."},
        {"DROP TABLE FVS_StandInit; CREATE TABLE FVS_StandInit (Stand_ID TEXT, FVSKeywords TEXT);", 0,
         "The table FVS_StandInit does not have column FVSKeywords."},
    };
    for (const Case& c : cases) {
        std::string why;
        ASSERT_TRUE(MakeBlankFvsDatabase(request.database, &why)) << why;
        Run(c.sql);
        presenter.Clear();
        request.byPlot = c.byPlot;
        EXPECT_FALSE(RunFvsReports(request).prepared) << c.sql;
        EXPECT_EQ(presenter.LastText(), c.message) << c.sql;
    }
}

// The chosen database may come from anyone. A table that is a view (this
// one recursive and endless) or a virtual table, or a value past the bound,
// is refused in a moment, before any file is written or run started.
TEST_F(FvsRuns, AStrangersViewOrOverlongValueIsRefusedInAMoment) {
    const std::string endless = "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) ";
    struct Case {
        std::string sql;
        int byPlot;
        const char* message;
    } cases[] = {
        {"DROP TABLE FVS_StandInit; CREATE VIEW FVS_StandInit AS " + endless +
             "SELECT 'S' || i AS Stand_ID, '' AS FVSKeywords, 'ne' AS Variant FROM r;",
         0, "The database's FVS_StandInit is not a plain table"},
        {"DROP TABLE FVS_TreeInit; CREATE VIEW FVS_TreeInit AS " + endless +
             "SELECT 'S' || i AS Stand_ID, 'S' AS StandPlot_ID FROM r;",
         0, "The database's FVS_TreeInit is not a plain table"},
        {"DROP TABLE FVS_PlotInit; CREATE VIRTUAL TABLE FVS_PlotInit USING fts5(StandPlot_ID, FVSKeywords, Variant);",
         1, "The database's FVS_PlotInit is not a plain table"},
        {"INSERT INTO FVS_StandInit (Stand_ID, Variant, FVSKeywords) VALUES ('A', 'ne', printf('%.*c', 1100000, 'x'));",
         0, "The table FVS_StandInit could not be read"},
    };
    InstallStub("FVSne");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        std::string why;
        ASSERT_TRUE(MakeBlankFvsDatabase(request.database, &why)) << why;
        Run(c.sql);
        presenter.Clear();
        request.byPlot = c.byPlot;
        const double start = qvtest::ThreadCpuSeconds();
        const FvsRunOutcome out = RunFvsReports(request);
        EXPECT_LT(qvtest::ThreadCpuSeconds() - start, qvtest::CpuSecondsAllowed(3.0));
        EXPECT_FALSE(out.prepared);
        EXPECT_EQ(out.started, 0);
        EXPECT_EQ(presenter.LastText().rfind(c.message, 0), 0u) << presenter.LastText();
        EXPECT_TRUE(fs::is_empty(request.reportFolder));
    }
}

// A chosen database beside a rollback journal that names one of the user's
// files: nothing is run, and the journal is not replayed, so the file it
// names is still there.
TEST_F(FvsRuns, ADatabaseWithAJournalStillToApplyRunsNothingAndDeletesNothing) {
    InstallStub("FVSne");
    Run("INSERT INTO FVS_StandInit (Stand_ID, Variant) VALUES ('0001-North', 'ne');");
    const fs::path victim = qvtest::MakeTempDir("QuorvelInfo") / "Tract12.qvd";
    qvtest::WriteFileBytes(victim, "the user's cruise");
    qvtest::WriteHotJournal(request.database, victim);
    presenter.Clear();
    const FvsRunOutcome out = RunFvsReports(request);
    EXPECT_FALSE(out.prepared);
    EXPECT_EQ(out.started, 0);
    EXPECT_EQ(presenter.LastText(), "Could not open Sqlite database. " + request.database +
                                        ": the database was not closed cleanly: open it in the program that wrote it");
    EXPECT_EQ(qvtest::ReadFileBytes(victim), "the user's cruise");
    EXPECT_TRUE(fs::exists(request.database + "-journal"));
}

// A WAL-mode database, whether closed cleanly or with rows still in its
// -wal, gives its runs and is left byte for byte as it was, with no -wal or
// -shm file made beside it.
TEST_F(FvsRuns, AWalModeDatabaseGivesItsRunsAndIsLeftAsItWas) {
    InstallStub("FVSne");
    const std::string rows =
        "con.execute(\"INSERT INTO FVS_StandInit (Stand_ID, Variant) VALUES ('0001-North', 'ne')\")\n"
        "con.execute(\"INSERT INTO FVS_StandInit (Stand_ID, Variant) VALUES ('0002-South', 'ne')\")\ncon.commit()\n";
    const std::string copyWithWal =
        "d = os.path.join(os.path.dirname(sys.argv[1]), 'stranger')\nos.mkdir(d)\n"
        "shutil.copy(sys.argv[1], os.path.join(d, 'FVS_Submit.db'))\n"
        "shutil.copy(sys.argv[1] + '-wal', os.path.join(d, 'FVS_Submit.db-wal'))\n";
    for (const bool pending : {false, true}) {
        SCOPED_TRACE(pending ? "with its -wal" : "closed cleanly");
        const fs::path made = qvtest::MakeTempDir("fvswal") / "FVS_Submit.db";
        std::string why;
        ASSERT_TRUE(MakeBlankFvsDatabase(made.string(), &why)) << why;
        ASSERT_EQ(qvtest::RunPython("import sqlite3, sys, os, shutil\ncon = sqlite3.connect(sys.argv[1])\n"
                                    "con.execute('PRAGMA journal_mode=WAL')\ncon.execute('PRAGMA wal_autocheckpoint=0')\n" +
                                        rows + (pending ? copyWithWal : "con.close()\n"),
                                    made),
                  "");
        const fs::path database = pending ? made.parent_path() / "stranger" / "FVS_Submit.db" : made;
        const auto files = [&] {
            std::map<std::string, std::string> bytes;
            for (const auto& entry : fs::directory_iterator(database.parent_path()))
                if (entry.is_regular_file()) bytes[entry.path().filename().string()] = qvtest::ReadFileBytes(entry.path());
            return bytes;
        };
        const auto before = files();
        EXPECT_EQ(before.count("FVS_Submit.db-wal"), pending ? 1u : 0u);
        request.database = database.string();
        fs::remove_all(request.reportFolder);
        const FvsRunOutcome out = RunFvsReports(request);
        ASSERT_TRUE(out.prepared) << presenter.LastText();
        EXPECT_EQ(out.keys, (std::vector<std::string>{"0001-North", "0002-South"}));
        EXPECT_EQ(out.ended, 2);
        EXPECT_EQ(Report("0002-South_FvsMainOutput.txt"), "0002-South_FvsMainOutput.txt 0002-South\n");
        EXPECT_EQ(files(), before);
    }
}

}  // namespace
