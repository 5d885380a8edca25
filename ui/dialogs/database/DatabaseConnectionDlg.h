#pragma once
// "ODBC database connection parameters" (template 377): edits one of the
// document's three database connections. The mode decides the caption; the
// geodatabase flag adds the three ESRI kinds to the database-system list.
// The password edit never shows its text.
#include "core/gui/DialogBase.h"
#include "document/commands/dialogs/DatabaseDialogs.h"

class CODBC_DatabaseConnection : public CDialog {
public:
    static constexpr int kDatabaseSystemId = 1979;
    static constexpr int kUserId = 1929;
    static constexpr int kPasswordId = 1078;
    static constexpr int kLoginTypeId = 1987;
    static constexpr int kServerId = 1982;
    static constexpr int kDatabaseId = 1981;
    static constexpr int kBrowseId = 1870;
    static constexpr int kDsnId = 1984;
    static constexpr int kPortId = 1980;
    static constexpr int kDriverId = 1965;
    static constexpr int kEnabledId = 1957;
    static constexpr int kUseDsnId = 1972;
    static constexpr int kFullStringId = 1973;
    static constexpr int kInformationId = 1978;
    static constexpr int kCaFileId = 1988;  // the CA file of PostgreSQL's verify-full

    explicit CODBC_DatabaseConnection(QWidget* parent = nullptr);

    int Mode = -1;
    int Geodatabase = 0;
    ReportOdbcConnectionSettings Settings;

    void DoDataExchange(CDataExchange& dx) override;
    // The browse button: a folder for "ESRI GDB", else an Access file.
    void OnBrowse();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    int m_systemIndex = 0;
    int m_loginType = 0;
    int m_enabled = 0, m_useDsn = 0, m_fullString = 0;
    unsigned m_port = 0;
};

// The dialog behind the document's interface, for the factory registry.
class CODBC_DatabaseConnectionCommand : public IODBC_DatabaseConnection {
public:
    int DoModal() override;
};

// Installs (on) or removes the dialog's factory.
void InstallDatabaseConnectionDialog(bool on);
