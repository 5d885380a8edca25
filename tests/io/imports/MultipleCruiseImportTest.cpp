// The multiple cruise import: signature lines and the file list's data
// file, the per-stand split with its edge cases, the conversion module
// reached from a file dialog and from a batch database import (module
// named by the batch line), and the plug-in records the module reads.
#include <cstdlib>
#include <filesystem>

#include "core/ProgramGlobals.h"
#include "document/DocumentFile.h"
#include "document/MainFrameLink.h"
#include "io/imports/BatchImport.h"
#include "io/imports/MultipleCruiseImport.h"
#include "platform/StringTable.h"
#include "tests/document/FixedFileDialog.h"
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

class MultipleImport : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        savedRoot_ = DocumentRoot;
        savedRunMode_ = RunMode;
        savedFrame_ = MainFrameSettings;
        dir = qvtest::MakeTempDir("multi");
        DocumentRoot = (dir / "root").string();
        fs::create_directories(dir / "root" / "Qvd_Temp_Store");
        frame.ImportDll = "QvTestConvert.dll";
        MainFrameSettings = &frame;
        RunMode = 0;
        // The open document: a named template with one plot of its own.
        ASSERT_EQ(Import(std::string(kHeader) + Plot("OWN") + TreeLine()).result, 0);
        doc->TemplatePath = (dir / "template.qvt").string();
        own = (dir / "own.qvd").string();
        ASSERT_EQ(doc->WriteDocumentToPath(own), 1);
        doc->SetPathName(own);
    }
    void TearDown() override {
        DocumentRoot = savedRoot_;
        RunMode = savedRunMode_;
        MainFrameSettings = savedFrame_;
        unsetenv("QV_TEST_CONVERT_SOURCE");
        unsetenv("QV_TEST_CONVERT_RECORDS");
        ImportTest::TearDown();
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

    fs::path dir;
    std::string own;
    MainFrameDocumentSettings frame;
    qvtest::RecordingPresenter boxes;

private:
    std::string savedRoot_;
    int savedRunMode_ = 0;
    MainFrameDocumentSettings* savedFrame_ = nullptr;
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
    // Result 0, and a cancelled dialog: nothing happens.
    unsetenv("QV_TEST_CONVERT_SOURCE");
    for (const std::string& answer : {(dir / "nothing.qvr").string(), std::string()}) {
        qvtest::FixedDialog dialog(answer);
        EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, 1, nullptr, 0), 1);
    }
    EXPECT_EQ(doc->PlotCount, 13u);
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
    doc->DefaultPlotSize = 0.2;
    doc->TractArea = 10.0;
    ASSERT_EQ(doc->WriteDocumentToPath(templ), 1);
    for (const int system : {0, 1}) {
        MeasurementSystem = system;
        const std::string out = (dir / ("db" + std::to_string(system) + ".qvd")).string();
        const std::string batch = (dir / "db.qvb").string();
        qvtest::WriteFileBytes(batch, "QVMDB,QVD,0,0,source," + templ + "," + out +
                                          ",,,IMPORTING_DB,3,,,QvTestConvert.dll,\r\n"
                                          "QVMDB,QVD,0,0,source," + templ + "," + out +
                                          "x,,,IMPORTING_DB,3,,,/tmp/QvTestConvert.dll,\r\n");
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

}  // namespace
