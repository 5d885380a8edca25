#include "document/TextFieldHelpers.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes 128..255 are negative as signed chars, so they count as blanks here.
bool IsTrimmable(char c) { return static_cast<signed char>(c) <= 32; }

}  // namespace

char* PadStringToWidth(char* buffer, std::string_view text, int width) {
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::memset(buffer, ' ', w);
    std::memcpy(buffer, text.data(), std::min(w, text.size()));
    buffer[w] = '\0';
    return buffer;
}

std::string PadStringToWidth(std::string_view text, int width) {
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::string out(text.substr(0, std::min(w, text.size())));
    out.resize(w, ' ');
    return out;
}

std::string CopyTrimmedText(std::string_view text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsTrimmable(text[first])) ++first;
    while (last > first && IsTrimmable(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

char* CopyTrimmedText(char* out, const char* text) {
    const std::string trimmed = CopyTrimmedText(std::string_view(text ? text : ""));
    std::memcpy(out, trimmed.c_str(), trimmed.size() + 1);
    return out;
}
