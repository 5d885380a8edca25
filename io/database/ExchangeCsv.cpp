#include "io/database/ExchangeCsv.h"

#include <cstring>

std::string CsvField(const std::string& text) {
    const bool needsQuotes = text.find_first_of(",\"\r\n") != std::string::npos ||
                             (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                                                text.back() == '\t'));
    if (!needsQuotes) return text;
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += CsvField(fields[i]);
    }
    return line;
}

bool CsvReader::Next(std::vector<std::string>& fields) {
    fields.clear();
    std::string field;
    bool inQuotes = false, any = false, quoted = false;
    for (;;) {
        const int c = std::fgetc(file_);
        if (c == EOF) {
            if (!any) return false;
            if (inQuotes) malformed_ = true;
            fields.push_back(field);
            ++record_;
            return true;
        }
        any = true;
        if (inQuotes) {
            if (c == '"') {
                const int next = std::fgetc(file_);
                if (next == '"') {
                    field += '"';
                } else {
                    inQuotes = false;
                    if (next != EOF) std::ungetc(next, file_);
                }
            } else {
                field += static_cast<char>(c);
            }
            continue;
        }
        if (c == '"' && field.empty() && !quoted) {
            inQuotes = quoted = true;
        } else if (c == ',') {
            fields.push_back(field);
            field.clear();
            quoted = false;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r') {
                const int next = std::fgetc(file_);
                if (next != '\n' && next != EOF) std::ungetc(next, file_);
            }
            fields.push_back(field);
            ++record_;
            return true;
        } else {
            field += static_cast<char>(c);
        }
    }
}

std::vector<std::string> ParseCsvLine(const std::string& line) {
    std::vector<std::string> fields;
    std::FILE* f = fmemopen(const_cast<char*>(line.data()), line.size(), "r");
    if (!f) return fields;
    CsvReader reader(f);
    if (!line.empty()) reader.Next(fields);
    std::fclose(f);
    return fields;
}
