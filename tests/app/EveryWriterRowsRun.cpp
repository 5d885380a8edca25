// The rows of the test over every writer for the runs and their reports, the
// program's own files (settings, secrets, logs, a started program's output,
// downloads) and the dialogs that save a table, each run from its menu
// command as a person runs it, or from the function the command calls where
// no menu leads to it.
#include "tests/app/EveryWriter.h"

#include <filesystem>

#include "app/DeviceCommands.h"
#include "app/QuorvelView.h"
#include "app/WebServerDialogs.h"
#include "core/DebugLog.h"
#include "core/ProcessLaunch.h"
#include "core/ProgramGlobals.h"
#include "core/RunFiles.h"
#include "document/model/ScratchFileNames.h"
#include "document/stores/SideStoreFiles.h"
#include "platform/StringTable.h"
#include "platform/WebTransfer.h"
#include "reports/CompositeStandTables.h"
#include "run/StratifiedTractRun.h"
#include "tests/support/LoopbackServer.h"
#include "ui/dialogs/cruise/StrataListDlg.h"
#include "ui/dialogs/options/LogAverageDlgs.h"
#include "ui/dialogs/plots/PlotInfoGridDlg.h"
#include "ui/dialogs/volumes/VolumeTableDlgs.h"
#include "ui/grids/GridDataOutput.h"

namespace everywriter {
namespace {

namespace fs = std::filesystem;
using qvapptest::DialogAnswerer;
using qvapptest::Way;

constexpr int kRunByGroups = 32802;
constexpr int kEditVolumeTables = 32874;

// The run files of the open document, as a run writes them.
std::string RunFile(World& w, const char* name) { return w.doc.WorkFilePath(name); }

// "Run > Run by Groups", its dialogs answered with OK.
Said RunByGroups(World& w) {
    DialogAnswerer answer(Way::Ok);
    w.frame.OnCommand(kRunByGroups);
    return Said{};
}

// A run made once before the case, so that both run files stand in the Work
// folder (a run needs the one it does not write to be there in a folder
// where nothing new can be made).
void RunOnce(World& w) { w.frame.OnCommand(kRunByGroups); }

// The file beside the document named after it with an ending of its own.
std::string BesideDocument(World& w, const std::string& ending) {
    const fs::path document(w.documentPath);
    return (document.parent_path() / (document.stem().string() + ending)).string();
}

// What a function without a window said: the result's own words when the
// file was not written.
Said SaidOf(const UserFileResult& result) {
    Said said;
    if (!result.Ok()) said.lines.push_back(result.Why());
    return said;
}

// A dialog of the command answered by a script of its own once it is up;
// every other dialog (and this one, when the script leaves it) with OK.
Said CommandWithDialog(World& w, int command, unsigned templateId, const std::function<bool(CDialog&)>& script) {
    DialogAnswerer answer(Way::Ok);
    answer.script = [&](QWidget* widget) {
        auto* dialog = dynamic_cast<CDialog*>(widget);
        return dialog != nullptr && dialog->TemplateId() == templateId && script(*dialog);
    };
    w.frame.OnCommand(command);
    return Said{};
}

// Starts programs as the system does, for a row that runs one itself (the
// window's starter starts nothing).
class SystemStarter : public ProcessStarter {
public:
    bool StartDetached(const std::string&, const std::vector<std::string>&) override { return false; }
    std::string FindProgram(const std::string&) override { return {}; }
};

// The loopback server the download row talks to: started once, by the test
// itself (an ordinary user in a case's child may not start one), and ended
// with it.
int DownloadServerPort() {
    static qvtest::LoopbackServer server("http", qvtest::MakeTempDir("served"));
    return server.Port();
}

const std::string kScratchNotApplicable =
    "the run's scratch file is made afresh for the run and removed when it ends: nothing of it stays to look at "
    "after the command, and it holds none of the user's bytes to keep";

const Rows kRows({
    // The run's report and error file: the output view shows and keeps them.
    {.writer = UserFileWriter::RunReport,
     .command = "Run > Run by Groups",
     .fileName = run_files::kReport,
     .run = [](World& w, const std::string&) { return RunByGroups(w); },
     .refusedMessage = "The compilation was stopped: the run file",
     .fixedTarget = [](World& w) { return RunFile(w, run_files::kReport); },
     .prepare = RunOnce},
    {.writer = UserFileWriter::RunErrors,
     .command = "Run > Run by Groups",
     .fileName = run_files::kErrors,
     .run = [](World& w, const std::string&) { return RunByGroups(w); },
     .refusedMessage = LoadStringResource(kMsgIdNoErrorFile),
     .fixedTarget = [](World& w) { return RunFile(w, run_files::kErrors); },
     .prepare = RunOnce},
    // The composite stand tables beside the document, and the run's scratch
    // file they are gathered in.
    {.writer = UserFileWriter::CompositeStandTables,
     .command = "Run > Run by Groups, with the species composite stand tables",
     .fileName = "sample_SCST.txt",
     .run =
         [](World& w, const std::string&) {
             w.doc.PrintCompositeStandTables = 1;
             return RunByGroups(w);
         },
     .refusedMessage = kMsgCompositeFileNotCreated,
     .fixedTarget = [](World& w) { return BesideDocument(w, "_SCST.txt"); },
     .prepare = RunOnce},
    {.writer = UserFileWriter::RunScratch,
     .command = "Run > Run by Groups, with the species composite stand tables (their scratch file)",
     .fileName = "SharedTemp.bin",
     .run =
         [](World& w, const std::string&) {
             w.doc.PrintCompositeStandTables = 1;
             return RunByGroups(w);
         },
     .notApplicable = kWrites | kFailsHalfWay,
     .why = kScratchNotApplicable,
     .fixedTarget = [](World&) { return SharedTempFilePath; },
     .prepare = RunOnce},
    // The tree averages of a run, saved from the dialog the run shows.
    {.writer = UserFileWriter::TreeAverages,
     .command = "Run > Run by Groups with tree averages, then \"Save table to the specified  file type\"",
     .fileName = "sample_LTA.txt",
     .run =
         [](World& w, const std::string&) {
             w.frame.Settings().CreateLogAveFile = 1;
             w.frame.Settings().LogAverageOptions.OutputFileType = 0;
             w.doc.RunSetting = -1;
             DialogAnswerer answer(Way::Ok);
             answer.script = [](QWidget* widget) {
                 if (auto* table = dynamic_cast<CLogAverageSSTable*>(widget))
                     DialogAnswerer::ClickOrCommand(table, CLogAverageSSTable::IDC_SAVE);
                 return false;
             };
             w.frame.OnCommand(kRunByGroups);
             return Said{};
         },
     .refusedMessage = kMsgTreeAverageNotSaved,
     .fixedTarget = [](World& w) { return BesideDocument(w, "_LTA.txt"); }},
    // A volume table saved as text from its grid; the grid is then left
    // with Cancel, so no store changes.
    {.writer = UserFileWriter::VolumeTableText,
     .command = "Edit Volume Tables > Export volume table",
     .fileName = "table.vtb",
     .run =
         [](World& w, const std::string& target) {
             w.choosers.queued.push_back(target);
             // The export opens the format dialog: pressed once the answer
             // to the grid has returned, so that the format dialog is answered too.
             return CommandWithDialog(w, kEditVolumeTables, 225, [](CDialog& grid) {
                 QTimer::singleShot(0, &grid, [&grid] {
                     DialogAnswerer::ClickOrCommand(&grid, CVolumeTableSS::kExportId);
                     DialogAnswerer::ClickOrCommand(&grid, IDCANCEL);
                 });
                 return true;
             });
         },
     .refusedMessage = "Could not open export file."},
    // The shared volume table store, written when the table grid's OK stores a table.
    {.writer = UserFileWriter::SideStore,
     .command = "Edit Volume Tables, OK",
     .fileName = kVolumeTableDataStore,
     .run =
         [](World& w, const std::string&) {
             DialogAnswerer answer(Way::Ok);
             w.frame.OnCommand(kEditVolumeTables);
             return Said{};
         },
     .refusedMessage = kStoreLockedMessage,
     .fixedTarget = [](World&) { return SharedSideStorePath(kVolumeTableDataStore); }},
    // The strata list saved from "Select Strata".
    {.writer = UserFileWriter::StrataList,
     .command = "Stratify > Select Strata > Save file list to file",
     .fileName = "strata.lst",
     .run =
         [](World& w, const std::string& target) {
             StratumFileList = {w.documentPath};
             w.choosers.queued.push_back(target);
             return CommandWithDialog(w, ID_SELECT_STRATA, CStrataList::IDD, [](CDialog& list) {
                 DialogAnswerer::ClickOrCommand(&list, CStrataList::IDC_SAVE_LIST);
                 DialogAnswerer::ClickOrCommand(&list, IDCANCEL);
                 return true;
             });
         },
     .refusedMessage = "The file list could not be saved to"},
    // The document's scratch files, made anew for a new document.
    {.writer = UserFileWriter::DocumentScratch,
     .command = "File > New",
     .fileName = kPlotHeaderFileName,
     .run =
         [](World& w, const std::string&) {
             DialogAnswerer answer(Way::Ok);
             w.frame.OnCommand(ID_FILE_NEW);
             return Said{};
         },
     .refusedMessage = "The scratch files of this document could not be created in the folder",
     .notApplicable = kFailsHalfWay,
     .why = "a new document's scratch file is made empty: nothing is written to it that could fail half way",
     .fixedTarget = [](World& w) { return RunFile(w, kPlotHeaderFileName); }},
    // The user's settings file, written when the upload settings are kept.
    {.writer = UserFileWriter::Settings,
     .command = "Web upload settings, OK",
     .fileName = "User.ini",
     .run =
         [](World& w, const std::string&) {
             DialogAnswerer answer(Way::Ok);
             w.frame.OnCommand(ID_WEB_UPLOAD_SETTINGS);
             return Said{};
         },
     .fixedTarget = [](World&) { return CSettingsStore(SettingsScope::User).FilePath(); }},
    // The upload password, kept in a file of its own (0600).
    {.writer = UserFileWriter::Secret,
     .command = "Web upload settings, a password typed, OK",
     .fileName = "User.upload-password",
     .run =
         [](World& w, const std::string&) {
             return CommandWithDialog(w, ID_WEB_UPLOAD_SETTINGS, CWebServerSettings::IDD, [](CDialog& settings) {
                 settings.SetItemText(CWebServerSettings::IDC_PASSWORD, "s3cret pass");
                 return false;
             });
         },
     .fixedTarget = [](World& w) { return w.frame.Settings().UploadPasswordFilePath(); }},
    // A grid's rows saved as text ("Save to file" of the plot level view).
    {.writer = UserFileWriter::GridExport,
     .command = "Print Plot Level > Save to file, comma delimited text",
     .fileName = "plots.txt",
     .run =
         [](World& w, const std::string& target) {
             SetGridFileTypePrompt([](int& type) {
                 type = 1;
                 return 1;
             });
             w.choosers.queued.push_back(target);
             DialogAnswerer answer(Way::Ok);
             w.frame.OnCommand(ID_PRINT_PLOT_LEVEL);
             if (auto* grid = dynamic_cast<CDialog*>(PlotInfoGridWindow))
                 DialogAnswerer::ClickOrCommand(grid, CPlotInfoSSDlg::kSaveId);
             SetGridFileTypePrompt({});
             return Said{};
         }},
    // The developer's debug log: no command writes it, so the row calls the
    // log as the program does; the log has no one to tell, its result says.
    {.writer = UserFileWriter::DebugLog,
     .command = "a debug log line",
     .fileName = "Debug.txt",
     .run = [](World&, const std::string&) { return SaidOf(WriteDebugLogLine("a line of the debug log")); },
     .fixedTarget = [](World&) { return DebugLogFilePath(); },
     .prepare = [](World&) { fs::create_directories(fs::path(DebugLogFilePath()).parent_path()); }},
    // A program the launcher waits for, its output kept in a file.
    {.writer = UserFileWriter::ProcessOutput,
     .command = "a started program's output (the launcher's waited run)",
     .fileName = "screen.txt",
     .run =
         [](World&, const std::string& target) {
             SystemStarter starter;
             Said said;
             ProcessStarter::WaitedRun run{
                 "/bin/sh", {"-c", "i=0; while [ $i -lt 200 ]; do echo line $i of the output; i=$((i+1)); done"},
                 "", "", target};
             run.outputWritten = [&](const UserFileResult& r) { said = SaidOf(r); };
             const long id = starter.StartWaited(run);
             if (id > 0) starter.PollWaited(id, true, nullptr);
             return said;
         }},
    // A server's reply kept in a file of its own (the web transfer's response file).
    {.writer = UserFileWriter::Download,
     .command = "a web transfer's reply",
     .fileName = "response.bin",
     .run =
         [](World&, const std::string& target) {
             static const std::string body = "x=1";
             WebTransfer = WebTransferState{};
             WebTransfer.serverAddress = "127.0.0.1";
             WebTransfer.httpPort = static_cast<std::uint16_t>(DownloadServerPort());
             WebTransfer.objectPath = "/long";
             WebTransfer.body = reinterpret_cast<const unsigned char*>(body.data());
             WebTransfer.bodyLength = static_cast<std::uint32_t>(body.size());
             WebTransfer.responseFile = target;
             WebTransfer.timeoutSeconds = 20;
             SendWebTransfer();
             const Said said = SaidOf(WebTransfer.responseWritten);
             WebTransfer = WebTransferState{};
             return said;
         },
     .prepare = [](World&) { DownloadServerPort(); }},
});

}  // namespace
}  // namespace everywriter
