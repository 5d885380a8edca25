// The save commands: the chosen file is replaced only after a clean write,
// failures keep the old file and say so, the report copy gets CR LF, and the
// code export commands are enabled by variant and settings lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/FileDialogs.h"
#include "core/ProgramGlobals.h"
#include "document/file/DocumentFile.h"
#include "io/writers/RunTablesCopy.h"
#include "io/writers/TextExports.h"
#include "tests/io/CruiseFixture.h"
#include "tests/io/writers/WriterTestSupport.h"

namespace {

// A save dialog that answers with a fixed path and remembers the request.
class ScriptedDialogs : public FileDialogProvider {
public:
    ScriptedDialogs() { SetFileDialogProvider(this); }
    ~ScriptedDialogs() override { SetFileDialogProvider(nullptr); }
    bool ChooseFile(const FileDialogRequest& request, std::string* chosen) override {
        last = request;
        if (answer.empty()) return false;
        *chosen = answer;
        return true;
    }
    int ChooseFolder(const std::string&, const std::string&, void*, unsigned, std::string*) override {
        return kFolderCancelled;
    }
    std::string answer;
    FileDialogRequest last;
};

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class TextExportsTest : public qvtest::WriterTest {
protected:
    void SetUp() override {
        WriterTest::SetUp();
        RunMode = 0;  // the messages are shown
        savedRoot_ = DocumentRoot;
        savedSubDirs_ = InforceSubDirs;
        folder_ = qvtest::MakeTempDir("exports");
        DocumentRoot = folder_.string();
        InforceSubDirs = 1;
    }
    void TearDown() override {
        DocumentRoot = savedRoot_;
        InforceSubDirs = savedSubDirs_;
        WriterTest::TearDown();
    }
    ScriptedDialogs dialogs_;
    std::filesystem::path folder_;
    std::string savedRoot_;
    std::int32_t savedSubDirs_ = 0;
};

}  // namespace

TEST_F(TextExportsTest, SaveKindsWriteTheirFormatsFromTheirFolders) {
    qvtest::BuildSmallCruise(*doc);
    struct Case {
        int id;
        const char* fileName;
        const char* folder;
        const char* firstLine;
    };
    const Case cases[] = {
        {kSaveDataListingCommand, "QuorvelDat.txt", "/Txt_Misc", "Quorvel Ascii Plot File"},
        {kSaveDataAsciiCommand, "QuorvelPDR.qvr", "/Qvr_PDRExportImport",
         "QuorvelStandardAsciiPlotPointDataImportFileStandardCruise"},
        {kSaveDataXmlCommand, "QuorvelXML.xml", "/Qvr_PDRExportImport",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>"},
    };
    for (const Case& c : cases) {
        const auto target = folder_ / c.fileName;
        dialogs_.answer = target.string();
        SaveDataInTextFormat(*doc, SaveDataKindOfCommand(c.id));
        EXPECT_EQ(dialogs_.last.initialFileName, c.fileName);
        EXPECT_EQ(dialogs_.last.initialFolder, folder_.string() + c.folder);
        EXPECT_TRUE(dialogs_.last.overwritePrompt);
        const std::string bytes = qvtest::ReadFileBytes(target);
        EXPECT_EQ(Lines(bytes)[0], c.firstLine);
        EXPECT_EQ(bytes.find("\r\r\n"), std::string::npos);
    }
    EXPECT_EQ(presenter_.Count(), 0u);
    // Without enforced sub-folders the dialogs open in the document root itself.
    InforceSubDirs = 0;
    SaveDataInTextFormat(*doc, 3);
    EXPECT_EQ(dialogs_.last.initialFolder, folder_.string());
}

// A name typed without an extension gets the type's, so that the import's
// file dialog lists it; a name with one keeps it.
TEST_F(TextExportsTest, ANameWithoutExtensionGetsTheTypes) {
    qvtest::BuildSmallCruise(*doc);
    struct Case {
        int kind;
        const char* typed;
        const char* written;
    };
    const Case cases[] = {{2, "forest1", "forest1.qvr"}, {2, "forest2.txt", "forest2.txt"},
                          {1, "listing", "listing.txt"}, {3, "cruise", "cruise.xml"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs_.answer = (folder_ / c.typed).string();
        SaveDataInTextFormat(*doc, c.kind);
        EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / c.written));
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / "forest1"));
    EXPECT_EQ(presenter_.Count(), 0u);
}

TEST_F(TextExportsTest, FailedSaveKeepsTheOldFileAndSaysWhy) {
    const auto target = folder_ / "kept.xml";
    WriteBytes(target, "old contents");
    doc->PlotCount = 3;  // plots the scratch files do not hold: the write fails half way
    dialogs_.answer = target.string();
    SaveDataInTextFormat(*doc, 3);
    EXPECT_EQ(qvtest::ReadFileBytes(target), "old contents");
    EXPECT_EQ(presenter_.LastText(), "Error reading ASCII file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);

    presenter_.Clear();
    doc->PlotCount = 0;
    dialogs_.answer = "/dev/full";
    ExportCodeFile(*doc, -5);
    EXPECT_EQ(presenter_.LastText(), "Error reading ASCII file");

    presenter_.Clear();
    dialogs_.answer = (target / "below-a-file.qvc").string();
    ExportCodeFile(*doc, -5);
    EXPECT_EQ(presenter_.LastText(), "Could not open ASCII plot data file");

    presenter_.Clear();
    dialogs_.answer.clear();  // cancelled: nothing said, nothing written
    ExportCodeFile(*doc, 0);
    EXPECT_EQ(presenter_.Count(), 0u);
    EXPECT_EQ(dialogs_.last.title, "Ostrand Solutions Quorvel Code Export");
    EXPECT_EQ(dialogs_.last.initialFileName, "QVCode.qvc");
    EXPECT_EQ(dialogs_.last.initialFolder, folder_.string() + "/Qvc_CodesExportImport");
}

TEST_F(TextExportsTest, CodeExportCommandsAreEnabledByVariantAndLock) {
    int enabledUnlocked = 0, enabledLocked = 0;
    for (const CodeExportCommand& c : kCodeExportCommands) {
        EXPECT_EQ(FindCodeExportCommand(c.id), &c);
        const bool heavy = c.variant >= 2;
        EXPECT_EQ(IsCodeExportEnabled(c.variant, 0), !heavy) << c.id;
        EXPECT_FALSE(IsCodeExportEnabled(c.variant, 1)) << c.id;
        enabledUnlocked += IsCodeExportEnabled(c.variant, 0) ? 1 : 0;
        enabledLocked += IsCodeExportEnabled(c.variant, 1) ? 1 : 0;
    }
    EXPECT_EQ(enabledUnlocked, 6);
    EXPECT_EQ(enabledLocked, 0);
    EXPECT_EQ(FindCodeExportCommand(32812), nullptr);
}

TEST_F(TextExportsTest, ReportCopyEndsEveryLineWithCrLf) {
    struct Case {
        std::string report, copy;
    };
    const Case cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\r\nb"},  // a CR already there stays
        {"", ""},
    };
    for (const Case& c : cases) {
        const auto source = folder_ / "tables.txt";
        const auto target = folder_ / "copy.txt";
        WriteBytes(source, c.report);
        dialogs_.answer = target.string();
        EXPECT_EQ(CopyRunTablesToTextFile(doc.get(), source.string()), 1);
        EXPECT_EQ(qvtest::ReadFileBytes(target), c.copy);
    }
    EXPECT_EQ(dialogs_.last.title, "Ostrand Solutions Quorvel ASCII Save As");
    EXPECT_EQ(dialogs_.last.initialFileName, "QuorvelOut.txt");
    EXPECT_EQ(dialogs_.last.initialFolder, folder_.string() + "/Txt_Output");
    EXPECT_EQ(presenter_.Count(), 0u);
}

TEST_F(TextExportsTest, ReportCopyFailuresKeepTheOldFile) {
    const auto source = folder_ / "tables.txt";
    WriteBytes(source, "line\n");
    EXPECT_EQ(CopyRunTablesToTextFile(doc.get(), ""), 0);
    EXPECT_EQ(presenter_.LastText(), "Could not open Quorvel program table file.");
    EXPECT_EQ(CopyRunTablesToTextFile(doc.get(), (folder_ / "missing.txt").string()), 0);
    EXPECT_EQ(presenter_.LastText(), "Could not open Quorvel program table file.");

    dialogs_.answer = (source / "below-a-file.txt").string();
    EXPECT_EQ(CopyRunTablesToTextFile(doc.get(), source.string()), 0);
    EXPECT_EQ(presenter_.LastText(), "Could not open ASCII out file");

    dialogs_.answer = "/dev/full";
    EXPECT_EQ(CopyRunTablesToTextFile(doc.get(), source.string()), 0);
    EXPECT_EQ(presenter_.LastText(), "Error writing to ASCII file");
    EXPECT_EQ(qvtest::ReadFileBytes(source), "line\n");
}
