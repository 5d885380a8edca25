// The application's own commands: File Open with its header check, File
// New, the About box, and the kind check of template exchange documents.
#include "app/QuorvelApp.h"

#include <QPageSetupDialog>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/QuorvelView.h"
#include "app/RecentFileList.h"
#include "core/FileDialogs.h"
#include "core/PathHelpers.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "document/file/DocumentFile.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"
#include "platform/File.h"

const char* const kExchangeDocumentKinds[8] = {
    "{21960930-e483-4b0c-a052-964836fef844}", "{bfa05a6d-3d29-4c03-bcf7-33015c6291b5}",
    "{338f3e70-1b66-4853-b64a-623a5b8ded5a}", "{72383d40-1046-46b5-9093-5dc0a1809e70}",
    "{3f7a6f20-61cf-11d4-8c1e-90835bc10000}", "{D88E973C-AB55-4dbc-89E8-607308EF5BEB}",
    "{06bc6749-9e24-45c1-869f-eda884052621}", "{577810e3-852a-4340-bfe5-8d6d0bad30fc}"};

namespace {

constexpr std::uint64_t kExchangeDocumentMinimumBytes = 150;

void Report(int report, const char* message) {
    if (report == 1) QuietMessageBox(message);
}

// Runs a check that reads the file through an archive; file and archive
// failures become their messages and a refusal.
template <typename Check>
int WithArchive(const std::string& path, int report, std::uint64_t minimumBytes, Check check) {
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
        Report(report, kMsgUnableToOpenFile);
        return 0;
    }
    if (file.GetLength() < minimumBytes) return 0;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        const bool accepted = check(ar);
        ar.Close();
        return accepted ? 1 : 0;
    } catch (const CArchiveException& e) {
        Report(report, e.m_cause == CArchiveException::genericException ? kMsgUnableToOpenFile : kMsgArchiveError);
    } catch (const std::exception&) {
        Report(report, kMsgArchiveError);
    }
    return 0;
}

}  // namespace

int CQuorvelApp::CheckDocumentHeader(const std::string& path, int report) {
    return CheckDocumentFileHeader(path, report);
}

int CQuorvelApp::CheckDocumentKind(const std::string& path, int report) {
    return WithArchive(path, report, kExchangeDocumentMinimumBytes, [&](CArchive& ar) {
        const std::string kind = ReadShortString(ar);
        for (const char* accepted : kExchangeDocumentKinds)
            if (kind == accepted) return true;
        Report(report, kMsgDocumentCorrupted);
        return false;
    });
}

void CQuorvelApp::OnFileOpen() {
    CQuorvelDoc* doc = ActiveDocument;
    if (doc == nullptr) return;
    // A caller that sent this command tells from this flag whether a document was loaded.
    doc->DocumentLoaded = 0;

    std::string folder = InforceSubDirs != 0 ? DocumentRoot + "/Qvd_Docs" : DocumentRoot;
    if (!doc->GetPathName().empty()) {
        std::string drive, dir;
        SplitPathParts(doc->GetPathName(), &drive, &dir, nullptr, nullptr);
        folder = drive + dir;
    }
    FileDialogRequest request;
    request.title = "Ostrand Solutions Quorvel Document Open";
    request.filters = ParseFileDialogFilter("Templates(*.qvd;*.qvt)\0*.qvd;*.qvt\0All Files(*.*)\0*.*\0\0");
    request.initialFolder = folder;
    request.initialFileName = std::string(kDocumentName) + kDocumentExtension;
    request.openDialog = true;
    request.fileMustExist = true;
    request.overwritePrompt = true;
    request.ownerWindow = m_mainFrame.get();
    std::string chosen;
    FileDialogProvider* provider = GetFileDialogProvider();
    if (provider == nullptr || !provider->ChooseFile(request, &chosen)) return;

    OpenDocumentFile(chosen);
}

bool CQuorvelApp::OpenDocumentFile(const std::string& path) {
    CQuorvelDoc* doc = ActiveDocument;
    if (doc == nullptr) return false;
    // The open document's own file is not reloaded: its unsaved changes stay.
    std::string current = doc->GetPathName();
    std::string picked = path;
    if (!current.empty() && IsSamePathName(current, picked) == 1) return false;
    if (CheckDocumentHeader(path, 1) != 1) return false;
    if (doc->SaveModified() != 1) return false;
    if (doc->OnOpenDocument(path) != 1) return false;
    AddToRecentFileList(path);
    return true;
}

void CQuorvelApp::OnOpenRecentFile(int id) {
    if (m_recentFiles == nullptr) return;
    const std::string path = m_recentFiles->EntryOfCommand(id);
    if (path.empty()) return;
    // A file that is gone or no longer a document would fail every time.
    if (ActiveDocument != nullptr && CheckDocumentHeader(path, 1) != 1) {
        m_recentFiles->Remove(id - ID_FILE_MRU_FILE1);
        m_recentFiles->WriteList();
        if (m_mainFrame) m_mainFrame->RefreshRecentFileMenu();
        return;
    }
    OpenDocumentFile(path);
}

void CQuorvelApp::AddToRecentFileList(const std::string& path) {
    if (m_recentFiles == nullptr || path.empty()) return;
    m_recentFiles->Add(path);
    m_recentFiles->WriteList();
    if (m_mainFrame) m_mainFrame->RefreshRecentFileMenu();
}

void CQuorvelApp::OnFilePrintSetup() {
    if (!m_mainFrame || m_mainFrame->View() == nullptr) return;
    QPageSetupDialog dialog(&m_mainFrame->View()->Printer(), m_mainFrame.get());
    dialog.exec();
}

void CQuorvelApp::OnFileNew() {
    CQuorvelDoc* doc = ActiveDocument;
    if (doc == nullptr || doc->SaveModified() != 1) return;
    doc->OnNewDocument();
}

void CQuorvelApp::OnAppAbout() {
    CAboutDlg about(m_mainFrame.get());
    about.DoModal();
}
