#include "ui/dialogs/options/DllPathsDlg.h"

#include <QApplication>

#include "core/PathHelpers.h"
#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/OptionDialogs.h"

const char kModuleFilter[] = "Modules(*.so;*.dll)\0*.so;*.dll\0DLL(*.dll)\0*.dll\0\0";

namespace {

struct PathRow {
    const char* label;
    const char* title;
};

constexpr PathRow kRows[CDllPaths::kShownPaths] = {
    {"Export dll:pathname", "Export dll pathname"},
    {"Import dll:pathname", "Import dll pathname"},
    {"Profile/Volume equation./table dll pathname", "Profile/Volume equation and volume table dll pathname"},
    {"Raw data export dll:pathname", "Raw data export dll pathname"},
    {"Custom procedure dll pathname", "Custom procedure dll pathname"},
    {"Error checker dll pathname", "Custom error checker procedure dll pathname"},
    {"Custom dialog procedure dll pathname", "Custom dialog procedure dll pathname"},
    {"Growth and Yield procedure dll pathname", "Growth and Yield procedure dll pathname"},
    {"Custom audit dll pathname", "Custom audit dll pathname"},
    {"Custom blind audit dll pathname", "Custom blind audit dll pathname"},
    {"Export wrapper one dll pathname", "Export wrapper one dll pathname"},
    {"Export wrapper two dll pathname", "Export wrapper two dll pathname"},
};

}  // namespace

CDllPaths::CDllPaths(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Dll pathnames");
    for (int i = 0; i < kShownPaths; ++i) {
        const int y = 7 + i * 24;
        AddLabel(-1 - i, kRows[i].label, 7, y, 250, 8);
        AddEdit(kEditIds[static_cast<std::size_t>(i)], 7, y + 9, 250, 12);
        AddButton(kBrowseIds[static_cast<std::size_t>(i)], "Browse", 262, y + 8, 40, 14);
        OnClicked(kBrowseIds[static_cast<std::size_t>(i)], [this, i] { Browse(i); });
    }
    const int y = 7 + kShownPaths * 24;
    AddCheck(IDC_SEND_TO_SERVER, "Send data to server", 7, y, 90, 10);
    AddLabel(-20, "IP Address", 100, y + 1, 40, 8);
    AddEdit(IDC_SERVER_ADDRESS, 145, y - 1, 112, 12);
    EnableItem(IDC_SERVER_ADDRESS, false);
    AddButton(1, "OK", 197, y + 18, 50, 14, true);
    AddButton(2, "Cancel", 252, y + 18, 50, 14);
}

bool CDllPaths::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDllPaths::DoDataExchange(CDataExchange& dx) {
    for (std::size_t i = 0; i < kEditIds.size(); ++i) dx.Text(kEditIds[i], m_paths[i]);
    dx.Check(IDC_SEND_TO_SERVER, m_sendToServer);
    dx.Text(IDC_SERVER_ADDRESS, m_serverAddress);
}

void CDllPaths::Browse(int index) {
    if (!UpdateData(true)) return;
    std::string& path = m_paths[static_cast<std::size_t>(index)];
    path = PromptForFileName(path, kRows[index].title, kModuleFilter, 1, nullptr, 0);
    UpdateData(false);
}

namespace {

class DllPathsCommand : public IDllPaths {
public:
    int DoModal() override {
        CDllPaths dlg(QApplication::activeWindow());
        dlg.m_paths = paths;
        dlg.m_sendToServer = sendToServer;
        dlg.m_serverAddress = serverAddress;
        const int result = dlg.DoModal();
        if (result == static_cast<int>(IDOK)) {
            paths = dlg.m_paths;
            sendToServer = dlg.m_sendToServer;
        }
        return result;
    }
};

}  // namespace

std::unique_ptr<IDllPaths> MakeDllPaths() { return std::make_unique<DllPathsCommand>(); }
