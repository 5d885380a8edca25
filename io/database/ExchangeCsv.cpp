#include "io/database/ExchangeCsv.h"

#include <cstring>
#include <memory>

#include "platform/TextEncoding.h"
#include "platform/UserFile.h"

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

int CsvReader::Get() {
    const int c = std::fgetc(file_);
    if (c == EOF) return EOF;
    if (++bytes_ > kMaxCsvRecordBytes) {
        overlong_ = true;
        return EOF;
    }
    if (raw_) raw_->push_back(static_cast<char>(c));
    if (c == '\n' || (c == '\r' && Peek() != '\n')) ++lines_;
    return c;
}

int CsvReader::Peek() {
    const int c = std::fgetc(file_);
    if (c != EOF) std::ungetc(c, file_);
    return c;
}

bool CsvReader::Next(std::vector<std::string>& fields) {
    fields.clear();
    if (overlong_) return false;
    if (raw_) raw_->clear();
    bytes_ = 0;
    firstLine_ = lines_ + 1;
    std::string field;
    bool inQuotes = false, any = false, quoted = false;
    const auto endField = [&] {
        if (fields.size() == kMaxCsvFields) {
            overlong_ = true;
            return false;
        }
        fields.push_back(field);
        field.clear();
        return true;
    };
    for (;;) {
        const int c = Get();
        if (overlong_) break;
        if (c == EOF) {
            if (!any) return false;
            if (inQuotes) malformed_ = true;
            if (!endField()) break;
            ++record_;
            return true;
        }
        any = true;
        if (inQuotes) {
            if (c == '"') {
                if (Peek() == '"') {
                    Get();
                    field += '"';
                } else {
                    inQuotes = false;
                }
            } else {
                field += static_cast<char>(c);
            }
            continue;
        }
        if (c == '"' && field.empty() && !quoted) {
            inQuotes = quoted = true;
        } else if (c == ',') {
            if (!endField()) break;
            quoted = false;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && Peek() == '\n') Get();
            if (!endField()) break;
            ++record_;
            return true;
        } else {
            field += static_cast<char>(c);
        }
    }
    // Past a bound: the record is refused and the read ends here.
    ++record_;
    fields.clear();
    return false;
}

std::string CsvReader::OverlongText() const {
    return "record " + std::to_string(record_) + " (line " + std::to_string(firstLine_) + ") is longer than " +
           std::to_string(kMaxCsvRecordBytes) + " bytes or has more than " + std::to_string(kMaxCsvFields) + " fields";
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

bool CopyCsvAsUtf8(std::FILE* from, std::FILE* to) {
    if (std::fseek(from, 0, SEEK_SET) != 0) return false;
    bool ok = std::fwrite(kUtf8ByteOrderMark.data(), 1, kUtf8ByteOrderMark.size(), to) == kUtf8ByteOrderMark.size();
    // Windows-1252 is one byte a character: any cut between blocks is a cut between characters.
    char buffer[65536];
    std::size_t n = 0;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, from)) > 0) {
        const std::string utf8 = Windows1252ToUtf8(std::string_view(buffer, n));
        ok = std::fwrite(utf8.data(), 1, utf8.size(), to) == utf8.size();
    }
    return ok && std::ferror(from) == 0;
}

bool RewriteCsvAsUtf8(const std::string& path, std::string* error, UserFileWriter writer) {
    const auto fail = [&](const std::string& cause) {
        if (error) *error = cause;
        return false;
    };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in) return fail("The file " + path + " could not be opened for reading.");
    const UserFileResult result =
        WriteUserFile(writer, path, [&](std::FILE* out) { return CopyCsvAsUtf8(in.get(), out); });
    return result.Ok() ? true : fail(result.Why());
}
