#include "app/QuorvelApp.h"

#include <QGuiApplication>
#include <QScreen>

#include <chrono>
#include <clocale>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>
#include <thread>

#include "app/LogoWnd.h"
#include "app/MainFrame.h"
#include "app/ProjectStartupDlg.h"
#include "app/RecentFileList.h"
#include "app/SettingsHive.h"
#include "core/FileDialogs.h"
#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/SyncMutexWaits.h"
#include "core/WriteFailureMessage.h"
#include "core/gui/MessageBoxPresenter.h"
#include "core/gui/QtFileDialogProvider.h"
#include "document/file/DocumentFile.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreFiles.h"
#include "engine/merchandizing/GrowthMerchandizer.h"
#include "io/imports/BatchImport.h"
#include "document/file/DefaultTemplate.h"
#include "platform/Folders.h"
#include "platform/NamedMutex.h"
#include "platform/SettingsStore.h"

int CQuorvelApp::SplashSeconds = 5;
CQuorvelApp::BatchJobRunner CQuorvelApp::RunBatchJob = ProcessBatchImportFile;

namespace {

constexpr const char* kInstanceMappingName = "QuorvelHinstanceMapFile";
constexpr const char* kHandheldMappingName = "QVWinCEHinstanceMapFile";
constexpr const char* kSyncMutexName = "QV_Mutex_Sync";
constexpr const char* kStoreMutexName = "QVDT_Mutex_Sync";
constexpr unsigned kStartupWaitMs = 5000;

// A lock that cannot be made stays missing (null): every wait on it then
// answers 0, and the work it guards is skipped.
void ReplaceMutex(CNamedMutex*& mutex, const char* name) {
    delete mutex;
    mutex = new CNamedMutex(name);
    if (!mutex->Create()) {
        delete mutex;
        mutex = nullptr;
    }
}

void DropMutex(CNamedMutex*& mutex) {
    if (mutex == nullptr) return;
    while (mutex->IsLocked()) mutex->Unlock();
    delete mutex;
    mutex = nullptr;
}

}  // namespace

void SeedVolumeStore(const std::string& sourceFolder) {
    if (sourceFolder.empty()) return;
    for (const char* name : {kVolumeTableHeaderStore, kVolumeTableDataStore, kVolumeRatioEquationStore,
                             kVolumeEquationStore, kVolumeTariffStore, kProfileImportStore}) {
        const std::string shared = SharedSideStorePath(name);
        if (CFile::Exists(shared)) continue;
        const std::string source = sourceFolder + "/" + name;
        if (!CFile::Exists(source)) continue;
        // Another instance may read the shared folder at any moment: it sees
        // the whole store or none.
        CopyStoreFileAtomically(source, shared);
    }
}

CQuorvelApp::CQuorvelApp(int& argc, char** argv) : QApplication(argc, argv) {
    // Constructing the application set the process locale from the
    // environment; numbers in files are read and written in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    PlaceToolkitSettings();
    for (int i = 1; i < argc; ++i) m_args.emplace_back(argv[i]);
    ApplicationObject = this;
}

CQuorvelApp::~CQuorvelApp() {
    ExitInstance();
    if (ApplicationObject == this) ApplicationObject = nullptr;
}

CQuorvelApp* CQuorvelApp::Instance() { return dynamic_cast<CQuorvelApp*>(QCoreApplication::instance()); }

bool CQuorvelApp::Fail(const char* message) {
    QuietMessageBox(message);
    m_exitStatus = 1;
    return false;
}

bool CQuorvelApp::SetFoldersForRunMode() {
    CommonDocumentsFolder = GetShellFolder("Common Documents");
    if (CommonDocumentsFolder.empty()) return Fail(kMsgNoCommonDocuments);
    const std::string& cd = CommonDocumentsFolder;
    if (RunMode != 0) {
        ShellPersonal.clear();
        ShellAppData.clear();
        UserDocsFolder = cd + "/QVServer/Personal/QuorvelPC";
        UserDocsFolderCE = UserDocsFolder;
        AppDataProgramFolder = cd + "/QVServer/AppData/QuorvelPC";
        HandheldAppDataProgramFolder = cd + "/QVServer/AppData/QuorvelCE";
        SharedProgramFolder = cd + "/QVServer/QuorvelPC";
        SharedFolderCE = cd + "/QVServer/QuorvelCE";
        return true;
    }
    ShellPersonal = GetShellFolder("Personal");
    if (ShellPersonal.empty()) return Fail(kMsgNoPersonal);
    UserDocsFolder = ShellPersonal + "/QuorvelPC";
    UserDocsFolderCE = ShellPersonal + "/QuorvelCE";
    ShellAppData = GetShellFolder("AppData");
    if (ShellAppData.empty()) return Fail(kMsgNoAppData);
    AppDataProgramFolder = ShellAppData + "/QuorvelPC";
    HandheldAppDataProgramFolder = AppDataProgramFolder;
    SharedProgramFolder = cd + "/QuorvelPC";
    SharedFolderCE = cd + "/QuorvelCE";
    return true;
}

void CQuorvelApp::CreateFolderTree() {
    CreateDirectoryPath(UserDocsFolder);
    CreateDirectoryPath(UserDocsFolderCE);
    for (std::size_t i = 0; i < 7; ++i) {
        const std::string name = FolderNames[i];
        // Never in the folder the program was started from: that may be any
        // folder, a stranger's download or a shared drive among them.
        for (const std::string* base : {&AppDataProgramFolder, &HandheldAppDataProgramFolder, &UserDocsFolder,
                                        &UserDocsFolderCE})
            CreateDirectoryPath(*base + "/" + name);
    }
    CreateDirectoryPath(SharedProgramFolder + "/" + FolderNames[7]);
    CreateDirectoryPath(SharedFolderCE);
    CreateDirectoryPath(SharedProgramFolder + "/" + FolderNames[8]);
    CreateDirectoryPath(UserDocsFolder + "/" + FolderNames[7]);
    CreateDirectoryPath(UserDocsFolderCE + "/" + FolderNames[8]);
    CreateDirectoryPath(MapWindowsPath("C:\\QuorvelFixedDatabases\\Results"));
}

bool CQuorvelApp::SettleFoldersAndInstance() {
    m_exitStatus = 0;
    m_exited = false;
    OpenSettingsHive(1);

    m_server = ParseServerArguments(m_args);
    RunMode = m_server.server ? 1 : 0;

    std::error_code ec;
    StartFolder = std::filesystem::current_path(ec).string();
    ProgramFolder = GetProgramFolder();
    if (!SetFoldersForRunMode()) return false;
    CreateFolderTree();

    // The instance marker lives as long as the process; the hand-held one is
    // only probed.
    bool instanceExisted = false;
    bool handheldExisted = false;
    const bool instanceMade = CreateFirstInstanceMarker(kInstanceMappingName, &instanceExisted);
    CNamedMapping handheld(kHandheldMappingName);
    const bool handheldMade = handheld.Create(&handheldExisted);
    m_firstInstance = !((instanceMade && instanceExisted) || (handheldMade && handheldExisted));

    ReplaceMutex(SyncMutex, kSyncMutexName);
    ReplaceMutex(StoreMutex, kStoreMutexName);

    // Neither step runs without the lock: another instance may be at work.
    if (m_firstInstance) {
        if (WaitForSyncMutex(1, kStartupWaitMs) == 1) {
            DeleteFilesByMask(AppDataProgramFolder + "/Work", "*.*", 2);
            DeleteFilesByMask(HandheldAppDataProgramFolder + "/Work", "*.*", 2);
        }
        ReleaseSyncMutex();
    }
    handheld.Close();

    if (WaitForSyncMutex(1, kStartupWaitMs) == 1) SeedVolumeStore(ProgramFolder);
    ReleaseSyncMutex();

    InstanceFilePrefix = "Z_" + NewUuidString() + "_";
    SharedTempFilePath = AppDataProgramFolder + "/Work/" + InstanceFilePrefix + "SharedTemp.bin";
    return true;
}

bool CQuorvelApp::CreateMainFrameAndDocument() {
    m_mainFrame = std::make_unique<CMainFrame>(this);
    m_document = std::make_unique<CQuorvelDoc>();
    if (m_document->OnNewDocument() != 1) return false;
    m_mainFrame->SetDocument(m_document.get());
    m_mainFrame->ActivateFrame();
    return true;
}

bool CQuorvelApp::InitInstance() {
    if (!SettleFoldersAndInstance()) return false;

    if (RunMode == 0 && !m_headless) ShowSplashScreen();
    if (RunMode == 0) {
        m_recentFiles = std::make_unique<CRecentFileList>(kRecentFileCount);
        m_recentFiles->ReadList();
    }
    // Here the program runs from where it was unpacked or installed.
    InstallFolder = ProgramFolder;

    MeasurementSystem = GetSettingInt("Options", "MeasureSystem", 0);
    SuppressEnglishVUs = GetSettingInt("Options", "SuppressEnglishVUs", 0);
    MeterOrDM = GetSettingInt("Options", "MeterOrDM", 1);

    // Messages and file choosers through real dialogs, unless the caller
    // installed its own; a headless job has nobody to show them to.
    if (GetMessagePresenter() == nullptr && !m_headless) {
        m_presenter = std::make_unique<QtMessagePresenter>();
        SetMessagePresenter(m_presenter.get());
    }
    if (GetFileDialogProvider() == nullptr && !m_headless) {
        m_fileDialogs = std::make_unique<QtFileDialogProvider>();
        SetFileDialogProvider(m_fileDialogs.get());
    }

    // A settings file that cannot be written is told of once a session: the
    // settings are saved many times, and saying it each time tells no more.
    SetSettingsWriteFailureNotice([told = std::set<std::string>()](const UserFileResult& result) mutable {
        if (told.insert(result.target).second) ShowWriteFailure(result, std::string(), std::string());
    });

    if (!CreateMainFrameAndDocument()) return Fail(kMsgShellCommand);
    // Field and GIS programs reach every instance, hidden server ones too.
    if (!m_headless) m_mainFrame->StartFieldExchange(m_firstInstance);
    m_mainFrame->Settings().ExtraMenuItems = 1;
    DisplayStore = 1;
    if (m_mainFrame->Settings().Menu != 1) m_mainFrame->Settings().Menu = 1;
    m_document->SaveDocumentSettings(0);
    m_document->SaveSessionSettings(0);

    if (RunMode == 1) {
        m_mainFrame->hide();
        const std::string& second = m_server.secondArgument;
        if (second == kStartOnlyHidden || second == kStartOnlyVisible) {
            m_document->SetModifiedFlag(false);
            if (second == kStartOnlyVisible) {
                RunMode = 2;
                m_mainFrame->show();
            }
            return true;
        }
        const int result = RunBatchJob ? RunBatchJob(*m_document, m_server.jobCode, m_server.batchFile, second) : 0;
        // The job runs inside start-up and the program ends; its exit status
        // tells the caller how the batch went: 0 clean, 1 worked through
        // with errors, 2 refused or not run.
        m_exitStatus = result != 1 ? 2 : LastBatchRun().errorCount > 0 ? 1 : 0;
        // A record that could not be kept beside the batch file is told
        // where the caller can see it, never written anywhere else.
        if (!LastBatchRun().recordFailure.empty())
            std::fprintf(stderr, "Quorvel: %s\n", LastBatchRun().recordFailure.c_str());
        return false;
    }

    if (!m_headless) m_mainFrame->show();
    // A new user's first New finds the internal default as its template.
    MakeDefaultTemplate(*m_document);
    if (m_sampleJob) {
        m_sampleResult = RunSampleJob(*m_document, m_mainFrame->RunDriver());
        m_exitStatus = m_sampleResult.Status;
        return true;
    }
    ShowProjectStartup();
    return true;
}

int CQuorvelApp::ExitInstance() {
    if (m_exited) return m_exitStatus;
    m_exited = true;
    // The window goes first, saving its settings; then the document with its
    // scratch files.
    if (m_mainFrame) {
        m_mainFrame->SetDocument(nullptr);
        m_mainFrame->DestroyFrame();
        m_mainFrame.reset();
    }
    m_recentFiles.reset();
    m_document.reset();
    // The instance marker is given back by the system when the process ends.
    DropMutex(SyncMutex);
    DropMutex(StoreMutex);
    UnloadFvsNeMerchandizer();
    CloseSettingsHive();
    SetSettingsWriteFailureNotice(nullptr);
    if (m_presenter && GetMessagePresenter() == m_presenter.get()) SetMessagePresenter(nullptr);
    if (m_fileDialogs && GetFileDialogProvider() == m_fileDialogs.get()) SetFileDialogProvider(nullptr);
    m_presenter.reset();
    m_fileDialogs.reset();
    return m_exitStatus;
}

void CQuorvelApp::ShowSplashScreen() {
    QSize screen(640, 480);
    if (QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->size();
    const QSize size = SplashSizeForScreen(screen);
    CLogoWnd splash(size.width(), size.height());
    splash.show();
    splash.repaint();
    processEvents();
    // The clock is read in whole seconds, so the splash lasts a little less
    // than SplashSeconds; nothing else runs meanwhile.
    const std::time_t start = std::time(nullptr);
    while (std::time(nullptr) - start < SplashSeconds) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    splash.close();
}

void CQuorvelApp::ShowProjectStartup() {
    if (!m_mainFrame || m_mainFrame->Settings().ShowSTDlg != 1) return;
    CProjectStartupDlg dialog(m_mainFrame.get());
    dialog.DoModal();
}
