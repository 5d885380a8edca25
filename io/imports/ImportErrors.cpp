#include "io/imports/ImportErrors.h"

#include <cstring>

#include "core/StringHelpers.h"
#include "platform/StringTable.h"

namespace {

thread_local ImportNoteTaker* g_noteTaker = nullptr;

}  // namespace

ImportNoteScope::ImportNoteScope(ImportNoteTaker& taker) : previous_(g_noteTaker) { g_noteTaker = &taker; }
ImportNoteScope::~ImportNoteScope() { g_noteTaker = previous_; }

void ReportImportNote(std::FILE* file, std::int32_t* count, const std::string& where, const std::string& text,
                      int suppress, bool remark) {
    std::int32_t scratch = 0;
    std::int32_t& n = count ? *count : scratch;
    if (file == nullptr && g_noteTaker == nullptr) {
        ++n;
        return;
    }
    if (n >= kMaxImportErrorLines || suppress != 0) return;
    ++n;
    if (g_noteTaker != nullptr) {
        if (remark)
            g_noteTaker->TakeImportRemark(where, text);
        else
            g_noteTaker->TakeImportNote(where, text);
        return;
    }
    std::fprintf(file, "Error @ %s\n      : %s\n", where.c_str(), text.c_str());
    if (n % 29 == 0) std::fputc('\f', file);
}

void ReportImportError(ImportErrorLog& log, std::int32_t* count, const std::string& text, int suppress) {
    ReportImportNote(log.file, count, "Import file record " + std::to_string(log.recordNumber), text, suppress);
}

void ReportImportErrorId(ImportErrorLog& log, std::int32_t* count, unsigned id, int suppress) {
    ReportImportError(log, count, LoadStringResource(id), suppress);
}

void ReportImportRemarkId(ImportErrorLog& log, std::int32_t* count, unsigned id) {
    ReportImportNote(log.file, count, "Import file record " + std::to_string(log.recordNumber), LoadStringResource(id), 0,
                     true);
}

int AcceptParameterText(const std::string& /*text*/) { return 1; }

namespace {

template <typename T>
int ParseDigits(const char* text, T* values, int capacity, char highest) {
    if (text == nullptr) return -1;
    const std::size_t length = std::strlen(text);
    if (length == 0 || capacity < 0 || length > static_cast<std::size_t>(capacity)) return -1;
    for (std::size_t i = 0; i < length; ++i) {
        // The bad character is stored like the others before the refusal.
        const char c = text[i];
        values[i] = static_cast<T>(c - '0');
        if (c < '0' || c > highest) return -1;
    }
    return static_cast<int>(length);
}

}  // namespace

int ParseOctalDigits(const char* text, std::uint16_t* values, int capacity) {
    return ParseDigits(text, values, capacity, '7');
}

int ParseBinaryDigits(const char* text, std::uint8_t* values, int capacity) {
    return ParseDigits(text, values, capacity, '1');
}

int MbsCompareN(const char* a, const char* b, std::size_t n) { return std::strncmp(a, b, n); }

void MbsUpper(std::string& text) { text = UpperAscii(text); }
