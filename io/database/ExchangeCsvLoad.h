#pragma once
// Reads one exchange CSV file back into its table: the header must name the
// table's columns, every record must have as many fields, and each field is
// bound with the column's type (an empty number is NULL). One prepared
// insert serves the whole file.
#include <string>

#include "io/database/ExchangeDatabase.h"
#include "io/database/ExchangeSchema.h"

// True when every record was stored; otherwise false with *error saying
// which file, which record and why.
bool LoadExchangeCsvIntoTable(const ExchangeColumnList& columns, const std::string& csvPath,
                              ExchangeDatabase& database, std::string* error);

// The value a CSV field gives a column of the type ("INT", "FLOAT", "TEXT", ...).
SqlValue ExchangeFieldValue(const std::string& field, const std::string& type);
