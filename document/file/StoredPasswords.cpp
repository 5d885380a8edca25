#include "document/file/StoredPasswords.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "core/OdbcConnectString.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "platform/ConnectionStringText.h"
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
// user, or with weaker SSL, cannot have it sent there unasked:
// "QVBIND2 <identity> <login type> <hex of the CA file>", a line feed, then
// the password. Files of the first binding ("QVBIND1 <identity>") name no
// login type or CA file.
constexpr const char* kBindingTag = "QVBIND2 ";
constexpr const char* kFirstBindingTag = "QVBIND1 ";

std::string Hex(const std::string& text) {
    static const char* const kHex = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : text) {
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    return hex;
}

std::string ConnectionIdentity(const OdbcConnectionSettings& r) {
    std::string id;
    for (const std::string& field : {std::to_string(r.DatabaseSystem), std::to_string(r.FullString),
                                     std::to_string(r.UseDsn), r.Driver, r.Server, std::to_string(r.Port),
                                     r.Database, r.User, r.Dsn})
        id += Hex(field) + '.';
    return id;
}

const std::string& CaFileOf(const OdbcConnectionSettings& r) {
    return r.ReservedTexts[OdbcConnectionSettings::kCaFileText];
}

// What a private file says of the connection its password was kept for.
struct Binding {
    int version = 0;  // 0 none (a bare password), 1 the first binding, 2 with the SSL settings
    std::string identity;
    int loginType = 0;
    std::string caFileHex;
    std::string password;
};

Binding ReadBinding(const std::string& bytes) {
    Binding b;
    const std::size_t lf = bytes.find('\n');
    const std::size_t tagSize = std::string(kBindingTag).size();
    if (lf == std::string::npos || bytes.size() < tagSize) {
        b.password = bytes;
        return b;
    }
    const std::string line = bytes.substr(tagSize, lf - tagSize);
    if (bytes.rfind(kFirstBindingTag, 0) == 0) {
        b.version = 1;
        b.identity = line;
    } else if (bytes.rfind(kBindingTag, 0) == 0) {
        const std::size_t first = line.find(' ');
        const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        // A damaged binding binds to nothing: the password is asked about.
        if (second == std::string::npos) {
            b.password = bytes.substr(lf + 1);
            return b;
        }
        b.version = 2;
        b.identity = line.substr(0, first);
        b.loginType = std::atoi(line.substr(first + 1, second - first - 1).c_str());
        b.caFileHex = line.substr(second + 1);
    } else {
        b.password = bytes;
        return b;
    }
    b.password = bytes.substr(lf + 1);
    return b;
}

// True when the record's connection asks less of its server than the one the
// password was kept with: a lower SSL level, or another authority vouching
// for the server. A file of the first binding does not say what the password
// was kept with, so only a verified server passes without a question.
bool SslWeakerThanBound(const OdbcConnectionSettings& r, const Binding& b) {
    const int level = SslLevelOf(r);
    if (b.version == 1) return HasSslLevels(r) && level < 2;
    OdbcConnectionSettings bound = r;
    bound.LoginType = b.loginType;
    const int boundLevel = SslLevelOf(bound);
    return level < boundLevel || (level == 2 && boundLevel == 2 && Hex(CaFileOf(r)) != b.caFileHex);
}

std::string DescribeSsl(const OdbcConnectionSettings& r) {
    switch (SslLevelOf(r)) {
    case 2:
        if (!CaFileOf(r).empty()) return "SSL with the server verified by \"" + CaFileOf(r) + "\"";
        return SystemCertificateBundle().empty()
                   ? "SSL with the server verified by the authorities in ~/.postgresql/root.crt"
                   : "SSL with the server verified by the system's authorities (\"" + SystemCertificateBundle() + "\")";
    case 1: return "SSL without checking the server";
    default: return "no SSL: the password travels in clear";
    }
}

// The connection as a person reads it in the question.
std::string DescribeConnection(const OdbcConnectionSettings& r) {
    std::string text = "server \"" + r.Server + "\"";
    if (r.Port != 0) text += ", port " + std::to_string(r.Port);
    text += ", database \"" + r.Database + "\", user \"" + r.User + "\", driver \"" + r.Driver + "\"";
    if (r.FullString == 1 || r.UseDsn == 1) text += ", data source \"" + r.Dsn + "\"";
    if (HasSslLevels(r)) text += ", " + DescribeSsl(r);
    return text;
}

// Only a person's Yes sends the password where it was not kept for.
bool UserAllows(const std::string& why, const OdbcConnectionSettings& r) {
    const std::string question = why + "\n" + DescribeConnection(r) + "\n\nUse the stored password with this connection?";
    return QuietMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO) == static_cast<int>(IDYES);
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
    const std::string bytes = kBindingTag + ConnectionIdentity(record) + ' ' + std::to_string(record.LoginType) + ' ' +
                              Hex(CaFileOf(record)) + "\n" + record.Password;
    if (!WritePrivateFile(SecretFilePath(name), bytes).Ok())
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
        const Binding binding = ReadBinding(bytes);
        bool allowed = true;
        if (binding.version == 0 || binding.identity != ConnectionIdentity(record))
            allowed = UserAllows("The document asks for a stored database password with a connection it was not kept for:",
                                 record);
        else if (SslWeakerThanBound(record, binding))
            allowed = UserAllows(binding.version == 1
                                     ? "The document asks for a stored database password with a connection that does not "
                                       "verify its server:"
                                     : "The document asks for a stored database password with weaker SSL than it was "
                                       "kept with:",
                                 record);
        if (!allowed) {
            record.PasswordReference.clear();
            return;
        }
        record.Password = binding.password;
    } else {
        record.PasswordReference.clear();
        record.Password = stored;
    }
}

namespace {

// The digests of the complete connection strings this user trusts, one a line.
constexpr std::size_t kMaxTrustedStrings = 1000;

std::string TrustedStringsPath() { return CSettingsStore(SettingsScope::User).CompanionFilePath("odbc-trusted"); }

std::vector<std::string> TrustedStrings() {
    std::vector<std::string> digests;
    const std::string bytes = ReadPrivateFile(TrustedStringsPath());
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        if (end > start) digests.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return digests;
}

bool HoldsFullString(const OdbcConnectionSettings& r) { return r.FullString == 1 && !r.Dsn.empty(); }

void NoteTrusted(const std::string& text) {
    const std::string digest = Sha256Hex(text);
    std::vector<std::string> digests = TrustedStrings();
    if (std::find(digests.begin(), digests.end(), digest) != digests.end()) return;
    digests.push_back(digest);
    if (digests.size() > kMaxTrustedStrings) digests.erase(digests.begin());
    std::string bytes;
    for (const std::string& d : digests) bytes += d + "\n";
    WritePrivateFile(TrustedStringsPath(), bytes);
}

}  // namespace

void TrustConnectionString(const std::string& text) {
    if (!text.empty()) NoteTrusted(text);
}

bool IsTrustedConnectionString(const std::string& text) {
    const std::vector<std::string> digests = TrustedStrings();
    return std::find(digests.begin(), digests.end(), Sha256Hex(text)) != digests.end();
}

void RestoreFullConnectionString(const OdbcConnectionSettings& record) {
    if (!HoldsFullString(record) || IsTrustedConnectionString(record.Dsn)) return;
    const std::string question = "The document connects to its database with a connection string of its own:\n" +
                                 MaskConnectionPasswords(record.Dsn) + "\n\nConnect with it?";
    if (QuietMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO) == static_cast<int>(IDYES))
        NoteTrusted(record.Dsn);
}
