#include "ui/dialogs/cruise/StrataListDlg.h"

#include "platform/File.h"
#include "platform/UserFile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/FileDialogs.h"
#include "core/PathHelpers.h"
#include "core/QuietMessageBox.h"
#include "core/gui/GuiText.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/file/DocumentFile.h"

namespace {

DocumentFileChecks g_checks;

struct ModeFiles {
    std::vector<std::pair<std::string, std::string>> filters;
    const char* subFolder;
};

ModeFiles FilesForMode(int mode) {
    const std::pair<std::string, std::string> all{"All Files(*.*)", "*.*"};
    switch (mode) {
    case -10: return {{{"Documents(*.qvd)", "*.qvd"}, all}, "/Qvd_Docs"};
    case 1: return {{{"Templates(*.qve)", "*.qve"}, all}, "/Qve_DocsTemplate"};
    case 2: return {{{"ASCII Import(*.qvr;*.txt)", "*.qvr;*.txt"}, all}, "/Qvr_PDRExportImport"};
    case 3:
    case 4: return {{{"ASCII Import(*.txt;*.dat)", "*.txt;*.dat"}, all}, "/Txt_Misc"};
    default: return {{{"Documents(*.qvd;*.qvt)", "*.qvd;*.qvt"}, all}, "/Qvd_Docs"};
    }
}

std::string Trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

void SetDocumentFileChecks(DocumentFileChecks checks) { g_checks = std::move(checks); }

bool StrataListLess(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    std::string la(a), lb(b);
    std::transform(la.begin(), la.end(), la.begin(), lower);
    std::transform(lb.begin(), lb.end(), lb.begin(), lower);
    if (la != lb) return la < lb;
    return a < b;
}

bool ReadFileList(const std::string& path, std::vector<std::string>& paths) {
    if (!IsFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    std::vector<std::string> read;
    while (std::getline(in, line)) {
        const std::string whole = Trimmed(line);
        if (whole.empty()) continue;
        // A path may hold commas; only text after a path is cut off.
        if (IsFile(whole)) {
            read.push_back(whole);
            continue;
        }
        const std::string first = Trimmed(whole.substr(0, whole.find(',')));
        if (!first.empty()) read.push_back(first);
    }
    if (in.bad()) return false;
    paths.insert(paths.end(), read.begin(), read.end());
    return true;
}

bool WriteFileList(const std::string& path, const std::vector<std::string>& paths) {
    std::string text;
    for (std::string entry : paths) {
        entry.erase(std::remove_if(entry.begin(), entry.end(), [](char c) { return c == '\r' || c == '\n'; }),
                    entry.end());
        text += entry + "\r\n";
    }
    return WriteUserFileBytes(UserFileWriter::StrataList, path, text).Ok();
}

CStrataFileListBox::CStrataFileListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CStrataFileListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        const int row = currentRow();
        if (row >= 0 && currentItem() && currentItem()->isSelected() && deleteRow) deleteRow(row);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

CStrataList::CStrataList(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Cruise file combine list");
    m_box = new CStrataFileListBox;
    AddControl(IDC_LIST, m_box);
    m_box->setGeometry(MapDialogRect(7, 7, 300, 120));
    m_box->deleteRow = [this](int row) {
        m_entries.erase(m_entries.begin() + row);
        ShowEntries();
    };
    AddButton(IDC_BROWSE_FILES, "Browse for files to add to the list", 7, 132, 145, 14);
    AddButton(IDC_APPEND_LIST, "Append a file list from a file", 157, 132, 150, 14);
    AddButton(IDC_SAVE_LIST, "Save file list to file", 7, 150, 145, 14);
    AddButton(IDC_CLEAR, "Clear list", 157, 150, 150, 14);
    AddLabel(IDC_TEMPLATE_LABEL, "Pathname of replacement template", 7, 170, 200, 8);
    AddEdit(IDC_TEMPLATE_PATH, 7, 180, 245, 12);
    AddButton(IDC_BROWSE_TEMPLATE, "Browse ", 257, 179, 50, 14);
    AddButton(1, "OK", 7, 200, 50, 14, true);
    AddButton(2, "Cancel", 257, 200, 50, 14);
    OnClicked(IDC_BROWSE_FILES, [this] { Browse(m_mode); });
    OnClicked(IDC_APPEND_LIST, [this] { Browse(3); });
    OnClicked(IDC_SAVE_LIST, [this] { Browse(4); });
    OnClicked(IDC_CLEAR, [this] {
        m_entries.clear();
        ShowEntries();
        m_mode = m_initialMode;
    });
    OnClicked(IDC_BROWSE_TEMPLATE, [this] { OnBrowseTemplate(); });
}

void CStrataList::DoDataExchange(CDataExchange& dx) { dx.Text(IDC_TEMPLATE_PATH, m_templatePath, 255); }

void CStrataList::ShowEntries() {
    m_box->clear();
    for (const std::string& entry : m_entries) m_box->addItem(ToWidgetText(entry));
}

void CStrataList::AddEntry(const std::string& path) {
    m_entries.insert(std::upper_bound(m_entries.begin(), m_entries.end(), path, StrataListLess), path);
}

bool CStrataList::OnInitDialog() {
    m_entries.clear();
    if (m_list) {
        const std::size_t shown = std::min<std::size_t>(m_list->size(), static_cast<std::size_t>(std::max(m_count, 0)));
        for (std::size_t i = 0; i < shown; ++i) AddEntry((*m_list)[i]);
    }
    ShowEntries();
    const bool withTemplate = m_mode == -10;
    ShowItems({IDC_TEMPLATE_LABEL, IDC_TEMPLATE_PATH, IDC_BROWSE_TEMPLATE}, withTemplate);
    UpdateData(false);
    m_initialMode = m_mode;
    return true;
}

void CStrataList::Browse(int mode) {
    m_mode = mode;
    const ModeFiles files = FilesForMode(mode);
    FileDialogRequest request;
    request.title = "Ostrand Solutions Quorvel Document Selector";
    request.filters = files.filters;
    request.initialFolder = InforceSubDirs != 0 ? DocumentRoot + files.subFolder : DocumentRoot;
    request.openDialog = true;
    request.fileMustExist = mode != 4;
    request.ownerWindow = this;
    FileDialogProvider* provider = GetFileDialogProvider();
    if (provider) {
        if (mode == 3 || mode == 4 || mode == -10) {
            std::string chosen;
            if (provider->ChooseFile(request, &chosen) && !chosen.empty()) {
                if (mode == 3) {
                    std::vector<std::string> read;
                    if (!ReadFileList(chosen, read)) {
                        QuietMessageBox("The file list " + chosen + " cannot be read.");
                    } else {
                        for (const std::string& path : read) AddEntry(path);
                        ShowEntries();
                    }
                } else if (mode == 4) {
                    if (!WriteFileList(chosen, m_entries))
                        QuietMessageBox("The file list could not be saved to " + chosen + ".");
                } else if (std::find(m_entries.begin(), m_entries.end(), chosen) == m_entries.end()) {
                    AddEntry(chosen);
                    ShowEntries();
                }
            }
        } else {
            std::vector<std::string> chosen;
            if (provider->ChooseFiles(request, &chosen)) {
                // Paths are told apart by case, as the file system does.
                for (const std::string& path : chosen)
                    if (!path.empty() && std::find(m_entries.begin(), m_entries.end(), path) == m_entries.end())
                        AddEntry(path);
                ShowEntries();
            }
        }
    }
    m_mode = m_initialMode;
}

void CStrataList::OnBrowseTemplate() {
    if (!UpdateData(true)) return;
    static const char kFilter[] = "Templates(*.qvt;*.qvd)\0*.qvt;*.qvd\0\0";
    m_templatePath = PromptForFileName(m_templatePath, "Replacement template path name", kFilter, 1, nullptr, 0);
    UpdateData(false);
}

void CStrataList::OnOK() {
    if (!UpdateData(true)) return;
    if (m_mode == -10 && m_templatePath.empty()) {
        QuietMessageBox("The replacement template was not specified.");
        return;
    }
    if (m_entries.empty()) {
        QuietMessageBox("At least one cruise is required in the list.");
        return;
    }
    if (m_mode == -10 && !(g_checks.header && g_checks.header(m_templatePath) == 1)) {
        QuietMessageBox("Invalid Quorvel template.");
        return;
    }
    for (const std::string& entry : m_entries) {
        bool passes = true;
        if (m_mode == 1)
            passes = g_checks.kind && g_checks.kind(entry) == 1;
        else if (m_mode != 2)
            passes = g_checks.header && g_checks.header(entry) == 1;
        if (!passes) {
            QuietMessageBox("The file " + entry + " is not a valid Quorvel document.");
            return;
        }
    }
    if (m_list) *m_list = m_entries;
    m_count = static_cast<int>(m_entries.size());
    EndDialog(static_cast<int>(IDOK));
}

CStratumSelect::CStratumSelect(QWidget* parent) : CDialog(IDD, parent) {
    // The choice opens the FVS settings of one stratum: the title says so.
    setWindowTitle("FVS by Stratum Info Editor");
    AddLabel(-1, "Stratum to edit", 7, 9, 60, 8);
    AddCombo(IDC_STRATUM, 70, 7, 110, 12);
    AddButton(1, "OK", 40, 28, 50, 14, true);
    AddButton(2, "Cancel", 95, 28, 50, 14);
}

bool CStratumSelect::OnInitDialog() {
    SetListItems(IDC_STRATUM, m_names ? *m_names : std::vector<std::string>{});
    UpdateData(false);
    return true;
}

void CStratumSelect::DoDataExchange(CDataExchange& dx) { dx.ComboIndex(IDC_STRATUM, m_selected); }

namespace {

class StrataListCommand : public IStrataList {
public:
    int DoModal() override {
        CStrataList dlg(QApplication::activeWindow());
        std::vector<std::string> working = list;
        dlg.m_list = &working;
        dlg.m_count = count;
        dlg.m_mode = mode;
        dlg.m_templatePath = templatePath;
        const int result = dlg.DoModal();
        if (result == static_cast<int>(IDOK)) {
            list = std::move(working);
            count = dlg.m_count;
            templatePath = dlg.m_templatePath;
        }
        return result;
    }
};

}  // namespace

std::unique_ptr<IStrataList> MakeStrataList() { return std::make_unique<StrataListCommand>(); }
