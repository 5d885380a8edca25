#include "ui/dialogs/database/DatabaseConnectionDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/FileDialogs.h"
#include "core/PathHelpers.h"
#include "core/QuietMessageBox.h"
#include "document/commands/DatabaseConnections.h"

namespace {

const std::vector<std::string> kSystems = {"Access (.mdb)", "Access (.accdb)", "MS SQL",
                                           "MySQL",         "PosrgreSQL",      "KXR"};
const std::vector<std::string> kGeodatabaseSystems = {"ESRI GDB", "ESRI MDB", "ESRI ACCDB"};
const std::vector<std::string> kLoginTypes = {"System", "Windows", "MsSQL trusted", " System SSLmode",
                                              " System SSLmode verify-full"};
const std::vector<std::string> kDrivers = {"Microsoft Access Driver (*.mdb)",
                                           "Microsoft Access Driver (*.mdb, *.accdb)", "SQL Server",
                                           "MySQL ODBC 5.3 ANSI Driver", "PostgreSQL ANSI"};

constexpr const char* kInformation =
    "The My SQL and Postgre ports are 3306 and 5432.\r\n"
    "Ports are ignored for Access and SQL Server.\r\n"
    "Specify localhost, IP, or URL for the My SQL or\r\n"
    "Postgre. For SQL Server use localhost\\SQLEXPRESS,\r\n"
    "IP\\SQLEXPRESS, or URL\\SQLEXPRESS where SQLEXPRESS\r\n"
    "is the instance name of the server. The username\r\n"
    "and password are ignored for the Windows login type.\r\n"
    "PostgreSQL's SSLmode encrypts but does not check the\r\n"
    "server; verify-full also checks its certificate against\r\n"
    "the CA file and the server name.";

}  // namespace

CODBC_DatabaseConnection::CODBC_DatabaseConnection(QWidget* parent) : CDialog(377, parent) {
    setWindowTitle("ODBC database connection parameters");
    AddLabel(-1, "Database system", 7, 9, 70, 8);
    AddCombo(kDatabaseSystemId, 80, 7, 120, 100);
    AddLabel(-1, "User name", 7, 25, 70, 8);
    AddEdit(kUserId, 80, 23, 120, 12);
    AddLabel(-1, "Password", 7, 41, 70, 8);
    AddEdit(kPasswordId, 80, 39, 120, 12)->setEchoMode(QLineEdit::Password);
    AddLabel(-1, "Login type", 7, 57, 70, 8);
    AddCombo(kLoginTypeId, 80, 55, 120, 80);
    AddLabel(-1, "Server", 7, 73, 70, 8);
    AddEdit(kServerId, 80, 71, 200, 12);
    AddLabel(-1, "Database", 7, 89, 70, 8);
    AddEdit(kDatabaseId, 80, 87, 200, 12);
    AddButton(kBrowseId, "Browse for mdb, accdb or gdb", 284, 86, 110, 14);
    AddLabel(-1, "ODBC DSN", 7, 105, 70, 8);
    AddEdit(kDsnId, 80, 103, 200, 12);
    AddLabel(-1, "Port", 7, 121, 70, 8);
    AddEdit(kPortId, 80, 119, 50, 12);
    AddLabel(-1, "ODBC driver", 7, 137, 70, 8);
    AddCombo(kDriverId, 80, 135, 200, 80, true);
    AddLabel(-1, "CA file", 7, 153, 70, 8);
    AddEdit(kCaFileId, 80, 151, 200, 12);
    AddCheck(kEnabledId, "Overide default connection with the connection defined in this dialog", 7, 169, 380, 10);
    AddCheck(kUseDsnId, "Use ODBC data set name  (DSN) stored in registry instead of direct connect", 7, 182, 380,
             10);
    AddCheck(kFullStringId, "ODBC DSN is full/complete DSN connection string", 7, 195, 380, 10);
    // The notes run over several lines under their caption: a read-only text
    // box, not a one-line edit. Its lines wrap at the box's width, so it never
    // needs to scroll sideways.
    AddLabel(-1, "Default settings information", 7, 209, 200, 8);
    QPlainTextEdit* notes = AddTextBox(kInformationId, 7, 219, 387, 66, true);
    notes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AddButton(1, "OK", 290, 290, 50, 14, true);
    AddButton(2, "Cancel", 344, 290, 50, 14);
    OnClicked(kBrowseId, [this] { OnBrowse(); });
}

bool CODBC_DatabaseConnection::OnInitDialog() {
    SetItemText(kInformationId, kInformation);
    switch (Mode) {
    case 0: setWindowTitle("Export dll ODBC database connection parameters"); break;
    case 1: setWindowTitle("Dynamic database export dll ODBC database connection parameters"); break;
    case 2: setWindowTitle("Standard data import dll ODBC database connection parameters"); break;
    default: break;
    }
    std::vector<std::string> systems = kSystems;
    if (Geodatabase)
        systems.insert(systems.end(), kGeodatabaseSystems.begin(), kGeodatabaseSystems.end());
    else
        SetItemText(kBrowseId, "Browse for mdb or accdb");
    SetListItems(kDatabaseSystemId, systems);
    SetListItems(kLoginTypeId, kLoginTypes);
    SetListItems(kDriverId, kDrivers);
    m_systemIndex = DatabaseSystemListIndex(Settings.DatabaseSystem, Geodatabase);
    m_loginType = Settings.LoginType;
    m_enabled = Settings.Enabled;
    m_useDsn = Settings.UseDsn;
    m_fullString = Settings.FullString;
    m_port = Settings.Port;
    UpdateData(false);
    return true;
}

void CODBC_DatabaseConnection::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(kDatabaseSystemId, m_systemIndex);
    dx.Text(kUserId, Settings.User);
    dx.Text(kPasswordId, Settings.Password);
    dx.ComboIndex(kLoginTypeId, m_loginType);
    dx.Text(kServerId, Settings.Server);
    dx.Text(kDatabaseId, Settings.Database);
    dx.Text(kDsnId, Settings.Dsn);
    dx.UInt(kPortId, m_port);
    dx.Text(kDriverId, Settings.Driver);
    dx.Text(kCaFileId, Settings.ReservedTexts[OdbcConnectionSettings::kCaFileText]);
    dx.Check(kEnabledId, m_enabled);
    dx.Check(kUseDsnId, m_useDsn);
    dx.Check(kFullStringId, m_fullString);
}

void CODBC_DatabaseConnection::OnBrowse() {
    if (!UpdateData(true)) return;
    std::string chosen;
    if (m_systemIndex == 6) {
        // A geodatabase is a folder: only file-system folders, typed names allowed.
        FileDialogProvider* provider = GetFileDialogProvider();
        std::string folder;
        if (provider && provider->ChooseFolder("ESRI GDB Directory Browse", Settings.Database, nullptr,
                                               BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE,
                                               &folder) == kFolderChosen)
            chosen = folder;
    } else
        chosen = PromptForFileName(Settings.Database, "Mdb, or accdb pathname",
                                   "Dbs(*.mdb;*.accdb)\0*.mdb;*.accdb\0\0", 1, nullptr, 1);
    if (chosen.empty()) return;
    Settings.Database = chosen;
    UpdateData(false);
}

void CODBC_DatabaseConnection::OnOK() {
    if (!UpdateData(true)) return;
    Settings.DatabaseSystem = DatabaseSystemFromListIndex(m_systemIndex);
    Settings.LoginType = m_loginType;
    Settings.Enabled = m_enabled;
    Settings.UseDsn = m_useDsn;
    Settings.FullString = m_fullString;
    Settings.Port = m_port;
    EndDialog(static_cast<int>(IDOK));
}

int CODBC_DatabaseConnectionCommand::DoModal() {
    CODBC_DatabaseConnection dialog;
    dialog.Mode = mode;
    dialog.Geodatabase = geodatabase;
    dialog.Settings = settings;
    const int result = dialog.DoModal();
    if (result == static_cast<int>(IDOK)) settings = dialog.Settings;
    return result;
}

void InstallDatabaseConnectionDialog(bool on) {
    if (on)
        DatabaseDialogs().CODBC_DatabaseConnection = [] { return std::make_unique<CODBC_DatabaseConnectionCommand>(); };
    else
        DatabaseDialogs().CODBC_DatabaseConnection = nullptr;
}
