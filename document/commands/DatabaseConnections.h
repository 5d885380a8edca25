#pragma once
// The document's three database connections: how a stored record becomes a
// connection string, and the edit command shared by the three menu items.
// The private file that keeps a connection's password out of the document
// file is document/file/StoredPasswords.h.
#include <string>

#include "document/file/StoredPasswords.h"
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
