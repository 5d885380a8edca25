#include "document/file/StoredPasswords.h"

#include <cctype>

#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "platform/Archive.h"
#include "platform/Secrets.h"
#include "platform/SettingsStore.h"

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

}  // namespace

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
