#include "io/database/ExchangeCsvLoad.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/StringHelpers.h"
#include "io/database/ExchangeCsv.h"
#include "platform/NumericLocale.h"

namespace {

bool IsTextType(const std::string& type) { return EqualsNoCase(type, "TEXT") != 0; }

bool Failed(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

SqlValue ExchangeFieldValue(const std::string& field, const std::string& type) {
    if (IsTextType(type)) return SqlValue::Str(field);
    const std::string trimmed = TrimWhiteSpace(field);
    if (trimmed.empty()) return SqlValue{};
    CNumericLocaleScope numbers;
    char* end = nullptr;
    errno = 0;
    if (EqualsNoCase(type, "INT") || EqualsNoCase(type, "INTEGER")) {
        const long long v = std::strtoll(trimmed.c_str(), &end, 10);
        if (end && *end == '\0' && errno == 0) return SqlValue::Int(v);
    }
    const double d = std::strtod(trimmed.c_str(), &end);
    if (end && *end == '\0' && errno == 0) return SqlValue::Double(d);
    // A value that is not a number stays the text it is.
    return SqlValue::Str(field);
}

bool LoadExchangeCsvIntoTable(const ExchangeColumnList& columns, const std::string& csvPath,
                              ExchangeDatabase& database, std::string* error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(csvPath.c_str(), "rb"), &std::fclose);
    if (!file) return Failed(error, "The file " + csvPath + " could not be opened for reading.");
    for (std::size_t k = columns.standardCount; k < columns.Count(); ++k) {
        std::string name = columns.names[k];
        if (ParseCustomColumnId(name, static_cast<int>(columns.customCapacity)) < 1000)
            return Failed(error, "The column " + columns.names[k] + " of " + columns.table + " is not a custom column.");
    }
    CsvReader reader(file.get());
    std::vector<std::string> fields;
    if (!reader.Next(fields))
        return Failed(error, "The file " + csvPath + (reader.Overlong() ? ": " + reader.OverlongText() + "." : " has no header line."));
    if (fields.size() != columns.Count() || columns.Count() == 0)
        return Failed(error, "The header of " + csvPath + " has " + std::to_string(fields.size()) + " fields where " +
                                 columns.table + " has " + std::to_string(columns.Count()) + " columns.");
    std::vector<SqlValue> row;
    while (reader.Next(fields) || reader.Overlong()) {
        if (reader.Overlong()) return Failed(error, "The file " + csvPath + ": " + reader.OverlongText() + ".");
        if (reader.Malformed()) return Failed(error, "The file " + csvPath + " ends inside a quoted field.");
        if (fields.size() == 1 && fields[0].empty()) continue;  // an empty line
        if (fields.size() != columns.Count())
            return Failed(error, "Record " + std::to_string(reader.RecordNumber()) + " of " + csvPath + " has " +
                                     std::to_string(fields.size()) + " fields where " + columns.table + " has " +
                                     std::to_string(columns.Count()) + " columns.");
        row.clear();
        for (std::size_t k = 0; k < fields.size(); ++k) row.push_back(ExchangeFieldValue(fields[k], columns.types[k]));
        if (!database.Insert(columns, row)) return Failed(error, database.Error());
    }
    return true;
}
