#pragma once
// The document's three database connections: how a stored record becomes a
// connection string, the edit command shared by the three menu items, and
// the private file that keeps a connection's password out of the document
// file.
#include <string>

#include "document/model/DocumentSettingsRecords.h"

// The connection string of a record, or an empty text when it is disabled.
// reportDatabase: the record may hold the geodatabase kinds 11 to 13, whose
// database text is not overridden by the DSN flags.
std::string ConnectionStringOf(const OdbcConnectionSettings& record, bool reportDatabase);

// The database-system list index a stored value shows as, and back: with the
// geodatabase kinds listed, 11, 12 and 13 sit at the indices 6, 7 and 8.
int DatabaseSystemListIndex(int storedSystem, int geodatabase);
int DatabaseSystemFromListIndex(int listIndex);

// The message the import getter shows when its connection is disabled.
inline constexpr const char* kImportConnectionMissingMessage =
    "Except for direct .qvr imports, you must specifiy a database connection string. Go to menu item "
    "File->Import Options->Import Data From Standard Import File Formats";

// What the document file stores for the password: empty for no password,
// else a reference to a private (0600) file that now holds it. Throws
// CArchiveException when the file cannot be written, so that the save fails
// rather than dropping the password.
std::string StoredPasswordText(OdbcConnectionSettings& record);
// Takes the stored text back, once the record's other fields are read: a
// reference is resolved from its private file (empty when the file is gone).
// The file names the connection its password was kept for (system, driver,
// server, port, database, user, data source); when the record names another,
// the user is asked (default No, and No when nobody can answer) and a No
// leaves the password empty. A password stored in the clear by an older file
// is taken as it is and moves to a private file at the next save.
void RestorePasswordText(OdbcConnectionSettings& record, const std::string& stored);
// True when a stored password text is a reference.
bool IsPasswordReference(const std::string& stored);
