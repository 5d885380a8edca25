// The imports when no module lies beside the program: the standard import
// stops with its message before any file is touched, and a batch partner
// job refuses the whole batch and says so in the batch's record.
#include <filesystem>

#include "core/ProgramGlobals.h"
#include "document/file/DocumentFile.h"
#include "document/commands/ImportDataSource.h"
#include "document/model/MainFrameLink.h"
#include "io/imports/BatchImport.h"
#include "io/imports/MultipleCruiseImport.h"
#include "io/imports/PartnerModules.h"
#include "platform/Folders.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/io/imports/ImportTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace fs = std::filesystem;

namespace {

class MissingModules : public qvtest::OwnDocumentImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        OpenOwnDocument("nomodule", [this] { return ImportFixture("small_cruise.qvr"); });
    }

    qvtest::RecordingPresenter boxes;
};

TEST_F(MissingModules, StandardImportSaysWhichModuleIsMissing) {
    RunMode = 0;
    frame.LastImportPath = "/w/trees.csv";
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        boxes.Clear();
        qvtest::ScriptedFactory<IImportDataSource> source(ImportDataSourceFactory(), [](IImportDataSource& d) {
            d.useAsGiven = 1;
            return static_cast<int>(IDOK);
        });
        EXPECT_EQ(ImportMultipleCruises(*doc, nullptr, nullptr, kind, nullptr, kind), 1);
        EXPECT_EQ(source.opened, 1);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.LastText(), "Could not load QVStandardImport_x64.dll.");
        // Nothing was imported and nothing written where the module's files go.
        EXPECT_EQ(doc->PlotCount, 12u);
        EXPECT_FALSE(fs::exists(MapWindowsPath(kImportedDataFolder)));
    }
}

TEST_F(MissingModules, PartnerJobsRefuseTheBatch) {
    RunMode = 1;
    PartnerModules modules;
    EXPECT_FALSE(modules.Load());
    const std::string batch = (dir / "partner.qvb").string();
    for (const char* line : {"ULDELETETEMPLATES,ULNONE,0,0,none,,nothing,,,0,,,,,", "ULTEMPLATE,ULQVT2DB,0,0,a.qvt,,b,,,0,,,,,",
                             "ULTEXT,ULQVD2DB,0,0,in.txt,,out,,,1,,,,,"}) {
        SCOPED_TRACE(line);
        qvtest::WriteFileBytes(batch, std::string(line) + "\r\n");
        EXPECT_EQ(ProcessBatchImportFile(*doc, 1, batch, ""), 0);
        EXPECT_EQ(LastBatchRun().result, 0);
        EXPECT_EQ(LastBatchRun().errorCount, 0);
        // The record beside the batch says which line was refused and why.
        EXPECT_EQ(qvtest::ReadFileBytes(dir / "partner_ERRORS.txt"),
                  "Batch refused @ Line 000001: The partner modules UlvarinUtility_x64.dll and "
                  "UlvarinQuorvelImport_x64.dll could not be loaded with their entries. Batch import file could not "
                  "be processed.\n");
    }
}

}  // namespace
