// The multiple cruise import: signature lines and the file list's data
// file, the per-stand split with its edge cases, the conversion module
// reached from a file dialog and from a batch database import (module
// named by the batch line), and the plug-in records the module reads.
#include <cstdlib>
#include <filesystem>
#include <map>

#include "core/ProgramGlobals.h"
#include "document/commands/DatabaseConnections.h"
#include "document/file/DocumentFile.h"
#include "document/commands/ImportDataSource.h"
#include "run/RunDriver.h"
#include "document/model/MainFrameLink.h"
#include "io/imports/BatchImport.h"
#include "io/imports/ImportHost.h"
#include "io/imports/CruiseFileAppend.h"
#include "io/imports/MultipleCruiseImport.h"
#include "platform/Folders.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"
#include "tests/document/FixedFileDialog.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/io/imports/ImportTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace fs = std::filesystem;

namespace {

using qvtest::FixturePath;
using qvtest::ImportTest;
using qvtest::kHeader;
using qvtest::TreeLine;

TEST(StandSignature, OpensAStandByItsFirst57Characters) {
    const std::string sig = "QuorvelStandardAsciiPlotPointDataImportFileStandardCruise";
    struct Case {
        std::string line;
        bool opens;
    };
    for (const Case& c : {Case{sig, true}, Case{"quorvelstandardasciiplotpointdataimportfilestandardcruise", true},
                          Case{sig + "-Metric", true}, Case{sig.substr(0, 56), false}, Case{" " + sig, false},
                          Case{"Plot0 0.1 0.01", false}})
        EXPECT_EQ(IsStandSignatureLine(c.line), c.opens) << c.line;
}

TEST(StandSignature, OnlyTheListsExtensionNamesTheDataFile) {
    EXPECT_EQ(DataFileOfList("/a/list.fls"), "/a/list.qvr");
    EXPECT_EQ(DataFileOfList("/a/LIST.FLS"), "/a/LIST.qvr");
    EXPECT_EQ(DataFileOfList("/x.fls/list.fls"), "/x.fls/list.qvr");
    EXPECT_EQ(DataFileOfList("/x.fls/list"), "/x.fls/list.qvr");
}

class MultipleImport : public qvtest::OwnDocumentImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        frame.ImportDll = "QvTestConvert.dll";
        // The modules receive the program's application object.
        ApplicationObject = &application_;
        // The open document: a named template with one plot of its own.
        OpenOwnDocument("multi", [this] {
            RunMode = 0;
            return Import(std::string(kHeader) + Plot("OWN") + TreeLine());
        });
    }
    void TearDown() override {
        unsetenv("QV_TEST_CONVERT_SOURCE");
        unsetenv("QV_TEST_CONVERT_RECORDS");
        ApplicationObject = nullptr;
        OwnDocumentImportTest::TearDown();
    }
    int application_ = 0;
    std::string ApplicationText() const {
        char text[32];
        std::snprintf(text, sizeof text, "app=%p", static_cast<const void*>(&application_));
        return text;
    }
    static std::string Plot(const std::string& stratum, int trees = 1) {
        std::string text = "Plot0 0.1 0.01\r\n*  " + stratum + " P1 0 0 X 0\r\n";
        for (int i = 0; i < trees; ++i) text += TreeLine();
        return text;
    }
    int PlotsOf(const std::string& path) {
        auto other = std::make_unique<CQuorvelDoc>();
        other->ResetDocumentDefaults(0);
        return other->LoadDocumentChecked(path, 1) == 1 ? static_cast<int>(other->PlotCount) : -1;
    }
    std::string Split(const std::string& data, const std::vector<std::string>& targets, int* result) {
        const std::string list = (dir / "stands.fls").string();
        std::string text;
        for (const std::string& t : targets) text += t + "\r\n";
        qvtest::WriteFileBytes(list, text);
        qvtest::WriteFileBytes(DataFileOfList(list), data);
        std::FILE* errors = std::tmpfile();
        std::int32_t count = 0;
        *result = SplitStandsToDocuments(*doc, errors, &count, list, DataFileOfList(list));
        std::fclose(errors);
        return list;
    }
    std::string T(const std::string& name) const { return (dir / "out" / name).string(); }

    qvtest::RecordingPresenter boxes;
};

// Leading blanks are dropped; a lower-case signature opens a stand too
// (whose file the reader then refuses: it gets no document, and the stands
// after it still get theirs).
TEST_F(MultipleImport, SplitWritesOneDocumentPerStand) {
    const std::string data = std::string(kHeader) + Plot("A") + Plot("A") + "   " + kHeader + Plot("B") +
                             "quorvelstandardasciiplotpointdataimportfilestandardcruise\r\n" + Plot("C") + kHeader +
                             Plot("D") + Plot("D") + Plot("D");
    int result = -1;
    Split(data, {T("a.qvd"), T("b.qvd"), T("c.qvd"), T("d.qvd"), T("unused.qvd")}, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(PlotsOf(T("a.qvd")), 2);
    EXPECT_EQ(PlotsOf(T("b.qvd")), 1);
    EXPECT_FALSE(fs::exists(T("c.qvd")));
    EXPECT_EQ(PlotsOf(T("d.qvd")), 3);
    EXPECT_FALSE(fs::exists(T("unused.qvd")));
    // The open document is itself again, and the store is left empty.
    EXPECT_EQ(doc->PlotCount, 1u);
    EXPECT_EQ(doc->GetPathName(), own);
    EXPECT_TRUE(fs::is_empty(InstanceTempStore()));
}

// Each stand's document rebuilds its stratum list from its plots, and the
// strata keep the land areas the stand's lines gave them.
TEST_F(MultipleImport, SplitStandsKeepTheirStratumAreas) {
    const std::string data = std::string(kHeader) + "@ STRATUMACRES A 25\r\n" + Plot("A") + kHeader +
                             "@ STRATUM B 12.50\r\n" + Plot("B") + Plot("C");
    int result = -1;
    Split(data, {T("a.qvd"), T("b.qvd")}, &result);
    ASSERT_EQ(result, 0);
    const auto areas = [&](const std::string& path) {
        auto other = std::make_unique<CQuorvelDoc>();
        other->ResetDocumentDefaults(0);
        std::map<std::string, double> byName;
        if (other->LoadDocumentChecked(path, 1) != 1) return byName;
        for (std::size_t i = 0; i < other->StratumNames.size(); ++i)
            byName[other->StratumNames[i]] = other->StratumAreas[i];
        return byName;
    };
    EXPECT_EQ(areas(T("a.qvd")), (std::map<std::string, double>{{"A", 25.0}, {"Unknown", 1.0}}));
    EXPECT_EQ(areas(T("b.qvd")), (std::map<std::string, double>{{"B", 12.5}, {"C", 1.0}, {"Unknown", 1.0}}));
}

// Two instances split at once: each empties only its own store.
TEST_F(MultipleImport, EachInstanceHasItsOwnStore) {
    const std::string mine = InstanceTempStore();
    const std::string kept = InstanceFilePrefix;
    InstanceFilePrefix = "Z_other_";
    const std::string other = InstanceTempStore();
    fs::create_directories(other);
    qvtest::WriteFileBytes(fs::path(other) / "ImportQVRX.qvr", "the other instance's stand");
    InstanceFilePrefix = kept;
    EXPECT_NE(mine, other);
    int result = -1;
    Split(std::string(kHeader) + Plot("A"), {T("a.qvd")}, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(qvtest::ReadFileBytes(fs::path(other) / "ImportQVRX.qvr"), "the other instance's stand");
}

TEST_F(MultipleImport, ShortFileListStopsAtTheFirstStandWithoutALine) {
    int result = -1;
    Split(std::string(kHeader) + Plot("A") + kHeader + Plot("B") + kHeader + Plot("C"), {T("a.qvd"), T("b.qvd")},
          &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(boxes.LastText(), "Error reading import qvd file list.");
    EXPECT_EQ(PlotsOf(T("a.qvd")), 1);
    EXPECT_EQ(PlotsOf(T("b.qvd")), 1);
    EXPECT_EQ(doc->PlotCount, 1u);
}

// Lines before the first signature belong to the first stand, with that
// signature: the reader refuses the stand, which gets no document, and the
// split goes on to its end.
TEST_F(MultipleImport, StandRefusedByTheReaderGetsNoDocument) {
    int result = -1;
    Split(Plot("A") + kHeader + Plot("A") + kHeader + Plot("B"), {T("a.qvd"), T("b.qvd")}, &result);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(fs::exists(T("a.qvd")));
    EXPECT_EQ(PlotsOf(T("b.qvd")), 1);
}

TEST_F(MultipleImport, UnnamedDocumentComesBackFromTheTemplateCopy) {
    doc->SetPathName("");
    int result = -1;
    Split(std::string(kHeader) + Plot("A"), {T("a.qvd")}, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(doc->PlotCount, 1u);
    EXPECT_EQ(doc->GetPathName(), "");
}

TEST_F(MultipleImport, ModuleResultsChooseSplitOrAppend) {
    // Result 2: the module's file list and data file are split into stands.
    qvtest::WriteFileBytes(dir / "pick.fls", T("x.qvd") + "\r\n" + T("y.qvd") + "\r\n");
    qvtest::WriteFileBytes(dir / "pick.qvr", std::string(kHeader) + Plot("X") + kHeader + Plot("Y") + Plot("Y"));
    {
        qvtest::FixedDialog dialog((dir / "pick.multi").string());
        EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 0), 0);
        EXPECT_EQ(dialog.last.initialFileName, "QuorvelPDR.qvr");
    }
    EXPECT_EQ(PlotsOf(T("x.qvd")), 1);
    EXPECT_EQ(PlotsOf(T("y.qvd")), 2);
    // Result 1: the module's output is appended to the open document.
    setenv("QV_TEST_CONVERT_SOURCE", FixturePath("small_cruise.qvr").c_str(), 1);
    {
        qvtest::FixedDialog dialog((dir / "converted.qvr").string());
        EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 0), 0);
    }
    EXPECT_EQ(doc->PlotCount, 13u);
    // Result 0 stops; a cancelled dialog is a cancel. Nothing happens.
    unsetenv("QV_TEST_CONVERT_SOURCE");
    for (const auto& [answer, result] : {std::pair{(dir / "nothing.qvr").string(), 1},
                                         std::pair{std::string(), kCruiseImportCancelled}}) {
        qvtest::FixedDialog dialog(answer);
        EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 0), result);
    }
    EXPECT_EQ(doc->PlotCount, 13u);
}

// The run options carry the run's growth projection interval, the cruise
// parameters the increment cores' interval: two settings a module must not
// mistake for one another.
TEST_F(MultipleImport, ConversionModuleReadsBothGrowthIntervals) {
    setenv("QV_TEST_CONVERT_SOURCE", FixturePath("small_cruise.qvr").c_str(), 1);
    const std::string records = (dir / "records.txt").string();
    setenv("QV_TEST_CONVERT_RECORDS", records.c_str(), 1);
    doc->GrowthProjectionInterval = 15;
    doc->DefaultGrowthInterval = 5;
    {
        qvtest::FixedDialog dialog((dir / "converted.qvr").string());
        EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 0), 0);
    }
    const std::string read = qvtest::ReadFileBytes(records);
    EXPECT_NE(read.find("projection=15 core=5 " + ApplicationText()), std::string::npos) << read;
}

// The conversion module may preset the file dialog's folder, filter and
// name; without its answer the program's own stand.
TEST_F(MultipleImport, ConversionModulePresetsTheFileDialog) {
    for (const bool preset : {false, true}) {
        SCOPED_TRACE(preset);
        if (preset) setenv("QV_TEST_CONVERT_FOLDER", "/field/exports", 1);
        qvtest::FixedDialog dialog("");
        EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 2, nullptr, 0), kCruiseImportCancelled);
        EXPECT_EQ(dialog.last.title, LoadStringResource(33158));
        EXPECT_TRUE(dialog.last.fileMustExist);
        using Filters = std::vector<std::pair<std::string, std::string>>;
        if (preset) {
            EXPECT_EQ(dialog.last.initialFolder, "/field/exports");
            EXPECT_EQ(dialog.last.initialFileName, "field.cru");
            EXPECT_EQ(dialog.last.filters, (Filters{{"Cruise(*.cru)", "*.cru"}, {"All(*.*)", "*.*"}}));
        } else {
            EXPECT_EQ(dialog.last.initialFolder, DocumentRoot + (InforceSubDirs != 0 ? "/Qvr_PDRExportImport" : ""));
            EXPECT_EQ(dialog.last.initialFileName, "QuorvelPDR.qvr");
            ASSERT_EQ(dialog.last.filters.size(), 3u);
        }
    }
    unsetenv("QV_TEST_CONVERT_FOLDER");
}

TEST_F(MultipleImport, RefusalsBeforeAnyModule) {
    const std::string path = FixturePath("small_cruise.qvr");
    doc->TemplatePath.clear();
    EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, &path, 0), 1);
    EXPECT_EQ(boxes.LastText(), kMsgNeedsNamedTemplate);
    doc->TemplatePath = "named.qvt";
    fs::remove_all(dir / "root" / "Qvd_Temp_Store");
    EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, &path, 0), 1);
    EXPECT_EQ(boxes.LastText(), kMsgNoDocumentFolder);
    fs::create_directories(dir / "root" / "Qvd_Temp_Store");
    // A file that cannot be opened: its own message, not the append warning.
    const std::string missing = (dir / "missing.qvr").string();
    EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, &missing, 0), 1);
    EXPECT_EQ(boxes.LastText(), LoadStringResource(kMsgIdCannotOpenAsciiFile));
    EXPECT_EQ(doc->PlotCount, 1u);
}

// A batch database import: the module named by field 14 (a bare name only)
// converts into the scratch cruise text; the records it reads carry the
// batch context and the document's values in the program's units.
TEST_F(MultipleImport, BatchDatabaseImportThroughTheNamedModule) {
    RunMode = 1;
    setenv("QV_TEST_CONVERT_SOURCE", FixturePath("small_cruise.qvr").c_str(), 1);
    const std::string records = (dir / "records.txt").string();
    setenv("QV_TEST_CONVERT_RECORDS", records.c_str(), 1);
    const std::string templ = (dir / "plain.qvt").string();
    doc->ResetDocumentDefaults(1);
    qvtest::HoldFixtureCruiseCodes(*doc);
    doc->DefaultPlotSize = 0.2;
    doc->TractArea = 10.0;
    ASSERT_EQ(doc->WriteDocumentToPath(templ), 1);
    for (const int system : {0, 1}) {
        MeasurementSystem = system;
        const std::string out = (dir / ("db" + std::to_string(system) + ".qvd")).string();
        const std::string other = (dir / ("db" + std::to_string(system) + "x.qvd")).string();
        const std::string batch = (dir / "db.qvb").string();
        qvtest::WriteFileBytes(batch, "QVMDB,QVD,0,0,source," + templ + "," + out +
                                          ",,,IMPORTING_DB,3,,,QvTestConvert.dll,\r\n"
                                          "QVMDB,QVD,0,0,source," + templ + "," + other +
                                          ",,,IMPORTING_DB,3,,,/tmp/QvTestConvert.dll,\r\n");
        EXPECT_EQ(ProcessBatchImportFile(*doc, 1, batch, ""), 1);
        EXPECT_EQ(PlotsOf(out), 12) << system;
        const std::string errors = qvtest::ReadFileBytes(dir / "db_ERRORS.txt");
        EXPECT_NE(errors.find("Error 0066 @ Line 000002"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("Line 000001"), std::string::npos) << errors;
        const std::string read = qvtest::ReadFileBytes(records);
        EXPECT_NE(read.find("batch=1 module=QvTestConvert.dll"), std::string::npos) << read;
        EXPECT_NE(read.find(system == 1 ? "system=1 main=0.0809" : "system=0 main=0.2000"), std::string::npos)
            << read;
        fs::remove(dir / "db_ERRORS.txt");
    }
}

// A database import into a new document: the scratch document takes the
// place of an output that is there; a missing output cannot be deleted, so
// the line runs again as a document job (two more resets) and writes it.
TEST_F(MultipleImport, BatchDatabaseImportMovesOntoAnOutputOnlyWhenThere) {
    class CountingHost : public ImportHost {
    public:
        void NewDocument(CQuorvelDoc& d) override {
            ++resets;
            ImportHost::NewDocument(d);
        }
        int resets = 0;
    } host;
    RunMode = 1;
    setenv("QV_TEST_CONVERT_SOURCE", FixturePath("small_cruise.qvr").c_str(), 1);
    unsetenv("QV_TEST_CONVERT_RECORDS");
    const std::string templ = (dir / "plain.qvt").string();
    doc->ResetDocumentDefaults(1);
    qvtest::HoldFixtureCruiseCodes(*doc);
    ASSERT_EQ(doc->WriteDocumentToPath(templ), 1);
    const std::string out = (dir / "moved.qvd").string();
    const std::string batch = (dir / "move.qvb").string();
    qvtest::WriteFileBytes(batch, "QVMDB,QVD,REPLACE,0,source," + templ + "," + out +
                                      ",,,IMPORTING_DB,3,,,QvTestConvert.dll,\r\n");
    SetImportHost(&host);
    for (const auto& [present, resets] : {std::pair{false, 4}, std::pair{true, 2}}) {
        if (present) EXPECT_TRUE(fs::exists(out));
        else fs::remove(out);
        host.resets = 0;
        EXPECT_EQ(ProcessBatchImportFile(*doc, 1, batch, ""), 1);
        EXPECT_EQ(LastBatchRun().errorCount, 0) << present;
        EXPECT_EQ(PlotsOf(out), 12) << present;
        EXPECT_EQ(host.resets, resets) << present;  // with the batch's closing reset
    }
    SetImportHost(nullptr);
}

// The standard import: the source dialog preset from the last choices, a
// worksheet or database connection, the standard-import module's entry by
// variant and its buffers, the split of what it wrote, and the choices kept.
class StandardImport : public MultipleImport {
protected:
    void SetUp() override {
        MultipleImport::SetUp();
        calls = (dir / "calls.txt").string();
        setenv("QV_TEST_STD_CALLS", calls.c_str(), 1);
        // Two stands for the split, listed to two documents.
        list = (dir / "std" / "out.fls").string();
        fs::create_directories(dir / "std");
        qvtest::WriteFileBytes(list, T("s1.qvd") + "\r\n" + T("s2.qvd") + "\r\n");
        qvtest::WriteFileBytes(dir / "std" / "out.qvr",
                               std::string(kHeader) + Plot("A") + kHeader + Plot("B") + Plot("B"));
        setenv("QV_TEST_STD_LIST", list.c_str(), 1);
        unsetenv("QV_TEST_STD_RESULT");
        frame.LastImportPath = "/w/last.csv";
        frame.LastImportOptions = 1;
    }
    void TearDown() override {
        for (const char* name : {"QV_TEST_STD_CALLS", "QV_TEST_STD_LIST", "QV_TEST_STD_RESULT"}) unsetenv(name);
        DialogFactories().CODBC_DatabaseConnection = nullptr;
        MultipleImport::TearDown();
    }
    // The module's calls, one line each: entry|input|connection|options|job
    // connection|output buffer cleared.
    std::vector<std::string> Calls() const {
        std::vector<std::string> lines;
        std::string line;
        for (char c : qvtest::ReadFileBytes(calls)) {
            if (c != '\n') {
                line += c;
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        return lines;
    }
    static std::string Input() { return MapWindowsPath(kImportedDataFolder) + "/ImportPDR.qvr"; }

    std::string calls, list;
};

TEST_F(StandardImport, SourceDialogAndModuleByKindAndVariant) {
    struct Case {
        const char* name;
        int kind, variant;
        std::int32_t lastOptions;
        int presetSource, presetLocked, presetStand;
        std::string entry;
    };
    const Case cases[] = {
        // Any source: the last choices come back (CSV, custom stand columns).
        {"Any", 1, 1, 1 | 1 << 9, 1, 0, 1, "QVStandardImport"},
        // The worksheet kinds fix the source and lock the list.
        {"Excel", 2, 2, 5, 0, 1, 0, "QVStandardImportBrackwell"},
        {"Csv", 3, 3, 0, 1, 1, 0, "QVStandardImport_Tallyvane"},
        // A source beyond the list starts from the first entry.
        {"Stray", 1, 1, 77, 0, 0, 0, "QVStandardImport"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(calls);
        boxes.Clear();
        frame.LastImportOptions = c.lastOptions;
        qvtest::ScriptedFactory<IImportDataSource> source(ImportDataSourceFactory(), [&](IImportDataSource& d) {
            EXPECT_EQ(d.sourceIndex, c.presetSource);
            EXPECT_EQ(d.sourceLocked, c.presetLocked);
            EXPECT_EQ(d.customStand, c.presetStand);
            EXPECT_EQ(d.connectionText, "/w/last.csv");
            EXPECT_EQ(d.useAsGiven, 0);
            EXPECT_EQ(d.document, doc.get());
            d.useAsGiven = 1;
            d.connectionText = "/w/trees.csv";
            d.customTree = 1;
            d.legacyFormat = 1;
            return static_cast<int>(IDOK);
        });
        ASSERT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, c.kind, nullptr, c.variant), 0);
        EXPECT_EQ(source.opened, 1);
        const std::int32_t options = c.presetSource | 1 << 8 | c.presetStand << 9 | 1 << 11;
        EXPECT_EQ(Calls(), std::vector<std::string>{c.entry + "|" + Input() + "|/w/trees.csv|" +
                                                    std::to_string(options) + "|/w/trees.csv|1"});
        // The stands became documents; the open document is itself again.
        EXPECT_EQ(PlotsOf(T("s1.qvd")), 1);
        EXPECT_EQ(PlotsOf(T("s2.qvd")), 2);
        EXPECT_EQ(doc->PlotCount, 1u);
        EXPECT_EQ(boxes.LastText(), std::string(kMsgFilesAreInDirectory) + MapWindowsPath(kImportedDataFolder));
        // A worksheet taken as given is the last import path; both are kept
        // in the profile too.
        EXPECT_EQ(frame.LastImportPath, "/w/trees.csv");
        EXPECT_EQ(frame.LastImportOptions, options);
        const CSettingsStore store = CSettingsStore::ForRunMode(0);
        EXPECT_EQ(store.GetString("Options", "LastImportPath"), "/w/trees.csv");
        EXPECT_EQ(store.GetInt("Options", "LastImportOptions", -1), options);
        frame.LastImportPath = "/w/last.csv";
        fs::remove(T("s1.qvd"));
        fs::remove(T("s2.qvd"));
    }
}

TEST_F(StandardImport, WorksheetIsPickedUnlessGiven) {
    qvtest::ScriptedFactory<IImportDataSource> source(ImportDataSourceFactory(), [](IImportDataSource& d) {
        d.sourceIndex = 0;
        return static_cast<int>(IDOK);
    });
    {
        qvtest::FixedDialog picker("/w/picked.xlsx");
        ASSERT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 1), 0);
        EXPECT_EQ(picker.last.title, "Pathname of standard import EXCEL data");
        ASSERT_FALSE(picker.last.filters.empty());
        EXPECT_EQ(picker.last.filters[0].second, "*.xls;*.xlsx;*.xlsm");
        EXPECT_TRUE(picker.last.fileMustExist);
    }
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_NE(Calls()[0].find("|/w/picked.xlsx|0|/w/picked.xlsx|"), std::string::npos) << Calls()[0];
    // A picked file is not the last import path; the options are kept.
    EXPECT_EQ(frame.LastImportPath, "/w/last.csv");
    EXPECT_EQ(frame.LastImportOptions, 0);

    // The CSV picker cancelled, and the dialog cancelled: a cancel, with
    // nothing called, kept or said.
    source.script = [](IImportDataSource& d) {
        d.sourceIndex = 1;
        d.customPlot = 1;
        return static_cast<int>(IDOK);
    };
    boxes.Clear();
    {
        qvtest::FixedDialog picker("");
        EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 1), kCruiseImportCancelled);
        EXPECT_EQ(picker.last.title, "Pathname of standard import CSV data");
    }
    source.script = [](IImportDataSource& d) {
        d.sourceIndex = 4;
        return static_cast<int>(IDCANCEL);
    };
    EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 1), kCruiseImportCancelled);
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_EQ(frame.LastImportOptions, 0);
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText();
}

TEST_F(StandardImport, DatabaseConnectionAndTheBuffersBounds) {
    // A database source preset without import settings: the document says
    // so and the text is empty; an empty text taken as given stops the import.
    frame.LastImportOptions = 3;
    qvtest::ScriptedFactory<IImportDataSource> source(ImportDataSourceFactory(), [](IImportDataSource& d) {
        EXPECT_EQ(d.connectionText, "");
        d.useAsGiven = 1;
        return static_cast<int>(IDOK);
    });
    EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 1), 1);
    ASSERT_GE(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, kImportConnectionMissingMessage);
    EXPECT_EQ(boxes.LastText(), kMsgEmptyImportConnection);
    EXPECT_TRUE(Calls().empty());

    // Not given: the connection editor asks; Cancel stops, OK connects.
    source.script = [](IImportDataSource& d) {
        d.useAsGiven = 0;
        return static_cast<int>(IDOK);
    };
    qvtest::ScriptedFactory<IODBC_DatabaseConnection> editor(DialogFactories().CODBC_DatabaseConnection,
                                                             [](IODBC_DatabaseConnection& d) {
                                                                 EXPECT_EQ(d.mode, 2);
                                                                 return static_cast<int>(IDCANCEL);
                                                             });
    EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 1), kCruiseImportCancelled);
    EXPECT_TRUE(Calls().empty());
    editor.script = [](IODBC_DatabaseConnection& d) {
        d.settings.Enabled = 1;
        d.settings.FullString = 1;
        d.settings.Dsn = "Driver=Test;Database=trees";
        return static_cast<int>(IDOK);
    };
    EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 1), 0);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_NE(Calls()[0].find("|Driver=Test;Database=trees|3|Driver=Test;Database=trees|"), std::string::npos)
        << Calls()[0];
    // The database text is not a worksheet path.
    EXPECT_EQ(frame.LastImportPath, "/w/last.csv");

    // Overlong texts are cut to what the buffers and the setting carry.
    fs::remove(calls);
    const std::string longText(3000, 'c');
    source.script = [&](IImportDataSource& d) {
        d.sourceIndex = 0;
        d.useAsGiven = 1;
        d.connectionText = longText;
        return static_cast<int>(IDOK);
    };
    EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 1), 0);
    EXPECT_EQ(frame.LastImportPath, longText.substr(0, 260));
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_NE(Calls()[0].find("|" + longText.substr(0, 260) + "|"), std::string::npos);
}

TEST_F(StandardImport, ModuleResultsAndListsRead) {
    boxes.Clear();
    qvtest::ScriptedFactory<IImportDataSource> source(ImportDataSourceFactory(), [](IImportDataSource& d) {
        d.useAsGiven = 1;
        d.sourceIndex = 1;
        d.connectionText = "/w/t.csv";
        return static_cast<int>(IDOK);
    });
    // Nothing produced: the import stops without a message of its own.
    setenv("QV_TEST_STD_RESULT", "0", 1);
    EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 1), 1);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_FALSE(fs::exists(T("s1.qvd")));
    // Any result of 1 or more splits, however many stands there are.
    setenv("QV_TEST_STD_RESULT", "7", 1);
    EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 1), 0);
    EXPECT_EQ(PlotsOf(T("s2.qvd")), 2);
    // A file list that is not there ends the split with its message.
    setenv("QV_TEST_STD_LIST", (dir / "std" / "none.fls").string().c_str(), 1);
    EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 1), 1);
    EXPECT_EQ(boxes.LastText(), "Could not import open file list.");
    EXPECT_EQ(doc->PlotCount, 1u);
}

}  // namespace
