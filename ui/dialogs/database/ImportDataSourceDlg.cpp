#include "ui/dialogs/database/ImportDataSourceDlg.h"


#include "core/OdbcConnectString.h"
#include "core/QuietMessageBox.h"

#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"

const char* const CImportDataSource::kSourceNames[kImportSourceCount] = {
    "Standard Quorvel Reports Tree Data EXCEL Worksheet (*.xlsx, *.xls)",
    "Standard Quorvel Reports Tree Data CSV Worksheet (*.csv)",
    "Quorvel External Database Import (*.accdb, *.mdb)",
    "Quorvel Created Access Database in Standard Format(*.accdb, *.mdb)",
    "Quorvel Created Access Database in KXR Format",
    "Quorvel Created KXR Database",
    "Quorvel Created Microsoft SQL Database in KXR Format",
    "Quorvel Created MySQL Database in KXR Format",
    "Quorvel Created PostgreSQL Database in KXR Format",
};

CImportDataSource::CImportDataSource(QWidget* parent) : CDialog(IDD, parent) {
    resize(MapDialogRect(0, 0, 442, 205).size());
    setWindowTitle("Import data source selector");
    AddButton(IDOK, "OK", 7, 191, 50, 14, true);
    AddButton(IDCANCEL, "Cancel", 390, 191, 50, 14);
    AddLabel(-1, "Data source", 7, 10, 50, 8);
    // The template's 275 units are the dropped list; the closed box is one line.
    AddCombo(IDC_SOURCE, 57, 6, 382, 12);
    AddLabel(-1,
             "Database connection string (Required for Access,KXR, MsSQL, MySQL, and PostgreSQL). For Excel and cvs "
             "files enter the path namename.",
             7, 29, 428, 8);
    AddTextBox(IDC_CONNECTION, 7, 40, 433, 59);
    AddCheck(IDC_USE_AS_GIVEN, "The connection string is valid. Use it and do not prompt for a string", 7, 108, 237,
             10);
    AddCheck(IDC_LEGACY, "Legacy data format?", 7, 126, 81, 10);
    AddCheck(IDC_CUSTOM_STAND, "Import custom STAND data columns", 7, 142, 137, 10);
    AddCheck(IDC_CUSTOM_PLOT, "Import custom PLOT data columns", 7, 153, 137, 10);
    AddCheck(IDC_CUSTOM_TREE, "Import custom TREE data columns", 7, 164, 137, 10);
    AddCheck(IDC_CUSTOM_STRATUM, "Import custom STRATUM data columns", 7, 176, 137, 10);
    OnSelectionEnded(IDC_SOURCE, [this] { OnSourceChanged(); });
}

bool CImportDataSource::OnInitDialog() {
    SetListItems(IDC_SOURCE, std::vector<std::string>(std::begin(kSourceNames), std::end(kSourceNames)));
    EnableItem(IDC_SOURCE, m_sourceLocked == 0);
    CDialog::OnInitDialog();
    return true;
}

void CImportDataSource::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(IDC_SOURCE, m_sourceIndex);
    dx.Check(IDC_LEGACY, m_legacyFormat);
    dx.Check(IDC_USE_AS_GIVEN, m_useAsGiven);
    // Passwords are never shown; a value left masked keeps the one it stands for.
    if (dx.m_bSaveAndValidate) {
        std::string edited;
        dx.Text(IDC_CONNECTION, edited);
        if (!dx.Failed()) m_connectionText = UnmaskConnectionPasswords(edited, m_connectionText);
    } else {
        std::string shown = MaskConnectionPasswords(m_connectionText);
        dx.Text(IDC_CONNECTION, shown);
    }
    dx.Check(IDC_CUSTOM_STAND, m_customStand);
    dx.Check(IDC_CUSTOM_PLOT, m_customPlot);
    dx.Check(IDC_CUSTOM_TREE, m_customTree);
    dx.Check(IDC_CUSTOM_STRATUM, m_customStratum);
}

void CImportDataSource::OnSourceChanged() {
    if (!UpdateData(true)) return;
    if (m_sourceIndex <= 1) {
        m_connectionText = MainFrameSettings != nullptr ? MainFrameSettings->LastImportPath : std::string();
    } else {
        // The document tells the user when it has no import database settings.
        m_connectionText = m_document != nullptr ? m_document->GetImportConnectString() : std::string();
    }
    SetItemText(IDC_CONNECTION, MaskConnectionPasswords(m_connectionText));
}

int CImportDataSourceCommand::DoModal() {
    CImportDataSource dialog;
    dialog.m_sourceIndex = sourceIndex;
    dialog.m_legacyFormat = legacyFormat;
    dialog.m_sourceLocked = sourceLocked;
    dialog.m_useAsGiven = useAsGiven;
    dialog.m_connectionText = connectionText;
    dialog.m_document = document;
    dialog.m_customStand = customStand;
    dialog.m_customPlot = customPlot;
    dialog.m_customTree = customTree;
    dialog.m_customStratum = customStratum;
    const int result = dialog.DoModal();
    if (result != static_cast<int>(IDOK)) return result;
    sourceIndex = dialog.m_sourceIndex;
    legacyFormat = dialog.m_legacyFormat;
    useAsGiven = dialog.m_useAsGiven;
    connectionText = dialog.m_connectionText;
    customStand = dialog.m_customStand;
    customPlot = dialog.m_customPlot;
    customTree = dialog.m_customTree;
    customStratum = dialog.m_customStratum;
    return result;
}

void InstallImportDataSourceDialog(bool on) {
    if (on)
        ImportDataSourceFactory() = [] { return std::make_unique<CImportDataSourceCommand>(); };
    else
        ImportDataSourceFactory() = nullptr;
}
