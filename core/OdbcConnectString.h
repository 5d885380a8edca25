#pragma once
// The one builder of the program's ODBC connection strings, the partner
// management system's SQL Server string, and the small list helpers that pick
// an entry out of a connection string. Nothing here opens a connection or
// shows a message.
#include <string>
#include <vector>

#include "platform/ConnectionStringText.h"

// Database type codes of BuildOdbcConnectString.
enum OdbcDatabaseType : int {
    kOdbcAccessMdb = 0,     // also 12, 13 and every unlisted code
    kOdbcSqlServer = 1,
    kOdbcMySql = 2,
    kOdbcAccess = 3,        // .mdb and .accdb
    kOdbcPostgreSql = 4,
    kOdbcExcel = 10,
    kOdbcFullString = 11,   // the database text is the whole string
};

// A value as a connection string may carry it: unchanged when it holds none
// of ';', '{', '}' and no blank at either end, otherwise between braces with
// every '}' doubled, so a password or path cannot add or end a keyword.
std::string OdbcValue(const std::string& value);

// The connection string of a driver family (see OdbcDatabaseType); empty
// driver, server and port texts take the family's defaults. trusted >= 1
// gives SQL Server's Windows login. For PostgreSQL ssl 1 asks for SSL
// ("SSLmode=require", which does not check who answers), ssl 2 for a
// verified server ("SSLmode=verify-full": the certificate must come from the
// authority in caFile, or when caFile is empty from one of the system's, whose
// bundle SystemCertificateBundle names, and name the server). Values are
// brace-quoted where they need it.
// The system's bundle of trusted authorities, the first of the files the
// distributions keep it in that is there; empty when none is. (libpq on its
// own reads ~/.postgresql/root.crt, not the system's.)
std::string SystemCertificateBundle();

std::string BuildOdbcConnectString(int type, std::string database, std::string driver, std::string user,
                                   std::string password, std::string port, std::string server, int trusted,
                                   int ssl, const std::string& caFile = {});

// MaskConnectionPasswords and kMaskedPassword come with the connection
// string's password reader.
// The text a person edited from MaskConnectionPasswords(original): each
// password value still masked gets the original's value back (the n-th
// masked one the n-th of the original); a value typed anew stays.
std::string UnmaskConnectionPasswords(const std::string& edited, const std::string& original);

// The SQL Server string of the partner management system's database
// settings (settings section "Database" of the profile "BrisvikManagmentSystem"):
// the five keywords with empty values when the section is missing.
std::string BuildKxrDatabaseConnectString();
// The settings profile and section read by BuildKxrDatabaseConnectString.
inline constexpr const char* kKxrSettingsProfile = "BrisvikManagmentSystem";
inline constexpr const char* kKxrSettingsSection = "Database";

// Empties list and appends the ';'-separated fields of text, each trimmed;
// empty fields count. An empty text gives no entry. Returns 1.
int SplitAtSemicolons(const std::string& text, std::vector<std::string>& list);
// The first entry (trimmed, in its own case) that begins with the trimmed
// prefix, ignoring case; empty when none does.
std::string FindListEntryWithPrefix(const std::vector<std::string>& list, const std::string& prefix);
