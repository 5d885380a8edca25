#pragma once
// The exchange schema: the tables in which cruises are handed to programs
// outside, their columns and SQL types in order, and their custom columns.
#include <cstddef>
#include <string>
#include <vector>

#include "io/database/SqlHelpers.h"

// The text in every Meta row that marks a database or CSV set as an exchange file.
inline constexpr const char* kExchangeFormatId = "{B5D2072A-1FBC-4224-839C-870AB83B3555}";

// One table's columns: the standard ones, then the custom columns of the
// document being exported (Tract, Plots, Trees and Strata only).
struct ExchangeColumnList {
    std::string table;
    std::vector<std::string> names;
    std::vector<std::string> types;
    std::size_t standardCount = 0;
    std::size_t customCapacity = 0;  // custom fields of the table's level
    // A table whose SQLite statement is fixed text of its own (Reports marks
    // every column NULL); null for the tables built from their columns.
    const char* fixedSqliteSql = nullptr;

    std::size_t Count() const { return names.size(); }
    bool IsCustom(std::size_t column) const { return column >= standardCount; }
    // Drops the custom columns of an earlier document.
    void ResetCustom();
    void AddCustom(const std::string& name, const std::string& type);
    // The header line: the names as CSV fields (a custom label may hold a comma).
    std::string CsvHeader() const;
    // The whole CREATE TABLE statement for a target: Access and Excel take
    // the Access types; custom column names, which users choose, are quoted.
    std::string CreateTableSql(SqlDialect dialect) const;
};

enum class ExchangeTable {
    Meta, Qvt, Reports, TractCust, PlotCust, TreeCust, StratumCust, Species, Groups, DataModel, Domain,
    GradeList, ProductList, TreeColMap, GroupsA, GroupsB, GroupsC, GroupingNames, TreeCats, Volumes, Tract,
    Plots, Trees, Strata,
};

// The fixed list of a table (built once, never changed); a copy takes the custom columns.
const ExchangeColumnList& ExchangeColumns(ExchangeTable table);

// "CUST%03d_%s" from the 1-based field number and the label as entered.
std::string CustomColumnName(int fieldNumber, const std::string& label);
// TEXT, or for a numeric field (kind 0) in the custom-type mode FLOAT with
// decimals and INT without; every custom column is TEXT outside that mode.
std::string CustomColumnType(int fieldKind, int decimals, bool pknFormat);
