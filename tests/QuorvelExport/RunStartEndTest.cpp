// A run of the report module through its entry points: the refusals at the
// run start, the files a run leaves, and the status the run end returns.
#include "QuorvelExport/ModuleHooks.h"
#include "QuorvelExport/ModuleState.h"
#include "QuorvelExport/ProcedureSelector.h"
#include "QuorvelExport/ReportOptions.h"
#include "platform/InOrderPool.h"
#include "platform/SettingsStore.h"

#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
int QVExportInitialize(ExportInitBlock*, ExportSamplingBlock*, ExportReportLevelBlock*);
int QVExportTerminateFL(ExportTerminateRecord*);
int QVExportTerminate(ExportTerminateRecord*);
}

namespace {

using namespace qx;
using namespace qvtest;
namespace fs = std::filesystem;

// One document (or several) in a folder of its own, the program folder
// holding the master layout, and hooks that answer for the user.
class Run : public ::testing::Test {
public:
    void SetUp() override {
        ResetModuleState();
        messages.clear();
        opened.clear();
        dialogs = 0;
        dialogResult = static_cast<int>(IDOK);
        chooseOptions = nullptr;
        for (SettingsScope scope : {SettingsScope::User, SettingsScope::Machine})
            for (const char* name : {"QVReports", "QVReportsParams", "QVReportsExpDll"})
                CSettingsStore(scope).DeleteValue("", name);
        program = MakeTempDir("program");
        docs = MakeTempDir("docs");
        fs::copy_file(fs::path(QV_SOURCE_DIR) / "resources/reports/QuorvelStandardReports.json",
                      program / "QuorvelStandardReports.json");
        programText = program.string();
        Hooks().ShowMessage = [this](const std::string& text, unsigned) {
            messages.push_back(text);
            return static_cast<int>(IDOK);
        };
        Hooks().RunOptionsDialog = [this](ModuleState& s) {
            ++dialogs;
            if (chooseOptions) chooseOptions(s.Options);
            return dialogResult;
        };
        Hooks().OpenWorkbook = [this](const std::string& path) { opened.push_back(path); };
        Document("Stand1");
    }
    void TearDown() override {
        ResetHooks();
        ResetModuleState();
    }
    void Document(const std::string& name, int fileIndex = 0) {
        path = (docs / (name + ".qvd")).string();
        init = ExportInitBlock{};
        init.FileIndex = fileIndex;
        init.DocumentPath = path.c_str();
        init.TractArea = 10.0;
        for (int i = 0; i < 6; ++i) init.TractTexts[i] = texts[i];
        init.ProgramFolder = programText.c_str();
        init.GroupingNames = "Species\tGrouping A\tGrouping B\tGrouping C\t";
        init.GroupingTables[0] = groupingNames;
        init.GroupingTables[5] = groupingMap;
        init.GroupingTables[10] = groupingSizes;
        sampling = ExportSamplingBlock{};
        sampling.CruiseType = 0;
        sampling.MainPlotSize = 0.2;
        level = ExportReportLevelBlock{};
        end = ExportTerminateRecord{};
        end.Init = &init;
        end.Sampling = &sampling;
    }
    int Initialize() { return QVExportInitialize(&init, &sampling, &level); }
    int WholeRun() {
        Initialize();
        QVExportTerminateFL(&end);
        return QVExportTerminate(&end);
    }
    fs::path Output(const std::string& extension) const { return docs / ("Stand1" + extension); }
    // A stand's tree rows as the tree calls leave them: one cull tree on each
    // of plots 1 to count, arriving last plot first.
    static void StandRows(int count) {
        ModuleState& s = State();
        s.TreeRows.assign(static_cast<std::size_t>(count));
        s.TreeRowCount = count;
        for (int i = 0; i < count; ++i) {
            StandDetail& r = s.TreeRows[static_cast<std::size_t>(i)];
            r.PlotNumber = count - i;
            r.TreeNumber = 1;
            PlotPart& plot = NewPlotPart(s, r);
            std::snprintf(plot.PlotId, sizeof plot.PlotId, "P%d", r.PlotNumber);
            r.TreeClass = 5;
            r.ProductClass = 8;
            r.Dbh = 10.0f;
        }
    }
    std::vector<std::string> FilesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path program, docs;
    std::string programText, path;
    const char* texts[6] = {"North tract", "05/01/2026", "JD", "Ridge road", "Owner", "Other"};
    QvString groupingNamesStorage[3] = {{"Hardwood"}, {"Softwood"}, {"Other"}};
    const QvString* groupingNames = groupingNamesStorage;
    std::int16_t groupingMap[200]{};
    std::int16_t groupingSizes[3] = {3, 2, 2};
    ExportInitBlock init{};
    ExportSamplingBlock sampling{};
    ExportReportLevelBlock level{};
    ExportTerminateRecord end{};
    std::vector<std::string> messages, opened;
    int dialogs = 0;
    int dialogResult = static_cast<int>(IDOK);
    std::function<void(ReportOptions&)> chooseOptions;
};

TEST_F(Run, RefusalsAtTheRunStart) {
    struct Case {
        const char* what;
        std::function<void(Run&)> arrange;
        const char* message;  // empty: none
        bool optionsStored;
    };
    const Case cases[] = {
        {"metric", [](Run& r) { r.sampling.MeasurementSystem = 1; },
         "For this dll to run, the measurement unit must be set to English", false},
        {"all groups and species", [](Run& r) { r.level.CombineAllGroups = 1; }, "", false},
        {"growth run", [](Run& r) { r.level.GrowthRun = 1; }, "", false},
        {"cancel", [](Run& r) { r.dialogResult = static_cast<int>(IDCANCEL); }, "", false},
        {"missing master", [](Run& r) { fs::remove(r.program / "QuorvelStandardReports.json"); },
         "Could not find and copy master report xlsm ", true},
        {"double point", [](Run& r) { r.sampling.CruiseType = 2; },
         "Double point sampling is not supported by this reporting module.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        WriteFileBytes(Output(".xlsx"), "the earlier report");
        c.arrange(*this);
        EXPECT_EQ(WholeRun(), 3);
        if (*c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        } else {
            EXPECT_TRUE(messages.empty());
        }
        EXPECT_EQ(ReadFileBytes(Output(".xlsx")), "the earlier report");
        EXPECT_FALSE(fs::exists(Output(".err")));
        EXPECT_EQ(FilesIn(docs).size(), 1u);
        EXPECT_EQ(CSettingsStore(SettingsScope::User).GetString("", "QVReports").empty(), !c.optionsStored);
    }
    EXPECT_EQ(messages.back(), "Double point sampling is not supported by this reporting module.");
}

// The compilation hands over the site trees' averages; the stand's site
// values take them as they are (fourteen trees of 38 years and 62 feet on
// average, not 38/14 and 62/14).
TEST_F(Run, StandSiteValuesAreTheSiteTreesAverages) {
    ExportStandInfoRecord info{};
    info.HasSiteIndex = 1;
    info.SiteTreeCount = 14;
    info.BaseAge = 50;
    info.AverageAge = 38.0f;
    info.AverageHeight = 62.0f;
    info.SiteIndex = 71.0f;
    end.StandInfo = &info;
    Initialize();
    QVExportTerminateFL(&end);
    const ModuleState& s = State();
    ASSERT_NE(s.StandRollup, nullptr);
    EXPECT_DOUBLE_EQ(s.StandRollup->SiteTreeAge, 38.0);
    EXPECT_DOUBLE_EQ(s.StandRollup->SiteTreeHeight, 62.0);
    EXPECT_DOUBLE_EQ(s.StandHeader.SiteTreeHeight, 62.0);
    EXPECT_DOUBLE_EQ(s.StandRollup->SiteTreeCount, 14.0);
    QVExportTerminate(&end);
}

// The module's list and save threads keep within the user's "Compilation
// threads" as the compilation's do; 0 leaves them to the machine.
TEST_F(Run, TheCompilationThreadsSettingCapsTheModulesThreads) {
    const std::size_t open = platform::MachineThreads();
    CSettingsStore store = CSettingsStore::ForRunMode(0);
    for (const int setting : {1, 2, 0}) {
        SCOPED_TRACE(setting);
        store.WriteInt("Options", "CompilationThreads", setting);
        Initialize();
        EXPECT_EQ(platform::MachineThreads(),
                  setting > 0 ? std::min(open, static_cast<std::size_t>(setting)) : open);
        QVExportTerminateFL(&end);
        QVExportTerminate(&end);
    }
    store.DeleteValue("Options", "CompilationThreads");
}

TEST_F(Run, CancelInTheOptionsDialogStoresNothing) {
    qvguitest::AppGuard app;
    // What an earlier run stored.
    ReportOptions earlier;
    earlier.ReportTreeSum = 1;
    earlier.ConfidencePercent = 90.0;
    CSettingsStore store(SettingsScope::User);
    WriteReportOptionInts(earlier, store);
    WriteReportOptionParams(earlier, store);
    const std::string ints = store.GetString("", "QVReports"), params = store.GetString("", "QVReportsParams");
    ASSERT_FALSE(ints.empty());

    // The real dialog: the user changes reports, a mask and the confidence,
    // then presses Cancel.
    int result = 0;
    Hooks().RunOptionsDialog = [&result](ModuleState& s) {
        CProcedureSelector dialog(s, &s.Names.GroupingNames);
        dialog.FromOptions(s.Options);
        dialog.Create();
        EXPECT_EQ(dialog.GetCheck(1037), 1);  // Tree Sum as stored
        for (int id : {1037, 1011}) static_cast<QAbstractButton*>(dialog.GetDlgItem(id))->click();
        static_cast<QAbstractButton*>(dialog.GetDlgItem(1064))->click();
        static_cast<QComboBox*>(dialog.GetDlgItem(1027))->setCurrentIndex(2);
        static_cast<QLineEdit*>(dialog.GetDlgItem(1043))->setText("80");
        static_cast<QAbstractButton*>(dialog.GetDlgItem(2))->click();
        result = dialog.result();
        return result;
    };
    WriteFileBytes(Output(".xlsx"), "the earlier report");
    EXPECT_EQ(WholeRun(), 3);
    EXPECT_EQ(result, static_cast<int>(IDCANCEL));
    EXPECT_EQ(store.GetString("", "QVReports"), ints);
    EXPECT_EQ(store.GetString("", "QVReportsParams"), params);
    EXPECT_TRUE(store.GetString("", "QVReportsExpDll").empty());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(State().Options.StratumMaskChange[i], 0) << i;
    EXPECT_EQ(State().Options.ReportTreeSum, 1);
    EXPECT_EQ(State().Options.ConfidencePercent, 90.0);
    EXPECT_EQ(ReadFileBytes(Output(".xlsx")), "the earlier report");
    EXPECT_EQ(FilesIn(docs).size(), 1u);
}

// A cruise made from a template and saved under its own name is a stand of
// that name; only a document without a file of its own takes the naming path's.
TEST_F(Run, TheStandIsNamedAfterTheDocumentNotItsTemplate) {
    struct Case {
        const char* document;
        const char* naming;
        const char* stand;
    };
    const std::string saved = (docs / "forest1.qvd").string();
    const Case cases[] = {{saved.c_str(), "/templates/Quorvel.qvt", "forest1.qvd"},
                          {saved.c_str(), "", "forest1.qvd"},
                          {"", "/templates/Pine.qvt", "Pine.qvt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.document) + " " + c.naming);
        ResetModuleState();
        init.DocumentPath = c.document;
        init.NamingDocumentPath = c.naming;
        Initialize();
        EXPECT_EQ(State().StandFileName, c.stand);
        EXPECT_STREQ(State().StandHeader.StandName, c.stand);
    }
}

TEST_F(Run, OnlyStandListerLeavesSheetsOneAndSixteenVisibleWithSixteenActive) {
    chooseOptions = [](ReportOptions& o) {
        for (int k = 0; k < 28; ++k)
            if (k < 22 || k > 25) ReportOptionSlot(o, k) = 0;
        o.ReportStandLister = 1;
    };
    EXPECT_EQ(WholeRun(), 0);
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(fs::exists(Output(".xlsx")));
    EXPECT_EQ(FilesIn(docs).size(), 1u);  // no error file, no CSV file
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Output(".xlsx").string());
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    const fs::path script = docs.parent_path() / "check.py", result = docs.parent_path() / "result.txt";
    std::ofstream(script) << R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(len(wb.sheetnames), wb.sheetnames[15], wb.sheetnames[25])
print([i + 1 for i, s in enumerate(wb.worksheets) if s.sheet_state == 'visible'])
print(sorted(set(s.sheet_state for s in wb.worksheets if s.sheet_state != 'visible')))
print(wb.active.title)
print(wb["Contents"]["A5"].value)
)";
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script.string() + " " + Output(".xlsx").string() + " > " +
                           result.string() + " 2>&1").c_str()), 0) << ReadFileBytes(result);
    EXPECT_EQ(ReadFileBytes(result), "41 Stand Lister ReportTableTemplates\n[1, 16]\n['veryHidden']\nStand Lister\nNorth tract\n");
}

TEST_F(Run, BatchRunSavesWithoutOpeningAndLaterDocumentsShowNoDialog) {
    chooseOptions = [](ReportOptions& o) { o.ReportTreeSum = o.ReportBiomass = 1; };
    init.BatchSequence = 1;
    Initialize();
    QVExportTerminateFL(&end);
    Document("Stand2", 1);
    init.BatchSequence = 2;
    init.TractArea = 0.05;
    Initialize();
    EXPECT_DOUBLE_EQ(State().StandArea, 0.1);
    EXPECT_DOUBLE_EQ(State().TotalTractArea, 10.1);
    QVExportTerminateFL(&end);
    EXPECT_EQ(QVExportTerminate(&end), 0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(State().StandList.size(), 2u);
    // The first document names the workbook; the temporary CSV files are gone.
    EXPECT_EQ(FilesIn(docs), std::vector<std::string>{"Stand1.xlsx"});
}

// Further documents are compared with the first by their species-group names
// and their reporting groups' count and names: a document that only assigns
// the species groups otherwise matches; the first real mismatch is told once.
TEST_F(Run, GroupingMismatchIsShownOnceForNamesAndCountsOnly) {
    chooseOptions = [](ReportOptions& o) { o.PrimaryReportGroup = 1; };
    Initialize();
    QVExportTerminateFL(&end);
    groupingMap[0] = 2;
    groupingMap[7] = 1;
    Document("Stand2", 1);
    Initialize();
    QVExportTerminateFL(&end);
    EXPECT_TRUE(messages.empty());
    for (int doc = 2; doc <= 3; ++doc) {
        groupingSizes[0] = static_cast<std::int16_t>(4 - doc);
        Document("Stand" + std::to_string(doc + 1), doc);
        Initialize();
        QVExportTerminateFL(&end);
    }
    EXPECT_EQ(QVExportTerminate(&end), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Species grouping mismatch found in QVD file " + (docs / "Stand3.qvd").string());
}

TEST_F(Run, AlternateFileNameNamesTheOutputs) {
    chooseOptions = [](ReportOptions& o) { o.AlternateFileName = "Mill2"; };
    EXPECT_EQ(WholeRun(), 0);
    EXPECT_TRUE(fs::exists(docs / "Mill2.xlsx"));
    EXPECT_FALSE(fs::exists(Output(".xlsx")));
}

TEST_F(Run, AWorkbookThatCannotBeWrittenBreaksTheRun) {
    WriteFileBytes(docs / "file", "x");
    path = (docs / "file" / "Stand1.qvd").string();
    init.DocumentPath = path.c_str();
    EXPECT_EQ(WholeRun(), 3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("The report workbook was not written: ", 0), 0u) << messages[0];
}

TEST_F(Run, UnattendedRunShowsNothingAndKeepsItsMessagesInTheErrorFile) {
    init.RunMode = 1;
    dialogResult = static_cast<int>(IDCANCEL);  // never asked
    sampling.CruiseType = 2;
    EXPECT_EQ(WholeRun(), 3);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ReadFileBytes(Output(".err")), "Double point sampling is not supported by this reporting module.\r\n");
    // The stored options were used and stored in the machine scope.
    EXPECT_FALSE(CSettingsStore(SettingsScope::Machine).GetString("", "QVReports").empty());
}

// The messages' file is written by the one writer: a link at its name, or a
// read-only file there, keeps what it was and where it points, whether the
// run has messages to keep (unattended) or none (told at the screen).
TEST_F(Run, AnErrorFileThatMayNotBeWrittenIsLeftAsItWas) {
    const fs::path victim = MakeTempDir("elsewhere") / "victim";
    for (const int runMode : {1, 0}) {
        for (const bool link : {true, false}) {
            SCOPED_TRACE(std::string(link ? "a link" : "a read-only file") + (runMode == 1 ? ", unattended" : ", at the screen"));
            ResetModuleState();
            messages.clear();
            Document("Stand1");
            WriteFileBytes(victim, "another file\n");
            fs::remove(Output(".err"));
            if (link) {
                fs::create_symlink(victim, Output(".err"));
            } else {
                WriteFileBytes(Output(".err"), "an earlier run's messages\r\n");
                fs::permissions(Output(".err"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            }
            init.RunMode = runMode;
            sampling.CruiseType = 2;
            EXPECT_EQ(WholeRun(), 3);
            EXPECT_EQ(ReadFileBytes(victim), "another file\n");
            if (link)
                EXPECT_TRUE(fs::is_symlink(Output(".err")));
            else
                EXPECT_EQ(ReadFileBytes(Output(".err")), "an earlier run's messages\r\n");
        }
    }
    fs::permissions(Output(".err"), fs::perms::owner_all);
}

// A stand whose tree lists pass the sheet's row limit (lowered here to keep
// the run small): each list goes on in further sheets right after its own,
// under its heading row, and every other sheet is written.
TEST_F(Run, ListsPastTheRowLimitGoOnInFurtherSheets) {
    chooseOptions = [](ReportOptions& o) { o.ReportTreeSum = o.ReportBiomass = 1; };
    Initialize();
    for (int sheet : {15, 40}) ExcelWorkbook().SheetAt(sheet).rowLimit = 40;
    StandRows(100);
    QVExportTerminateFL(&end);
    EXPECT_EQ(QVExportTerminate(&end), 0);
    EXPECT_TRUE(messages.empty());
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    const std::string out = RunPython(R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
names = wb.sheetnames
print(len(names), names[14:18], names[41:45])
for first in ("Tree Sum", "Tree Biomass"):
    lists = [wb[n] for n in names if n.startswith(first)]
    heading = [c.value for c in lists[0][1]]
    plots = []
    for ws in lists:
        plots += [ws.cell(r, 11).value for r in range(2, ws.max_row + 1)]
        print(ws.title, ws.max_row, [c.value for c in ws[1]] == heading, ws["K1"].value, ws.sheet_state)
    print(plots == list(range(1, 101)))
print(wb["Stand Lister"]["O2"].value)
)", Output(".xlsx"));
    EXPECT_EQ(out,
              "45 ['Tree Sum', 'Tree Sum (2)', 'Tree Sum (3)', 'Stand Lister'] "
              "['Tree Biomass', 'Tree Biomass (2)', 'Tree Biomass (3)', 'Biomass Stats']\n"
              "Tree Sum 40 True Plot no. visible\n"
              "Tree Sum (2) 40 True Plot no. visible\n"
              "Tree Sum (3) 23 True Plot no. visible\n"
              "True\n"
              "Tree Biomass 40 True Plot no. visible\n"
              "Tree Biomass (2) 40 True Plot no. visible\n"
              "Tree Biomass (3) 23 True Plot no. visible\n"
              "True\n"
              "Combined\n");
}

// Lists whose rows cannot be kept (no folder for temporary files) are left
// out alone: a line in the list sheet and a message say so, and the rest of
// the workbook is written as ever.
TEST_F(Run, ListsThatCannotBeKeptAreLeftOutAlone) {
    chooseOptions = [](ReportOptions& o) { o.ReportTreeSum = o.ReportBiomass = 1; };
    Initialize();
    StandRows(10);
    WriteFileBytes(docs.parent_path() / "plain", "x");
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    setenv("TMPDIR", (docs.parent_path() / "plain").c_str(), 1);
    QVExportTerminateFL(&end);
    if (before) setenv("TMPDIR", kept.c_str(), 1); else unsetenv("TMPDIR");
    EXPECT_EQ(QVExportTerminate(&end), 0);
    const std::string why = "the rows could not be kept in " + (docs.parent_path() / "plain").string() + ": " +
                            std::strerror(ENOTDIR) + ".";
    ASSERT_EQ(messages, (std::vector<std::string>{"The list Tree Sum was left out of the workbook: " + why,
                                                  "The list Tree Biomass was left out of the workbook: " + why}));
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    const std::string out = RunPython(R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for name in ("Tree Sum", "Tree Biomass"):
    print(wb[name].max_row, wb[name]["A2"].value)
print(len(wb.sheetnames), wb["Stand Lister"]["O2"].value)
)", Output(".xlsx"));
    EXPECT_EQ(out, "2 " + messages[0] + "\n2 " + messages[1] + "\n41 Combined\n");
}

TEST_F(Run, EveryListAndStatisticsSheetIsWrittenThroughTheWholeRun) {
    chooseOptions = [](ReportOptions& o) {
        o.ReportTreeSum = o.ReportBiomass = o.ReportPivotTableData = 1;
        o.ReportStandRowGrade = o.ReportTractRowGrade = 1;
    };
    EXPECT_EQ(WholeRun(), 0);
    EXPECT_TRUE(messages.empty());
    // The tree list files are gone with the run.
    EXPECT_EQ(FilesIn(docs).size(), 1u);
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    const std::string out = RunPython(R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
info, stats, lister = wb.worksheets[1], wb.worksheets[12], wb.worksheets[15]
print(info['B12'].value, info['B13'].value, info['H6'].value, info['O13'].value)
print(stats['G4'].value, stats['B9'].value)
print(lister['O2'].value, lister['B2'].value, lister['O3'].value)
print([i + 1 for i, s in enumerate(wb.worksheets) if s.sheet_state == 'visible'])
)", Output(".xlsx"));
    EXPECT_EQ(out,
              "Stand1 All stands 1  n/a/ n/a/ n/a*\n"
              "Stand1.qvd None\n"
              "Combined Stand1.qvd None\n"
              "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 27, 28, 40, 41]\n");
}

}  // namespace
