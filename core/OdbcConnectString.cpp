#include "core/OdbcConnectString.h"

#include "core/PathHelpers.h"
#include "core/StringHelpers.h"
#include "core/StringTokenizer.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kPostgreSqlOptions =
    ";ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;ShowSystemTables=0;Fetch=100;"
    "UnknownSizes=0;MaxVarcharSize=255;MaxLongVarcharSize=8190;Debug=0;CommLog=0;UseDeclareFetch=0;"
    "TextAsLongVarchar=1;UnknownsAsLongVarchar=0;BoolsAsChar=1;Parse=0;ExtraSysTablePrefixes=;LFConversion=1;"
    "UpdatableCursors=1;TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;UseServerSidePrepare=1;LowerCaseIdentifier=0;"
    "XaOpt=1";

std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Braced(const std::string& value) {
    std::string out = "{";
    for (char c : value) {
        out += c;
        if (c == '}') out += '}';
    }
    return out + "}";
}

std::string AccessString(const std::string& driver, const std::string& database, const std::string& user,
                         const std::string& password) {
    return "Driver=" + driver + ";DBQ=" + OdbcValue(database) +
           ";MaxBufferSize=16384;UserCommitSync=Yes;PageTimeout=5;ImplicitCommitSync=Yes;Threads=3;"
           "SafeTransactions=0;FIL=MS Access;UID=" +
           OdbcValue(user) + ";PWD=" + OdbcValue(password);
}

}  // namespace

std::string OdbcValue(const std::string& value) {
    const bool needsBraces = value.find_first_of(";{}") != std::string::npos ||
                             (!value.empty() && (std::isspace(static_cast<unsigned char>(value.front())) ||
                                                 std::isspace(static_cast<unsigned char>(value.back()))));
    return needsBraces ? Braced(value) : value;
}

std::string SystemCertificateBundle() {
    for (const char* path : {"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt",
                             "/etc/ssl/ca-bundle.pem", "/etc/ssl/cert.pem"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

std::string BuildOdbcConnectString(int type, std::string database, std::string driver, std::string user,
                                   std::string password, std::string port, std::string server, int trusted,
                                   int ssl, const std::string& caFile) {
    if (type == kOdbcFullString) return database;
    auto orDefault = [](const std::string& given, const char* fallback) {
        return given.empty() ? std::string(fallback) : given;
    };
    // Driver names carry parentheses and commas but never ';' or braces, so
    // they are written as they are.
    switch (type) {
    case kOdbcSqlServer: {
        std::string s = "Driver=" + orDefault(driver, "SQL Server") + ";Description=Default MS SQL;Server=" +
                        OdbcValue(orDefault(server, "localhost\\SQLEXPRESS"));
        if (trusted >= 1)
            s += ";Trusted_Connection=Yes";
        else
            s += ";UID=" + OdbcValue(user) + ";PWD=" + Braced(password);
        return s + ";Database=" + OdbcValue(database);
    }
    case kOdbcMySql:
    case kOdbcPostgreSql: {
        const bool mysql = type == kOdbcMySql;
        std::string s = "Driver=" + orDefault(driver, mysql ? "MySQL ODBC 5.3 ANSI Driver" : "PostgreSQL ANSI") +
                        ";DESCRIPTION=" + (mysql ? "Default MySQL" : "Default PostgreSQL") +
                        ";SERVER=" + OdbcValue(orDefault(server, "localhost")) + ";UID=" + OdbcValue(user) +
                        ";PWD=" + OdbcValue(password) + ";DATABASE=" + OdbcValue(database) +
                        ";PORT=" + OdbcValue(orDefault(port, mysql ? "3306" : "5432"));
        if (!mysql) {
            if (ssl == 2) {
                s += ";SSLmode=verify-full";
                // psqlODBC hands pqopt to libpq; the CA file names whom to trust.
                const std::string authorities = caFile.empty() ? SystemCertificateBundle() : caFile;
                if (!authorities.empty()) s += ";pqopt=" + Braced("sslrootcert=" + authorities);
            } else {
                s += ssl != 0 ? ";SSLmode=require" : ";SSLmode=disable";
            }
            s += kPostgreSqlOptions;
        }
        return s;
    }
    case kOdbcAccess:
        return AccessString(orDefault(driver, "Microsoft Access Driver (*.mdb, *.accdb)"), database, user, password);
    case kOdbcExcel:
        return "Driver=" + orDefault(driver, "Microsoft Excel Driver (*.xls, *.xlsx, *.xlsm, *.xlsb)") +
               ";DBQ=" + OdbcValue(database) + ";ReadOnly=0;DefaultDir=" + OdbcValue(GetFolderPart(database)) +
               ";MaxBufferSize=4096;PageTimeout=5;FIL=excel 12.0;UID=" + OdbcValue(user) +
               ";PWD=" + OdbcValue(password);
    default:
        return AccessString(orDefault(driver, "Microsoft Access Driver (*.mdb)"), database, user, password);
    }
}

std::string BuildKxrDatabaseConnectString() {
    const CSettingsStore store(SettingsScope::User, kKxrSettingsProfile);
    if (store.ValueNames(kKxrSettingsSection).empty()) return "Driver=;Server=;Database=;UID=;PWD=";
    auto value = [&](const char* name) {
        std::string text = store.GetString(kKxrSettingsSection, name);
        // The partner keeps each value in a 512-byte buffer: a longer one does not fit.
        if (text.size() >= 512) text.clear();
        return text;
    };
    const std::string server = value("DBLocation");
    const std::string database = value("DBSelected");
    const std::string windowsLogin = value("IsWindowsAuthentication");
    const std::string head = "Driver=SQL Server;Server=" + OdbcValue(server) + ";Database=" + OdbcValue(database);
    // The partner system stores "0" for its Windows (trusted) login.
    if (windowsLogin == "0") return head + ";Trusted_Connection = yes";
    return head + ";UID=" + OdbcValue(value("UserName")) + ";PWD=" + OdbcValue(value("Password"));
}

int SplitAtSemicolons(const std::string& text, std::vector<std::string>& list) {
    list.clear();
    StringTokenizer(text, ';', 0, 1).SplitAll(list);
    return 1;
}

std::string FindListEntryWithPrefix(const std::vector<std::string>& list, const std::string& prefix) {
    const std::string wanted = LowerAscii(TrimWhiteSpace(prefix));
    for (const std::string& entry : list) {
        const std::string trimmed = TrimWhiteSpace(entry);
        if (LowerAscii(trimmed).rfind(wanted, 0) == 0) return trimmed;
    }
    return {};
}

std::string UnmaskConnectionPasswords(const std::string& edited, const std::string& original) {
    std::vector<std::string> originals;
    for (const ConnectionValueSpan& v : ConnectionStringValues(original))
        if (v.password) originals.push_back(original.substr(v.begin, v.end - v.begin));
    std::string out = edited;
    const std::vector<ConnectionValueSpan> spans = ConnectionStringValues(edited);
    std::size_t n = 0;
    std::vector<std::pair<ConnectionValueSpan, std::string>> back;
    for (const ConnectionValueSpan& v : spans) {
        if (!v.password) continue;
        const std::size_t index = n++;
        if (TrimWhiteSpace(edited.substr(v.begin, v.end - v.begin)) == kMaskedPassword && index < originals.size())
            back.emplace_back(v, originals[index]);
    }
    for (auto it = back.rbegin(); it != back.rend(); ++it)
        out.replace(it->first.begin, it->first.end - it->first.begin, it->second);
    return out;
}
