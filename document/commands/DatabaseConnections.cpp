#include "document/commands/DatabaseConnections.h"

#include "core/OdbcConnectString.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "document/commands/dialogs/DatabaseDialogs.h"
#include "document/file/StoredPasswords.h"
#include "document/model/QuorvelDoc.h"

#include <memory>

namespace {

int EditConnection(CQuorvelDoc& doc, OdbcConnectionSettings& record, std::array<std::string, 4>* moreTexts,
                   int mode, int geodatabase) {
    auto& factory = DatabaseDialogs().CODBC_DatabaseConnection;
    if (!factory) return 0;
    std::unique_ptr<IODBC_DatabaseConnection> dialog = factory();
    dialog->mode = mode;
    dialog->geodatabase = geodatabase;
    static_cast<OdbcConnectionSettings&>(dialog->settings) = record;
    if (moreTexts) dialog->settings.MoreReservedTexts = *moreTexts;
    if (dialog->DoModal() != static_cast<int>(IDOK)) return 0;
    record = dialog->settings;
    // The user has seen the connection string and kept it.
    if (record.FullString == 1) TrustConnectionString(record.Dsn);
    if (moreTexts) *moreTexts = dialog->settings.MoreReservedTexts;
    doc.SetModifiedFlag();
    return 1;
}

}  // namespace

std::string ConnectionStringOf(const OdbcConnectionSettings& record, bool reportDatabase) {
    if (record.Enabled == 0) return {};
    const int system = record.DatabaseSystem;
    const bool geodatabase = reportDatabase && system >= 11 && system <= 13;
    if (!geodatabase) {
        // A string from someone else's document is used only once this user accepted it.
        if (record.FullString == 1) return IsTrustedConnectionString(record.Dsn) ? record.Dsn : std::string();
        if (record.UseDsn == 1) return "DSN=" + OdbcValue(record.Dsn);
    }
    if (system == 5) return BuildKxrDatabaseConnectString();
    int type = kOdbcAccessMdb, trusted = 0, ssl = 0;
    switch (system) {
    case 1: type = kOdbcAccess; break;
    case 2: type = kOdbcSqlServer; trusted = record.LoginType == 2 ? 1 : 0; break;
    case 3: type = kOdbcMySql; break;
    case 4: type = kOdbcPostgreSql; ssl = SslLevelOf(record); break;
    case 11: case 12: case 13: type = reportDatabase ? system : kOdbcAccessMdb; break;
    default: break;
    }
    const std::string port = record.Port != 0 ? std::to_string(record.Port) : std::string();
    const std::string& caFile = record.ReservedTexts[OdbcConnectionSettings::kCaFileText];
    return BuildOdbcConnectString(type, record.Database, record.Driver, record.User, record.Password, port,
                                  record.Server, trusted, ssl, caFile);
}

int DatabaseSystemListIndex(int storedSystem, int geodatabase) {
    if (geodatabase && storedSystem >= 11 && storedSystem <= 13) return storedSystem - 5;
    return storedSystem;
}

int DatabaseSystemFromListIndex(int listIndex) {
    return listIndex >= 6 && listIndex <= 8 ? listIndex + 5 : listIndex;
}

std::string CQuorvelDoc::GetReportDatabaseConnectString() const {
    return ConnectionStringOf(ReportDbSettings, true);
}

std::string CQuorvelDoc::GetImportConnectString() const {
    if (ImportDbSettings.Enabled == 0) {
        QuietMessageBox(kImportConnectionMissingMessage, MB_OK);
        return {};
    }
    return ConnectionStringOf(ImportDbSettings, false);
}

void CQuorvelDoc::OnDatabaseExportDll() { EditConnection(*this, ExportDbSettings, nullptr, 0, 0); }

void CQuorvelDoc::OnDynamicCustomReportDatabaseUpdate() {
    EditConnection(*this, ReportDbSettings, &ReportDbSettings.MoreReservedTexts, 1, 1);
}

int CQuorvelDoc::EditImportDatabaseConnection() { return EditConnection(*this, ImportDbSettings, nullptr, 2, 0); }
