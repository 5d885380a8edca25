#include "platform/TextLineReader.h"

#include "platform/TextEncoding.h"

#include <algorithm>
#include <string_view>

TextLineReader::TextLineReader(std::size_t maxLineBytes, bool lfCrIsOneEnd) : max_(maxLineBytes), lfCr_(lfCrIsOneEnd) {}

TextLineReader::~TextLineReader() {
    if (file_ != nullptr) std::fclose(file_);
}

bool TextLineReader::Open(const std::string& path) {
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "rb");
    line_ = 0;
    overlong_ = false;
    have_ = at_ = 0;
    return file_ != nullptr;
}

int TextLineReader::Get() {
    if (at_ == have_) {
        if (file_ == nullptr) return EOF;
        have_ = std::fread(buffer_, 1, sizeof buffer_, file_);
        at_ = 0;
        if (have_ == 0) return EOF;
    }
    return static_cast<unsigned char>(buffer_[at_++]);
}

bool TextLineReader::Next(std::string& line) {
    line.clear();
    if (overlong_) return false;
    int c = Get();
    if (c == EOF) return false;
    ++line_;
    for (; c != EOF && c != '\r' && c != '\n'; c = Get()) {
        if (line.size() == max_) {
            overlong_ = true;
            line.clear();
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
    if (c != EOF) {
        // A second end character of the other kind belongs to the same end.
        const int next = Get();
        const bool pair = (c == '\r' && next == '\n') || (lfCr_ && c == '\n' && next == '\r');
        if (!pair && next != EOF) --at_;
    }
    return true;
}

std::string TextLineReader::OverlongText() const {
    return "line " + std::to_string(line_) + " is longer than " + std::to_string(max_) + " bytes";
}

bool FileIsUtf8(const std::string& path, bool* byteOrderMark, std::size_t maxLineBytes) {
    if (byteOrderMark) *byteOrderMark = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::string piece;
    char chunk[1 << 16];
    bool first = true, utf8 = true;
    std::size_t got, run = 0;
    bool overlong = false;
    while (utf8 && !overlong && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // A line past the bound ends the look: the reader refuses the file there.
        for (std::size_t i = 0; i < got && !overlong; ++i) {
            run = chunk[i] == '\r' || chunk[i] == '\n' ? 0 : run + 1;
            overlong = run > maxLineBytes;
        }
        piece.append(chunk, got);
        if (first && piece.size() >= kUtf8ByteOrderMark.size()) {
            first = false;
            if (byteOrderMark) *byteOrderMark = piece.compare(0, kUtf8ByteOrderMark.size(), kUtf8ByteOrderMark) == 0;
        }
        // A sequence cut at the end of the piece waits for the next piece.
        std::size_t cut = piece.size();
        for (std::size_t back = 1; back <= 3 && back <= piece.size(); ++back) {
            const auto byte = static_cast<unsigned char>(piece[piece.size() - back]);
            if ((byte & 0xC0) == 0x80) continue;
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (length > back) cut = piece.size() - back;
            break;
        }
        utf8 = IsUtf8(std::string_view(piece).substr(0, cut));
        piece.erase(0, cut);
    }
    std::fclose(file);
    return utf8 && (overlong || piece.empty() || IsUtf8(piece));
}

std::size_t CommaFieldCount(const std::string& line) {
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
}
