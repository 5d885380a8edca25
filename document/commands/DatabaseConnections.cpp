#include "document/commands/DatabaseConnections.h"

#include "core/OdbcConnectString.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "document/commands/DocumentDialogs.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"
#include "platform/Secrets.h"
#include "platform/SettingsStore.h"

#include <cctype>
#include <memory>

namespace {

constexpr const char* kReferencePrefix = "qvsecret:";

// Only letters, digits and '-' name a secret file, so a reference read from a
// document cannot point outside the settings folder.
bool IsSafeSecretName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
    return true;
}

std::string SecretFilePath(const std::string& name) {
    return CSettingsStore(SettingsScope::User).CompanionFilePath("odbc-" + name);
}

// A private file holds its password with the connection it was given for,
// so that a document naming the reference with another server, database or
// user cannot have it sent there unasked: "QVBIND1 <hex of the identity>",
// a line feed, then the password.
constexpr const char* kBindingTag = "QVBIND1 ";

std::string ConnectionIdentity(const OdbcConnectionSettings& r) {
    std::string id;
    for (const std::string& field : {std::to_string(r.DatabaseSystem), std::to_string(r.FullString),
                                     std::to_string(r.UseDsn), r.Driver, r.Server, std::to_string(r.Port),
                                     r.Database, r.User, r.Dsn}) {
        static const char* const kHex = "0123456789abcdef";
        for (unsigned char c : field) {
            id += kHex[c >> 4];
            id += kHex[c & 15];
        }
        id += '.';
    }
    return id;
}

// The connection as a person reads it in the question.
std::string DescribeConnection(const OdbcConnectionSettings& r) {
    std::string text = "server \"" + r.Server + "\"";
    if (r.Port != 0) text += ", port " + std::to_string(r.Port);
    text += ", database \"" + r.Database + "\", user \"" + r.User + "\", driver \"" + r.Driver + "\"";
    if (r.FullString == 1 || r.UseDsn == 1) text += ", data source \"" + r.Dsn + "\"";
    return text;
}

int EditConnection(CQuorvelDoc& doc, OdbcConnectionSettings& record, std::array<std::string, 4>* moreTexts,
                   int mode, int geodatabase) {
    auto& factory = DialogFactories().CODBC_DatabaseConnection;
    if (!factory) return 0;
    std::unique_ptr<IODBC_DatabaseConnection> dialog = factory();
    dialog->mode = mode;
    dialog->geodatabase = geodatabase;
    static_cast<OdbcConnectionSettings&>(dialog->settings) = record;
    if (moreTexts) dialog->settings.MoreReservedTexts = *moreTexts;
    if (dialog->DoModal() != static_cast<int>(IDOK)) return 0;
    record = dialog->settings;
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
        if (record.FullString == 1) return record.Dsn;
        if (record.UseDsn == 1) return "DSN=" + OdbcValue(record.Dsn);
    }
    if (system == 5) return BuildKxrDatabaseConnectString();
    int type = kOdbcAccessMdb, trusted = 0, ssl = 0;
    switch (system) {
    case 1: type = kOdbcAccess; break;
    case 2: type = kOdbcSqlServer; trusted = record.LoginType == 2 ? 1 : 0; break;
    case 3: type = kOdbcMySql; break;
    case 4: type = kOdbcPostgreSql; ssl = record.LoginType == 4 ? 2 : record.LoginType == 3 ? 1 : 0; break;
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

bool IsPasswordReference(const std::string& stored) {
    return stored.rfind(kReferencePrefix, 0) == 0 && IsSafeSecretName(stored.substr(std::string(kReferencePrefix).size()));
}

std::string StoredPasswordText(OdbcConnectionSettings& record) {
    if (record.Password.empty()) return {};
    if (!IsPasswordReference(record.PasswordReference)) {
        std::string name = NewUuidString();
        if (!name.empty() && name.front() == '{') name = name.substr(1, name.size() - 2);
        record.PasswordReference = kReferencePrefix + name;
    }
    const std::string name = record.PasswordReference.substr(std::string(kReferencePrefix).size());
    const std::string bytes = kBindingTag + ConnectionIdentity(record) + "\n" + record.Password;
    if (!WritePrivateFile(SecretFilePath(name), bytes))
        throw CArchiveException(CArchiveException::genericException,
                                "the database password could not be kept in its private file");
    return record.PasswordReference;
}

void RestorePasswordText(OdbcConnectionSettings& record, const std::string& stored) {
    if (IsPasswordReference(stored)) {
        record.PasswordReference = stored;
        record.Password.clear();
        const std::string bytes = ReadPrivateFile(SecretFilePath(stored.substr(std::string(kReferencePrefix).size())));
        if (bytes.empty()) return;
        const std::size_t lf = bytes.find('\n');
        const bool bound = bytes.rfind(kBindingTag, 0) == 0 && lf != std::string::npos;
        const std::string password = bound ? bytes.substr(lf + 1) : bytes;
        const std::string identity = bound ? bytes.substr(std::string(kBindingTag).size(), lf - std::string(kBindingTag).size()) : std::string();
        if (identity != ConnectionIdentity(record)) {
            // Another connection names this password: only a person's Yes sends it there.
            const std::string question =
                "The document asks for a stored database password with a connection it was not kept for:\n" +
                DescribeConnection(record) + "\n\nUse the stored password with this connection?";
            if (QuietMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO) != static_cast<int>(IDYES)) {
                record.PasswordReference.clear();
                return;
            }
        }
        record.Password = password;
    } else {
        record.PasswordReference.clear();
        record.Password = stored;
    }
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
