// New, open and save: which file is read or written, the flags set around the
// serialisation and what the user is told. Saves write a temporary file in the
// target's folder and rename it over the target only when the whole store
// succeeded, so a failed save never damages the file on disk.
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "core/FileDialogs.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "document/file/DefaultTemplate.h"
#include "document/file/DocumentFile.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/UserFile.h"

std::int32_t PlotSaveFilterMode = -1;
std::int32_t PlotSaveFilterIndex = -1;
std::int32_t PlotSaveFilterCount = 0;
std::string PlotSaveFilterText;

namespace {

constexpr unsigned kMsgIllegalTemplate = 33069;
constexpr unsigned kMsgTemplateRestoreFailed = 33073;
constexpr unsigned kMsgTemplateNotCreated = 33074;
constexpr unsigned kMsgTemplateSamePath = 33075;
constexpr const char* kSaveFailed = "Document could not be saved.";

const std::vector<std::pair<std::string, std::string>>& TemplateFilters() {
    static const std::vector<std::pair<std::string, std::string>> filters{
        {"Templates(*.qvt;*.qvd)", "*.qvt;*.qvd"}, {"All Files(*.*)", "*.*"}};
    return filters;
}

bool ChooseFile(const FileDialogRequest& request, std::string* path) { return ChooseFileName(request, path); }

// Position of the final extension's dot (after the last separator), or npos.
std::size_t ExtensionDot(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t sep = path.find_last_of("/\\");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return std::string::npos;
    return dot;
}

// Two paths name the same file when they differ only in the separators used.
bool SamePath(std::string a, std::string b) {
    for (std::string* p : {&a, &b})
        for (char& c : *p)
            if (c == '\\') c = '/';
    return a == b;
}

// A whole document moves through its archive in pieces of this size: a
// 100,000-tree document is some 12 MB, which 4 KB pieces would read or
// write in 3,000 system calls.
constexpr std::size_t kDocumentArchiveBuffer = std::size_t(1) << 18;

// Reads the whole document from path; false when the file cannot be opened.
bool ReadDocumentFile(CQuorvelDoc& d, const std::string& path) {
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return false;
    CArchive ar(&file, CArchive::load, kDocumentArchiveBuffer);
    d.Serialize(ar);
    ar.Close();
    file.Close();
    return true;
}

}  // namespace

std::string CQuorvelDoc::TemplateFolder() {
    return InforceSubDirs != 0 ? DocumentRoot + "/Qvt_Template" : DocumentRoot;
}

int MakeDefaultTemplate(CQuorvelDoc& doc) {
    if (DocumentRoot.empty()) return 0;
    const std::string folder = CQuorvelDoc::TemplateFolder();
    const std::string path = folder + "/" + kDefaultTemplateName;
    std::error_code error;
    if (std::filesystem::exists(path, error)) return 0;
    std::filesystem::create_directories(folder, error);
    // Nobody asked for this file: it is written without questions (a new
    // document has no dbh precision yet).
    const auto suppress = doc.SuppressMessages;
    doc.SuppressMessages = 1;
    doc.StoreSettingsOnly = 1;
    const int written = doc.OnSaveDocument(path);
    doc.StoreSettingsOnly = 0;
    doc.SuppressMessages = suppress;
    return written;
}

std::string CQuorvelDoc::DocumentFolder() {
    return InforceSubDirs != 0 ? DocumentRoot + "/Qvd_Docs" : DocumentRoot;
}

std::string CQuorvelDoc::VisitedOnlyPath(const std::string& path) {
    const std::size_t dot = ExtensionDot(path);
    if (dot == std::string::npos) return path + "_VO";
    return path.substr(0, dot) + "_VO" + path.substr(dot);
}

void CQuorvelDoc::DeleteContents() { InitDocumentTables(); }

int CQuorvelDoc::OnNewDocument() { return LoadTemplateForNewDocument(std::string(), std::string()); }

int CQuorvelDoc::LoadTemplateForNewDocument(const std::string& folder, const std::string& fileName) {
    DeleteContents();
    SetModifiedFlag(false);
    SetPathName(std::string());
    // The window's title and output view follow the new document: it has no
    // name yet, and the last document's report and its commands go at once
    // (the stratified tract's passes make their documents behind the view).
    SetTitle(std::string());
    if (StratifiedPassRunning == 0) {
        ClearOutputView = 1;
        if (DocumentViewCallbacks* view = GetDocumentViewCallbacks()) view->OnDocumentReplaced(*this);
    }
    if (LoadFailed == 0) {
        FileDialogRequest request;
        request.title = "Ostrand Solutions Quorvel Document Template Open";
        request.filters = TemplateFilters();
        request.initialFolder = folder.empty() ? TemplateFolder() : folder;
        request.initialFileName = fileName.empty() ? std::string("Quorvel.qvt") : fileName;
        request.openDialog = true;
        request.fileMustExist = true;
        std::string chosen;
        if (ChooseFile(request, &chosen)) {
            ResetDocumentDefaults(1);
            if (LoadDocumentChecked(chosen, 0) == 1 && LoadFailed == 0) {
                TemplatePath = chosen;
            } else {
                QuietMessageBoxId(kMsgIllegalTemplate);
                ResetDocumentDefaults(1);
            }
        } else {
            QuietMessageBoxId(kMsgTemplateRestoreFailed);
            ResetDocumentDefaults(1);
        }
    } else if (LoadFailed == 999) {
        ResetDocumentDefaults(1);
    }
    LoadFailed = 0;
    LoadSettingsOnly = 0;
    SaveDocumentSettings(0);
    SaveSessionSettings(0);
    UseDefaultTemplate = MultiDocumentRun ? 0 : 1;
    return 1;
}

int CQuorvelDoc::LoadDocumentChecked(const std::string& path, int full) {
    LoadSettingsOnly = full == 1 ? 0 : 1;
    // A new document object starts with LoadFailed 1; only this load's own
    // failure may count against it.
    LoadFailed = 0;
    int result = 0;
    try {
        CFile file;
        bool valid = false;
        if (file.Open(path, CFile::modeRead)) {
            CArchive ar(&file, CArchive::load, 4096);
            std::uint32_t kind = 0, version = 0, variant = 0;
            ar >> kind >> version >> variant;
            auto has = [](const auto& tags, std::uint32_t t) {
                for (std::uint32_t v : tags)
                    if (v == t) return true;
                return false;
            };
            valid = has(AcceptedKindTags, kind) && has(VersionTags, version) && has(AcceptedVariantTags, variant);
            ar.Close();
            file.Close();
        }
        // A body that turns out damaged is reported by the load itself
        // (LoadFailed), and counts as a failure here too.
        if (valid) {
            // A working copy loads on a thread of its own, away from the window.
            std::optional<CommandWaitCursor> wait;
            if (!IsWorkingCopy()) wait.emplace();
            if (ReadDocumentFile(*this, path) && LoadFailed != 1) result = 1;
        }
    } catch (const std::exception&) {
        result = 0;
    }
    LoadSettingsOnly = 0;
    return result;
}

int CQuorvelDoc::OnOpenDocument(const std::string& path) {
    DeleteContents();
    LoadFailed = 0;
    // The last document's report goes with it, whether this one loads or
    // a new document takes the place of a damaged file.
    if (StratifiedPassRunning == 0)
        if (DocumentViewCallbacks* view = GetDocumentViewCallbacks()) view->OnDocumentReplaced(*this);
    bool opened = false;
    try {
        opened = ReadDocumentFile(*this, path);
    } catch (const std::exception&) {
        opened = false;
    }
    // A damaged file has already been replaced by a new document: its path is not adopted.
    if (!opened || LoadFailed == 1 || DocumentLoaded != 1) return 0;
    SetPathName(path);
    SetModifiedFlag(false);
    if (TemplatePath.empty()) TemplatePath = path;
    return 1;
}

int CQuorvelDoc::OnSaveDocument(const std::string& path) {
    // The document replaces the file only once it is complete.
    UserFile out(UserFileWriter::Document, path);
    CFile file;
    if (!out.Open() || !file.Attach(out)) {
        lastSave_ = out.Result();
        return 0;
    }
    bool written = false;
    try {
        CArchive ar(&file, CArchive::store, kDocumentArchiveBuffer);
        Serialize(ar);
        ar.Close();
        written = file.Flush() && !file.HasError();
    } catch (const std::exception&) {
        written = false;
    }
    written = file.Close() && written;
    if (!written) out.Fail();
    out.Commit();
    lastSave_ = out.Result();
    return lastSave_.Ok() ? 1 : 0;
}

int CQuorvelDoc::WriteDocumentToPath(std::string path) { return OnSaveDocument(path); }

bool CQuorvelDoc::IsSaveAsTemplateEnabled() { return SettingsLocked == 0; }

void CQuorvelDoc::OnFileSaveAsTemplate() {
    // A disabled command does nothing, also when reached by its accelerator.
    if (!IsSaveAsTemplateEnabled()) return;
    StoreSettingsOnly = 1;
    FileDialogRequest request;
    request.title = "Ostrand Solutions Quorvel Template Save";
    request.filters = TemplateFilters();
    request.initialFolder = TemplateFolder();
    request.initialFileName = "Quorvel.qvt";
    request.openDialog = false;
    request.overwritePrompt = true;
    request.defaultExtension = "qvt";
    std::string chosen;
    if (ChooseFile(request, &chosen)) {
        if (SamePath(chosen, GetPathName())) {
            QuietMessageBoxId(kMsgTemplateSamePath);
        } else {
            int written = 0;
            {
                const CommandWaitCursor wait;
                written = OnSaveDocument(chosen);
            }
            if (written != 1)
                ShowWriteFailureId(lastSave_, kMsgTemplateNotCreated, kMsgTemplateNotCreated);
            else
                TemplatePath = chosen;
        }
    }
    StoreSettingsOnly = 0;
}

int CQuorvelDoc::OnFileSaveAs() {
    FileDialogRequest request;
    request.title = "Ostrand Solutions Quorvel Document Save As";
    request.filters = {{"QuorvelDoc(*.qvd)", "*.qvd"}, {"All Files(*.*)", "*.*"}};
    request.openDialog = false;
    request.overwritePrompt = true;
    request.defaultExtension = "qvd";
    const std::string& path = GetPathName();
    if (path.empty()) {
        request.initialFolder = DocumentFolder();
        request.initialFileName = "Quorvel.qvd";
    } else {
        const std::size_t sep = path.find_last_of("/\\");
        request.initialFolder = sep == std::string::npos ? std::string() : path.substr(0, sep);
        request.initialFileName = sep == std::string::npos ? path : path.substr(sep + 1);
    }
    std::string chosen;
    // A cancelled Save As saves nothing and says so to the caller.
    if (!ChooseFile(request, &chosen)) return 0;
    const std::string oldTemplatePath = TemplatePath;
    if (TemplatePath.empty()) TemplatePath = chosen;
    if (OnSaveDocument(chosen) != 1) {
        TemplatePath = oldTemplatePath;
        ShowWriteFailure(lastSave_, kSaveFailed, kSaveFailed);
        return 0;
    }
    SetPathName(chosen);
    SetModifiedFlag(false);
    // Also a Save As asked for on closing or replacing the document: the new name joins the recent files.
    if (DocumentViewCallbacks* view = GetDocumentViewCallbacks()) view->AddToRecentFiles(chosen);
    return 1;
}

int CQuorvelDoc::OnFileSave() {
    if (GetPathName().empty()) return OnFileSaveAs();
    if (TemplatePath.empty()) TemplatePath = GetPathName();
    if (OnSaveDocument(GetPathName()) != 1) {
        ShowWriteFailure(lastSave_, kSaveFailed, kSaveFailed);
        return 0;
    }
    SetModifiedFlag(false);
    return 1;
}

void CQuorvelDoc::OnFileSaveVisitedOnly() {
    // This command's two notes are the direct box, shown in every run mode.
    if (GetPathName().empty()) {
        AfxMessageBox("You must save the document to file before it can be saved without unvisited plots.");
        return;
    }
    const std::string target = VisitedOnlyPath(GetPathName());
    VisitedOnlySave = 1;
    PlotSaveFilterMode = 3;
    PlotSaveFilterCount = 0;
    for (std::uint32_t plot = 0; plot < PlotCount; ++plot) {
        if (ReadPlotHeader(plot) == 1 && !IsVisitNotVisited(GpsVisitType)) ++PlotSaveFilterCount;
    }
    const int written = WriteDocumentToPath(target);
    VisitedOnlySave = 0;
    PlotSaveFilterMode = -1;
    PlotSaveFilterIndex = -1;
    PlotSaveFilterCount = 0;
    PlotSaveFilterText.clear();
    if (written == 1)
        AfxMessageBox("The no visit stripped document path is " + target);
    else
        ShowWriteFailure(lastSave_, kSaveFailed, kSaveFailed);
}

int CQuorvelDoc::SaveModified() {
    if (!IsModified()) return 1;
    std::string name = GetPathName();
    if (name.empty()) name = GetTitle();
    if (name.empty()) name = "Untitled";
    const int answer = QuietMessageBox("Save changes to " + name + "?", MB_YESNOCANCEL);
    if (answer == IDCANCEL) return 0;
    if (answer != IDYES) return 1;
    if (GetPathName().empty()) return OnFileSaveAs();
    if (OnSaveDocument(GetPathName()) != 1) {
        ShowWriteFailure(lastSave_, kSaveFailed, kSaveFailed);
        return 0;
    }
    SetModifiedFlag(false);
    return 1;
}
