#include "io/writers/TextOutput.h"

#include "platform/NumericLocale.h"

#include <cstdarg>
#include <vector>

void TextOutput::Printf(const char* format, ...) {
    CNumericLocaleScope cLocale;
    char small[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (needed < 0) {
        va_end(copy);
        failed_ = true;
        return;
    }
    if (static_cast<std::size_t>(needed) < sizeof small) {
        va_end(copy);
        Write(std::string(small, static_cast<std::size_t>(needed)));
        return;
    }
    std::vector<char> big(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(big.data(), big.size(), format, copy);
    va_end(copy);
    Write(std::string(big.data(), static_cast<std::size_t>(needed)));
}

void TextOutput::Write(const std::string& text) {
    if (file_ == nullptr) {
        failed_ = true;
        return;
    }
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    if (!out.empty() && std::fwrite(out.data(), 1, out.size(), file_) != out.size()) failed_ = true;
}

void TextOutput::Flush() {
    if (file_ == nullptr || std::fflush(file_) != 0) failed_ = true;
}

bool TextOutput::Failed() const { return failed_ || file_ == nullptr || std::ferror(file_) != 0; }
