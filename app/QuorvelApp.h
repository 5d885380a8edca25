#pragma once
// The application object. InitInstance starts the program: the settings
// hive, the run mode from the command line, the folders of the run mode, the
// first-instance test, the two instance locks, the Work purge and the store
// seeding, the instance's prefix, the options of every layer, then the main
// frame with a new empty document. In server mode it runs one batch job and
// ends (or waits hidden or shown without a job); interactively it shows the
// window and offers the project start-up dialog. ExitInstance gives back
// what start-up took.
#include <QApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/SampleJob.h"
#include "document/file/DocumentFile.h"

class CMainFrame;
class CQuorvelDoc;
class CRecentFileList;
class MessagePresenter;
class FileDialogProvider;

// Command ids the application handles.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;

// Texts of the document template and the application.
inline constexpr const char* kProgramWindowTitle = "Ostrand Solutions Quorvel Program";
inline constexpr const char* kDocumentName = "Quorvel";
inline constexpr const char* kDocumentExtension = ".qvd";
inline constexpr const char* kStartOnlyHidden = "START_QV_ONLY";
inline constexpr const char* kStartOnlyVisible = "START_QV_ONLY_VISIBLE";

// The messages of a failed start-up.
inline constexpr const char* kMsgNoCommonDocuments = "Common Documents pathname was not found in registry.";
inline constexpr const char* kMsgNoPersonal = "Personal folder pathname was not found in registry.";
inline constexpr const char* kMsgNoAppData = "Application data folder pathname was not found in registry.";
inline constexpr const char* kMsgShellCommand = "Shell command information could not be processed.";

// The messages of the document checks.
inline constexpr const char* kMsgDocumentCorrupted = "The document is corrupted.";

// The accepted kinds of a template exchange document (compared exactly).
extern const char* const kExchangeDocumentKinds[8];

// Copies the shared volume stores that are missing in the shared store
// folder from sourceFolder (start-up gives the program's own folder, where
// the installed stores lie, never the current directory), each through a
// temporary name and a rename so no other instance sees half a store. An
// existing store is never replaced.
void SeedVolumeStore(const std::string& sourceFolder);

class CQuorvelApp : public QApplication {
public:
    CQuorvelApp(int& argc, char** argv);
    ~CQuorvelApp() override;

    static CQuorvelApp* Instance();

    // The arguments after the program name (taken from argv at construction).
    void SetCommandArguments(std::vector<std::string> args) { m_args = std::move(args); }
    const ServerCommandLine& ServerCommand() const { return m_server; }

    // The whole start-up; false ends the program (ExitInstance still runs).
    bool InitInstance();
    // Steps up to the instance's prefix: hive, run mode, folders, first
    // instance, locks, purge, seeding, prefix. The headless jobs use only these.
    bool SettleFoldersAndInstance();
    // The shutdown; returns the program's exit status.
    int ExitInstance();
    // 0 unless start-up failed or a server job did not succeed.
    int ExitStatus() const { return m_exitStatus; }

    bool IsFirstInstance() const { return m_firstInstance; }
    CMainFrame* MainFrame() const { return m_mainFrame.get(); }
    CQuorvelDoc* Document() const { return m_document.get(); }

    // ---- settings by run mode: the user's store interactively, the machine
    // store in server mode ----
    static int GetSettingInt(const std::string& section, const std::string& name, int defaultValue);
    // A null default is the empty text.
    static std::string GetSettingString(const std::string& section, const std::string& name,
                                        const char* defaultValue = nullptr);
    // 1 with the bytes, else 0 with out emptied.
    static int GetSettingBinary(const std::string& section, const std::string& name,
                                std::vector<unsigned char>* out);
    static int WriteSettingInt(const std::string& section, const std::string& name, int value);
    // A null text deletes the value; a null name deletes the whole section.
    static int WriteSettingString(const std::string& section, const char* name, const char* text);
    static int WriteSettingBinary(const std::string& section, const std::string& name,
                                  const unsigned char* bytes, std::size_t count);

    // ---- commands ----
    void OnFileOpen();
    // Offers the current document for saving, then makes it a new empty document.
    void OnFileNew();
    void OnAppAbout();
    // The page set-up of the printer the output view prints with.
    void OnFilePrintSetup();
    // Opens a document file as File Open does once a file is chosen: the
    // open document's own file is left alone, a file that fails the header
    // check is refused, and the current document is offered for saving
    // first. True when the file was loaded.
    bool OpenDocumentFile(const std::string& path);
    // A recent-file command: opens its entry; an entry that cannot be
    // opened leaves the list.
    void OnOpenRecentFile(int id);
    // The recent-file list; null in server mode and before start-up.
    CRecentFileList* RecentFiles() const { return m_recentFiles.get(); }
    // Puts a document path first in the recent-file list, stores the list
    // and refreshes the File menu (nothing in server mode).
    void AddToRecentFileList(const std::string& path);
    // 1 when the file is a cruise document or template this program reads;
    // report 1 tells the user why a file is refused.
    static int CheckDocumentHeader(const std::string& path, int report);
    // 1 when the file is a template exchange document of an accepted kind.
    static int CheckDocumentKind(const std::string& path, int report);

    // An interactive start that runs the sample job in place of the project
    // start-up dialog; headless, the window is never shown and messages go
    // to standard error.
    void SetSampleJob(bool run, bool headless) {
        m_sampleJob = run;
        m_headless = headless;
    }
    const SampleJobResult& SampleJob() const { return m_sampleResult; }

    // The splash for SplashSeconds (interactive start-up only).
    void ShowSplashScreen();
    // The project start-up dialog, when the main frame's ShowSTDlg is 1.
    void ShowProjectStartup();

    // How long the splash stays (tests shorten it).
    static int SplashSeconds;
    // The batch job of a server start: the document, the job code and the two
    // job arguments; 1 when the job was worked through. The batch import
    // processor (tests put their own in its place).
    using BatchJobRunner = std::function<int(CQuorvelDoc&, long, const std::string&, const std::string&)>;
    static BatchJobRunner RunBatchJob;

private:
    bool SetFoldersForRunMode();
    void CreateFolderTree();
    bool CreateMainFrameAndDocument();
    bool Fail(const char* message);

    std::vector<std::string> m_args;
    ServerCommandLine m_server;
    bool m_sampleJob = false;
    bool m_headless = false;
    SampleJobResult m_sampleResult;
    bool m_firstInstance = false;
    int m_exitStatus = 0;
    bool m_exited = false;
    std::unique_ptr<CRecentFileList> m_recentFiles;
    std::unique_ptr<CQuorvelDoc> m_document;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<MessagePresenter> m_presenter;
    std::unique_ptr<FileDialogProvider> m_fileDialogs;
};
