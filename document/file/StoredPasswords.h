#pragma once
// The private file that keeps a database connection's password out of the
// document file, bound to the connection it was kept for.
#include <string>

#include "document/model/DocumentSettingsRecords.h"

// What the document file stores for the password: empty for no password,
// else a reference to a private (0600) file that now holds it. Throws
// CArchiveException when the file cannot be written, so that the save fails
// rather than dropping the password.
std::string StoredPasswordText(OdbcConnectionSettings& record);
// Takes the stored text back, once the record's other fields are read: a
// reference is resolved from its private file (empty when the file is gone).
// The file names the connection its password was kept for (system, driver,
// server, port, database, user, data source, login type and CA file); when
// the record names another, or asks for weaker SSL than the password was
// kept with, the user is asked (default No, and No when nobody can answer)
// and a No leaves the password empty. A file of the first binding, which
// names no login type, is asked about for any PostgreSQL connection that
// does not verify its server. A password stored in the clear by an older file
// is taken as it is and moves to a private file at the next save.
void RestorePasswordText(OdbcConnectionSettings& record, const std::string& stored);
// True when a stored password text is a reference.
bool IsPasswordReference(const std::string& stored);

// A complete connection string (FullString 1) connects exactly as its text
// says, driver and all. Only the strings this user typed into the connection
// dialog or accepted are used; they are noted, by digest, in a private file
// beside the settings. A document that brings another asks the user when it
// is read (default No, and No when nobody can answer); a Yes notes it.
void RestoreFullConnectionString(const OdbcConnectionSettings& record);
// Notes the text as a complete connection string of this user's.
void TrustConnectionString(const std::string& text);
// True when the text is one this user typed or accepted.
bool IsTrustedConnectionString(const std::string& text);
