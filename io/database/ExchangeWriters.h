#pragma once
// The exchange rows written once per document at its first stratum: the
// Meta row, the custom-field definition tables with the custom columns they
// add to the data tables, and the tree column map. Each goes to the Meta CSV
// file and, with a database target, into the database.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "io/database/ExchangeDatabase.h"
#include "io/database/ExchangeSchema.h"

class CQuorvelDoc;

// Where one document's rows go, and the run's options.
struct ExchangeOutput {
    std::FILE* meta = nullptr;             // the Meta CSV file
    ExchangeDatabase* database = nullptr;  // null: CSV only
    bool pknFormat = true;                 // typed custom columns
    std::string error;                     // the cause of the first failure
};

// One custom field definition as the exchange tables write it, whatever level
// it belongs to (a copy of the document's parallel arrays at one index).
struct ExchangeFieldDefinition {
    int defined = 0;
    std::string label;
    int type = 0;
    std::string comboData;  // items separated by TABs
    std::string stringDefault;
    double doubleDefault = 0.0;
    int byteDefault = 0;
    double minimum = 0.0, maximum = 0.0;
    int precision = 0;
    int charLength = 0;
    unsigned infoFlags = 0;
    unsigned columnWidth = 0;
    int comboIndex = 0;
};
// The definitions of a level (0 tract 75, 1 plot 50, 2 tree 22, 3 stratum 50).
std::vector<ExchangeFieldDefinition> CustomFieldDefinitions(const CQuorvelDoc& doc, int level);

// Writes "line" and a CR LF to the Meta CSV file.
void WriteMetaLine(ExchangeOutput& out, const std::string& line);

// Creates the tables every document's database starts with, in order:
// Meta, Reports (SQLite), the four custom-field tables, Species, Groups, the
// self-description tables (SQLite with the extended meta data), Groups_A to
// C, Grouping_Names, Tree_Cats and Volumes. The four data tables follow
// their custom-field blocks.
bool CreateFixedExchangeTables(ExchangeOutput& out, bool sqlite, bool extendedMeta);

// The Meta header and row, and the line that ends the first block.
bool WriteMetaRow(ExchangeOutput& out, int fileNo, const std::string& documentPath, const CQuorvelDoc& doc);

// The four custom-field blocks; while a level's custom-data switch is on its
// defined fields become custom columns of its data table (Tract, Plots, Trees, Strata, in that order in
// dataTables), and with a database the data table is created after its block.
bool WriteExchangeCustomFieldTables(const CQuorvelDoc& doc, ExchangeOutput& out,
                                    const std::array<ExchangeColumnList*, 4>& dataTables);

// The header lines of the Tract, Plots, Trees and Strata CSV files (in that
// order in files and tables), custom columns included.
bool WriteExchangeCsvHeaders(const std::array<std::FILE*, 4>& files,
                             const std::array<const ExchangeColumnList*, 4>& tables);

// The Reports row of a stratum: its report workbook as a blob. A missing or
// empty workbook stores nothing and is no failure; an unreadable one is.
bool WriteStandardReportRow(ExchangeOutput& out, int fileNo, const std::string& stratumId,
                            const std::string& workbookPath);

// The QVT table and its one row: the document's settings file as a blob.
bool WriteSettingsBlobRow(ExchangeOutput& out, int fileNo, const std::string& blobPath);

// The 21 rows of TreeColMap (database only).
bool WriteTreeColumnMap(const CQuorvelDoc& doc, ExchangeOutput& out);
