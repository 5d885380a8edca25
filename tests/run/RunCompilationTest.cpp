// A compilation run whose files cannot be written: the run stops with one
// message naming the file and the cause, is not compiled, and leaves the
// files of the last good run as they were.
#include "run/RunCompilation.h"

#include "platform/XlsxReader.h"

#include <gtest/gtest.h>

#include <tuple>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "bench/GeneratedCruise.h"
#include "core/ProgramGlobals.h"
#include "core/StringHelpers.h"
#include "document/model/CustomReportDesign.h"
#include "document/model/MainFrameLink.h"
#include "document/model/PluginDataBlock.h"
#include "document/model/QuorvelDoc.h"
#include "engine/ExportClient.h"
#include "platform/ModuleLoader.h"
#include "reports/TreeAverageTable.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The program's compile run: one compilation of the whole document, one
// report module run.
CompilationRunResult CompileWhole(CQuorvelDoc& doc) {
    CompilationRunOptions whole;
    whole.ByStratum = false;
    return RunCompilation(doc, whole);
}

const std::string kOldReport = "Table   1. The report of the last good run\n\f\n";
const std::string kOldErrors = "Error @\n      : An entry of the last good run\n\f";

class FailingRun : public ::testing::Test {
protected:
    void SetUp() override { FreshRun(); }
    // The small cruise in a new document saved under a name of this test's
    // own (the report module names its workbook and error file after the
    // document, so tests running side by side must not share one), and the
    // files of an earlier run, which a failed run must not touch.
    void FreshRun() {
        // The old document goes first: a document made while another is
        // open gets run files of its own, not the instance's named here.
        doc.reset();
        doc = qvtest::ReadSmallCruise();
        ASSERT_NE(doc, nullptr);
        doc->SetPathName(folders.Work("small_cruise.qvd").string());
        qvtest::WriteFileBytes(folders.Work("tables.xxx"), kOldReport);
        qvtest::WriteFileBytes(folders.Work("error.tab"), kOldErrors);
    }
    // The names in the Work folder, to see that nothing of a run is left
    // beside the run files.
    std::vector<std::string> WorkListing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folders.Work("x").parent_path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter messages;
    std::unique_ptr<CQuorvelDoc> doc;
};

// The height regression table of each stratum lists the groups whose trees
// gave height samples, on one page, not every one of the document's 200
// groups: every tree of the small cruise has its Hm, the pine stratum holds
// pines and sweetgum, the hardwood stratum maples and oaks.
TEST_F(FailingRun, HeightRegressionTableListsTheSampledGroups) {
    doc->PrintHeightRegressionCoefficients = 1;
    const CompilationRunResult run = RunCompilation(*doc);
    ASSERT_TRUE(run.Compiled) << run.Failure;
    const std::string report = qvtest::ReadFileBytes(run.ReportPath);
    const std::string title = "Height regression coefficients.";
    const std::string lastHeading = "------------  ------------\n";
    const std::vector<std::string> expected[2] = {{"Pines", "Hardwoods"}, {"Hardwoods"}};
    int tables = 0;
    for (std::size_t at = report.find(title); at != std::string::npos; at = report.find(title, at + 1)) {
        if (++tables > 2) break;
        const std::size_t first = report.find(lastHeading, at) + lastHeading.size();
        std::vector<std::string> groups;
        for (std::size_t line = first; line < report.size() && report[line] != '\f';
             line = report.find('\n', line) + 1)
            groups.push_back(TrimWhiteSpace(report.substr(line, 15)));
        EXPECT_EQ(groups, expected[tables - 1]) << "table " << tables;
    }
    EXPECT_EQ(tables, 2) << "one page for each stratum";
}

TEST_F(FailingRun, GoodRunReplacesTheLastRunsFiles) {
    const std::vector<std::string> listed = WorkListing();
    const CompilationRunResult run = RunCompilation(*doc);
    ASSERT_TRUE(run.Compiled) << run.Failure;
    EXPECT_TRUE(run.Failure.empty());
    EXPECT_EQ(messages.Count(), 0u) << messages.LastText();
    const std::string report = qvtest::ReadFileBytes(run.ReportPath);
    EXPECT_EQ(report.rfind("\nTable   1. General cruise information", 0), 0u);
    EXPECT_EQ(qvtest::ReadFileBytes(run.ErrorPath), "");
    EXPECT_EQ(WorkListing(), listed) << "a file was left beside the run files";
}

// A compilation for the batch export for external consumers (its volumes
// file open) takes the run's volumes only: the report it leaves prints none
// of the optional tables that the document asks for.
TEST_F(FailingRun, BatchExportRunPrintsNoOptionalTables) {
    const std::string cull = "By dbh class cull tree per unit land area count summary.";
    doc->PrintCullTreeStandTables = 1;
    const CompilationRunResult plain = RunCompilation(*doc);
    ASSERT_TRUE(plain.Compiled) << plain.Failure;
    EXPECT_NE(qvtest::ReadFileBytes(plain.ReportPath).find(cull), std::string::npos);

    std::FILE* volumes = std::tmpfile();
    ASSERT_NE(volumes, nullptr);
    CompilationRunOptions options;
    options.VolumesFile = volumes;
    const CompilationRunResult batch = RunCompilation(*doc, options);
    std::fclose(volumes);
    ASSERT_TRUE(batch.Compiled) << batch.Failure;
    const std::string report = qvtest::ReadFileBytes(batch.ReportPath);
    EXPECT_EQ(report.rfind("\nTable   1. General cruise information", 0), 0u);
    EXPECT_EQ(report.find(cull), std::string::npos);
}

// The custom report's "Print associated value ($) " appraises the run's
// values even while the custom report itself is not printed: the executive
// summary then carries its dollar rows.
TEST_F(FailingRun, AssociatedValuesOfTheCustomReportBringTheDollarRows) {
    doc->DoValueAppraisal = 0;
    doc->SheetStyleDbhTables[2] = doc->SheetStyleDbhTables[3] = 0;
    CustomReportPrintFlag(*doc) = 0;
    for (const std::uint8_t values : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "associated values " << int(values));
        CustomReportValueFlag(*doc) = values;
        const CompilationRunResult run = RunCompilation(*doc);
        ASSERT_TRUE(run.Compiled) << run.Failure;
        const std::string report = qvtest::ReadFileBytes(run.ReportPath);
        EXPECT_EQ(report.find("Total.....$$$.:") != std::string::npos, values == 1);
    }
}

// A site index species that is not in the species list, blank included,
// is reported once for the run.
TEST_F(FailingRun, ABlankSiteIndexSpeciesIsAnInvalidCode) {
    for (const char* code : {"ZZZ", "", "   "}) {
        SCOPED_TRACE(testing::Message() << "code '" << code << "'");
        doc->SiteIndexSpecies = code;
        const CompilationRunResult run = CompileWhole(*doc);
        ASSERT_TRUE(run.Compiled) << run.Failure;
        const std::string errors = qvtest::ReadFileBytes(run.ErrorPath);
        const std::string entry = "Error @\n      : Invalid site index species code.\n";
        EXPECT_EQ(errors.rfind(entry, 0), 0u) << errors;
        EXPECT_EQ(errors.find(entry, 1), std::string::npos) << errors;
    }
}

// The lines of the report that give a land area.
std::vector<std::string> LandAreaLines(const std::string& report) {
    std::vector<std::string> lines;
    for (const std::string& line : qvtest::SplitLines(report))
        if (line.find("land area....") != std::string::npos) lines.push_back(line);
    return lines;
}

// A stratum whose name ends in an accented letter keeps its plots and its
// area from the cruise file through the plot headers into the report: the
// report gives the areas the plain-named cruise gives.
TEST_F(FailingRun, StratumEndingInAnAccentKeepsItsAreaInTheReport) {
    const CompilationRunResult plain = RunCompilation(*doc);
    ASSERT_TRUE(plain.Compiled) << plain.Failure;
    const std::vector<std::string> expected = LandAreaLines(qvtest::ReadFileBytes(plain.ReportPath));
    ASSERT_FALSE(expected.empty());

    std::string text = qvtest::ReadFileBytes(std::string(QV_FIXTURES_DIR) + "/small_cruise.qvr");
    for (std::size_t at; (at = text.find("PINE")) != std::string::npos;) text.replace(at, 4, "PIN\xE9");
    const fs::path accented = qvtest::MakeTempDir("accent") / "accented.qvr";
    qvtest::WriteFileBytes(accented, text);
    doc = qvtest::ReadCruiseFixture(accented.string());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->StratumNames, (std::vector<std::string>{"Unknown", "PIN\xE9", "HDWD"}));
    ASSERT_EQ(doc->StratumAreas.size(), 3u);
    EXPECT_DOUBLE_EQ(doc->StratumAreas[1], 112.5);
    const CompilationRunResult run = RunCompilation(*doc);
    ASSERT_TRUE(run.Compiled) << run.Failure;
    EXPECT_EQ(doc->StratumNames.size(), 3u) << "no stratum was added for cut names";
    EXPECT_EQ(LandAreaLines(qvtest::ReadFileBytes(run.ReportPath)), expected);
}

// A run file whose write fails stops the run with one message naming the
// file and the cause, and neither run file changes: the report past a file
// size limit (refused while the tables are written), and the error file on a
// full device (a site index species missing from the list writes an entry
// per stratum, reaching the device only when the file is closed).
TEST_F(FailingRun, AFailedWriteStopsTheRunWithOneMessageNamingTheFile) {
    {
        SCOPED_TRACE("the report past a file size limit");
        const std::vector<std::string> listed = WorkListing();
        const int status = qvtest::InChildWithFileSizeLimit(kOldReport.size() + 4096, [&] {
            const CompilationRunResult run = RunCompilation(*doc);
            const std::string named = folders.Work("tables.xxx").string();
            return !run.Compiled && messages.Count() == 1 && messages.LastText() == run.Failure &&
                           run.Failure.find(named) != std::string::npos &&
                           run.Failure.find(std::strerror(EFBIG)) != std::string::npos
                       ? 0
                       : 1;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(qvtest::ReadFileBytes(folders.Work("tables.xxx")), kOldReport);
        EXPECT_EQ(qvtest::ReadFileBytes(folders.Work("error.tab")), kOldErrors);
        EXPECT_EQ(WorkListing(), listed) << "a file was left beside the run files";
    }
    {
        SCOPED_TRACE("the error file on a full device");
        FreshRun();
        messages.Clear();
        doc->SiteIndexSpecies = "ZZZ";
        const std::string named = folders.Work("error.tab").string();
        fs::remove(named);
        // A device the run writes as it is, never replaces: only the
        // super-user may make one.
        if (::mknod(named.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
            GTEST_SKIP() << "no device can be made here: " << std::strerror(errno);
        const CompilationRunResult run = RunCompilation(*doc);
        struct stat st {};
        const bool stillADevice = ::lstat(named.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
        fs::remove(named);
        EXPECT_TRUE(stillADevice);
        EXPECT_FALSE(run.Compiled);
        EXPECT_FALSE(run.ShowErrors);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.LastText(), run.Failure);
        EXPECT_NE(run.Failure.find(named), std::string::npos) << run.Failure;
        EXPECT_NE(run.Failure.find(std::strerror(ENOSPC)), std::string::npos) << run.Failure;
        EXPECT_EQ(qvtest::ReadFileBytes(folders.Work("tables.xxx")), kOldReport);
    }
}

// The composite stand tables' scratch file planted as a link: refused and
// named, nothing written through it; the run goes on without the tables.
TEST_F(FailingRun, AScratchFilePlantedAsALinkIsRefusedAndNamed) {
    const fs::path elsewhere = qvtest::MakeTempDir("elsewhere") / "other.bin";
    qvtest::WriteFileBytes(elsewhere, "kept");
    doc->PrintCompositeStandTables = 1;
    fs::remove(SharedTempFilePath);
    fs::create_symlink(elsewhere, SharedTempFilePath);
    const CompilationRunResult run = RunCompilation(*doc);
    const bool stillALink = fs::is_symlink(SharedTempFilePath);
    fs::remove(SharedTempFilePath);
    EXPECT_TRUE(run.Compiled) << run.Failure;
    EXPECT_TRUE(stillALink);
    EXPECT_EQ(qvtest::ReadFileBytes(elsewhere), "kept");
    ASSERT_GE(messages.Count(), 1u);
    EXPECT_NE(messages.Boxes()[0].text.find(SharedTempFilePath), std::string::npos) << messages.Boxes()[0].text;
}

// Run files that cannot even be created: a Work folder below a regular file.
TEST_F(FailingRun, RunFilesThatCannotBeCreatedAreNamedWithTheCause) {
    const fs::path plain = qvtest::MakeTempDir("run") / "plain";
    qvtest::WriteFileBytes(plain, "not a folder");
    doc->SetBaseFolder(plain.string());
    const CompilationRunResult run = RunCompilation(*doc);
    EXPECT_FALSE(run.Compiled);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.LastText(), run.Failure);
    EXPECT_NE(run.Failure.find(run.ReportPath), std::string::npos) << run.Failure;
    EXPECT_NE(run.Failure.find(std::strerror(ENOTDIR)), std::string::npos) << run.Failure;
    EXPECT_EQ(qvtest::ReadFileBytes(folders.Work("tables.xxx")), kOldReport);
}

}  // namespace

namespace {

// Installs main-window settings for one test.
struct SettingsInstalled {
    explicit SettingsInstalled(MainFrameDocumentSettings& settings) : kept(MainFrameSettings) {
        MainFrameSettings = &settings;
    }
    ~SettingsInstalled() { MainFrameSettings = kept; }
    MainFrameDocumentSettings* kept;
};

// "Suppress noncritical error messages" of the report settings keeps a
// noncritical tree message (a sawlog height without a pulpwood or
// merchantable height) out of the run's error file; without it the message
// names the tree.
TEST_F(FailingRun, NoncriticalTreeMessagesFollowTheSuppressionSetting) {
    auto cruise = GeneratedStratum(1, 2);
    ASSERT_EQ(cruise->ReadPlotHeader(0), 1);
    const std::uint32_t page = cruise->PageList[0];
    ASSERT_EQ(cruise->ReadTreePage(page), 1);
    cruise->TreeDbh[0] = 16.0f;
    cruise->TreeMerchHeight[0] = 0.0f;
    cruise->TreePulpHeight[0] = 0.0f;
    cruise->TreeSawHeight[0] = 40.0f;
    ASSERT_EQ(cruise->WriteTreePage(page), 1);
    cruise->CalculatePulpwood.fill(1);
    const std::string message = "You should enter a pulpwood/merch  height if you enter only  a sawlog height.";
    for (const int suppress : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "suppression " << suppress);
        MainFrameDocumentSettings settings;
        settings.ErrorSuppression = suppress;
        settings.ExportDll.clear();
        const SettingsInstalled installed(settings);
        const CompilationRunResult run = CompileWhole(*cruise);
        ASSERT_TRUE(run.Compiled) << run.Failure;
        const std::string errors = qvtest::ReadFileBytes(run.ErrorPath);
        if (suppress == 0) {
            EXPECT_NE(errors.find("Error @ Plot 1, Page 1, Record 1\n      : " + message), std::string::npos) << errors;
        } else {
            EXPECT_EQ(errors.find(message), std::string::npos) << errors;
        }
    }
}

// The run reports that the report-workbook module took its calls, so that
// the run driver starts the user's export program after it; a run without
// the module reports nothing and leaves the export status at 2.
TEST_F(FailingRun, RunReportsWhetherTheExportModuleWasUsed) {
    MainFrameDocumentSettings settings;
    const SettingsInstalled installed(settings);

    settings.ExportDll = QV_EXPORT_MODULE;
    CompilationRunResult run = CompileWhole(*doc);
    ASSERT_TRUE(run.Compiled) << run.Failure;
    EXPECT_TRUE(run.ExportModuleUsed);
    EXPECT_EQ(LastExportStatus, 0);  // the workbook was written

    settings.ExportDll.clear();
    run = CompileWhole(*doc);
    ASSERT_TRUE(run.Compiled) << run.Failure;
    EXPECT_FALSE(run.ExportModuleUsed);
    EXPECT_EQ(LastExportStatus, 2);
}

// A workbook the module could not write is in the run's status: the run
// is compiled as ever, but the module does not count as used (no export
// program follows it) and the run says the workbook is missing.
TEST_F(FailingRun, AWorkbookThatWasNotWrittenIsInTheRunsStatus) {
    MainFrameDocumentSettings settings;
    const SettingsInstalled installed(settings);
    settings.ExportDll = QV_EXPORT_MODULE;
    // A folder where the workbook goes: it cannot be renamed over it.
    doc->SetPathName(folders.Work("Small.qvd").string());
    const fs::path workbook = folders.Work("Small.xlsx");
    fs::create_directories(workbook / "taken");
    const CompilationRunResult run = CompileWhole(*doc);
    ASSERT_TRUE(run.Compiled) << run.Failure;
    EXPECT_FALSE(run.ExportModuleUsed);
    EXPECT_TRUE(run.WorkbookNotWritten);
    EXPECT_EQ(LastExportStatus, 3);
    // Without a screen the module's message goes to its error file.
    const std::string said = qvtest::ReadFileBytes(fs::path(doc->GetPathName()).replace_extension(".err"));
    EXPECT_EQ(said.rfind("The report workbook was not written: ", 0), 0u) << said;
    fs::remove_all(workbook);
    const CompilationRunResult again = CompileWhole(*doc);
    EXPECT_TRUE(again.ExportModuleUsed);
    EXPECT_FALSE(again.WorkbookNotWritten);
}

// Every cell with a value of a sheet read back: row, column and text.
std::vector<std::tuple<int, int, std::string>> CellTexts(const XlsxSheetRows& sheet) {
    std::vector<std::tuple<int, int, std::string>> cells;
    for (const XlsxRow& row : sheet.rows)
        for (const XlsxCell& cell : row.cells) cells.emplace_back(row.number, cell.column, std::string(sheet.Text(cell)));
    return cells;
}

// The module stays loaded from run to run (the system does not unload a
// library like it), so each run must start from the state a fresh load
// gives: a second run writes the same workbook as the first.
TEST_F(FailingRun, ASecondRunWritesTheSameWorkbookAsTheFirst) {
    MainFrameDocumentSettings settings;
    const SettingsInstalled installed(settings);
    settings.ExportDll = QV_EXPORT_MODULE;
    const fs::path workbook = fs::path(doc->GetPathName()).replace_extension(".xlsx");
    std::vector<std::vector<XlsxSheetRows>> runs(2);
    for (auto& sheets : runs) {
        const CompilationRunResult run = CompileWhole(*doc);
        ASSERT_TRUE(run.Compiled) << run.Failure;
        ASSERT_EQ(LastExportStatus, 0);
        std::string error;
        ASSERT_TRUE(ReadXlsxSheets(workbook.string(), sheets, &error)) << error;
        fs::remove(workbook);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t k = 0; k < runs[0].size(); ++k) {
        EXPECT_EQ(runs[1][k].name, runs[0][k].name);
        EXPECT_EQ(CellTexts(runs[1][k]), CellTexts(runs[0][k])) << runs[0][k].name;
    }
}

// A stratum by stratum run compiles each stratum as a report module run of
// its own, and each would save its workbook under the document's name over
// the one before, leaving the last stratum alone in it. Of several strata
// the run writes no workbook and says why; the whole document's
// compilation still writes one.
TEST_F(FailingRun, AStratumByStratumRunSaysWhyItWritesNoWorkbook) {
    MainFrameDocumentSettings settings;
    const SettingsInstalled installed(settings);
    settings.ExportDll = QV_EXPORT_MODULE;
    const fs::path workbook = fs::path(doc->GetPathName()).replace_extension(".xlsx");
    fs::remove(workbook);
    const CompilationRunResult run = RunCompilation(*doc);
    ASSERT_TRUE(run.Compiled) << run.Failure;
    ASSERT_GT(run.Strata.size(), 1u);
    EXPECT_TRUE(run.WorkbookNotWritten);
    EXPECT_FALSE(run.ExportModuleUsed) << "no export program follows a run without a workbook";
    EXPECT_FALSE(fs::exists(workbook));
    EXPECT_EQ(messages.LastText(), kMsgStrataWorkbookNotWritten);
    EXPECT_EQ(settings.ExportDll, QV_EXPORT_MODULE) << "the setting is put back";

    const CompilationRunResult once = CompileWhole(*doc);
    ASSERT_TRUE(once.Compiled) << once.Failure;
    EXPECT_FALSE(once.WorkbookNotWritten);
    EXPECT_TRUE(once.ExportModuleUsed);
    EXPECT_TRUE(fs::exists(workbook));
}

// By default a compilation binds the report-workbook module: the default
// module name is looked up as the file the build puts beside the program.
TEST(ExportModuleName, DefaultSettingNamesTheBuiltModule) {
    const std::string built = "/" + fs::path(QV_EXPORT_MODULE).filename().string();
    const std::string candidates = ModuleFileCandidates(MainFrameDocumentSettings{}.ExportDll);
    EXPECT_NE(candidates.find(built), std::string::npos) << candidates;
    EXPECT_EQ(MainFrameDocumentSettings{}.ExportDll, ExportClientState{}.ModuleName);
}

}  // namespace

namespace {

// The calls a compilation of the small cruise sends, in order, with runs of
// the same call folded into one entry with its count.
std::vector<std::string> Folded(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    std::string last;
    int count = 0;
    const auto flush = [&] {
        if (count > 0) out.push_back(count == 1 ? last : last + " x" + std::to_string(count));
    };
    for (const std::string& c : calls) {
        if (c == last) {
            ++count;
            continue;
        }
        flush();
        last = c;
        count = 1;
    }
    flush();
    return out;
}

TEST_F(FailingRun, ModuleSeesTheCallsOfARunInOrder) {
    MainFrameDocumentSettings settings;
    const SettingsInstalled installed(settings);
    for (const char* variant : {"full", "no_stratum"}) {
        SCOPED_TRACE(variant);
        const std::string path = std::string(QV_EXPORT_RECORDERS) + "/recorder_" + variant + "/ExportRecorder.so";
        void* module = LoadModuleByName(path);  // held, so the calls outlive the run's own handle
        ASSERT_NE(module, nullptr) << LastModuleError();
        auto* calls = reinterpret_cast<std::vector<std::string>* (*)()>(GetModuleEntry(module, "RecordedCalls"))();
        calls->clear();
        settings.ExportDll = path;
        const CompilationRunResult run = CompileWhole(*doc);
        ASSERT_TRUE(run.Compiled) << run.Failure;
        const std::vector<std::string> folded = Folded(*calls);
        ASSERT_GE(folded.size(), 6u);
        EXPECT_EQ(folded.front(), "initialize");
        const bool stratum = std::string(variant) == "full" && !doc->StratumNames.empty();
        std::size_t k = 1;
        if (stratum) {
            EXPECT_EQ(folded[k++].rfind("stratum", 0), 0u);
        }
        EXPECT_EQ(folded[k++], "merspecs x200");
        EXPECT_EQ(folded[folded.size() - 2], "file end");
        EXPECT_EQ(folded.back(), "terminate");
        // Every compute pass: a group change, the start, plots with their
        // trees and totals, then the end.
        const auto at = [&](const std::string& call) { return std::find(calls->begin(), calls->end(), call); };
        EXPECT_LT(at("check plot"), at("start"));
        EXPECT_LT(at("change"), at("start"));
        EXPECT_LT(at("start"), at("plot"));
        EXPECT_LT(at("plot"), at("tree"));
        EXPECT_LT(at("tree"), at("totals"));
        EXPECT_LT(at("totals"), at("end"));
        EXPECT_EQ(std::count(calls->begin(), calls->end(), "stratum") > 0, stratum);
        EXPECT_EQ(std::count(calls->begin(), calls->end(), "start"), std::count(calls->begin(), calls->end(), "end"));
        FreeModule(module);
    }
}

// The initialisation block carries the program's run mode at 0x0d8, the
// plug-in data block's tract, stratum, plot and tree list records and the
// document's default product names and codes.
TEST_F(FailingRun, InitializationCarriesTheRunModeAndTheListRecords) {
    MainFrameDocumentSettings settings;
    const SettingsInstalled installed(settings);
    const std::string path = std::string(QV_EXPORT_RECORDERS) + "/recorder_full/ExportRecorder.so";
    void* module = LoadModuleByName(path);
    ASSERT_NE(module, nullptr) << LastModuleError();
    const auto runMode = reinterpret_cast<int (*)()>(GetModuleEntry(module, "RecordedRunMode"));
    const auto lists = reinterpret_cast<const void* const* (*)()>(GetModuleEntry(module, "RecordedListRecords"));
    const auto names = reinterpret_cast<const std::string* (*)()>(GetModuleEntry(module, "RecordedProductNames"));
    const auto codes = reinterpret_cast<const std::string* (*)()>(GetModuleEntry(module, "RecordedProductCodes"));
    settings.ExportDll = path;
    const int savedRunMode = RunMode;
    for (int mode : {2, 0}) {
        SCOPED_TRACE(mode);
        RunMode = mode;
        FreshRun();
        const CompilationRunResult run = CompileWhole(*doc);
        RunMode = savedRunMode;
        ASSERT_TRUE(run.Compiled) << run.Failure;
        EXPECT_EQ(runMode(), mode);
        const void* const want[4] = {&PluginData.Lists[0], &PluginData.Lists[3], &PluginData.Lists[1],
                                     &PluginData.Lists[2]};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(lists()[k], want[k]) << k;
        // The eleven default product names and codes of the document.
        std::string wantNames, wantCodes;
        for (int i = 0; i < 11; ++i) {
            wantNames += doc->ProductNames[static_cast<std::size_t>(i)] + "|";
            wantCodes += doc->ProductCodes[static_cast<std::size_t>(i)] + "|";
        }
        EXPECT_EQ(*names(), wantNames);
        EXPECT_EQ(*codes(), wantCodes);
    }
    FreeModule(module);
}

}  // namespace

// A compiled document's lists reach the module: the batch position, the
// template label, the grouping titles, a group's grade list, a grouping's
// names, and every tree's custom text through the second tree list record.
TEST_F(FailingRun, InitializationAndTreesCarryTheDocumentsLists) {
    MainFrameDocumentSettings settings;
    const SettingsInstalled installed(settings);
    const std::string path = std::string(QV_EXPORT_RECORDERS) + "/recorder_full/ExportRecorder.so";
    void* module = LoadModuleByName(path);
    ASSERT_NE(module, nullptr) << LastModuleError();
    const auto init = reinterpret_cast<std::vector<std::string>* (*)()>(GetModuleEntry(module, "RecordedInitTexts"));
    const auto trees =
        reinterpret_cast<std::vector<std::string>* (*)()>(GetModuleEntry(module, "RecordedTreeCustomTexts"));
    settings.ExportDll = path;
    doc->DescriptorDataFormat = "";
    doc->AllGroupsText = "All\tA\tB\tC\t";
    doc->GroupTexts6[0] = "Prime\t";
    doc->GroupingNamesA[0] = "Softwoods";
    // One custom tree field: every page is written again with its values,
    // and the first tree of the first plot gets a note.
    for (std::uint32_t p = 0; p < doc->PlotCount; ++p) {
        ASSERT_EQ(doc->ReadPlotHeader(p), 1);
        for (std::uint16_t k = 0; k < doc->PagesPerPlot; ++k) {
            const std::uint32_t page = doc->PageList[k];
            if (page == 0xFFFFFFFFu) continue;
            doc->CustomTreeFieldsDefined = 0;
            ASSERT_EQ(doc->ReadTreePage(page), 1);
            for (auto& text : doc->CustomTreeTexts[0]) text.clear();
            if (p == 0 && k == 0) doc->CustomTreeTexts[0][0] = "first tree note";
            doc->CustomTreeFieldsDefined = 1;
            ASSERT_EQ(doc->WriteTreePage(page), 1);
        }
    }
    const std::int32_t savedMode = StandardReportMode;
    StandardReportMode = 1;
    trees()->clear();
    const CompilationRunResult run = CompileWhole(*doc);
    StandardReportMode = savedMode;
    ASSERT_TRUE(run.Compiled) << run.Failure;
    EXPECT_EQ(*init(), (std::vector<std::string>{"batch=1", "label=GENERIC", "groupings=All\tA\tB\tC\t",
                                                 "grades0=Prime\t", "groupingA0=Softwoods"}));
    ASSERT_FALSE(trees()->empty());
    EXPECT_EQ(std::count(trees()->begin(), trees()->end(), "first tree note"), 1) << ::testing::PrintToString(*trees());
    EXPECT_EQ(std::count(trees()->begin(), trees()->end(), "<no list>"), 0);
    FreeModule(module);
}

// A run with the custom summary on ends its report with the summary and the
// custom dbh table after every group's tables; the run's tree averages
// receive one stratum line per compiled group.
TEST_F(FailingRun, CustomSummaryAndTreeAveragesFollowTheGroups) {
    CustomReportPrintFlag(*doc) = 1;
    SetCustomReportDbhClassLines(*doc, 1);
    CustomReportAreaBasis(*doc) = 2;
    doc->ReportDefinitionNames[0] = "All trees";
    doc->ReportDefinitionLabels[0] = "1-200";
    doc->ReportDefinitionBytes1[0] = 0;  // number of trees
    doc->ReportDefinitionBytes2[0] = 4;  // all products
    doc->ReportDefinitionWords[0] = 1;
    doc->ReportDefinitionNames[1] = "Mean dbh";
    doc->ReportDefinitionLabels[1] = "1-200";
    doc->ReportDefinitionBytes1[1] = 2;
    doc->ReportDefinitionBytes2[1] = 4;
    doc->ReportDefinitionWords[1] = 1;
    LogAverageOptionSet averages;
    averages.ByDbhClass = 0;
    TreeAverageTable table(averages, 50, folders.Work("").parent_path().string(), "T_");
    CompilationRunOptions options;
    options.TreeAverages = &table;
    options.ByStratum = false;  // one compilation: one summary at its end
    const CompilationRunResult run = RunCompilation(*doc, options);
    ASSERT_TRUE(run.Compiled) << run.Failure;
    const std::string report = qvtest::ReadFileBytes(run.ReportPath);
    const std::size_t summary = report.find(". Custom executive summary volume and value report.\n");
    ASSERT_NE(summary, std::string::npos);
    const std::size_t dbh = report.find(". Custom per unit land area volume by dbh class summary report.\n");
    ASSERT_NE(dbh, std::string::npos);
    EXPECT_LT(summary, dbh);
    // Nothing but the custom tables after the summary.
    EXPECT_EQ(qvtest::CountOccurrences(report.substr(summary), "\nTable "), 1);
    const std::size_t line = report.find("All trees ", summary);
    ASSERT_NE(line, std::string::npos);
    EXPECT_GT(std::atof(report.substr(line + 25, 12).c_str()), 0.0);
    // The mean dbh never becomes a dbh table column, in the design as well.
    EXPECT_EQ(doc->ReportDefinitionWords[1], 0);
    EXPECT_EQ(report.find("Column 2 - "), std::string::npos);

    const std::vector<TreeAverageRow> lines = table.Rows(1);
    ASSERT_FALSE(lines.empty());
    for (const TreeAverageRow& row : lines) EXPECT_EQ(row.ClassNumber, 0);
}
