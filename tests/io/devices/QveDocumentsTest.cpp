// The .qve commands over the template-creator stand-in: what is written and
// sent, what comes back to the import driver, the template question, the
// batch import's scratch files and the failure messages.
#include "io/devices/QveDocuments.h"

#include "core/ProgramGlobals.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/file/DocumentFile.h"
#include "document/model/QuorvelDoc.h"
#include "tests/io/devices/DeviceTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The cruise-file list answering with a fixed choice, or cancelled.
struct ScriptedStrataList : IStrataList {
    static inline std::vector<std::string> choice;
    static inline bool cancel = false;
    static inline int seenMode = -99;
    int DoModal() override {
        seenMode = mode;
        if (cancel) return static_cast<int>(IDCANCEL);
        list = choice;
        count = static_cast<int>(list.size());
        return static_cast<int>(IDOK);
    }
};

class QveDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramFolder = QV_FAKE_PROGRAM_FOLDER;
        HandheldAppDataProgramFolder = (folders.root / "hand held").string();
        AppDataProgramFolder = (folders.root / "app").string();
        RunMode = 0;  // interactive: the quiet message box shows its messages
        MeasurementSystem = 0;
        DisplayStore = 1;
        SettingsLocked = 0;
        // The helper answers within milliseconds: the limits only end waits
        // for one that never answers, however loaded the machine is.
        TemplateCreatorTiming = {0, 1200, 50, 60000, 60000};
        setenv("FAKE_QVE_LOG", log.c_str(), 1);
        unsetenv("FAKE_QVE_MODE");
        unsetenv("FAKE_QVE_REPLY");
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->SetModifiedFlag(false);
        doc->TemplatePath = "/t/Pine Template.qvt";
        host.readParameterCodeFile = [this](CQuorvelDoc&, const std::string& path) {
            calls.push_back("codes:" + qvtest::ReadFileBytes(path));
            return codeResult;
        };
        host.runCruiseImport = [this](CQuorvelDoc&, const std::string& path) {
            calls.push_back("run:" + qvtest::ReadFileBytes(path));
        };
        host.appendCruiseTextFiles = [this](CQuorvelDoc&, const std::vector<std::string>& files) {
            std::string text = "append:";
            for (const std::string& f : files) text += f + "=" + qvtest::ReadFileBytes(f) + ";";
            calls.push_back(text);
        };
        ScriptedStrataList::choice.clear();
        ScriptedStrataList::cancel = false;
        ScriptedStrataList::seenMode = -99;
        CruiseDialogs().CStrataList = [] { return std::make_unique<ScriptedStrataList>(); };
    }
    void TearDown() override {
        CruiseDialogs().CStrataList = nullptr;
        doc.reset();
        ProgramFolder = savedProgram;
        HandheldAppDataProgramFolder = savedHandheld;
        AppDataProgramFolder = savedAppData;
        RunMode = savedRunMode;
        MeasurementSystem = savedSystem;
        DisplayStore = savedDisplayStore;
        SettingsLocked = savedLocked;
        TemplateCreatorTiming = {};
        unsetenv("FAKE_QVE_LOG");
        unsetenv("FAKE_QVE_MODE");
        unsetenv("FAKE_QVE_REPLY");
        unsetenv("FAKE_QVE_TEMPLATE");
    }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        for (const std::string& l : LogLines())
            if (l.rfind("COMMAND ", 0) == 0) out.push_back(l.substr(8));
        return out;
    }
    HelperExchangeFiles Files() const {
        const std::string stem = TemplateCreatorExchangeFolder() + "/" + InstanceFilePrefix;
        return {stem + "QVESAVEPROCCODEFILE.txt", stem + "QVESAVEPROCDATAFILE.txt",
                stem + "QVESAVEPROCDOCDIRFILE.txt"};
    }

    std::string savedProgram = ProgramFolder, savedHandheld = HandheldAppDataProgramFolder,
                savedAppData = AppDataProgramFolder;
    int savedRunMode = RunMode, savedSystem = MeasurementSystem, savedLocked = SettingsLocked;
    std::uint32_t savedDisplayStore = DisplayStore;
    qvtest::DeviceFolders folders;
    qvtest::RecordingPresenter presenter;
    fs::path log = folders.root / "helper.log";
    std::unique_ptr<CQuorvelDoc> doc;
    QveImportHost host;
    std::vector<std::string> calls;
    int codeResult = 1;
};

TEST_F(QveDocumentsTest, CreateWritesTheThreeExchangeFilesAndSendsThemToTheStartedHelper) {
    MeasurementSystem = 1;
    CreateQveDocument(*doc);
    const HelperExchangeFiles files = Files();
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ARGS /QVESAVEM|/NewMenu");
    EXPECT_EQ(lines[1], "COMMAND " + BuildTemplateCreatorCommand("QVESAVEPROC", files));
    EXPECT_EQ(lines[2], "CLOSE");
    // The files stay for the helper: codes, the cruise records, the template path with "^".
    EXPECT_FALSE(qvtest::ReadFileBytes(files.codeFile).empty());
    EXPECT_FALSE(qvtest::ReadFileBytes(files.dataFile).empty());
    EXPECT_EQ(qvtest::ReadFileBytes(files.docDirFile), "/t/Pine^Template.qvt\n");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(presenter.Count(), 0u);

    // Without a template the document's own path travels.
    doc->TemplatePath.clear();
    doc->SetPathName("/d/my cruise.qvd");
    EXPECT_EQ(QveDocumentPathLine(*doc), "/d/my cruise.qvd");
}

TEST_F(QveDocumentsTest, CreateFailures) {
    struct Case {
        const char* name;
        const char* mode;
        const char* reply;
        bool noProgram;
        const char* message;  // nullptr: none
        bool modified;
    };
    const Case cases[] = {
        {"zero reply", "", "0", false, kQveNotCreated, true},
        {"no handshake", "nohandshake", "1", false, kTemplateCreatorStartFailed, false},
        {"ends at once", "exit", "1", false, kTemplateCreatorStartFailed, false},
        {"no program", "", "1", true, kTemplateCreatorStartFailed, false},
    };
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.Clear();
        doc->SetModifiedFlag(false);
        setenv("FAKE_QVE_MODE", c.mode, 1);
        setenv("FAKE_QVE_REPLY", c.reply, 1);
        // A creator that answers gets time enough on a loaded machine; one that
        // never will is given up on after a few probes.
        TemplateCreatorTiming.probeTries = std::string(c.mode).empty() ? 1200 : 3;
        if (c.noProgram) {
            ProgramFolder = folders.root.string();
            setenv("PATH", folders.root.c_str(), 1);
        }
        CreateQveDocument(*doc);
        setenv("PATH", savedPath.c_str(), 1);
        ProgramFolder = QV_FAKE_PROGRAM_FOLDER;
        EXPECT_EQ(presenter.LastText(), c.message ? c.message : "");
        EXPECT_EQ(doc->IsModified(), c.modified);
    }
}

TEST_F(QveDocumentsTest, ImportModesSendTheirKeywordAndHandTheFilesOn) {
    struct Case {
        int mode;
        const char* keyword;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {1, "QVEIMPORTDATAPROC", {"run:data from qve\r\n"}},
        {2, "QVEIMPORTQVEDOCPROC", {"codes:codes from qve\r\n", "run:data from qve\r\n"}},
        {-11, "QVEIMPORTQVEDOCPROC", {"run:data from qve\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fs::remove(log);
        calls.clear();
        presenter.Clear();
        ImportQveDocument(*doc, c.mode, host);
        const std::vector<std::string> commands = Commands();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0], BuildTemplateCreatorCommand(c.keyword, Files()));
        EXPECT_EQ(calls, c.calls);
        // The .qve came from another template: the question, answered No.
        ASSERT_EQ(presenter.Count(), 1u);
        EXPECT_EQ(presenter.Boxes()[0].text, kQveTemplateQuestion);
        // The exchange files are gone again.
        EXPECT_FALSE(fs::exists(Files().codeFile));
        EXPECT_FALSE(fs::exists(Files().dataFile));
        EXPECT_FALSE(fs::exists(Files().docDirFile));
    }
}

TEST_F(QveDocumentsTest, ImportFailuresAreSaid) {
    // A zero reply: only the message, nothing imported.
    setenv("FAKE_QVE_REPLY", "0", 1);
    ImportQveDocument(*doc, 2, host);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(presenter.LastText(), kQveNotImported);

    // A code file that cannot be loaded is said, and the import goes on.
    setenv("FAKE_QVE_REPLY", "1", 1);
    presenter.Clear();
    codeResult = 0;
    doc->PlotCount = 1;  // no template question
    ImportQveDocument(*doc, 2, host);
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), kQveParametersNotImported);
    EXPECT_EQ(calls.back(), "run:data from qve\r\n");

    // No helper: the start's message, no command.
    presenter.Clear();
    fs::remove(log);
    setenv("FAKE_QVE_MODE", "nohandshake", 1);
    TemplateCreatorTiming.probeTries = 3;
    ImportQveDocument(*doc, 1, host);
    EXPECT_EQ(presenter.LastText(), kTemplateCreatorStartFailed);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(QveDocumentsTest, TemplateQuestion) {
    // The helper names "/templates/My Template.qvt" as the .qve's template.
    struct Case {
        const char* name;
        std::uint32_t plots;
        std::string templatePath;
        bool asked;
    };
    const Case cases[] = {
        {"other template", 0, "/t/other.qvt", true},
        {"document has plots", 2, "/t/other.qvt", false},
        {"same template", 0, "/templates/My Template.qvt", false},
        {"same letters, other case", 0, "/templates/my template.qvt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.Clear();
        doc->PlotCount = c.plots;
        doc->TemplatePath = c.templatePath;
        ImportQveDocument(*doc, 1, host);
        EXPECT_EQ(presenter.Count(), c.asked ? 1u : 0u);
    }

    // Yes: a new document from a template picked at the .qve's folder and
    // name. The line splits at its last separator, a Windows backslash as
    // well; without one the whole line is the name (and the empty folder
    // leaves the dialog at the templates folder).
    struct Split {
        const char* line;
        std::string folder;
        const char* name;
    };
    const std::string templates = CQuorvelDoc::TemplateFolder();
    const Split splits[] = {
        {"/templates/My^Template.qvt", "/templates", "My Template.qvt"},
        {"C:\\Templates\\Pine^Stand.qvt", "C:\\Templates", "Pine Stand.qvt"},
        {"\\Pine.qvt", templates, "Pine.qvt"},
        {"Pine.qvt", templates, "Pine.qvt"},
    };
    qvtest::QueuedChooser chooser;
    for (const Split& c : splits) {
        SCOPED_TRACE(c.line);
        setenv("FAKE_QVE_TEMPLATE", c.line, 1);
        chooser.seen.clear();
        doc->LoadFailed = 0;  // a loaded document
        doc->PlotCount = 0;
        doc->TemplatePath = "/t/other.qvt";
        presenter.Clear();
        presenter.QueueAnswer(IDYES);
        ImportQveDocument(*doc, 1, host);
        ASSERT_EQ(chooser.seen.size(), 1u);
        EXPECT_EQ(chooser.seen[0].initialFolder, c.folder);
        EXPECT_EQ(chooser.seen[0].initialFileName, c.name);
    }
    unsetenv("FAKE_QVE_TEMPLATE");
}

TEST_F(QveDocumentsTest, BatchImportAppendsTheNumberedFilesFromAPrivateScratchFolder) {
    ScriptedStrataList::choice = {"/in/a b.qve", "/in/c.qve"};
    doc->PlotCount = 1;
    ImportQveDocument(*doc, -1, host);
    EXPECT_EQ(ScriptedStrataList::seenMode, 1);
    const std::vector<std::string> commands = Commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], BuildTemplateCreatorCommand("QVEIMPORTDATAPROC", Files()));
    const std::string scratch = DocumentRoot + "/Qvr_PDRExportImport/" + InstanceFilePrefix +
                                "5120B2124BDD432197021C0D4A4F4DAC/";
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "append:" + scratch + "Tmp1.qvr=from /in/a b.qve;" + scratch + "Tmp2.qvr=from /in/c.qve;");
    EXPECT_FALSE(fs::exists(scratch));

    // Nothing chosen still sends, and appends an empty list.
    calls.clear();
    ScriptedStrataList::choice.clear();
    ImportQveDocument(*doc, -1, host);
    EXPECT_EQ(Commands().size(), 2u);
    EXPECT_EQ(calls, std::vector<std::string>{"append:"});

    // Cancelled: the helper is closed without a command.
    calls.clear();
    ScriptedStrataList::cancel = true;
    ImportQveDocument(*doc, -1, host);
    EXPECT_EQ(Commands().size(), 2u);
    EXPECT_EQ(LogLines().back(), "CLOSE");
    EXPECT_TRUE(calls.empty());
}

TEST_F(QveDocumentsTest, CommandsWarnMarkAndEnableByTheirRules) {
    doc->PlotCount = 1;
    EXPECT_TRUE(IsQveCommand(ID_TEMPLATE_REPLACEMENT));
    EXPECT_FALSE(IsQveCommand(32883));
    EXPECT_FALSE(IsQveCommandEnabled(*doc, ID_IMPORT_QVE_AS_DOCUMENT));
    EXPECT_TRUE(IsQveCommandEnabled(*doc, ID_IMPORT_QVE_DATA));
    SettingsLocked = 1;
    EXPECT_FALSE(IsQveCommandEnabled(*doc, ID_TEMPLATE_REPLACEMENT));
    EXPECT_TRUE(IsQveCommandEnabled(*doc, ID_BATCH_QVE_IMPORT));
    SettingsLocked = 0;
    doc->PlotCount = 0;
    EXPECT_TRUE(IsQveCommandEnabled(*doc, ID_IMPORT_QVE_AS_DOCUMENT));

    ASSERT_TRUE(RunQveCommand(*doc, ID_IMPORT_QVE_AS_DOCUMENT, host));
    ASSERT_GE(presenter.Count(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, kQveAsDocumentWarning);
    EXPECT_TRUE(doc->IsModified());

    // A batch import whose list was cancelled took nothing in and marks
    // nothing; nor does the replacement.
    setenv("FAKE_QVE_REPLY", "0", 1);
    ScriptedStrataList::cancel = true;
    doc->SetModifiedFlag(false);
    RunQveCommand(*doc, ID_BATCH_QVE_IMPORT, host);
    EXPECT_FALSE(doc->IsModified());
    doc->SetModifiedFlag(false);
    RunQveCommand(*doc, ID_TEMPLATE_REPLACEMENT, host);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(QveDocumentsTest, BatchFormsOverOneHelper) {
    TemplateCreatorProcess helper;
    ASSERT_EQ(StartBatchTemplateCreator(helper), 1);
    const HelperExchangeFiles files = MakeHelperExchangeFileNames(TemplateCreatorExchangeFolder(), "_b");
    EXPECT_EQ(SendQveSaveToDocument(helper, files, "/q/all plots.qve", 0), 1);
    EXPECT_EQ(SendQveSaveToDocument(helper, files, "/q/x.qve", 1), 1);
    EXPECT_NE(SendQveNamedFileLoad(helper, files, "/q/x.qve", "Tract 7", "12.5"), 0);
    EXPECT_NE(SendQveNamedFileLoad(helper, files, "/q/x.qve", "", "0"), 0);
    CloseTemplateCreator(helper);
    const std::string paths = EncodeHelperText(files.codeFile) + " " + EncodeHelperText(files.dataFile) + " " +
                              EncodeHelperText(files.docDirFile);
    EXPECT_EQ(Commands(), (std::vector<std::string>{
                              "QVESAVEPROC " + paths + " APPENDTODOCUMENT /q/all^plots.qve",
                              "QVESAVEPROC " + paths + " REPLACEDOCUMENT /q/x.qve",
                              "QVEIMPORTQVEDOCPROC " + paths + " NAMEDFILELOAD /q/x.qve Tract^7 12.5",
                              "QVEIMPORTQVEDOCPROC " + paths + " NAMEDFILELOAD /q/x.qve ^ ^",
                          }));
}

}  // namespace
