#include "ui/dialogs/options/ExportPathDlgs.h"

#include "io/writers/TextExports.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>

#include "core/PathHelpers.h"
#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "ui/dialogs/options/DllPathsDlg.h"

namespace {

struct ModuleLabel {
    int kind;
    const char* label;
    const char* caption;
};

constexpr ModuleLabel kModuleLabels[] = {
    {0, "Pathname of the Quorvel export dll:", "Quorvel Export dll Pathname"},
    {1, "Pathname of the Quorvel import dll:", "Quorvel Import dll Pathname"},
    {-1, "Pathname of the Quorvel profile dll:", "Quorvel Profile dll Pathname"},
    {2, "Pathname of QV raw data export dll:", "Quorvel Raw Data dll Pathname"},
    {-2, "Pathname of QV custom procedure dll:", "Quorvel Custom Procedure dll Pathname"},
    {-3, "Pathname of QV error checker dll:", "Quorvel Error Checker dll Pathname"},
    {-4, "Pathname of QV custom dialog procedure dll:", "Quorvel Custom Dialog Procedure dll Pathname"},
    {-5, "Pathname of Growth and Yield procedure dll:", "Quorvel Growth and Yield Procedure dll Pathname"},
    {-6, "Pathname of custom audit dll:", "Quorvel Custom Audit dll Pathname"},
    {-7, "Pathname of custom blind audit dll:", "Quorvel Custom Blind Audit dll Pathname"},
};

const char* SlotLabel(int slot) {
    switch (slot) {
    case 0: return "Pathname of post export dll executable";
    case 1: return "Pathname of post raw data export dll executable";
    case 2: return "Pathname of post after run dll executable";
    case 3: return "Pathname tool program A executable";
    case 100: return "Pathname of post audit dll executable";
    case 101: return "Pathname of post G&Y dll executable";
    default: return "Pathname tool program B executable";
    }
}

// Programs: any file (executables on Linux carry no extension).
const char kProgramFilter[] = "Programs(*)\0*\0EXE(*.EXE)\0*.EXE\0\0";

}  // namespace

std::string LaunchTokenHelpText() {
    const char* const lines[] = {
        "",
        "[DOCPATH] = Full pathname of the active Quorvel document",
        "[MODDIR]  = Full pathname of the module directory",
        "[WORKDIR] = Full pathname of the current working directory",
        "[DATADIR] = Full pathname of the Quorvel file storage location",
        "[DOCDIR]  = Full pathname of the active Quorvel document directory",
        "[LSTMDB]  = Full pathname of the last export mdb file created",
        "[USERDIR]  = Full pathname of the user document directory",
        "[SHAREDDIR]  = Full pathname of the common or shared directory",
        "[APPDIR]  = Full pathname of the application data directory",
        "",
        "Pathnames containing blanks (spaces) are enclosed in double quotation marks.",
        "",
        "The substitution token must be upper case, and enclosed in square braces ([]).",
    };
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

CExportPathName::CExportPathName(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Quorvel Export dll Pathname");
    AddLabel(IDC_LABEL, "Pathname of the Quorvel export dll:", 7, 7, 250, 8);
    AddEdit(IDC_PATH, 7, 17, 250, 12);
    AddButton(IDC_BROWSE, "Browse", 262, 16, 45, 14);
    AddLabel(IDC_COMMAND_LABEL, "Command line:", 7, 34, 100, 8);
    AddEdit(IDC_COMMAND_LINE, 7, 44, 300, 12);
    AddLabel(IDC_MENU_LABEL, "Menu name:", 7, 61, 60, 8);
    AddEdit(IDC_MENU_NAME, 70, 59, 90, 12);
    AddCheck(IDC_AUTO_LAUNCH, "Auto launch program", 170, 60, 100, 10);
    AddGroupBox(IDC_HELP_GROUP, "Command line substitution strings", 7, 76, 300, 110);
    AddTextBox(IDC_HELP, 12, 86, 290, 95, true);
    AddButton(1, "OK", 202, 192, 50, 14, true);
    AddButton(2, "Cancel", 257, 192, 50, 14);
    OnClicked(IDC_BROWSE, [this] { OnBrowse(); });
}

bool CExportPathName::OnInitDialog() {
    if (m_slot < 0) {
        ShowItems({IDC_COMMAND_LABEL, IDC_MENU_LABEL, IDC_COMMAND_LINE, IDC_MENU_NAME, IDC_AUTO_LAUNCH,
                   IDC_HELP_GROUP, IDC_HELP},
                  false);
        m_label = kModuleLabels[0].label;
        std::string caption = kModuleLabels[0].caption;
        for (const ModuleLabel& l : kModuleLabels)
            if (l.kind == m_kind) {
                m_label = l.label;
                caption = l.caption;
            }
        setWindowTitle(QString::fromStdString(caption));
    } else {
        if (auto* help = qobject_cast<QPlainTextEdit*>(GetDlgItem(IDC_HELP)))
            help->setPlainText(QString::fromStdString(LaunchTokenHelpText()).remove('\r'));
        m_label = SlotLabel(m_slot);
        const bool hasAuto = m_slot == 0 || m_slot == 1 || m_slot == 2 || m_slot == 100 || m_slot == 101;
        if (!hasAuto) m_autoLaunch = 0;
        EnableItem(IDC_AUTO_LAUNCH, hasAuto);
        setWindowTitle(QString::fromStdString(m_label));
    }
    SetItemText(IDC_LABEL, m_label);
    UpdateData(false);
    return true;
}

void CExportPathName::DoDataExchange(CDataExchange& dx) {
    dx.Text(IDC_PATH, m_path, 255);
    if (m_slot < 0) return;
    dx.Text(IDC_COMMAND_LINE, m_commandLine);
    dx.Check(IDC_AUTO_LAUNCH, m_autoLaunch);
    dx.Text(IDC_MENU_NAME, m_menuName, 20);
}

void CExportPathName::OnBrowse() {
    // What was typed is taken first, so Browse never throws it away.
    if (!UpdateData(true)) return;
    m_path = PromptForFileName(m_path, m_label, m_slot < 0 ? kModuleFilter : kProgramFilter, 1, nullptr, 0);
    UpdateData(false);
}

const char kExportParamsText[] =
    "The cruise parameters and codes were written to the file you choose next.\r\n"
    "\r\n"
    "To use them on a field device:\r\n"
    "1. Connect the device, or put its memory card in this computer.\r\n"
    "2. Copy the file into the device's Quorvel data folder\r\n"
    "   (the folder the field program opens its parameter files from).\r\n"
    "3. On the device, open the field program and load the parameter file\r\n"
    "   before starting a new cruise.\r\n"
    "\r\n"
    "Keep a copy of the file with the cruise document, so the same\r\n"
    "parameters can be loaded again on other devices.\r\n"
    "\f";

CExportParamsInstructions::CExportParamsInstructions(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Export cruise parameters instructions");
    auto* list = new QListWidget;
    AddControl(IDC_LINES, list);
    list->setGeometry(MapDialogRect(7, 7, 300, 120));
    AddButton(1, "OK", 257, 132, 50, 14, true);
}

std::vector<std::string> CExportParamsInstructions::InstructionLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\f') break;
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u <= 127 && line.size() < 127) line += c;
    }
    return lines;
}

bool CExportParamsInstructions::OnInitDialog() {
    SetListItems(IDC_LINES, InstructionLines(kExportParamsText));
    return true;
}

namespace {
class ExportInstructionsDialog : public ExportInstructionsPresenter {
public:
    void ShowExportInstructions(int) override {
        CExportParamsInstructions dialog(QApplication::activeWindow());
        dialog.DoModal();
    }
};
}  // namespace

void InstallExportInstructionsDialog(bool on) {
    static ExportInstructionsDialog dialog;
    SetExportInstructionsPresenter(on ? &dialog : nullptr);
}

CExportStandardOptions::CExportStandardOptions(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Export options");
    AddGroupBox(-1, "File types to export", 7, 7, 150, 100);
    const char* const types[] = {"CSV export", "SQL Lite db export", "CSV and SQL Lite db export", "Access accdb",
                                 "CSV andAccess accdb", "Excel xlsm", "CSV and Excel xlsm"};
    for (int i = 0; i < 7; ++i) AddRadio(IDC_FIRST_TYPE + i, types[i], 12, 18 + i * 12, 140, 10, i == 0);
    AddCheck(IDC_VOLUME_TABLE, "Export volume table", 165, 12, 200, 10);
    AddCheck(IDC_EXCHANGE_FORMAT, "Export in PKN format", 165, 26, 200, 10);
    AddCheck(IDC_EXTENDED_METADATA, "Export PKN extended meta data in SQL Lite db export", 165, 40, 200, 10);
    AddCheck(IDC_REPORT_WORKBOOK, "Export Standard Report xlxm to the SQLite db if the xlsm report is present.", 165,
             54, 200, 20);
    AddLabel(-2, "Export qvp /qvt in SQLlite db: ", 165, 80, 110, 8);
    AddCombo(IDC_PACKAGE, 280, 78, 50, 12);
    AddButton(1, "OK", 225, 112, 50, 14, true);
    AddButton(2, "Cancel", 280, 112, 50, 14);
}

bool CExportStandardOptions::OnInitDialog() {
    SetListItems(IDC_PACKAGE, {"None", "qvp", "qvt"});
    UpdateData(false);
    return true;
}

void CExportStandardOptions::DoDataExchange(CDataExchange& dx) {
    dx.Radio(IDC_FIRST_TYPE, m_fileTypes);
    dx.Check(IDC_VOLUME_TABLE, m_volumeTable);
    dx.Check(IDC_EXCHANGE_FORMAT, m_exchangeFormat);
    dx.Check(IDC_EXTENDED_METADATA, m_extendedMetadata);
    dx.Check(IDC_REPORT_WORKBOOK, m_reportWorkbook);
    dx.ComboIndex(IDC_PACKAGE, m_package);
}

void CExportStandardOptions::OnOK() {
    if (!UpdateData(true)) return;
    if (m_reportWorkbook == 1) {
        m_fileTypes = -1 - m_fileTypes;
        m_volumeTable = 1;
    }
    EndDialog(static_cast<int>(IDOK));
}

namespace {

class ExportPathNameCommand : public IExportPathName {
public:
    int DoModal() override {
        CExportPathName dlg(QApplication::activeWindow());
        dlg.m_kind = kind;
        dlg.m_slot = slot;
        dlg.m_path = path;
        dlg.m_commandLine = commandLine;
        dlg.m_menuName = menuName;
        dlg.m_autoLaunch = autoLaunch;
        const int result = dlg.DoModal();
        if (result == static_cast<int>(IDOK)) {
            path = dlg.m_path;
            commandLine = dlg.m_commandLine;
            menuName = dlg.m_menuName;
            autoLaunch = dlg.m_autoLaunch;
        }
        return result;
    }
};

}  // namespace

std::unique_ptr<IExportPathName> MakeExportPathName() { return std::make_unique<ExportPathNameCommand>(); }
