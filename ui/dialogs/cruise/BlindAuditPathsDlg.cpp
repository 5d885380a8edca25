#include "ui/dialogs/cruise/BlindAuditPathsDlg.h"

#include "core/PathHelpers.h"
#include "core/QuietMessageBox.h"

namespace {
// "QVD(*.qvd)" and "*.qvd", each ended by a zero byte, then the closing zero.
constexpr char kQvdFilter[] = "QVD(*.qvd)\0*.qvd\0\0";
}  // namespace

CBlindAuditPaths::CBlindAuditPaths(QWidget* parent) : CDialog(IDD, parent) {
    resize(MapDialogRect(0, 0, 320, 92).size());
    setWindowTitle("Blind audit orginal and audit .qvd pathnames");
    AddLabel(-1, "Pathname of orginal cruise", 7, 7, 200, 8);
    AddEdit(IDC_ORIGINAL_PATH, 7, 17, 250, 14);
    AddButton(IDC_BROWSE_ORIGINAL, "Browse...", 263, 17, 50, 14);
    AddLabel(-1, "Pathname of auditor cruise", 7, 37, 200, 8);
    AddEdit(IDC_AUDIT_PATH, 7, 47, 250, 14);
    AddButton(IDC_BROWSE_AUDIT, "Browse...", 263, 47, 50, 14);
    AddButton(IDOK, "OK", 7, 71, 50, 14, true);
    AddButton(IDCANCEL, "Cancel", 263, 71, 50, 14);
    OnClicked(IDC_BROWSE_ORIGINAL, [this] { Browse(m_originalPath, "Original cruise qvd pathname"); });
    OnClicked(IDC_BROWSE_AUDIT, [this] { Browse(m_auditPath, "Audit cruise qvd pathname"); });
}

void CBlindAuditPaths::DoDataExchange(CDataExchange& dx) {
    dx.Text(IDC_ORIGINAL_PATH, m_originalPath);
    dx.Text(IDC_AUDIT_PATH, m_auditPath);
}

void CBlindAuditPaths::Browse(std::string& path, const char* title) {
    if (!UpdateData(true)) return;
    // The current name, extension and all, is offered as it is.
    path = PromptForFileName(path, title, kQvdFilter, 1, nullptr, 0);
    UpdateData(false);
}
