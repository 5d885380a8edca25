// The batch export end to end: fixture documents (three strata, custom
// values with apostrophes, quotes and commas, a deleted and an unvisited
// plot, a trespass cruise, a file that is no cruise document) written to CSV
// files and a SQLite database, then read back with Debian's python3; the
// questions before the run and the document restored after it.
#include "io/database/BatchExport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/file/DocumentFile.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "engine/ExportClient.h"
#include "io/database/ExternalCruiseImport.h"
#include "platform/ModuleLoader.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/io/CruiseFixture.h"
#include "tests/io/database/ScriptedExportHost.h"
#include "tests/support/OdbcDrivers.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RunTestAlone.h"
#include "tests/run/CompiledRunFiles.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Where two texts first differ: the line number and both lines.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t line = 1, at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) line += a[at++] == '\n' ? 1 : 0;
    const auto lineOf = [at](const std::string& t) {
        const std::size_t begin = t.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
        return t.substr(from, t.find('\n', from) - from);
    };
    return "line " + std::to_string(line) + ":\n  " + lineOf(a) + "\n  " + lineOf(b);
}

class BatchExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.folder = (root / "Export").string();
        host.options.target = 2;
        host.options.volumeTable = false;
        host.options.extendedMeta = true;
        host.options.package = 2;
    }

    // The small cruise on three strata: plots 11 and 12 of stratum SPRUCE,
    // which has an area but no stratum record; plot 2 deleted, plot 3 not
    // visited; a tree note with an apostrophe, a quote and a comma.
    std::string SaveThreeStrata(const std::string& name, bool customFields = true) {
        CQuorvelDoc doc;
        doc.ResetDocumentDefaults(1);
        qvtest::BuildSmallCruise(doc);
        if (!customFields)
            doc.CustomTractFieldsDefined = doc.CustomPlotFieldsDefined = doc.CustomTreeFieldsDefined =
                doc.CustomStratumFieldsDefined = 0;
        doc.StratumNames.push_back("SPRUCE");
        doc.StratumAreas.push_back(20.0);
        for (std::uint32_t p = 0; p < doc.PlotCount; ++p) {
            EXPECT_EQ(doc.ReadPlotHeader(p), 1);
            if (p >= 10) doc.StratumId = "SPRUCE";
            if (p == 1) doc.PlotStatus = 0;
            if (p == 2) doc.GpsVisitType = 0x80;
            EXPECT_EQ(doc.WritePlotHeader(p), 1);
        }
        EXPECT_EQ(doc.ReadPlotHeader(0), 1);
        EXPECT_EQ(doc.ReadTreePage(doc.PageList[0]), 1);
        doc.CustomTreeTexts[2][0] = "O'Neil said \"crook\", 16 ft";
        EXPECT_EQ(doc.WriteTreePage(doc.PageList[0]), 1);
        const std::string path = (root / name).string();
        EXPECT_EQ(doc.WriteDocumentToPath(path), 1);
        return path;
    }
    std::string SaveTrespass(const std::string& name) {
        CQuorvelDoc doc;
        doc.ResetDocumentDefaults(1);
        doc.CruiseType = 3;
        doc.SaveDocumentSettings(0);  // the cruise type is kept with the document's settings
        doc.SpeciesCodes[0] = "LP";
        doc.StratumNames = {"STUMPS"};
        doc.StratumAreas = {12.0};
        qvtest::FixtureTree t;
        t.species = "LP";
        t.dbh = 14.0f;
        t.sawHeight = 1.5f;   // the stump height column of a trespass cruise
        t.pulpHeight = 16.0f; // the stump diameter column
        t.totalHeight = 70.0f;
        t.product = 2;
        qvtest::FixturePlot p;
        p.stratum = "STUMPS";
        p.plotId = "S1";
        p.trees = {t};
        qvtest::AddFixturePlot(doc, 0, p);
        const std::string path = (root / name).string();
        EXPECT_EQ(doc.WriteDocumentToPath(path), 1);
        return path;
    }

    int Run(CQuorvelDoc& doc, const std::vector<std::string>& files) {
        return BatchExportExternalData(doc, files, host, &failure);
    }
    // Yes to the land-area question, then the run.
    int RunYes(CQuorvelDoc& doc, const std::vector<std::string>& files) {
        presenter.QueueAnswer(IDYES);
        return Run(doc, files);
    }

    qvtest::InstanceFolders folders;
    qvtest::ExportRunState state{"batchexport"};
    const fs::path& root = state.root;
    qvtest::RecordingPresenter presenter;
    qvtest::ScriptedExportHost host;
    std::string failure;
};

TEST_F(BatchExportTest, ThreeStrataTrespassAndASkippedFileReadBack) {
    const std::string bad = (root / "notes.txt").string();
    qvtest::WriteFileBytes(bad, "not a cruise");
    const std::string first = SaveThreeStrata("a.qvd.qvd");
    const std::string second = SaveTrespass("stumps.qvd");
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(1);
    ASSERT_EQ(RunYes(doc, {bad, first, second}), 1) << failure << presenter.LastText();

    const fs::path out = root / "Export";
    std::ifstream errors(out / "BatchExportError.txt");
    std::string line;
    std::getline(errors, line);
    EXPECT_EQ(line, "The file " + bad + " is not a qvd document.It has been skipped.");
    EXPECT_TRUE(fs::exists(out / "a_SqlLite-2.db"));
    EXPECT_TRUE(fs::exists(out / "stumps_SqlLite-3.db"));
    EXPECT_FALSE(fs::exists(out / "BatchExternalDataExport.qvr"));
    EXPECT_NE(presenter.LastText().find("The exported files are in the directory"), std::string::npos);

    const std::string script = R"(
import sqlite3, csv
out = ')" + out.string() + R"('
db = sqlite3.connect(out + '/a_SqlLite-2.db')
q = lambda s: db.execute(s).fetchall()
print('fileno', q('select distinct FILENO from Trees'), q('select distinct FILENO from Plots'))
print('plots', q('select count(*), min(PLOTNO), max(PLOTNO), count(distinct PLOTNO) from Plots'))
print('strata plots', q("select STRATUMID, count(*) from Plots group by STRATUMID order by STRATUMID"))
print('trees', q('select count(*) from Trees'))
print('tree columns', len(q('pragma table_info(Trees)')))
print('deleted', q('select PLOTNO, DELETED, ACTIVE, VISITED from Plots where DELETED=1 or VISITED=0 order by PLOTNO'))
print('note', q("select CUST003_Note from Trees where PLOTNO=1 and TREENO=1"))
print('strata', q('select STRATUM, ACRES, STATUS, CACRES from Strata order by STRATUM'))
print('tract', q('select TRACT, CRUISER, LANDAREA, CUST002_Forester from Tract'))
print('species', q('select count(*) from Species'), 'groups', q('select count(*) from Groups'))
print('grades', q('select count(*) from GradeList'), 'products', q('select count(*) from ProductList'))
print('model', q('select count(*) > 0 from DataModel'), 'qvt', q('select FILENO, length(QVT) > 0 from QVT'))
print('meta', q('select FILENO, GUID from Meta'))
with open(out + '/a_Trees-2.csv', newline='') as f:
    rows = list(csv.reader(f))
print('csv', len(rows), set(len(r) for r in rows))
with open(out + '/a_Meta-2.csv', newline='') as f:
    meta = [r[0] for r in csv.reader(f)]
print('blocks', [m for m in meta if m.startswith('BEGIN_TABLE') or m.startswith('END_TABLE')][:4])
s = sqlite3.connect(out + '/stumps_SqlLite-3.db')
print('trespass', s.execute('select FILENO, HS, HP, TM, PN, RP, PO, SHT, SDM, STTOP, PWTOP from Trees').fetchall())
print('trespass plot', s.execute('select STPLOTTYPE, PWPLOTTYPE from Plots').fetchall())
)";
    const std::string got = qvtest::RunPython(script, {});
    EXPECT_NE(got.find("fileno [(2,)] [(2,)]"), std::string::npos) << got;
    EXPECT_NE(got.find("plots [(12, 1, 12, 12)]"), std::string::npos) << got;
    EXPECT_NE(got.find("strata plots [('HDWD', 3), ('PINE', 7), ('SPRUCE', 2)]"), std::string::npos) << got;
    EXPECT_NE(got.find("trees [(36,)]"), std::string::npos) << got;
    EXPECT_NE(got.find("tree columns 135"), std::string::npos) << got;
    EXPECT_NE(got.find("deleted [(2, 1, 1, 1), (3, 0, 1, 0)]"), std::string::npos) << got;
    EXPECT_NE(got.find(R"(note [('O\'Neil^said^"crook",^16^ft',)])"), std::string::npos) << got;
    EXPECT_NE(got.find("strata [('HDWD', 47.5, 0, 47.5), ('PINE', 112.5, 0, 112.5), ('SPRUCE', 20.0, 99, 1.0), ('Unknown', 1.0, 99, 1.0)]"),
              std::string::npos)
        << got;
    EXPECT_NE(got.find("tract [('Miller Creek 14', 'J. Ortega, L. Baines', 160.0, 'Ana^Ruiz')]"), std::string::npos)
        << got;
    EXPECT_NE(got.find("species [(200,)] groups [(200,)]"), std::string::npos) << got;
    EXPECT_NE(got.find("grades [(2800,)] products [(1800,)]"), std::string::npos) << got;
    EXPECT_NE(got.find("model [(1,)] qvt [(2, 1)]"), std::string::npos) << got;
    EXPECT_NE(got.find("meta [(2, '{B5D2072A-1FBC-4224-839C-870AB83B3555}')]"), std::string::npos) << got;
    EXPECT_NE(got.find("csv 37 {135}"), std::string::npos) << got;
    EXPECT_NE(got.find("blocks ['END_TABLE', 'BEGIN_TABLE', 'END_TABLE', 'BEGIN_TABLE']"), std::string::npos) << got;
    EXPECT_NE(got.find("trespass [(3, 0.0, 0.0, 0.0, 0, 0, 0, 1.5, 16.0, 999.0, 999.0)]"), std::string::npos) << got;
    EXPECT_NE(got.find("trespass plot [(0, 0)]"), std::string::npos) << got;
    EXPECT_EQ(host.restored, std::vector<std::string>{""});
}

TEST_F(BatchExportTest, MetricValuesAndCsvOnlyTarget) {
    const std::string path = SaveThreeStrata("m.qvd");
    MeasurementSystem = 1;
    host.options.target = 0;
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(1);
    ASSERT_EQ(RunYes(doc, {path}), 1) << failure;
    const fs::path out = root / "Export";
    for (const char* table : {"Meta", "Tract", "Plots", "Trees", "Strata"})
        EXPECT_TRUE(fs::exists(out / (std::string("m_") + table + "-1.csv"))) << table;
    EXPECT_FALSE(fs::exists(out / "m_Volumes-1.csv"));
    EXPECT_FALSE(fs::exists(out / "m_SqlLite-1.db"));
    const std::string got = qvtest::RunPython(R"(
import csv
out = ')" + (root / "Export").string() + R"('
t = list(csv.DictReader(open(out + '/m_Trees-1.csv', newline='')))
print('dbh', t[0]['DBH'], t[0]['SPC'])
print('stumps', sorted(set(r['SHT'] for r in t)))
tr = list(csv.DictReader(open(out + '/m_Tract-1.csv', newline='')))
print('tract', tr[0]['MEASURESYS'], tr[0]['LANDAREA'])
s = list(csv.DictReader(open(out + '/m_Strata-1.csv', newline='')))
print('spruce', [(r['ACRES'], r['CACRES']) for r in s if r['STRATUM'] == 'SPRUCE'])
)", {});
    // Plot 1's first tree: a 6-inch pine, 15.2 cm.
    EXPECT_NE(got.find("dbh 15.2 LP"), std::string::npos) << got;
    // No tree has a recorded stump height: the marker converts like any height.
    EXPECT_NE(got.find("stumps ['-3.05']"), std::string::npos) << got;
    EXPECT_NE(got.find("tract METRIC 64.75"), std::string::npos) << got;
    EXPECT_NE(got.find("spruce [('8.09', '0.40')]"), std::string::npos) << got;
}

TEST_F(BatchExportTest, QuestionsBeforeTheRun) {
    const std::string path = SaveThreeStrata("q.qvd");
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(1);

    EXPECT_EQ(Run(doc, {}), 0);
    EXPECT_EQ(presenter.LastText(), kMsgBatchExportSelect);

    presenter.Clear();
    presenter.QueueAnswer(IDNO);  // the land-area question
    EXPECT_EQ(Run(doc, {path}), 0);
    EXPECT_TRUE(host.restored.empty());

    // Unsaved changes: Cancel stops before anything is touched.
    doc.SetModifiedFlag(true);
    presenter.Clear();
    presenter.QueueAnswer(IDYES);
    presenter.QueueAnswer(IDCANCEL);
    EXPECT_EQ(Run(doc, {path}), 0);
    EXPECT_EQ(presenter.LastText(), kMsgBatchExportSaveFirst);
    EXPECT_EQ(host.saves, 0);
    EXPECT_FALSE(fs::exists(root / "Export"));

    // Yes saves them first, then the export runs.
    presenter.Clear();
    presenter.QueueAnswer(IDYES);
    presenter.QueueAnswer(IDYES);
    EXPECT_EQ(Run(doc, {path}), 1) << failure;
    EXPECT_EQ(host.saves, 1);

    // Options cancelled: nothing happens.
    presenter.Clear();
    host.cancelOptions = true;
    EXPECT_EQ(Run(doc, {path}), 0);
}

TEST_F(BatchExportTest, AFailureStopsTheRunAndSaysWhy) {
    const std::string path = SaveThreeStrata("f.qvd");
    // The export folder lies below a regular file: nothing can be created there.
    qvtest::WriteFileBytes(root / "blocker", "x");
    host.folder = (root / "blocker" / "Export").string();
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(1);
    EXPECT_EQ(RunYes(doc, {path}), 0);
    EXPECT_NE(failure.find("BatchExportError.txt"), std::string::npos) << failure;
    EXPECT_NE(presenter.LastText().find("The export stopped."), std::string::npos);
    EXPECT_EQ(host.restored.size(), 1u);
}

TEST_F(BatchExportTest, AccessRouteOnTheOdbcDriver) {
    qvtest::UsePrivateOdbcDrivers();
    if (qvtest::SqliteOdbcDriver().empty()) GTEST_SKIP() << "no SQLite ODBC driver";
    const std::string path = SaveThreeStrata("acc.qvd");
    host.options.target = 4;
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(1);
    ASSERT_EQ(RunYes(doc, {path}), 1) << failure;
    const std::string got = qvtest::RunPython(R"(
import sqlite3
db = sqlite3.connect(')" + (root / "Export" / "acc-1.db").string() + R"(')
print('counts', db.execute('select count(*) from Plots').fetchall(), db.execute('select count(*) from Trees').fetchall())
print('no extended', db.execute("select count(*) from sqlite_master where name in ('DataModel','QVT','Reports') ").fetchall())
)", {});
    EXPECT_NE(got.find("counts [(12,)] [(36,)]"), std::string::npos) << got;
    EXPECT_NE(got.find("no extended [(0,)]"), std::string::npos) << got;
}

// The Access targets (3, and 4 with the CSV files) on the drivers the
// program's packages install, where no driver answers to an Access name and
// mdbtools reads Access files but writes none: the run writes its SQLite
// file through the SQLite driver. The list lasts for its process, so the
// export runs in a process of its own.
TEST_F(BatchExportTest, AccessTargetsOnTheInstalledDrivers) {
    if (qvtest::SqliteOdbcDriver().empty()) GTEST_SKIP() << "no SQLite ODBC driver";
    qvtest::RunTestAlone("BatchExportTest.DISABLED_AccessTargetsOnTheInstalledDriversAlone", "QV_INSTALLED_ODBC_LIST");
}

TEST_F(BatchExportTest, DISABLED_AccessTargetsOnTheInstalledDriversAlone) {
    ASSERT_NE(std::getenv("QV_INSTALLED_ODBC_LIST"), nullptr) << "run by AccessTargetsOnTheInstalledDrivers";
    qvtest::UseInstalledOdbcDrivers();
    for (const int target : {3, 4}) {
        SCOPED_TRACE(target);
        const std::string name = "acc" + std::to_string(target);
        const std::string path = SaveThreeStrata(name + ".qvd");
        host.options.target = target;
        CQuorvelDoc doc;
        doc.ResetDocumentDefaults(1);
        failure.clear();
        ASSERT_EQ(RunYes(doc, {path}), 1) << failure << presenter.LastText();
        const fs::path out = root / "Export";
        const std::string got = qvtest::RunPython(R"(
import sqlite3
db = sqlite3.connect(')" + (out / (name + "-1.db")).string() + R"(')
print('counts', db.execute('select count(*) from Plots').fetchall(), db.execute('select count(*) from Trees').fetchall())
)", {});
        EXPECT_NE(got.find("counts [(12,)] [(36,)]"), std::string::npos) << got;
        EXPECT_EQ(fs::exists(out / (name + "_Trees-1.csv")), target == 4);
    }
}

// An exchange set (the CSV files, or the workbook) taken into a new
// document without its template (No to "Load embedded template file?")
// still holds what its cruise is compiled with: the set's species and their
// groups, the tract's cruise type and the plots' dbh precision. Its report is
// the original's (a cruise without custom fields: their definitions stay
// with the template).
TEST_F(BatchExportTest, ExchangeSetTakenWithoutItsTemplateCompilesAsTheOriginal) {
    // The document lies beside its exchange files, so the import offers it.
    fs::create_directories(root / "Export");
    const std::string original = SaveThreeStrata("Export/orig.qvd", false);
    const auto reportOf = [](CQuorvelDoc& doc) {
        const CompiledRunFiles files = CompileRunFiles(doc, 1);
        EXPECT_TRUE(files.Run.Compiled) << files.Run.Failure;
        return files;
    };
    CQuorvelDoc source;
    ASSERT_EQ(source.LoadDocumentChecked(original, 1), 1);
    source.SetPathName(original);
    const CompiledRunFiles expected = reportOf(source);
    ASSERT_FALSE(expected.Report.empty());

    const struct {
        int target;
        const char* picked;  // the file the user picks
    } forms[] = {{0, "orig_Plots-1.csv"}, {5, "orig-1.xlsx"}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.picked);
        host.options.target = form.target;
        CQuorvelDoc exporting;
        exporting.ResetDocumentDefaults(1);
        ASSERT_EQ(RunYes(exporting, {original}), 1) << failure;

        CQuorvelDoc taken;
        taken.ResetDocumentDefaults(1);
        presenter.Clear();
        presenter.QueueAnswer(IDNO);  // "Load embedded template file?"
        ASSERT_EQ(ImportExternalCruiseFromPath(taken, (root / "Export" / form.picked).string()), 0)
            << presenter.LastText();
        ASSERT_GE(presenter.Count(), 1u);
        EXPECT_EQ(presenter.Boxes()[0].text, kLoadEmbeddedTemplateQuestion);
        EXPECT_EQ(taken.CruiseType, 1);
        EXPECT_EQ(taken.DbhPrecision, 1001);
        const std::string path = (root / (std::string("taken") + std::to_string(form.target) + ".qvd")).string();
        ASSERT_EQ(taken.WriteDocumentToPath(path), 1);
        taken.SetPathName(path);
        const CompiledRunFiles got = reportOf(taken);
        EXPECT_EQ(got.Errors, expected.Errors);
        EXPECT_TRUE(got.Report == expected.Report) << FirstDifference(got.Report, expected.Report);
    }
}

TEST_F(BatchExportTest, VolumeRowsOfEveryStratum) {
    const std::string path = SaveThreeStrata("v.qvd");
    host.options.volumeTable = true;
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(1);
    ASSERT_EQ(RunYes(doc, {path}), 1) << failure;
    const std::string got = qvtest::RunPython(R"(
import sqlite3, csv
out = ')" + (root / "Export").string() + R"('
db = sqlite3.connect(out + '/v_SqlLite-1.db')
print('strata', db.execute('select distinct STRATUMID from Volumes order by STRATUMID').fetchall())
print('fileno', db.execute('select distinct FILENO from Volumes').fetchall())
print('pn', db.execute('select min(PN) >= 1, max(PN) <= 7, min(TPA) > 0 from Volumes').fetchall())
rows = list(csv.reader(open(out + '/v_Volumes-1.csv', encoding='utf-8-sig', newline='')))
print('csv', rows[0][:5], set(len(r) for r in rows))
)", {});
    EXPECT_NE(got.find("strata [('HDWD',), ('PINE',), ('SPRUCE',)]"), std::string::npos) << got;
    EXPECT_NE(got.find("fileno [(1,)]"), std::string::npos) << got;
    EXPECT_NE(got.find("pn [(1, 1, 1)]"), std::string::npos) << got;
    EXPECT_NE(got.find("csv ['FILENO', 'STRATUMID', 'GROUPIDX', 'GROUPNAME', 'PN'] {20}"), std::string::npos) << got;
}

#ifdef QV_EXPORT_RECORDERS
// With a standard report each stratum's compilation tells the report-workbook
// module whether it is the batch's first (1) or a later one (2); without one
// no module is bound. The setting and the position end with the run.
TEST_F(BatchExportTest, StandardReportCompilationsKnowTheirPlaceInTheBatch) {
    const std::string module = std::string(QV_EXPORT_RECORDERS) + "/recorder_full/ExportRecorder.so";
    void* held = LoadModuleByName(module);
    ASSERT_NE(held, nullptr) << LastModuleError();
    auto* sequences = reinterpret_cast<std::vector<int>* (*)()>(GetModuleEntry(held, "RecordedBatchSequences"))();
    MainFrameDocumentSettings settings;
    MainFrameDocumentSettings* kept = MainFrameSettings;
    MainFrameSettings = &settings;
    const std::string path = SaveThreeStrata("sr.qvd");
    host.options.volumeTable = true;
    for (bool report : {true, false}) {
        SCOPED_TRACE(report);
        host.options.standardReport = report;
        settings.ExportDll = module;
        sequences->clear();
        CQuorvelDoc doc;
        doc.ResetDocumentDefaults(1);
        ASSERT_EQ(RunYes(doc, {path}), 1) << failure;
        EXPECT_EQ(*sequences, report ? (std::vector<int>{1, 2, 2}) : std::vector<int>{});
        EXPECT_EQ(settings.ExportDll, module);
        EXPECT_EQ(StandardReportMode, 0);
    }
    MainFrameSettings = kept;
    FreeModule(held);
}
#endif

TEST_F(BatchExportTest, WorkbookTarget) {
    const std::string path = SaveThreeStrata("wb.qvd");
    host.options.target = 5;
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(1);
    ASSERT_EQ(RunYes(doc, {path}), 1) << failure;
    EXPECT_FALSE(fs::exists(root / "Export" / "wb_Trees-1.csv"));  // target 5 keeps no CSV files
    const std::string got = qvtest::RunPython(R"(
import openpyxl
wb = openpyxl.load_workbook(')" + (root / "Export" / "wb-1.xlsx").string() + R"(')
t = wb['Trees']
print('trees', t.max_row - 1, t.max_column, t.cell(row=2, column=6).value)
print('sheets', 'DataModel' in wb.sheetnames, 'Species' in wb.sheetnames)
# A reader that streams the sheets sizes each one by the range it states.
def stated(ws):
    try: return ws.calculate_dimension()
    except ValueError: return 'none'
ro = openpyxl.load_workbook(')" + (root / "Export" / "wb-1.xlsx").string() + R"(', read_only=True)
print('unsized', [(s.title, stated(ro[s.title])) for s in wb.worksheets if stated(ro[s.title]) != s.calculate_dimension()])
)", {});
    EXPECT_NE(got.find("trees 36 135 6\n"), std::string::npos) << got;
    EXPECT_NE(got.find("sheets False True"), std::string::npos) << got;
    EXPECT_NE(got.find("unsized []"), std::string::npos) << got;
}

// Installs main-window settings naming a report module for one test.
struct ReportModuleInstalled {
    explicit ReportModuleInstalled(const std::string& module) : kept(MainFrameSettings) {
        settings.ExportDll = module;
        MainFrameSettings = &settings;
    }
    ~ReportModuleInstalled() { MainFrameSettings = kept; }
    MainFrameDocumentSettings settings;
    MainFrameDocumentSettings* kept;
};

#ifdef QV_EXPORT_MODULE
// With the standard report each stratum's compilation runs the report
// module, whose workbook becomes that stratum's Reports row.
TEST_F(BatchExportTest, StandardReportRowsHoldEachStratumsWorkbook) {
    const std::string path = SaveThreeStrata("r.qvd");
    host.options.target = 1;
    host.options.volumeTable = true;
    host.options.standardReport = true;
    const ReportModuleInstalled module(QV_EXPORT_MODULE);
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(1);
    ASSERT_EQ(RunYes(doc, {path}), 1) << failure;
    EXPECT_EQ(module.settings.ExportDll, QV_EXPORT_MODULE);
    EXPECT_EQ(StandardReportMode, 0);
    EXPECT_EQ(doc.SuppressMessages, 0);
    EXPECT_EQ(doc.VolumeExportWord, 0);
    const std::string got = qvtest::RunPython(R"(
import sqlite3, io, openpyxl
db = sqlite3.connect(')" + (root / "Export" / "r_SqlLite-1.db").string() + R"(')
rows = db.execute('select FILENO, STRATUMID, REPORT_TYPE, REPORT_DATA from Reports order by STRATUMID').fetchall()
print('reports', [(r[0], r[1], r[2]) for r in rows])
books = [openpyxl.load_workbook(io.BytesIO(r[3])) for r in rows]
print('sheets', [len(b.sheetnames) > 1 for b in books])
print('volumes', db.execute('select count(distinct STRATUMID) from Volumes').fetchall())
)", {});
    EXPECT_NE(got.find("reports [(1, 'HDWD', 'Standard xlsx report'), (1, 'PINE', 'Standard xlsx report'), "
                       "(1, 'SPRUCE', 'Standard xlsx report')]"),
              std::string::npos)
        << got;
    EXPECT_NE(got.find("sheets [True, True, True]"), std::string::npos) << got;
    EXPECT_NE(got.find("volumes [(3,)]"), std::string::npos) << got;
}
#endif

#ifdef QV_EXPORT_RECORDERS
// The batch position runs on across the run's documents; a target that drops
// the standard report binds no module; a run that stops after compilations
// (the second document's database cannot be made: a folder holds its name)
// still ends the position and gives the setting back.
TEST_F(BatchExportTest, BatchPositionAcrossDocumentsTargetsAndAStoppedRun) {
    const std::string recorder = std::string(QV_EXPORT_RECORDERS) + "/recorder_full/ExportRecorder.so";
    void* held = LoadModuleByName(recorder);  // keeps the record across the runs
    ASSERT_NE(held, nullptr) << LastModuleError();
    auto* sequences = reinterpret_cast<std::vector<int>* (*)()>(GetModuleEntry(held, "RecordedBatchSequences"))();
    const std::string first = SaveThreeStrata("s1.qvd");
    const std::string second = SaveTrespass("s2.qvd");
    const ReportModuleInstalled module(recorder);
    host.options.volumeTable = true;
    host.options.standardReport = true;
    const struct {
        int target;
        std::vector<int> expected;
    } cases[] = {{1, {1, 2, 2, 2}}, {0, {}}, {6, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        sequences->clear();
        host.options.target = c.target;
        CQuorvelDoc doc;
        doc.ResetDocumentDefaults(1);
        ASSERT_EQ(RunYes(doc, {first, second}), 1) << failure;
        EXPECT_EQ(*sequences, c.expected);
        EXPECT_EQ(module.settings.ExportDll, recorder);
        EXPECT_EQ(StandardReportMode, 0);
    }
    sequences->clear();
    fs::remove(root / "Export" / "s2_SqlLite-2.db");
    fs::create_directories(root / "Export" / "s2_SqlLite-2.db" / "in-the-way");
    host.options.target = 1;
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(1);
    EXPECT_EQ(RunYes(doc, {first, second}), 0);
    EXPECT_EQ(*sequences, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(module.settings.ExportDll, recorder);
    EXPECT_EQ(StandardReportMode, 0);
    EXPECT_EQ(doc.SuppressMessages, 0);
    FreeModule(held);
}
#endif

TEST(BatchExportNames, BaseNamesAndTargets) {
    EXPECT_EQ(BatchExportBaseName("/x/a.qvd.qvd"), "a");
    EXPECT_EQ(BatchExportBaseName("/x/tract 7.qvd"), "tract 7");
    const BatchExportNames n = MakeBatchExportNames("/e", "a", 3, ExportTargetKind::Sqlite);
    EXPECT_EQ(n.meta, "/e/a_Meta-3.csv");
    EXPECT_EQ(n.database, "/e/a_SqlLite-3.db");
    EXPECT_EQ(MakeBatchExportNames("/e", "a", 1, ExportTargetKind::Excel).database, "/e/a-1.xlsx");
    const struct {
        int target;
        ExportTargetKind kind;
        bool keeps;
    } cases[] = {{0, ExportTargetKind::None, true},   {1, ExportTargetKind::Sqlite, false},
                 {2, ExportTargetKind::Sqlite, true}, {3, ExportTargetKind::Access, false},
                 {4, ExportTargetKind::Access, true}, {5, ExportTargetKind::Excel, false},
                 {6, ExportTargetKind::Excel, true},  {9, ExportTargetKind::None, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(ExportTargetOf(c.target), c.kind) << c.target;
        EXPECT_EQ(ExportKeepsCsv(c.target), c.keeps) << c.target;
    }
}

}  // namespace
