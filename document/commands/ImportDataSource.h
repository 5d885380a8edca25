#pragma once
// "Import data source selector" (template 6002): where a standard import
// takes its data from -- a worksheet of standard tree data or one of seven
// kinds of database -- with the connection text or worksheet path, whether
// that text is used as given, the legacy data format and which custom data
// columns come along. The import presets every member and takes them back
// on OK. The widget side installs the factory; without one the import
// cannot ask and stops.
#include <functional>
#include <memory>
#include <string>

#include "document/commands/dialogs/CommandDialog.h"

class CQuorvelDoc;

class IImportDataSource : public CommandDialog {
public:
    int sourceIndex = 0;   // 0 Excel, 1 CSV, 2 external Access, 3 standard Access, 4-8 KXR databases
    int legacyFormat = 0;  // 0/1
    int sourceLocked = 0;  // 1: the source list cannot be changed
    int useAsGiven = 0;    // 1: the text is used without asking for a file or connection
    std::string connectionText;
    CQuorvelDoc* document = nullptr;  // asked for its import connection string
    int customStand = 0, customPlot = 0, customTree = 0, customStratum = 0;  // 0/1 each
};

// The number of sources in the list.
inline constexpr int kImportSourceCount = 9;

// The installed factory (empty: none).
std::function<std::unique_ptr<IImportDataSource>()>& ImportDataSourceFactory();
