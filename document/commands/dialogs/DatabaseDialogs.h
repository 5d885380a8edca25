#pragma once
// The dialogs of the document's commands on databases: one connection record.
// Each is a plain interface (see CommandDialog.h); the widget side installs its
// factory in DatabaseDialogs().
#include <functional>
#include <memory>

#include "document/commands/dialogs/CommandDialog.h"
#include "document/model/DocumentSettingsRecords.h"

// "ODBC database connection parameters" (template 377): one connection
// record, edited whole; on OK the dialog's record is the new one.
class IODBC_DatabaseConnection : public CommandDialog {
public:
    int mode = -1;        // 0 export module, 1 report database, 2 import
    int geodatabase = 0;  // 1: the ESRI kinds join the database-system list
    ReportOdbcConnectionSettings settings;  // the extra texts only for the report database
};

// The factories of these dialogs (empty: not available).
struct DatabaseDialogFactories {
    std::function<std::unique_ptr<IODBC_DatabaseConnection>()> CODBC_DatabaseConnection;
};
DatabaseDialogFactories& DatabaseDialogs();
